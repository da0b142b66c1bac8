// The directory submenu: show, create, rename and delete a directory.

#include "console/console.h"
#include "shell/shell_module.h"

namespace {

// The display choice's letter picks the switch, written straight behind the path; "N" adds
// nothing, not even a blank.
CommandLines ShowLines(const OperationAnswers& a) {
    const std::string& path = a.answer[0];
    std::string_view display_switch = a.choice == 'A' ? "/w" : a.choice == 'P' ? "/p" : "";
    return {"Mostrando el directorio " + UpperCase(path) + "...",
            "dir " + path + std::string(display_switch)};
}

CommandLines CreateLines(const OperationAnswers& a) {
    const std::string& path = a.answer[0];
    return {"Creando el directorio " + UpperCase(path) + "...", "md " + path};
}

// The destination is the first two characters of the old path as typed (the drive, when it
// starts with one), a backslash and the new name: C:\OBRAS\VIEJO and NUEVO give C:\NUEVO, in
// the root of the drive. A shorter old path gives what it has.
CommandLines RenameLines(const OperationAnswers& a) {
    const std::string& old_path = a.answer[0];
    const std::string& new_name = a.answer[1];
    return {"Cambiando nombre de " + UpperCase(old_path) + " a " + UpperCase(new_name) + "...",
            "move " + old_path + " " + old_path.substr(0, 2) + "\\" + new_name};
}

// No switch: whatever deltree asks is answered on the command screen.
CommandLines DeleteLines(const OperationAnswers& a) {
    const std::string& path = a.answer[0];
    return {"Eliminando " + UpperCase(path) + "...", "deltree " + path};
}

constexpr std::string_view kShowPrompts[] = {"Introduzca RUTA del directorio que desea MOSTRAR:"};
constexpr std::string_view kCreatePrompts[] = {
    "Introduzca RUTA y NOMBRE del directorio que desea CREAR:"};
constexpr std::string_view kRenamePrompts[] = {"Introduzca RUTA y NOMBRE ANTIGUO del directorio:",
                                               "Introduzca NOMBRE NUEVO (sin ruta):"};
constexpr std::string_view kDeletePrompts[] = {
    "Introduzca RUTA y NOMBRE completo del directorio que desea ELIMINAR:"};

constexpr std::string_view kDisplayChoiceLines[] = {
    "N.- Mostrar normal.", "A.- Mostrar formato ancho.", "P.- Mostrar pantalla por pantalla."};
constexpr LetterChoice kDisplayChoice = {kDisplayChoiceLines, "NAP"};

constexpr Operation kDirectoryOperations[] = {
    {"1.- Mostrar el contenido de un directorio.", kShowPrompts, &kDisplayChoice, ShowLines},
    {"2.- Crear un directorio.", kCreatePrompts, nullptr, CreateLines},
    {"3.- Cambiar de nombre a un directorio.", kRenamePrompts, nullptr, RenameLines},
    {"4.- Eliminar un directorio.", kDeletePrompts, nullptr, DeleteLines},
};

}  // namespace

Submenu DirectorySubmenu() { return kDirectoryOperations; }
