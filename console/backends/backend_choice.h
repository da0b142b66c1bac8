#pragma once
// Which backend shows the screen, by CAMPO_DISPLAY: the one it names, or where it is unset,
// the first in the table that suits here and starts (a window where there is a display, the
// terminal where standard input and output are terminals, headless otherwise).

#include <span>

#include "console/backends/backend_table.h"

namespace console {

// `setting` is CAMPO_DISPLAY's value, null or empty when unset. The refusal, when no backend
// starts, says why in words for the person who set it.
BackendStart ChooseBackend(const char* setting, std::span<const BackendRow> rows = BackendTable());

}  // namespace console
