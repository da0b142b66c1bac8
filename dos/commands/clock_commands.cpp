// time and date: show the DOS clock and set it. They move the console's DOS clock, never the
// host's, and programs started later in the session keep the change.

#include "cp850/cp850.h"
#include "dos/clock_text.h"
#include "dos/commands/commands.h"

namespace dos {

namespace {

// Takes the value from the line, or asks for it until it is valid; an empty answer keeps the
// clock as it is. `parse` may name a more precise complaint than `invalid`.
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
        std::string_view complaint = invalid;
        if (auto value = parse(text, complaint)) return value;
        context.terminal.WriteLine(complaint);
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
    auto time = ValueFromLineOrAsk<TimeOfDay>(
        context, words, "Escriba la nueva hora: "_cp850, "Hora no válida"_cp850,
        [](std::string_view text, std::string_view&) { return ParseTime(text); });
    if (time) context.clock->SetTime(*time);
    return drives::Success();
}

drives::Status RunDate(CommandContext& context, const CommandWords& words) {
    if (NoClock(context)) return AlreadyReported();
    if (words.arguments.empty())
        context.terminal.WriteLine("La fecha actual es "_cp850.data() +
                                   DateText(context.clock->Today()));
    // A date the DOS clock can't hold is refused with the range it can.
    auto in_range = [](std::string_view text,
                       std::string_view& complaint) -> std::optional<CalendarDate> {
        auto date = ParseDateOfAnyYear(text);
        if (date && !IsWithinDosRange(*date)) {
            complaint = "La fecha debe estar entre el 1-1-1980 y el 31-12-2099"_cp850;
            return std::nullopt;
        }
        return date;
    };
    auto date = ValueFromLineOrAsk<CalendarDate>(context, words,
                                                 "Escriba la nueva fecha (dd-mm-aa): "_cp850,
                                                 "Fecha no válida"_cp850, in_range);
    if (date) context.clock->SetDate(*date);
    return drives::Success();
}

}  // namespace dos
