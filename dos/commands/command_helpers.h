#pragma once
// Small checks that several commands share.

#include "cp850/cp850.h"
#include "dos/command_context.h"

namespace dos {

// Prints DOS's complaint when fewer than `needed` arguments were given.
inline bool MissingParameter(CommandContext& context, const CommandWords& words, size_t needed) {
    if (words.arguments.size() >= needed) return false;
    context.terminal.WriteLine("Falta un parámetro obligatorio"_cp850);
    return true;
}

inline bool TooManyParameters(CommandContext& context, const CommandWords& words, size_t allowed) {
    if (words.arguments.size() <= allowed) return false;
    context.terminal.WriteLine("Demasiados parámetros"_cp850);
    return true;
}

}  // namespace dos
