#pragma once
// Runs etapa0 headless on a set of drive folders with a key script, optionally killed with
// SIGKILL just before its Nth change to a file system (see kill_shim.c).

#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct KillRun {
    std::filesystem::path drive_c, drive_a;
    std::filesystem::path work;  // where the key script and counts go

    // The wait status of the run; `kill_at` 0 runs to the end. `changes` gets how many
    // changes the run made when it was not killed.
    int Run(const std::string& keys, long kill_at, long* changes = nullptr) const;
};

// The files and folders below `root` (paths relative to it, "/" between names): a file's
// content, "<dir>" for a folder, "<link>" for a link.
std::map<std::string, std::string> TreeOf(const std::filesystem::path& root);
