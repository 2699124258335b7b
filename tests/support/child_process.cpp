/*
 * Starts child processes for tests: a program through posix_spawnp, or a function in a forked copy
 * of this process, each with optional pipes on its standard input and output. MakePipes makes the
 * pipes; the child's ends go either to spawn file actions or to dup2 in the forked child, while
 * this process keeps its ends in input_ and output_. Reads go through readMore, which polls
 * output_ until a deadline and appends to pending_, from which readLine and readAll take their
 * results. reaped asks wait4 without blocking and stores ending_ once; after that, wait, kill and
 * the destructor never wait for or signal that pid again.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

// The environment a spawned program inherits when no variables are changed, and the source that
// EnvironmentWith filters.
extern char** environ;

namespace vrn::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The longest pause between two looks at whether a child has ended.
constexpr std::chrono::milliseconds kLongestPause(20);

// generic_category makes what() end with the system's text for `error`, such as strerror(ENOENT),
// which the tests look for.
[[noreturn]] void ThrowSystemError(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::string Shown(std::chrono::milliseconds timeout) {
    return std::to_string(timeout.count()) + " ms";
}

// Rounds up so that poll never returns before the deadline: 0.3 ms left gives 1. A passed deadline
// gives 0, so poll only checks readiness, and the clamp keeps the result below INT_MAX and never
// negative, since poll takes a negative value as no limit.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// The read and the write end of a new pipe, both closed when a program starts.
std::pair<Descriptor, Descriptor> MakePipe(const std::string& child) {
    int ends[2];
    // O_CLOEXEC keeps these ends out of spawned programs; only the copies made with dup2 onto 0
    // and 1 stay open there, so the reader sees end of file once the child's output closes.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ThrowSystemError(errno, "cannot make a pipe to " + child);
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// The child's ends of the pipes that `options` asks for, this process's ends in `input` and
// `output`.
std::pair<Descriptor, Descriptor> MakePipes(const ChildOptions& options, const std::string& child,
                                            Descriptor& input, Descriptor& output) {
    // Both stay invalid for pipes not asked for, which tells the callers to leave that stream
    // alone.
    std::pair<Descriptor, Descriptor> childEnds;
    if (options.feedInput) {
        // For input the child takes the read end and this process the write end; for output it is
        // the other way round.
        std::tie(childEnds.first, input) = MakePipe(child);
    }
    if (options.captureOutput) {
        std::tie(output, childEnds.second) = MakePipe(child);
    }
    return childEnds;
}

// What a spawned program's descriptors become, undone when it goes.
class SpawnActions {
public:
    explicit SpawnActions(const std::string& program) : program_(program) {
        check(posix_spawn_file_actions_init(&actions_));
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // posix_spawn_file_actions functions return an error number instead of setting errno, so check
    // takes that return value.
    void dup2(int fd, int to) { check(posix_spawn_file_actions_adddup2(&actions_, fd, to)); }
    void discard(int fd) {
        check(posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", O_WRONLY, 0));
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    void check(int error) const {
        if (error != 0) {
            ThrowSystemError(error, "cannot prepare the start of " + program_);
        }
    }

    std::string program_;
    posix_spawn_file_actions_t actions_{};
};

// This process's environment without the variables named in `dropped` and with `settings`
// ("NAME=value") in place of the variables of their names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& dropped) {
    // The names to remove: those in `dropped`, and the name of each setting. A setting with no '='
    // gives npos to substr, so its whole text is taken as the name.
    std::vector<std::string> replaced = dropped;
    for (const std::string& setting : settings) {
        replaced.push_back(setting.substr(0, setting.find('=')));
    }
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // Matching `name=` rather than the bare name keeps PATHEXT when PATH is replaced.
        const bool kept =
            std::none_of(replaced.begin(), replaced.end(),
                         [&](const std::string& name) { return variable.starts_with(name + "="); });
        if (kept) {
            variables.emplace_back(variable);
        }
    }
    // Settings go after the kept variables, so each named variable appears once, with its new
    // value.
    variables.insert(variables.end(), settings.begin(), settings.end());
    return variables;
}

// The null-terminated list of pointers to `texts` that exec takes.
std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        // exec takes non-const char pointers; they point into `texts`, which must outlive every
        // use of the result.
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Writes `text` to standard error at once: a forked child ends without flushing its streams.
void TellInChild(const char* text) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// The forked child: `body` with its standard input and output on the pipes asked for.
[[noreturn]] void RunForked(const std::function<int()>& body, Descriptor& input,
                            Descriptor& output) {
    // Puts the pipe ends on standard input and output before `body` runs; an unpiped stream stays
    // the one inherited.
    if ((input.valid() && ::dup2(input.get(), STDIN_FILENO) < 0) ||
        (output.valid() && ::dup2(output.get(), STDOUT_FILENO) < 0)) {
        TellInChild("the forked child cannot reach its pipes\n");
        ::_exit(1);
    }
    // Closes the original descriptors so that only 0 and 1 refer to the pipes while `body` runs.
    input.reset();
    output.reset();
    // _exit skips atexit handlers and stream flushing, so the copy runs no destructors of statics
    // it shares with this process.
    try {
        ::_exit(body());
    } catch (const std::exception& error) {
        // The message and the line below make one sentence, for example "thrown in the child ended
        // the forked child".
        TellInChild(error.what());
    } catch (...) {
        TellInChild("an exception that is no std::exception");
    }
    TellInChild(" ended the forked child\n");
    ::_exit(1);
}

}  // namespace

// name_ is set first, so the empty case must not call front().
ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options)
    : name_(arguments.empty() ? std::string() : arguments.front()) {
    if (arguments.empty()) {
        throw std::invalid_argument("no program to start");
    }
    SpawnActions actions(name_);
    // The child's ends are locals closed when the constructor returns, leaving the child the only
    // writer of its output pipe.
    const auto [childInput, childOutput] = MakePipes(options, name_, input_, output_);
    if (childInput.valid()) {
        actions.dup2(childInput.get(), STDIN_FILENO);
    }
    if (childOutput.valid()) {
        actions.dup2(childOutput.get(), STDOUT_FILENO);
    }
    // quietErrors wins over errorsWithOutput, and errorsWithOutput does nothing without a captured
    // output.
    if (options.quietErrors) {
        actions.discard(STDERR_FILENO);
    } else if (options.errorsWithOutput && childOutput.valid()) {
        actions.dup2(childOutput.get(), STDERR_FILENO);
    }
    // With nothing to change, environ itself is passed and no copy is made.
    const bool ownEnvironment = options.settings.empty() && options.dropped.empty();
    const std::vector<std::string> environment =
        ownEnvironment ? std::vector<std::string>()
                       : EnvironmentWith(options.settings, options.dropped);
    std::vector<char*> argv = PointersTo(arguments);
    std::vector<char*> envp = PointersTo(environment);
    // posix_spawnp searches the PATH when argv[0] has no slash; `arguments` and `environment`
    // outlive argv and envp here.
    const int error = ::posix_spawnp(&pid_, argv[0], actions.get(), nullptr, argv.data(),
                                     ownEnvironment ? environ : envp.data());
    if (error != 0) {
        // The destructor skips any pid of -1 or less, so a failed start is never killed or waited
        // for.
        pid_ = -1;
        ThrowSystemError(error, "cannot start " + name_);
    }
}

ChildProcess::ChildProcess(const std::function<int()>& body, const ChildOptions& options)
    : name_("a forked child") {
    // Not const: RunForked resets these in the child.
    auto [childInput, childOutput] = MakePipes(options, name_, input_, output_);
    pid_ = ::fork();
    if (pid_ < 0) {
        ThrowSystemError(errno, "cannot fork a child");
    }
    if (pid_ == 0) {
        // The child drops this process's ends; keeping the write end of its own input pipe would
        // keep its reads from ever seeing end of file.
        input_.reset();
        output_.reset();
        RunForked(body, childInput, childOutput);
    }
}

ChildProcess::~ChildProcess() {
    // A reaped pid may already belong to another process, so it is neither killed nor waited for
    // again.
    if (pid_ <= 0 || ending_) {
        return;
    }
    if (::kill(pid_, SIGKILL) != 0) {
        std::cerr << "cannot kill " << name_ << " (process " << pid_
                  << "): " << std::strerror(errno) << "\n";
    }
    // Retries on EINTR so the child is reaped and leaves no zombie.
    while (::waitpid(pid_, nullptr, 0) < 0) {
        if (errno != EINTR) {
            std::cerr << "cannot wait for " << name_ << " (process " << pid_
                      << "): " << std::strerror(errno) << "\n";
            break;
        }
    }
}

void ChildProcess::write(std::string_view bytes) {
    if (!input_.valid()) {
        throw std::logic_error("the standard input of " + name_ + " is not fed by this process");
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(input_.get(), bytes.data(), bytes.size());
        // On EINTR `written` is -1; the max below makes it remove nothing, and the loop writes
        // again. A short write of 3 of 5 bytes removes 3 and writes the other 2 next.
        if (written < 0 && errno != EINTR) {
            ThrowSystemError(errno, "cannot write to " + name_);
        }
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
    }
}

ChildProcess::Read ChildProcess::readMore(Clock::time_point deadline) {
    if (!output_.valid()) {
        throw std::logic_error("the output of " + name_ + " is not captured");
    }
    for (;;) {
        // Hang-up also wakes poll; the read then returns 0, which reports Ended.
        pollfd ready{output_.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, MillisecondsUntil(deadline));
        if (polled == 0) {
            return Read::TimedOut;
        }
        char chunk[4096];
        // A failed poll skips the read, so its errno meets the same EINTR retry, with a recomputed
        // timeout, or the same throw.
        const ssize_t got = polled < 0 ? -1 : ::read(output_.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowSystemError(errno, "cannot read the output of " + name_);
        }
        if (got == 0) {
            return Read::Ended;
        }
        // At most 4096 bytes per call; callers loop for more.
        pending_.append(chunk, static_cast<std::size_t>(got));
        return Read::More;
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    // One deadline for the whole line, however many reads it takes.
    const auto deadline = Clock::now() + timeout;
    std::size_t end = 0;
    while ((end = pending_.find('\n')) == std::string::npos) {
        if (readMore(deadline) != Read::More) {
            // A partial line stays in pending_, so a later readAll still returns it.
            return std::nullopt;
        }
    }
    std::string line = pending_.substr(0, end);
    // Bytes after the line end stay for the next call: pending "a\nb" returns "a" and keeps "b".
    pending_.erase(0, end + 1);
    return line;
}

std::string ChildProcess::readAll(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // More keeps reading, TimedOut throws, Ended leaves the loop.
    for (Read got; (got = readMore(deadline)) != Read::Ended;) {
        if (got == Read::TimedOut) {
            throw std::runtime_error("the output of " + name_ + " did not end within " +
                                     Shown(timeout));
        }
    }
    // Also empties pending_, so a second call returns only what came since.
    return std::exchange(pending_, std::string());
}

bool ChildProcess::reaped() {
    if (ending_) {
        // A reaped pid cannot be waited for again, so the stored ending answers.
        return true;
    }
    int status = 0;
    rusage usage{};
    pid_t got = 0;
    // WNOHANG makes wait4 return 0 while the child runs; it also fills the child's resource use.
    while ((got = ::wait4(pid_, &status, WNOHANG, &usage)) < 0 && errno == EINTR) {
    }
    if (got < 0) {
        ThrowSystemError(errno, "cannot wait for " + name_);
    }
    if (got == 0) {
        return false;
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    // Without WUNTRACED only exits and killing signals come back, so one of the first two fields
    // is always filled.
    ending_ = ChildEnding{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          WIFSIGNALED(status) ? WTERMSIG(status) : 0,
                          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    return true;
}

ChildEnding ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Pauses double from 1 ms up to kLongestPause: 1, 2, 4, 8, 16, 20, 20 ms.
    std::chrono::milliseconds pause(1);
    while (!reaped()) {
        // Checked after reaped, so a child that ended by the deadline is still taken. A throw
        // leaves the child running, for kill or the destructor.
        if (Clock::now() >= deadline) {
            throw std::runtime_error(name_ + " (process " + std::to_string(pid_) +
                                     ") did not end within " + Shown(timeout));
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
    return *ending_;
}

ChildEnding ChildProcess::kill() {
    // A reaped child is not signalled, since its pid may have been reused.
    if (!reaped() && ::kill(pid_, SIGKILL) != 0) {
        ThrowSystemError(errno, "cannot kill " + name_);
    }
    return wait();
}

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    // Empty PATH entries are skipped; only a regular file of that name counts, with the error_code
    // form keeping unreadable folders from throwing.
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_regular_file(folder + "/" + name, error)) {
            return true;
        }
    }
    return false;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, bool errorsWithOutput,
                      std::chrono::milliseconds timeout) {
    ProgramRun run;
    std::optional<ChildProcess> program;
    try {
        program.emplace(arguments,
                        ChildOptions{.captureOutput = true, .errorsWithOutput = errorsWithOutput});
    } catch (const std::system_error&) {
        return run;
    }
    run.started = true;
    // Output is read to its end before waiting, so a child writing more than a pipe holds does not
    // block while this process waits. Each step takes its own `timeout`, up to twice it in all.
    run.output = program->readAll(timeout);
    run.ending = program->wait(timeout);
    return run;
}

}  // namespace vrn::testing
