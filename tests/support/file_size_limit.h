#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace vrn::testing {

// While it lives, no file of this process can grow past `bytes`: a write past it fails with
// EFBIG ("File too large"), and one that crosses it is cut short there, as writes fail on a full
// disk. Write nothing else (no test output) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes) {
        // The limit would otherwise end the process with SIGXFSZ instead of failing the write.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0 ||
            ::sigaction(SIGXFSZ, &ignore, &signalBefore_) != 0) {
            return;
        }
        rlimit limited = before_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        inForce_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        if (!inForce_) {
            ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
        }
    }
    ~FileSizeLimit() {
        if (inForce_) {
            ::setrlimit(RLIMIT_FSIZE, &before_);
            ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False where the system refused the limit (a hard limit below `bytes`): nothing changed.
    bool inForce() const { return inForce_; }

private:
    rlimit before_{};
    struct sigaction signalBefore_ {};
    bool inForce_ = false;
};

}  // namespace vrn::testing
