// time and date: show the DOS clock and set it. They move the console's DOS clock, never the
// host's, and programs started later in the session keep the change.

#include "cp850/cp850.h"
#include "dos/clock_text.h"
#include "dos/commands/commands.h"

namespace dos {

namespace {

// Takes the value from the line, or asks for it until it is valid; an empty answer keeps the
// clock as it is.
template <class Value, class Parse>
std::optional<Value> ValueFromLineOrAsk(CommandContext& context, const CommandWords& words,
                                        std::string_view ask, std::string_view invalid,
                                        Parse parse) {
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

bool NoClock(CommandContext& context) {
    if (context.clock) return false;
    context.terminal.WriteLine("No hay reloj DOS en esta sesión"_cp850);
    return true;
}

}  // namespace

drives::Status RunTime(CommandContext& context, const CommandWords& words) {
    if (NoClock(context)) return AlreadyReported();
    if (words.arguments.empty())
        context.terminal.WriteLine("La hora actual es "_cp850.data() +
                                   TimeText(context.clock->Now()));
    auto time = ValueFromLineOrAsk<TimeOfDay>(context, words, "Escriba la nueva hora: "_cp850,
                                              "Hora no válida"_cp850, ParseTime);
    if (time) context.clock->SetTime(*time);
    return drives::Success();
}

drives::Status RunDate(CommandContext& context, const CommandWords& words) {
    if (NoClock(context)) return AlreadyReported();
    if (words.arguments.empty())
        context.terminal.WriteLine("La fecha actual es "_cp850.data() +
                                   DateText(context.clock->Today()));
    auto date = ValueFromLineOrAsk<CalendarDate>(context, words,
                                                 "Escriba la nueva fecha (dd-mm-aa): "_cp850,
                                                 "Fecha no válida"_cp850, ParseDate);
    if (date) context.clock->SetDate(*date);
    return drives::Success();
}

}  // namespace dos
