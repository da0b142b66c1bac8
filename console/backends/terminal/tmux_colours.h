#pragma once
// Inside tmux the program's terminal is tmux's, and 24-bit colours reach the screen only when
// the terminal tmux itself draws on takes them (tmux's RGB feature, or the older Tc override);
// otherwise tmux turns them into its own pick of 256. tmux is asked which it is.

#include <optional>
#include <string_view>

namespace console::terminal {

// Whether the terminal of the tmux client has the RGB feature; empty outside tmux, or when
// tmux gives no answer (no client attached, a tmux too old to list its features).
std::optional<bool> TmuxClientHasRgb();

// The answer from tmux's list of the client's features ("256,RGB,title,…"); empty for none.
std::optional<bool> RgbInFeatureList(std::string_view features);

}  // namespace console::terminal
