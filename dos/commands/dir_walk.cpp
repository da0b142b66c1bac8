#include "dos/commands/dir_walk.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <exception>
#include <system_error>

namespace dos {

namespace {

// How many scanned folders, and how many of their entries, may wait to be printed: bounds the
// memory of a walk whose printing is slower than its scanning (it nearly always is) while
// keeping the threads busy. The next folder to print is scanned whatever its size.
constexpr size_t kMaxScannedAhead = 64;
constexpr size_t kMaxEntriesAhead = 4096;
constexpr unsigned kMaxThreads = 8;

}  // namespace

DirWalk::DirWalk(DirScanRequest request, DirFolder top, unsigned threads)
    : request_(std::move(request)) {
    slots_.emplace(Position{}, Slot{std::move(top)});
#ifdef M_ARENA_MAX
    // These are the programs' only threads. Each would get a malloc arena of its own, which
    // keeps what its largest folder needed after the folder is printed; sharing two among all
    // keeps a walk's memory near what it holds, and scanning allocates too little to contend.
    if (threads > 0) mallopt(M_ARENA_MAX, 2);
#endif
    for (unsigned i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;  // fewer threads only make the walk slower
        }
    }
}

DirWalk::~DirWalk() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

unsigned DirWalk::DefaultThreads() {
    // One a core this process may run on (a container or taskset may allow fewer than the
    // machine has): the thread that prints mostly waits for them.
    cpu_set_t allowed;
    unsigned cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                         ? unsigned(CPU_COUNT(&allowed))
                         : std::thread::hardware_concurrency();
    return std::min(std::max(cores, 1u), kMaxThreads);
}

std::optional<DirFolderScan> DirWalk::Next() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (slots_.empty()) return std::nullopt;
        auto first = slots_.begin();
        if (first->second.state == Slot::State::Scanned) {
            std::exception_ptr failure = first->second.failure;
            DirFolderScan scan = std::move(first->second.scan);
            slots_.erase(first);
            --scanned_ahead_;
            entries_ahead_ -= scan.shown.size();
            changed_.notify_all();
            if (failure) std::rethrow_exception(failure);
            return scan;
        }
        // The folder to print next is scanned here rather than waited for.
        if (first->second.state == Slot::State::Waiting)
            Scan(lock, first);
        else
            changed_.wait(lock);
    }
}

void DirWalk::Work() {
    // Signals are for the thread that runs the program, not for these.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return;
        auto slot = NextToScan();
        if (slot == slots_.end())
            changed_.wait(lock);
        else
            Scan(lock, slot);
    }
}

DirWalk::Slots::iterator DirWalk::NextToScan() {
    for (auto slot = slots_.begin(); slot != slots_.end(); ++slot) {
        if (slot->second.state != Slot::State::Waiting) continue;
        bool room = scanned_ahead_ < kMaxScannedAhead && entries_ahead_ < kMaxEntriesAhead;
        return slot == slots_.begin() || room ? slot : slots_.end();
    }
    return slots_.end();
}

void DirWalk::Scan(std::unique_lock<std::mutex>& lock, Slots::iterator slot) {
    // The slot stays in place while it is being scanned: only Next() removes slots, and only
    // scanned ones.
    slot->second.state = Slot::State::Scanning;
    const DirFolder& folder = slot->second.folder;
    lock.unlock();
    DirFolderScan scan;
    std::exception_ptr failure;
    try {
        scan = ScanDirFolder(request_, folder);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    try {
        Position position = slot->first;
        position.push_back(0);
        for (DirFolder& below : scan.subfolders) {
            slots_.emplace(position, Slot{std::move(below)});
            ++position.back();
        }
    } catch (...) {  // out of memory: the listing ends with it, rather than waiting for this slot
        if (!failure) failure = std::current_exception();
    }
    scan.subfolders.clear();
    scan.subfolders.shrink_to_fit();
    entries_ahead_ += scan.shown.size();
    slot->second.scan = std::move(scan);
    slot->second.failure = failure;
    slot->second.state = Slot::State::Scanned;
    ++scanned_ahead_;
    changed_.notify_all();
}

}  // namespace dos
