#include "dos/editor/editor_file.h"

#include <cerrno>
#include <fstream>

#include "dos/host_files.h"
#include "drives/attributes.h"
#include "drives/dos_directory.h"

namespace fs = std::filesystem;

namespace dos {

bool LooksLikeText(std::string_view bytes) {
    for (char c : bytes) {
        uint8_t code = uint8_t(c);
        if (code < 32 && c != '\t' && c != '\r' && c != '\n' && c != '\f') return false;
    }
    return true;
}

LoadedText LoadEditorFile(const fs::path& host_path) {
    LoadedText loaded;
    std::error_code error;
    if (!fs::exists(host_path, error)) {
        loaded.problem = LoadProblem::Missing;
        return loaded;
    }
    if (!fs::is_regular_file(host_path, error)) {
        loaded.problem = LoadProblem::NotText;
        return loaded;
    }
    auto size = fs::file_size(host_path, error);
    if (error) {
        loaded.problem = LoadProblem::Unreadable;
        return loaded;
    }
    if (size > kEditorMaxBytes) {
        loaded.problem = LoadProblem::TooLarge;
        return loaded;
    }
    std::ifstream in(host_path, std::ios::binary);
    if (!in) {
        loaded.problem = LoadProblem::Unreadable;
        return loaded;
    }
    loaded.text.assign(std::istreambuf_iterator<char>(in), {});
    if (size_t end = loaded.text.find('\x1A'); end != std::string::npos) loaded.text.resize(end);
    if (!LooksLikeText(loaded.text)) {
        loaded.problem = LoadProblem::NotText;
        loaded.text.clear();
    }
    return loaded;
}

drives::Status SaveEditorFile(const fs::path& host_path, const std::string& text,
                              const std::string& dos_text) {
    // Written beside the file and renamed over it, through the same path as copy.
    std::error_code error;
    if (!fs::is_directory(host_path.parent_path(), error))
        return drives::Error{drives::ErrorCode::PathNotFound, dos_text};
    // A file marked read-only is not replaced, and one that is replaced keeps its attributes.
    bool replacing = fs::exists(fs::symlink_status(host_path, error));
    uint8_t attributes = replacing ? drives::ReadDosAttributes(host_path) : drives::kArchive;
    if (replacing && (attributes & drives::kReadOnly))
        return drives::Error{drives::ErrorCode::AccessDenied, dos_text};
    fs::path staging = host_path.parent_path() / ".campo-edit.tmp";
    fs::remove(staging, error);  // so that nothing is written through a link left under that name
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            int failure = errno;
            fs::remove(staging, error);
            return drives::HostFailure(
                std::error_code(failure ? failure : EACCES, std::generic_category()), dos_text);
        }
    }
    drives::Status moved = MoveHostFile(staging, host_path, dos_text);
    if (!moved) {
        fs::remove(staging, error);
        return moved;
    }
    (void)drives::WriteDosAttributes(
        host_path, attributes | drives::kArchive);  // a host without attributes keeps the text
    return moved;
}

}  // namespace dos
