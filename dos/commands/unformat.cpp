// unformat: a disk given a normal format gets back what it held, until its next format.

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/commands/disk_support.h"
#include "drives/dos_names.h"

namespace dos {

drives::Status RunUnformat(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingDrive, {}};
    auto letter = DriveArgument(context, words.arguments[0]);
    if (!letter || RefuseFixed(context, *letter, "UNFORMAT")) return AlreadyReported();
    std::filesystem::path disk = context.drives.DriveRoot(*letter);
    std::string disk_name = drives::HostNameToDos(context.drives.InsertedDisk(*letter));
    if (disk.empty() || !HasKeptFormat(disk)) {
        context.Tell(
            "El disco "_cp850.data() + disk_name +
            " no guarda nada que recuperar: no tuvo un formato normal, o tuvo uno con /U"_cp850
                .data());
        return AlreadyReported();
    }
    context.Tell("El disco "_cp850.data() + disk_name +
                 " volverá a estar como antes de su último formato;"_cp850.data());
    context.terminal.WriteLine("lo que se haya escrito en él desde entonces se perderá."_cp850);
    if (context.Ask("¿Continuar (S/N)? "_cp850, "SN") != 'S') return AlreadyReported();
    drives::Status restored = RestoreFormattedDisk(context, *letter);
    if (!restored) return restored.error();
    context.terminal.WriteLine("Formato recuperado."_cp850);
    return drives::Success();
}

}  // namespace dos
