#include "prompt/dos_arguments.h"

#include "cp850/cp850.h"

const char* const kDosUsage =
    "campo-dos: el intérprete de órdenes de CampoMAX sobre las unidades de siempre.\n"
    "\n"
    "  campo-dos            abre el indicador de órdenes (EXIT lo cierra)\n"
    "  campo-dos /C línea   ejecuta la línea y termina: estado 0 si salió bien, 1 si no\n"
    "  campo-dos /K línea   ejecuta la línea y se queda en el indicador\n"
    "\n"
    "Con /C se ejecuta sin pantalla (CAMPO_DISPLAY=headless) salvo que CAMPO_DISPLAY diga\n"
    "otra cosa; sin pantalla ni captura, lo que escriben las órdenes sale por la salida\n"
    "estándar y las teclas se leen de la entrada estándar.\n";

DosRequest ReadDosArguments(const std::vector<std::string>& arguments) {
    DosRequest request;
    if (arguments.empty()) return request;
    const std::string& first = arguments[0];
    if (first == "/?") {
        request.kind = DosRequest::Kind::Help;
        return request;
    }
    if (first.size() < 2 || first[0] != '/' ||
        (first[1] != 'c' && first[1] != 'C' && first[1] != 'k' && first[1] != 'K')) {
        request.kind = DosRequest::Kind::Wrong;
        request.line = cp850::FromUtf8(first);
        return request;
    }
    request.kind = first[1] == 'c' || first[1] == 'C' ? DosRequest::Kind::RunAndEnd
                                                      : DosRequest::Kind::RunAndStay;
    std::string line = first.substr(2);
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (!line.empty()) line += ' ';
        line += arguments[i];
    }
    request.line = cp850::FromUtf8(line);
    return request;
}
