#include "dos/disk_chooser.h"

#include "cp850/cp850.h"
#include "drives/dos_names.h"
#include "drives/removable_disks.h"

namespace dos {

std::optional<std::string> ChooseDisk(CommandContext& context, char letter,
                                      std::string_view request) {
    Terminal& terminal = context.terminal;
    std::filesystem::path folder = context.drives.DriveFolder(letter);
    for (;;) {
        std::vector<std::string> disks = drives::ListDisks(folder);
        std::string inserted = context.drives.InsertedDisk(letter);
        terminal.WriteLine(request);
        terminal.WriteLine("Discos de la unidad:"_cp850);
        for (size_t i = 0; i < disks.size(); ++i)
            terminal.WriteLine("  " + std::to_string(i + 1) + ". " +
                               drives::HostNameToDos(disks[i]) +
                               (disks[i] == inserted ? "  (en la unidad)"_cp850.data() : ""));
        terminal.WriteLine("  N. Un disco nuevo en blanco"_cp850);
        terminal.WriteLine("  0. Cancelar"_cp850);
        terminal.Write("Elija el disco (ENTRAR: el que está en la unidad): "_cp850);
        std::string choice = drives::UpperDos(terminal.ReadLine());
        std::erase(choice, ' ');
        if (choice == "0" || terminal.TakeBreakRequest()) return std::nullopt;
        std::string chosen;
        if (choice.empty() && !inserted.empty()) {
            chosen = inserted;
        } else if (choice == "N") {
            auto made = drives::MakeBlankDisk(folder);
            if (!made) {
                context.Report(made.error());
                return std::nullopt;
            }
            chosen = *made;
        } else {
            size_t number = 0;
            for (char c : choice)
                number = c >= '0' && c <= '9' && number < 100000 ? number * 10 + size_t(c - '0')
                                                                 : size_t(-1);
            if (number == 0 || number > disks.size()) {
                terminal.WriteLine("Elección no válida"_cp850);
                continue;
            }
            chosen = disks[number - 1];
        }
        drives::Status inserted_now = context.drives.InsertDisk(letter, chosen);
        if (!inserted_now) {
            context.Report(inserted_now.error());
            return std::nullopt;
        }
        return chosen;
    }
}

}  // namespace dos
