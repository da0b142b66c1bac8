// format, diskcopy and label: the disks of removable drives, each a folder of the drive's
// host folder. Fixed drives are refused by format and diskcopy and never touched.
// unformat, which undoes a normal format, has a file of its own.

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/commands/disk_support.h"
#include "dos/disk_chooser.h"
#include "dos/text_format.h"
#include "dos/volume.h"
#include "drives/disk_swap.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

// Reads a label until it is valid; an empty answer means none, and nothing means Ctrl+C.
std::optional<std::string> AskLabel(CommandContext& context) {
    for (;;) {
        context.terminal.Write("Etiqueta del volumen (11 caracteres, ENTRAR para ninguna)? "_cp850);
        std::string label = context.terminal.ReadLine();
        if (context.terminal.TakeBreakRequest()) return std::nullopt;
        if (IsValidVolumeLabel(label)) return label;
        context.terminal.WriteLine("Etiqueta de volumen no válida"_cp850);
    }
}

}  // namespace

drives::Status RunFormat(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingDrive, {}};
    auto letter = DriveArgument(context, words.arguments[0]);
    if (!letter || RefuseFixed(context, *letter, "FORMAT")) return AlreadyReported();
    bool unconditional = words.HasSwitch("U");
    std::string drive = std::string(1, *letter) + ":";
    for (;;) {
        auto disk = ChooseDisk(context, *letter,
                               "Inserte un disco nuevo en la unidad "_cp850.data() + drive);
        if (!disk) {
            context.terminal.WriteLine("Formato cancelado"_cp850);
            return AlreadyReported();
        }
        char sure = context.Ask("Se perderá todo lo que contiene el disco "_cp850.data() +
                                    drives::HostNameToDos(*disk) +
                                    ".\n¿Continuar con el formato (S/N)? "_cp850.data(),
                                "SN");
        if (sure != 'S') {
            context.terminal.WriteLine("Formato cancelado"_cp850);
            return AlreadyReported();
        }
        fs::path root = context.drives.DriveRoot(*letter);
        if (context.terminal.TakeBreakRequest()) {
            context.terminal.WriteLine("^C");
            return AlreadyReported();
        }
        if (!unconditional)
            context.Tell(
                "Guardando lo que contenía el disco para poder recuperarlo hasta su próximo formato."_cp850);
        drives::Status emptied = EmptyDisk(context, *letter, !unconditional);
        root = context.drives.DriveRoot(*letter);
        if (!emptied) return emptied.error();
        context.terminal.WriteLine("Formato completado."_cp850);
        context.terminal.WriteLine();
        std::optional<std::string> label = AskLabel(context);
        if (!label) return AlreadyReported();  // the disk stays formatted, without a label
        drives::Status labelled = WriteVolumeLabel(root, *label);
        drives::Status serial = RenewVolumeSerial(root);
        if (!labelled || !serial) context.Report(!labelled ? labelled.error() : serial.error());
        auto volume = ReadVolume(context.drives, *letter);
        if (volume) {
            context.terminal.WriteLine();
            context.terminal.WriteLine(PadLeft(WithThousands(volume->total_bytes), 15) +
                                       " bytes de espacio total en disco");
            context.terminal.WriteLine(PadLeft(WithThousands(volume->free_bytes), 15) +
                                       " bytes disponibles en el disco");
            context.terminal.WriteLine();
            if (volume->cluster_bytes > 0) {
                context.terminal.WriteLine(PadLeft(WithThousands(volume->cluster_bytes), 15) +
                                           " bytes en cada unidad de asignación."_cp850.data());
                context.terminal.WriteLine(
                    PadLeft(WithThousands(volume->free_bytes / volume->cluster_bytes), 15) +
                    " unidades de asignación disponibles en el disco."_cp850.data());
                context.terminal.WriteLine();
            }
            context.terminal.WriteLine(" El número de serie del volumen es "_cp850.data() +
                                       volume->serial);
        }
        context.terminal.WriteLine();
        if (context.Ask("¿Desea formatear otro disco (S/N)? "_cp850, "SN") != 'S')
            return drives::Success();
    }
}

drives::Status RunDiskcopy(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingDrive, {}};
    auto source = DriveArgument(context, words.arguments[0]);
    if (!source) return AlreadyReported();
    auto target = words.arguments.size() > 1 ? DriveArgument(context, words.arguments[1]) : source;
    if (!target || RefuseFixed(context, *source, "DISKCOPY") ||
        RefuseFixed(context, *target, "DISKCOPY"))
        return AlreadyReported();
    for (;;) {
        auto from = ChooseDisk(context, *source,
                               "Inserte el disco de ORIGEN en la unidad "_cp850.data() +
                                   std::string(1, *source) + ":");
        if (!from) return AlreadyReported();
        fs::path from_root = context.drives.DriveRoot(*source);
        context.terminal.WriteLine("Copiando el disco...");
        // The copy is made out of sight in the target drive's folder, and takes the target
        // disk's place in one swap once it is whole: a failure or a kill leaves the target
        // disk as it was.
        auto copy = drives::PreparedDisk::Create(context.drives.DriveFolder(*target));
        if (!copy) return copy.error();
        drives::Status copied = drives::CopyTreeWithAttributes(
            from_root, copy->path(), [&] { return context.terminal.TakeBreakRequest(); });
        if (!copied) {
            if (copied.error().code == drives::ErrorCode::Reported)
                context.terminal.WriteLine("^C");
            return copied.error();
        }
        auto volume = ReadVolume(context.drives, *source);
        (void)WriteVolumeLabel(copy->path(), volume ? volume->label : std::string());
        (void)RenewVolumeSerial(copy->path());
        auto to = ChooseDisk(context, *target,
                             "Inserte el disco de DESTINO en la unidad "_cp850.data() +
                                 std::string(1, *target) + ":");
        if (!to) return AlreadyReported();
        fs::path to_root = context.drives.DriveRoot(*target);
        if (context.terminal.TakeBreakRequest()) {  // the target is not touched yet
            context.terminal.WriteLine("^C");
            return AlreadyReported();
        }
        std::error_code error;
        if (fs::equivalent(to_root, from_root, error)) {
            context.terminal.WriteLine(
                "El disco de destino es el mismo de origen: no se copia nada"_cp850);
        } else {
            drives::Status swapped = copy->Commit(*to, drives::OldDisk::Discard);
            if (!swapped) return swapped.error();
            context.terminal.WriteLine("Copia del disco completada."_cp850);
        }
        if (context.Ask("¿Desea copiar otro disco (S/N)? "_cp850, "SN") != 'S')
            return drives::Success();
    }
}

drives::Status RunLabel(CommandContext& context, const CommandWords& words) {
    char letter = context.drives.CurrentDrive();
    std::string label;
    bool given = false;
    for (size_t i = 0; i < words.arguments.size(); ++i) {
        std::string part = words.arguments[i];
        if (i == 0 && part.size() >= 2 && part[1] == ':') {
            auto drive = DriveArgument(context, part);
            if (!drive) return AlreadyReported();
            letter = *drive;
            part = part.substr(2);
            if (part.empty()) continue;
        }
        label += (label.empty() ? "" : " ") + part;
        given = true;
    }
    auto volume = ReadVolume(context.drives, letter);
    if (!volume) return volume.error();
    fs::path root = context.drives.DriveRoot(letter);
    if (given) {
        if (!IsValidVolumeLabel(label)) {
            context.terminal.WriteLine("Etiqueta de volumen no válida"_cp850);
            return AlreadyReported();
        }
    } else {
        context.terminal.Write(VolumeHeader(letter, *volume));
        context.terminal.WriteLine();
        std::optional<std::string> asked = AskLabel(context);
        if (!asked) return AlreadyReported();
        label = *asked;
        if (label.empty()) {
            if (volume->label.empty()) return drives::Success();
            if (context.Ask("¿Eliminar la etiqueta de volumen actual (S/N)? "_cp850, "SN") != 'S')
                return drives::Success();
        }
    }
    drives::Status written = WriteVolumeLabel(root, label);
    if (!written) return written.error();
    return drives::Success();
}

}  // namespace dos
