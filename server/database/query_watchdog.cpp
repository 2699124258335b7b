#include "server/database/query_watchdog.h"

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>

namespace kt {

QueryWatchdog::QueryWatchdog(sqlite3* connection) : connection_(connection) {}

// The thread's own end (thread_ requests it and joins) wakes it through the stop token.
QueryWatchdog::~QueryWatchdog() = default;

QueryWatchdog::Watch::Watch(QueryWatchdog& watchdog, Clock::time_point deadline)
    : watchdog_(watchdog) {
    watchdog_.begin(deadline);
}

QueryWatchdog::Watch::~Watch() {
    watchdog_.end();
}

void QueryWatchdog::begin(Clock::time_point deadline) {
    std::lock_guard lock(mutex_);
    if (deadline_) {
        throw std::logic_error("A connection's statements are watched one at a time.");
    }
    if (!thread_.joinable()) {
        // It waits for the lock held here, and then finds this watch.
        thread_ = std::jthread([this](std::stop_token stop) { watch(stop); });
    }
    deadline_ = deadline;
    ++watches_;
    expired_.store(false, std::memory_order_relaxed);
    // The thread sleeps until an earlier deadline of a watch that has ended, or, between
    // watches, until the next one begins; a later deadline needs no wake.
    if (deadline < sleepsUntil_) {
        wake_.notify_one();
    }
}

void QueryWatchdog::end() {
    // Under the lock, so that no interrupt lands after the watched statement is done.
    std::lock_guard lock(mutex_);
    deadline_.reset();
}

void QueryWatchdog::watch(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        const std::uint64_t seen = watches_;
        const auto anotherWatch = [&] { return watches_ != seen; };
        if (deadline_ && Clock::now() < *deadline_) {
            // A copy: the wait reads its deadline while the lock is let go, when the next watch
            // may write deadline_.
            const Clock::time_point deadline = *deadline_;
            sleepsUntil_ = deadline;
            wake_.wait_until(lock, stop, deadline, anotherWatch);
            continue;
        }
        if (deadline_) {
            // The watch in force has run out: its statement stops at its next step.
            expired_.store(true, std::memory_order_relaxed);
            sqlite3_interrupt(connection_);
        }
        sleepsUntil_ = Clock::time_point::max();
        wake_.wait(lock, stop, anotherWatch);
    }
}

}  // namespace kt
