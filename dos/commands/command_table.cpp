// The interpreter's commands: one row each, read by the dispatcher, "/?" and HELP alike.

#include "dos/commands/command_table.h"

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "drives/dos_names.h"

namespace dos {

namespace {

// Adding a command: write its Run function in a file of its own under dos/commands/ (declared
// in commands.h, listed in dos/CMakeLists.txt) and give it a row here. HELP lists the rows in
// this order with the first line of each help; "/?" after a command shows all of its help.
constexpr CommandRow kCommands[] = {
    {"ATTRIB",
     {},
     RunAttrib,
     "Muestra o cambia los atributos de los archivos.\n"
     "ATTRIB [+R|-R] [+A|-A] [+S|-S] [+H|-H] [[unidad:][ruta]archivo] [/S]\n"
     "  R solo lectura, A archivo, S sistema, H oculto; /S también en los\n"
     "  subdirectorios.\n"
     "  Con comodines, un archivo oculto o de sistema solo cambia si se quita -H o -S."_cp850},
    {"CD",
     {"CHDIR"},
     RunChangeDirectory,
     "Muestra o cambia el directorio actual.\nCD [unidad:][ruta]   CD..   CD\\"_cp850},
    {"CLS", {}, RunCls, "Borra la pantalla."},
    {"COPY",
     {},
     RunCopy,
     "Copia uno o más archivos.\n"
     "COPY [/Y|/-Y] [/A|/B] origen [destino] [/V]\n"
     "COPY a+b destino (los une en uno)   COPY a+b (añade b al final de a)\n"
     "  Pregunta antes de sobrescribir: Sí, No o Todos; /Y no pregunta, /-Y sí.\n"
     "  Las copias son siempre binarias: /A, /B y /V se aceptan sin más efecto."_cp850},
    {"DATE",
     {},
     RunDate,
     "Muestra o cambia la fecha.\nDATE [dd-mm-aa]   (también dd/mm/aaaa o dd.mm.aa)"_cp850},
    {"DEL",
     {"ERASE"},
     RunDelete,
     "Elimina archivos.\nDEL [unidad:][ruta]archivo [/P]   /P pregunta por cada archivo."_cp850},
    {"DELTREE",
     {},
     RunDeltree,
     "Elimina un directorio con todo lo que contiene.\nDELTREE [/Y] [unidad:]ruta ...   /Y no pregunta."_cp850},
    {"DIR",
     {},
     RunDir,
     "Muestra los archivos y subdirectorios de un directorio.\n"
     "DIR [unidad:][ruta][archivo] [/P] [/W] [/A[[:]atributos]] [/O[[:]orden]]\n"
     "    [/S] [/B] [/L]\n"
     "  /P pantalla por pantalla, /W formato ancho, /S también los subdirectorios,\n"
     "  /B solo los nombres, /L en minúsculas.\n"
     "  /A los que tienen los atributos: D directorios, R solo lectura, H ocultos,\n"
     "     A listos para archivar, S de sistema; - delante: los que no lo tienen.\n"
     "  /O en orden: N nombre, E extensión, S tamaño, D fecha y hora, G directorios\n"
     "     primero; - delante invierte el orden."_cp850},
    {"DISKCOPY",
     {},
     RunDiskcopy,
     "Copia un disco entero en otro.\nDISKCOPY unidad1: [unidad2:]   (solo A: y B:)"_cp850},
    {"ECHO", {}, RunEcho, "Muestra un mensaje.\nECHO [mensaje]"_cp850},
    {"EDIT",
     {},
     RunEdit,
     "Editor de textos a pantalla completa.\nEDIT [[unidad:][ruta]archivo]\n"
     "  F10 o Alt con A, E o B abren los menús Archivo, Edición y Buscar."_cp850},
    {"EXIT", {}, RunExit, "Sale del intérprete de órdenes."_cp850},
    {"FORMAT",
     {},
     RunFormat,
     "Da formato a un disco de la unidad A: o B:.\nFORMAT unidad: [/U]   /U no guarda lo que había."_cp850},
    {"HELP",
     {},
     RunHelp,
     "Muestra las órdenes; orden /? muestra la ayuda de una de ellas.\nHELP [orden]"_cp850},
    {"LABEL",
     {},
     RunLabel,
     "Muestra o cambia la etiqueta de volumen de un disco.\nLABEL [unidad:][etiqueta]   (11 caracteres como máximo)"_cp850},
    {"MD", {"MKDIR"}, RunMakeDirectory, "Crea un directorio.\nMD [unidad:]ruta"_cp850},
    {"MORE",
     {},
     RunMore,
     "Muestra un texto pantalla por pantalla.\norden | MORE   MORE < archivo   MORE archivo"_cp850},
    {"MOVE",
     {},
     RunMove,
     "Mueve archivos o cambia el nombre de un directorio en su lugar.\n"
     "MOVE [/Y|/-Y] origen[,origen...] destino\n"
     "  Pregunta antes de sobrescribir; /Y no pregunta, /-Y sí."_cp850},
    {"RD", {"RMDIR"}, RunRemoveDirectory, "Elimina un directorio vacío.\nRD [unidad:]ruta"_cp850},
    {"REN",
     {"RENAME"},
     RunRename,
     "Cambia el nombre de uno o más archivos.\nREN [unidad:][ruta]archivo nombre_nuevo"_cp850},
    {"TIME",
     {},
     RunTime,
     "Muestra o cambia la hora.\nTIME [horas[:minutos[:segundos[,centésimas]]]]"_cp850},
    {"TYPE",
     {},
     RunType,
     "Muestra el contenido de un archivo de texto.\nTYPE [unidad:][ruta]archivo"_cp850},
    {"UNFORMAT",
     {},
     RunUnformat,
     "Devuelve a un disco lo que tenía antes de su último formato normal.\nUNFORMAT unidad:"_cp850},
    {"VER", {}, RunVer, "Muestra la versión del intérprete."_cp850},
    {"VOL",
     {},
     RunVol,
     "Muestra la etiqueta y el número de serie de un disco.\nVOL [unidad:]"_cp850},
};

}  // namespace

std::span<const CommandRow> CommandTable() { return kCommands; }

const CommandRow* FindCommand(std::string_view name) {
    std::string upper = drives::UpperDos(name);
    for (const CommandRow& row : kCommands) {
        if (row.name == upper) return &row;
        for (std::string_view alias : row.aliases)
            if (!alias.empty() && alias == upper) return &row;
    }
    return nullptr;
}

std::string CommandList() {
    std::string text;
    for (const CommandRow& row : kCommands) {
        std::string padded(row.name);
        padded.resize(10, ' ');
        text.append(padded).append(row.help.substr(0, row.help.find('\n'))).append("\n");
    }
    return text;
}

}  // namespace dos
