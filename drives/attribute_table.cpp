#include "drives/attribute_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "cp850/cp850.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

// The table's cache and the list of roots; dir /s reads attributes on several threads.
std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

std::vector<fs::path>& Roots() {
    static std::vector<fs::path> roots;
    return roots;
}

// The folder whose table covers `host_path`: the nearest folder above it that holds a table or
// roots a drive; else the file's own folder.
fs::path TableFolderFor(const fs::path& host_path) {
    const fs::path file = host_path.lexically_normal();
    std::error_code error;
    for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / kAttributeTableName, error)) return folder;
        for (const fs::path& root : Roots())
            if (folder == root) return folder;
        if (folder == folder.root_path()) break;
    }
    return file.parent_path();
}

// The table as read last, kept while its file stays the same: a listing asks once an entry.
struct CachedTable {
    fs::path file;
    long long size = -1, modified_ns = -1;
    std::map<std::string, uint8_t> entries;
};

CachedTable& Cache() {
    static CachedTable cache;
    return cache;
}

// Size and modification time of the table file, or -1 and -1 when there is none.
std::pair<long long, long long> Stamp(const fs::path& table_file) {
    struct stat info {};
    if (stat(table_file.c_str(), &info) != 0) return {-1, -1};
    return {info.st_size, (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

const std::map<std::string, uint8_t>& LoadTable(const fs::path& table_file) {
    CachedTable& cache = Cache();
    const auto [size, modified] = Stamp(table_file);
    if (cache.file == table_file && cache.size == size && cache.modified_ns == modified)
        return cache.entries;
    std::string text;
    if (size >= 0) {
        std::ifstream in(table_file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    cache = {table_file, size, modified, ParseAttributeTable(text)};
    return cache.entries;
}

// After a write the cache holds what was written, even where the clock is too coarse to tell
// two writes apart.
void RememberTable(const fs::path& table_file, std::map<std::string, uint8_t> entries) {
    const auto [size, modified] = Stamp(table_file);
    Cache() = {table_file, size, modified, std::move(entries)};
}

std::string KeyOf(const fs::path& host_path, const fs::path& folder) {
    return host_path.lexically_normal().lexically_relative(folder).generic_string();
}

// The entry `top` itself, or one below it when `top` is a folder.
bool AtOrBelow(const std::string& key, const std::string& top) {
    return key.starts_with(top) && (key.size() == top.size() || key[top.size()] == '/');
}

// Writes the table of `folder`, leaving out the entries of files that are gone (but `keep`);
// with no entry left, the table file goes.
Status StoreTable(const fs::path& folder, std::map<std::string, uint8_t> entries,
                  const std::string& keep = {}) {
    const fs::path table_file = folder / kAttributeTableName;
    std::error_code error;
    std::erase_if(entries, [&](const auto& entry) {
        return entry.first != keep && !fs::exists(folder / entry.first, error);
    });
    if (entries.empty()) {
        fs::remove(table_file, error);
        RememberTable(table_file, {});
        return Success();
    }
    // Written beside and renamed, so that a write cut short never leaves half a table.
    fs::path partial = table_file;
    partial += ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << FormatAttributeTable(entries);
        if (!out.flush()) return Error{ErrorCode::DiskFull, cp850::FromUtf8(table_file.string())};
    }
    fs::rename(partial, table_file, error);
    if (error) return Error{ErrorCode::HostError, cp850::FromUtf8(table_file.string())};
    RememberTable(table_file, std::move(entries));
    return Success();
}

}  // namespace

std::map<std::string, uint8_t> ParseAttributeTable(std::string_view text) {
    std::map<std::string, uint8_t> entries;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        if (line.size() < 6 || line.substr(0, 2) != "0x" || line[4] != ' ') continue;
        const int high = hex(line[2]), low = hex(line[3]);
        std::string_view path = line.substr(5);
        if (high < 0 || low < 0 || path.empty() || path.starts_with('/') ||
            path.find("..") != std::string_view::npos)
            continue;
        entries[std::string(path)] = uint8_t(high * 16 + low);
    }
    return entries;
}

std::string FormatAttributeTable(const std::map<std::string, uint8_t>& entries) {
    std::string text;
    for (const auto& [path, attributes] : entries) {
        char value[8];
        std::snprintf(value, sizeof value, "0x%02x ", unsigned(attributes));
        text += value + path + "\n";
    }
    return text;
}

void NoteAttributeTableRoot(const fs::path& root) {
    std::lock_guard lock(TableLock());
    fs::path normal = root.lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();  // "a/b/" as "a/b"
    std::vector<fs::path>& roots = Roots();
    if (std::find(roots.begin(), roots.end(), normal) == roots.end()) roots.push_back(normal);
}

std::optional<uint8_t> TableAttributes(const fs::path& host_path) {
    std::lock_guard lock(TableLock());
    const fs::path folder = TableFolderFor(host_path);
    const std::map<std::string, uint8_t>& entries = LoadTable(folder / kAttributeTableName);
    auto found = entries.find(KeyOf(host_path, folder));
    if (found == entries.end()) return std::nullopt;
    return found->second;
}

Status WriteTableAttributes(const fs::path& host_path, uint8_t attributes,
                            uint8_t default_attributes) {
    std::lock_guard lock(TableLock());
    const fs::path folder = TableFolderFor(host_path);
    std::map<std::string, uint8_t> entries = LoadTable(folder / kAttributeTableName);
    const std::string key = KeyOf(host_path, folder);
    if (attributes == default_attributes) {
        if (entries.erase(key) == 0) return Success();  // nothing to write
    } else {
        entries[key] = attributes;
    }
    return StoreTable(folder, std::move(entries), key);
}

Status MoveTableEntries(const fs::path& from, const fs::path& to) {
    std::lock_guard lock(TableLock());
    const fs::path from_folder = TableFolderFor(from), to_folder = TableFolderFor(to);
    std::map<std::string, uint8_t> entries = LoadTable(from_folder / kAttributeTableName);
    const std::string from_key = KeyOf(from, from_folder);
    std::map<std::string, uint8_t> carried;  // by the rest of the path below `from`
    for (auto it = entries.begin(); it != entries.end();) {
        if (!AtOrBelow(it->first, from_key)) {
            ++it;
            continue;
        }
        carried[it->first.substr(from_key.size())] = it->second;
        it = entries.erase(it);
    }
    if (from_folder != to_folder) {
        if (!carried.empty())
            if (Status stored = StoreTable(from_folder, std::move(entries)); !stored) return stored;
        entries = LoadTable(to_folder / kAttributeTableName);
    }
    const std::string to_key = KeyOf(to, to_folder);
    const size_t replaced =
        std::erase_if(entries, [&](const auto& entry) { return AtOrBelow(entry.first, to_key); });
    if (carried.empty() && replaced == 0) return Success();  // nothing to write
    for (const auto& [rest, attributes] : carried) entries[to_key + rest] = attributes;
    return StoreTable(to_folder, std::move(entries));
}

Status DropTableEntries(const fs::path& path) {
    std::lock_guard lock(TableLock());
    const fs::path folder = TableFolderFor(path);
    std::map<std::string, uint8_t> entries = LoadTable(folder / kAttributeTableName);
    const std::string key = KeyOf(path, folder);
    if (std::erase_if(entries, [&](const auto& entry) { return AtOrBelow(entry.first, key); }) == 0)
        return Success();
    return StoreTable(folder, std::move(entries));
}

}  // namespace drives
