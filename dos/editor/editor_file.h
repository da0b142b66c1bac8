#pragma once
// Reading and writing the editor's files: CP850 text with CR LF lines. A file too large or not
// text is refused whole, and a save never leaves a half-written file.

#include <filesystem>
#include <string>

#include "drives/result.h"

namespace dos {

inline constexpr size_t kEditorMaxBytes = size_t(16) << 20;

enum class LoadProblem { None, Missing, TooLarge, NotText, Unreadable };

struct LoadedText {
    LoadProblem problem = LoadProblem::None;
    std::string text;  // up to a Ctrl+Z, which ends DOS text
};

LoadedText LoadEditorFile(const std::filesystem::path& host_path);
// Whether the bytes read as text: no NUL, and no control character but tab, CR, LF and form feed.
bool LooksLikeText(std::string_view bytes);
[[nodiscard]] drives::Status SaveEditorFile(const std::filesystem::path& host_path,
                                            const std::string& text, const std::string& dos_text);

}  // namespace dos
