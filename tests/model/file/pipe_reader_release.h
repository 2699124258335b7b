#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace vrn::testing {

// While it lives, a thread opens the named pipe `path` for writing whenever something has it
// open for reading, and closes it again at once. A reader that waits on the pipe for a writer (in
// open or in read) is let go and finds the pipe's end, so that code which waits on a pipe fails
// its test instead of holding it up for good; readersSeen says whether anything opened the pipe
// to read it. It waits on no clock: it only keeps looking until it goes.
class PipeReaderRelease {
public:
    explicit PipeReaderRelease(std::filesystem::path path)
        : thread_([this, pipe = std::move(path)] {
              while (!stop_) {
                  const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      ::close(fd);
                      ++readersSeen_;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~PipeReaderRelease() {
        stop_ = true;
        thread_.join();
    }
    PipeReaderRelease(const PipeReaderRelease&) = delete;
    PipeReaderRelease& operator=(const PipeReaderRelease&) = delete;

    // How many times a reader had the pipe open when the thread looked: none for code that never
    // opens it.
    int readersSeen() const { return readersSeen_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> readersSeen_{0};
    std::thread thread_;
};

}  // namespace vrn::testing
