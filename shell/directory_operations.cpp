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

// The new name in the folder that holds the old path, so that the directory is renamed where
// it is: C:\OBRAS\VIEJO gives C:\OBRAS\NUEVO, C:\VIEJO gives C:\NUEVO, C:VIEJO gives C:NUEVO
// (the drive's current directory) and a bare VIEJO gives NUEVO. A backslash at the end of the
// old path names the same directory.
std::string BesideOldPath(std::string_view old_path, std::string_view new_name) {
    std::string_view path = old_path;
    while (path.size() > 1 && path.back() == '\\') path.remove_suffix(1);
    const size_t backslash = path.rfind('\\');
    if (backslash != std::string_view::npos)
        return std::string(path.substr(0, backslash)) + "\\" + std::string(new_name);
    const bool drive = path.size() >= 2 && path[1] == ':';
    return std::string(path.substr(0, drive ? 2 : 0)) + std::string(new_name);
}

CommandLines RenameLines(const OperationAnswers& a) {
    const std::string& old_path = a.answer[0];
    const std::string& new_name = a.answer[1];
    return {"Cambiando nombre de " + UpperCase(old_path) + " a " + UpperCase(new_name) + "...",
            "move " + old_path + " " + BesideOldPath(old_path, new_name)};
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
