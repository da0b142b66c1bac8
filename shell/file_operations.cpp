// The file submenu: copy, rename, move, delete, find and edit one file. Answers go into the
// command lines as typed and into the echo lines in capitals.

#include "console/console.h"
#include "shell/shell_module.h"

namespace {

CommandLines CopyLines(const OperationAnswers& a) {
    const std::string& origin = a.answer[0];
    const std::string& destination = a.answer[1];
    return {"Copiando de " + UpperCase(origin) + " a " + UpperCase(destination) + "...",
            "copy " + origin + " " + destination};
}

CommandLines RenameLines(const OperationAnswers& a) {
    const std::string& old_name = a.answer[0];
    const std::string& new_name = a.answer[1];
    return {"Cambiando nombre de " + UpperCase(old_name) + " a " + UpperCase(new_name) + "...",
            "rename " + old_name + " " + new_name};
}

CommandLines MoveLines(const OperationAnswers& a) {
    const std::string& current_place = a.answer[0];
    const std::string& new_place = a.answer[1];
    return {"Moviendo " + UpperCase(current_place) + " a " + UpperCase(new_place) + "...",
            "move " + current_place + " " + new_place};
}

CommandLines DeleteLines(const OperationAnswers& a) {
    const std::string& file = a.answer[0];
    return {"Eliminando " + UpperCase(file) + "...", "del " + file};
}

// The drive runs straight into the name, and the listing goes through more page by page:
// c: and x.txt give "dir c:x.txt/s|more".
CommandLines FindLines(const OperationAnswers& a) {
    const std::string& name = a.answer[0];
    const std::string& drive = a.answer[1];
    return {"Buscando " + UpperCase(name) + " en " + UpperCase(drive) + "...",
            "dir " + drive + name + "/s|more"};
}

// The only echo line without "..." at its end.
CommandLines EditLines(const OperationAnswers& a) {
    const std::string& file = a.answer[0];
    return {"Editando " + UpperCase(file), "edit " + file};
}

constexpr std::string_view kCopyPrompts[] = {
    "Introduzca RUTA y NOMBRE completo del archivo ORIGEN:",
    "Introduzca RUTA y NOMBRE del archivo DESTINO:"};
constexpr std::string_view kRenamePrompts[] = {"Introduzca RUTA y NOMBRE ANTIGUO de archivo:",
                                               "Introduzca NOMBRE NUEVO (sin ruta):"};
constexpr std::string_view kMovePrompts[] = {
    "Introduzca UBICACIÓN ACTUAL y NOMBRE y RUTA del archivo:"_cp850,
    "Introduzca NUEVA UBICACIÓN:"_cp850};
constexpr std::string_view kDeletePrompts[] = {
    "Introduzca RUTA y NOMBRE completo del archivo que desea ELIMINAR:"};
constexpr std::string_view kFindPrompts[] = {
    "Introduzca NOMBRE completo del archivo que desea BUSCAR:",
    "Introduzca UNIDAD donde desea relizar la búsqueda:"_cp850};
constexpr std::string_view kEditPrompts[] = {
    "Introduzca RUTA y NOMBRE completo del archivo ASCII:"};

constexpr Operation kFileOperations[] = {
    {"1.- Copiar un archivo.", kCopyPrompts, nullptr, CopyLines},
    {"2.- Cambiar de nombre a un archivo.", kRenamePrompts, nullptr, RenameLines},
    {"3.- Mover un archivo.", kMovePrompts, nullptr, MoveLines},
    {"4.- Eliminar un archivo.", kDeletePrompts, nullptr, DeleteLines},
    {"5.- Buscar un archivo.", kFindPrompts, nullptr, FindLines},
    {"6.- Editar un archivo ASCII.", kEditPrompts, nullptr, EditLines},
};

}  // namespace

Submenu FileSubmenu() { return kFileOperations; }
