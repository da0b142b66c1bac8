#pragma once
// A file written out of sight and put in place whole: copy, the editor's save and redirection
// all write through one. Where the host has O_TMPFILE the content has no name at all until
// it is complete; elsewhere it has a random private name made with O_EXCL. Either way the
// writer holds a lock on it until it has been renamed into place, so that a name left behind
// by a process that was killed can be told from one that is still being written: the next
// command that meets it in a folder removes it, and never touches a live writer's file. Two
// processes writing one name each rename a whole file, so the last rename wins whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "drives/result.h"

namespace drives {

// The private names of what a writer leaves behind when it is killed.
inline constexpr std::string_view kStagingPrefix = ".campo-copia-";
inline constexpr std::string_view kDiscardPrefix = ".campo-basura-";
inline constexpr std::string_view kPreparedDiskPrefix = ".campo-parcial-";  // drives/disk_swap.h

class StagedFile {
public:
    // Opens a new, empty file in `folder` (the destination's folder, so the final rename stays
    // on one file system). `dos_text` names the destination in messages.
    [[nodiscard]] static Result<StagedFile> Create(const std::filesystem::path& folder,
                                                   const std::string& dos_text);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    ~StagedFile();  // a file never committed goes

    int fd() const { return fd_; }
    // A path that reaches the content while it is written (for calls that take only a path).
    std::filesystem::path ContentPath() const;
    // The DOS attributes the file has once in place; without, it has a new file's.
    void SetDosAttributes(uint8_t attributes);
    // Puts the content in place as `target`, replacing what is there in one rename.
    [[nodiscard]] Status Commit(const std::filesystem::path& target);

private:
    StagedFile(int fd, std::filesystem::path folder, std::filesystem::path name,
               std::string dos_text);
    void Discard();
    int fd_ = -1;
    std::filesystem::path folder_;
    std::filesystem::path named_;  // empty while the content has no name of its own
    std::string dos_text_;
    std::optional<uint8_t> attributes_;
};

// A private random name beginning with `prefix`, e.g. ".campo-basura-3f9a0c1e77d2b415".
std::string RandomPrivateName(std::string_view prefix);

// Removes from `folder` what killed writers left there (staged files, discarded trees), and
// leaves alone what a live process still holds. Safe to call from any command.
void RemoveLeftovers(const std::filesystem::path& folder);
// Whether a host name is one of those leftovers' names.
bool IsLeftoverName(std::string_view host_name);

// Takes a tree out of sight in one rename, then removes it: a kill in between leaves only a
// leftover that RemoveLeftovers finishes.
[[nodiscard]] Status DiscardTree(const std::filesystem::path& path);

}  // namespace drives
