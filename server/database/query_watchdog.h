#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace kt {

// Ends the statement running on a connection at a deadline, even inside one long step. One
// thread of its own, started with the first watch and ended with the watchdog, sleeps until the
// deadline of the watch in force and interrupts the connection then, unless that watch ended
// first; between watches it sleeps until the next one begins. A watch starts no thread of its
// own, and a connection never watched has none. The connection must outlive the watchdog, and
// must run nothing but the watched statement while a watch is in force.
class QueryWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    explicit QueryWatchdog(sqlite3* connection);
    ~QueryWatchdog();
    QueryWatchdog(const QueryWatchdog&) = delete;
    QueryWatchdog& operator=(const QueryWatchdog&) = delete;

    // Watches what runs on the connection while it lives, until `deadline`. Watches follow each
    // other, one at a time: only the one in force can stop a statement, and once it ends no
    // interrupt of its comes.
    class Watch {
    public:
        Watch(QueryWatchdog& watchdog, Clock::time_point deadline);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        QueryWatchdog& watchdog_;
    };

    // True once the deadline of the watch in force, or of the last one, has passed; work inside
    // a step asks this to stop early.
    bool expired() const { return expired_.load(std::memory_order_relaxed); }

private:
    void begin(Clock::time_point deadline);
    void end();
    void watch(std::stop_token stop);

    sqlite3* connection_;
    std::atomic<bool> expired_{false};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    // Under the mutex: the deadline of the watch in force, how many watches have begun, and the
    // time the thread sleeps until (the far future between watches and after an interrupt, the
    // distant past until it first sleeps), so that a watch wakes it only when it must wake
    // earlier.
    std::optional<Clock::time_point> deadline_;
    std::uint64_t watches_ = 0;
    Clock::time_point sleepsUntil_ = Clock::time_point::min();
    std::jthread thread_;  // last: it ends before everything it uses goes
};

}  // namespace kt
