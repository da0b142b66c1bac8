#include "drives/folder_lookup.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define CAMPO_FOLDER_NOTICES 1
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
#include <unordered_map>
#include <utility>

#include "drives/dos_directory.h"
#include "drives/dos_names.h"
#endif

namespace fs = std::filesystem;

namespace drives {

#ifdef CAMPO_FOLDER_NOTICES

namespace {

// File systems on which every change to a folder goes through this machine's kernel, so that
// its notices tell of all of them; on a network's, another machine changes folders unheard.
bool ChangesOnlyHere(const fs::path& dir) {
    struct statfs info {};
    if (statfs(dir.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
        case 0xF2F52010:  // f2fs
        case 0x794C7630:  // overlayfs
        case 0x2FC12FC1:  // zfs
        case 0xCA451A4E:  // bcachefs
        case 0x4D44:      // vfat
        case 0x2011BAB0:  // exfat
            return true;
        default:
            return false;
    }
}

using FolderKey = std::pair<dev_t, ino_t>;

struct FolderNames {
    bool checked = false;  // whether it can be kept has been found out
    bool kept = false;     // watched, on a file system that tells of every change
    bool current = false;  // the tables hold what the folder holds now
    std::unordered_map<std::string, std::string> host_by_dos;
    std::unordered_map<std::string, std::string> dos_by_host;
    // How many entries have each own DOS name (drives/dos_names.h): one of them goes by it.
    std::unordered_map<std::string, int> own_name_count;
};

class FolderTables {
public:
    FolderTables() = default;
    FolderTables(const FolderTables&) = delete;
    FolderTables& operator=(const FolderTables&) = delete;
    ~FolderTables() {
        if (notices_ >= 0) close(notices_);  // its watches go with it
    }

    std::optional<std::optional<std::string>> Find(const fs::path& dir, const std::string& upper) {
        struct stat info {};
        if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
        if (notices_ == kNotOpened) notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notices_ < 0) return std::nullopt;
        TakeNotices();
        FolderKey key{info.st_dev, info.st_ino};
        FolderNames& names = folders_[key];
        if (!names.checked) {
            names.checked = true;
            names.kept = ChangesOnlyHere(dir) && Watch(dir, key);
        }
        if (!names.kept) return std::nullopt;
        if (!names.current) Read(names, dir, key);
        if (!names.current) return std::nullopt;
        auto found = names.host_by_dos.find(upper);
        if (found == names.host_by_dos.end()) return std::optional<std::string>();
        return std::optional<std::string>(found->second);
    }

private:
    static constexpr int kNotOpened = -2;

    bool Watch(const fs::path& dir, const FolderKey& key) {
        int watch = inotify_add_watch(
            notices_, dir.c_str(),
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR);
        if (watch < 0) return false;  // no more watches, or no right to read the folder
        watched_[watch] = key;
        return true;
    }

    // The watch came first, so what changes while the listing runs is in the notices after it.
    void Read(FolderNames& names, const fs::path& dir, const FolderKey& key) {
        auto entries = ListDosEntries(dir);
        if (!entries) return;
        names.host_by_dos.clear();
        names.dos_by_host.clear();
        names.own_name_count.clear();
        for (const DosEntry& entry : *entries) {
            names.host_by_dos.emplace(entry.dos_name, entry.host_name);
            names.dos_by_host.emplace(entry.host_name, entry.dos_name);
            if (auto own = OwnDosName(entry.host_name)) ++names.own_name_count[*own];
        }
        names.current = true;
        TakeNotices();
        // The path may have come to lead to another folder while it was listed.
        struct stat info {};
        if (stat(dir.c_str(), &info) != 0 || FolderKey{info.st_dev, info.st_ino} != key)
            names.current = false;
    }

    void TakeNotices() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            ssize_t got = read(notices_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + notice->len);
                Apply(*notice);
            }
            // Room was left for the longest notice: none was waiting when this one was read.
            if (size_t(got) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) return;
        }
    }

    void Apply(const inotify_event& notice) {
        if (notice.mask & IN_Q_OVERFLOW) {  // notices were lost: every folder is read again
            for (auto& [key, names] : folders_) names.current = false;
            return;
        }
        auto watched = watched_.find(notice.wd);
        if (watched == watched_.end()) return;
        FolderNames& names = folders_[watched->second];
        if (notice.mask & IN_IGNORED) {  // the folder is gone: its number may be given again
            names = FolderNames{};
            watched_.erase(watched);
            return;
        }
        std::string_view name = notice.len ? std::string_view(notice.name) : std::string_view();
        if (notice.mask & IN_DELETE_SELF) names.current = false;
        if (!names.current || name.empty() || name.starts_with(kPrivatePrefix)) return;
        if (notice.mask & (IN_CREATE | IN_MOVED_TO)) Added(names, std::string(name));
        if (notice.mask & (IN_DELETE | IN_MOVED_FROM)) Removed(names, std::string(name));
    }

    // A new entry whose own DOS name nobody goes by takes it and changes no other entry's name:
    // the ~N names never took that name, so none of them moves. Anything else is read again.
    static void Added(FolderNames& names, const std::string& host_name) {
        if (names.dos_by_host.contains(host_name)) return;  // one replaced by a rename
        std::optional<std::string> own = OwnDosName(host_name);
        if (!own || names.host_by_dos.contains(*own)) {
            names.current = false;
            return;
        }
        names.host_by_dos.emplace(*own, host_name);
        names.dos_by_host.emplace(host_name, *own);
        ++names.own_name_count[*own];
    }

    // An entry that went by its own name, with no twin to take it over, leaves the others as
    // they are when that name holds no "~" that a ~N name could come to take.
    static void Removed(FolderNames& names, const std::string& host_name) {
        auto entry = names.dos_by_host.find(host_name);
        if (entry == names.dos_by_host.end()) return;  // never listed: gone before the listing
        const std::string& dos_name = entry->second;
        std::optional<std::string> own = OwnDosName(host_name);
        auto count = names.own_name_count.find(dos_name);
        if (!own || *own != dos_name || count == names.own_name_count.end() || count->second != 1 ||
            dos_name.find('~') != std::string::npos) {
            names.current = false;
            return;
        }
        names.own_name_count.erase(count);
        names.host_by_dos.erase(dos_name);
        names.dos_by_host.erase(entry);
    }

    int notices_ = kNotOpened;
    std::map<FolderKey, FolderNames> folders_;
    std::unordered_map<int, FolderKey> watched_;
};

thread_local FolderTables* open_tables = nullptr;

}  // namespace

FolderLookupScope::FolderLookupScope() {
    if (open_tables) return;
    open_tables = new FolderTables;
    opened_ = true;
}

FolderLookupScope::~FolderLookupScope() {
    if (!opened_) return;
    delete open_tables;
    open_tables = nullptr;
}

std::optional<std::optional<std::string>> LookUpInScope(const fs::path& host_dir,
                                                        const std::string& upper_dos_name) {
    if (!open_tables) return std::nullopt;
    return open_tables->Find(host_dir, upper_dos_name);
}

#else  // a host without folder notices lists at every lookup

FolderLookupScope::FolderLookupScope() = default;
FolderLookupScope::~FolderLookupScope() = default;

std::optional<std::optional<std::string>> LookUpInScope(const fs::path&, const std::string&) {
    return std::nullopt;
}

#endif

}  // namespace drives
