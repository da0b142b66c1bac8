#pragma once
// dir /s over a tree, folder by folder in the order dir prints them (each folder, then the
// folders below it). Most of a listing's time goes to looking at each file, one system call
// after another, so a few threads scan the folders ahead of the one being printed.

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "dos/commands/dir_scan.h"

namespace dos {

class DirWalk {
public:
    // `threads` 0 scans every folder on the caller's thread, when it asks for it.
    DirWalk(DirScanRequest request, DirFolder top, unsigned threads);
    ~DirWalk();  // stops the threads; a walk may be left before its end (Ctrl+C)
    DirWalk(const DirWalk&) = delete;
    DirWalk& operator=(const DirWalk&) = delete;

    // The next folder in printing order; nothing once the tree is done.
    std::optional<DirFolderScan> Next();

    // Threads worth starting here: one a core the process may use, at most eight.
    static unsigned DefaultThreads();

private:
    // Child indices from the top: comparing them orders folders as they are printed.
    using Position = std::vector<uint32_t>;
    struct Slot {
        explicit Slot(DirFolder to_scan) : folder(std::move(to_scan)) {}
        DirFolder folder;
        enum class State { Waiting, Scanning, Scanned } state = State::Waiting;
        DirFolderScan scan;
        std::exception_ptr failure;  // what the scan threw, thrown again to the caller
    };
    using Slots = std::map<Position, Slot>;

    void Work();
    // Scans the folder of `slot` without the lock, then files its subfolders.
    void Scan(std::unique_lock<std::mutex>& lock, Slots::iterator slot);
    // The first folder still waiting to be scanned that a thread may take.
    Slots::iterator NextToScan();

    const DirScanRequest request_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Folders found and not yet handed to the caller; the first is always the next to print.
    Slots slots_;
    size_t scanned_ahead_ = 0;
    size_t entries_ahead_ = 0;  // in the folders scanned ahead
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dos
