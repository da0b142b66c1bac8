// The clock and date submenu. The answers are never turned into numbers: no range is tested
// and no zero or blank is put in front, so "9", "5" and "0" give "time 9:5:0".

#include "console/console.h"
#include "shell/shell_module.h"

namespace {

CommandLines TimeLines(const OperationAnswers& a) {
    const std::string& hours = a.answer[0];
    const std::string& minutes = a.answer[1];
    const std::string& seconds = a.answer[2];
    return {"Cambiando la hora a " + UpperCase(hours) + " horas, " + UpperCase(minutes) +
                " minutos y " + UpperCase(seconds) + " segundos...",
            "time " + hours + ":" + minutes + ":" + seconds};
}

// Day first, then month and year, the other way round from the month-first date of the frame.
CommandLines DateLines(const OperationAnswers& a) {
    const std::string& day = a.answer[0];
    const std::string& month = a.answer[1];
    const std::string& year = a.answer[2];
    return {"Cambiando la fecha a " + UpperCase(day) + " del " + UpperCase(month) + " de " +
                UpperCase(year) + "...",
            "date " + day + "-" + month + "-" + year};
}

constexpr std::string_view kTimePrompts[] = {
    "Introduzca el NÚMERO de HORAS (formato de 24 horas):"_cp850,
    "Introduzca el NÚMERO de MINUTOS:"_cp850, "Introduzca el NÚMERO de SEGUNDOS:"_cp850};
constexpr std::string_view kDatePrompts[] = {"Introduzca el NÚMERO del DíA:"_cp850,
                                             "Introduzca el NÚMERO del MES:"_cp850,
                                             "Introduzca el NÚMERO del AÑO:"_cp850};

constexpr Operation kClockOperations[] = {
    {"1.- Cambiar la hora actual.", kTimePrompts, nullptr, TimeLines},
    {"2.- Cambiar la fecha actual.", kDatePrompts, nullptr, DateLines},
};

}  // namespace

Submenu ClockSubmenu() { return kClockOperations; }
