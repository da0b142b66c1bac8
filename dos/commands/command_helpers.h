#pragma once
// Small checks that several commands share.

#include <cstddef>

#include "dos/command_context.h"

namespace dos {

// Whether the line gave at least `needed` and at most `allowed` arguments; the usage error
// otherwise.
inline drives::Status CheckArgumentCount(const CommandWords& words, size_t needed,
                                         size_t allowed = SIZE_MAX) {
    if (words.arguments.size() < needed)
        return drives::Error{drives::ErrorCode::MissingParameter, {}};
    if (words.arguments.size() > allowed)
        return drives::Error{drives::ErrorCode::TooManyParameters, {}};
    return drives::Success();
}

}  // namespace dos
