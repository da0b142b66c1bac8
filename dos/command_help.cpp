#include "dos/command_help.h"

#include <array>
#include <string>
#include <utility>

#include "cp850/cp850.h"

namespace dos {

namespace {

using Help = std::pair<std::string_view, std::string_view>;

constexpr std::array kHelp = {
    Help{
        "ATTRIB",
        "Muestra o cambia los atributos de los archivos.\n"
        "ATTRIB [+R|-R] [+A|-A] [+S|-S] [+H|-H] [[unidad:][ruta]archivo] [/S]\n"
        "  R solo lectura, A archivo, S sistema, H oculto; /S también en los subdirectorios."_cp850},
    Help{"CD", "Muestra o cambia el directorio actual.\nCD [unidad:][ruta]   CD..   CD\\"_cp850},
    Help{"CLS", "Borra la pantalla."},
    Help{"COPY",
         "Copia uno o más archivos.\n"
         "COPY origen [destino]   COPY a+b destino (los une en uno)\n"
         "  Pregunta antes de sobrescribir: Sí, No o Todos."_cp850},
    Help{"DATE",
         "Muestra o cambia la fecha.\nDATE [dd-mm-aa]   (también dd/mm/aaaa o dd.mm.aa)"_cp850},
    Help{
        "DEL",
        "Elimina archivos.\nDEL [unidad:][ruta]archivo [/P]   /P pregunta por cada archivo."_cp850},
    Help{
        "DELTREE",
        "Elimina un directorio con todo lo que contiene.\nDELTREE [/Y] [unidad:]ruta ...   /Y no pregunta."_cp850},
    Help{"DIR",
         "Muestra los archivos y subdirectorios de un directorio.\n"
         "DIR [unidad:][ruta][archivo] [/P] [/W] [/S]\n"
         "  /P pantalla por pantalla, /W formato ancho, /S también los subdirectorios."_cp850},
    Help{"DISKCOPY",
         "Copia un disco entero en otro.\nDISKCOPY unidad1: [unidad2:]   (solo A: y B:)"_cp850},
    Help{"ECHO", "Muestra un mensaje.\nECHO [mensaje]"_cp850},
    Help{"EDIT",
         "Editor de textos a pantalla completa.\nEDIT [[unidad:][ruta]archivo]\n"
         "  F10 o Alt con A, E o B abren los menús Archivo, Edición y Buscar."_cp850},
    Help{"EXIT", "Sale del intérprete de órdenes."_cp850},
    Help{
        "FORMAT",
        "Da formato a un disco de la unidad A: o B:.\nFORMAT unidad: [/U]   /U no guarda lo que había."_cp850},
    Help{"HELP",
         "Muestra las órdenes; orden /? muestra la ayuda de una de ellas.\nHELP [orden]"_cp850},
    Help{
        "LABEL",
        "Muestra o cambia la etiqueta de volumen de un disco.\nLABEL [unidad:][etiqueta]   (11 caracteres como máximo)"_cp850},
    Help{"MD", "Crea un directorio.\nMD [unidad:]ruta"_cp850},
    Help{
        "MORE",
        "Muestra un texto pantalla por pantalla.\norden | MORE   MORE < archivo   MORE archivo"_cp850},
    Help{
        "MOVE",
        "Mueve archivos o cambia el nombre de un directorio en su lugar.\nMOVE origen[,origen...] destino"_cp850},
    Help{"RD", "Elimina un directorio vacío.\nRD [unidad:]ruta"_cp850},
    Help{"REN",
         "Cambia el nombre de uno o más archivos.\nREN [unidad:][ruta]archivo nombre_nuevo"_cp850},
    Help{"TIME", "Muestra o cambia la hora.\nTIME [horas[:minutos[:segundos[,centésimas]]]]"_cp850},
    Help{"TYPE", "Muestra el contenido de un archivo de texto.\nTYPE [unidad:][ruta]archivo"_cp850},
    Help{
        "UNFORMAT",
        "Devuelve a un disco lo que tenía antes de su último formato normal.\nUNFORMAT unidad:"_cp850},
    Help{"VER", "Muestra la versión del intérprete."_cp850},
    Help{"VOL", "Muestra la etiqueta y el número de serie de un disco.\nVOL [unidad:]"_cp850},
};

// Other names of the same commands.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kAliases = {{
    {"CHDIR", "CD"},
    {"ERASE", "DEL"},
    {"MKDIR", "MD"},
    {"RMDIR", "RD"},
    {"RENAME", "REN"},
}};

}  // namespace

std::string CommandList() {
    std::string text;
    for (const auto& [name, help] : kHelp) {
        std::string padded(name);
        padded.resize(10, ' ');
        text.append(padded).append(help.substr(0, help.find('\n'))).append("\n");
    }
    return text;
}

std::string_view CommandHelp(std::string_view upper_name) {
    for (const auto& [alias, name] : kAliases)
        if (alias == upper_name) upper_name = name;
    for (const Help& help : kHelp)
        if (help.first == upper_name) return help.second;
    return {};
}

}  // namespace dos
