// time and date: show the DOS clock and set it. They move the console's DOS clock, never the
// host's, and programs started later in the session keep the change.

#include "console/console.h"
#include "dos/clock_text.h"
#include "dos/commands/commands.h"

namespace dos {

namespace {

// Takes the value from the line, or asks for it until it is valid; an empty answer keeps the
// clock as it is.
template <class Value, class Parse>
std::optional<Value> ValueFromLineOrAsk(CommandContext& context, const CommandWords& words, std::string_view ask,
                                        std::string_view invalid, Parse parse) {
    std::string text;
    for (const std::string& argument : words.arguments) text += argument;
    bool typed = !words.arguments.empty();
    for (;;) {
        if (!typed) {
            context.terminal.Write(ask);
            text = context.terminal.ReadLine();
            if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
        }
        if (auto value = parse(text)) return value;
        context.terminal.WriteLine(invalid);
        typed = false;
    }
}

}  // namespace

int RunTime(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) {
        DosDateTime now = DosNow();
        context.terminal.WriteLine("La hora actual es "_cp850.data() +
                                   TimeText({now.hour, now.minute, now.second, now.hundredths}));
    }
    auto time = ValueFromLineOrAsk<TimeOfDay>(context, words, "Escriba la nueva hora: "_cp850, "Hora no válida"_cp850,
                                              ParseTime);
    if (time) SetDosTime(time->hour, time->minute, time->second, time->hundredths);
    return 0;
}

int RunDate(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) {
        DosDateTime now = DosNow();
        context.terminal.WriteLine("La fecha actual es "_cp850.data() + DateText({now.year, now.month, now.day}));
    }
    auto date = ValueFromLineOrAsk<CalendarDate>(context, words, "Escriba la nueva fecha (dd-mm-aa): "_cp850,
                                                 "Fecha no válida"_cp850, ParseDate);
    if (date) SetDosDate(date->year, date->month, date->day);
    return 0;
}

}  // namespace dos
