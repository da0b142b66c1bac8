// The disk submenu: format a disk, copy a disk, change a volume label. A drive answer is taken
// as typed: no colon is added or removed.

#include "console/console.h"
#include "shell/shell_module.h"

namespace {

// "I" writes the switch straight behind the drive; "N" adds nothing, not even a blank.
CommandLines FormatLines(const OperationAnswers& a) {
    const std::string& drive = a.answer[0];
    return {"Formateando el disco en " + UpperCase(drive) + "...",
            "format " + drive + (a.choice == 'I' ? "/u" : "")};
}

// One drive, named as both source and destination.
CommandLines DiskCopyLines(const OperationAnswers& a) {
    const std::string& drive = a.answer[0];
    return {"Copiando disco en " + UpperCase(drive) + "...", "diskcopy " + drive + " " + drive};
}

CommandLines LabelLines(const OperationAnswers& a) {
    const std::string& drive = a.answer[0];
    const std::string& label = a.answer[1];
    return {
        "Cambiando etiqueta de volumen en " + UpperCase(drive) + " por " + UpperCase(label) + "...",
        "label " + drive + " " + label};
}

constexpr std::string_view kFormatPrompts[] = {
    "Introduzca el NOMBRE de UNIDAD de disco que se FORMATEARÁ:"_cp850};
constexpr std::string_view kDiskCopyPrompts[] = {
    "Introduzca el NOMBRE de UNIDAD de disco en la que se COPIARÁ:"_cp850};
constexpr std::string_view kLabelPrompts[] = {"Introduzca el NOMBRE de UNIDAD de disco:",
                                              "Introduzca la NUEVA ETIQUETA de volumen:"};

constexpr std::string_view kFormatChoiceLines[] = {"N.- Formato normal.",
                                                   "I.- Formato incondicional."};
constexpr LetterChoice kFormatChoice = {kFormatChoiceLines, "NI"};

constexpr Operation kDiskOperations[] = {
    {"1.- Dar formato a un disco.", kFormatPrompts, &kFormatChoice, FormatLines},
    {"2.- Copiar un disco.", kDiskCopyPrompts, nullptr, DiskCopyLines},
    {"3.- Cambiar la etiqueta de volumen actual de un disco.", kLabelPrompts, nullptr, LabelLines},
};

}  // namespace

Submenu DiskSubmenu() { return kDiskOperations; }
