#include "dos/editor/editor_file.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "drives/attributes.h"
#include "drives/dos_directory.h"
#include "drives/staged_file.h"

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
    // Written out of sight beside the file and renamed over it, as copy writes.
    std::error_code error;
    if (!fs::is_directory(host_path.parent_path(), error))
        return drives::Error{drives::ErrorCode::PathNotFound, dos_text};
    // A file marked read-only is not replaced, and one that is replaced keeps its attributes.
    bool replacing = fs::exists(fs::symlink_status(host_path, error));
    uint8_t attributes = replacing ? drives::ReadDosAttributes(host_path) : drives::kArchive;
    if (replacing && (attributes & drives::kReadOnly))
        return drives::Error{drives::ErrorCode::AccessDenied, dos_text};
    auto staged = drives::StagedFile::Create(host_path.parent_path(), dos_text);
    if (!staged) return staged.error();
    for (size_t done = 0; done < text.size();) {
        ssize_t put = write(staged->fd(), text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return drives::HostFailure(put < 0 ? errno : ENOSPC, dos_text);
        done += size_t(put);
    }
    staged->SetDosAttributes(attributes | drives::kArchive);
    return staged->Commit(host_path);
}

}  // namespace dos
