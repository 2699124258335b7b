#include "tests/support/child_checks.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "model/file/descriptor.h"
#include "tests/support/child_process.h"

namespace vrn::testing {
namespace {

// How long the checks may take: longer than the test run lets any test take, so that the run's
// own limit is the one that ends a child that waits for good.
constexpr std::chrono::hours kChecksTime{1};

// What the child tells of its checks, one record each: a failure, or why the checks did not run.
struct Record {
    enum Kind : char { NonFatal = 'f', Fatal = 'F', NotRun = 'n' };
    char kind = NonFatal;
    std::string file;  // empty where the failure names no place
    int line = -1;
    std::string message;
};

// A field of a record: its length, a colon, its bytes.
void AppendField(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

std::string Encoded(const Record& record) {
    std::string out;
    AppendField(out, std::string_view(&record.kind, 1));
    AppendField(out, record.file);
    AppendField(out, std::to_string(record.line));
    AppendField(out, record.message);
    return out;
}

// The records in what the child said; a failure of the test where it is not made of them.
std::vector<Record> Decoded(std::string_view said) {
    std::vector<Record> records;
    const auto field = [&](std::string& into) {
        const std::size_t colon = said.find(':');
        std::size_t size = 0;
        const bool sized =
            colon != std::string_view::npos && colon > 0 &&
            std::from_chars(said.data(), said.data() + colon, size).ptr == said.data() + colon &&
            size <= said.size() - colon - 1;
        if (sized) {
            into = said.substr(colon + 1, size);
            said.remove_prefix(colon + 1 + size);
        }
        return sized;
    };
    while (!said.empty()) {
        std::string kind;
        std::string line;
        Record record;
        if (!field(kind) || kind.size() != 1 || !field(record.file) || !field(line) ||
            !field(record.message)) {
            ADD_FAILURE() << "the child that ran the checks said what is no record of them: "
                          << said;
            break;
        }
        record.kind = kind.front();
        record.line = std::atoi(line.c_str());
        records.push_back(std::move(record));
    }
    return records;
}

// False where the record could not be sent whole.
bool Send(int to, const Record& record) {
    const std::string bytes = Encoded(record);
    std::string_view left = bytes;
    while (!left.empty()) {
        const ssize_t written = ::write(to, left.data(), left.size());
        if (written < 0 && errno != EINTR) {
            return false;
        }
        left.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
    }
    return true;
}

// The forked child: the checks, their results sent on what was its standard output (kept from
// the programs the checks start); 1 where they could not all be sent.
int RunChecks(const ChildSetUp& setUp, const std::function<void()>& checks) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const Descriptor records(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!records.valid() || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        return 1;
    }
    if (const std::string why = setUp(); !why.empty()) {
        return Send(records.get(), {Record::NotRun, "", -1, why}) ? 0 : 1;
    }
    // The child has one thread; its reporter takes the place of any the test had set for it.
    ::testing::TestPartResultArray parts;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
        checks();
    }
    // A forked child ends without flushing its streams.
    std::cout.flush();
    std::fflush(nullptr);
    bool sent = true;
    for (int i = 0; i < parts.size(); ++i) {
        const ::testing::TestPartResult& part = parts.GetTestPartResult(i);
        if (part.passed()) {
            continue;  // SUCCEED()
        }
        const char kind = part.skipped()          ? Record::NotRun
                          : part.fatally_failed() ? Record::Fatal
                                                  : Record::NonFatal;
        // A skip's reason is said without the traces that gtest adds to it.
        const std::string message = part.message();
        sent = sent &&
               Send(records.get(),
                    {kind, part.file_name() != nullptr ? part.file_name() : "", part.line_number(),
                     part.skipped() ? message.substr(0, message.find("\nGoogle Test trace:"))
                                    : message});
    }
    return sent ? 0 : 1;
}

std::string HowItEnded(const ChildEnding& ending) {
    return ending.signal != 0 ? "was ended by signal " + std::to_string(ending.signal) + " (" +
                                    ::strsignal(ending.signal) + ")"
                              : "exited with status " + std::to_string(ending.exitStatus);
}

}  // namespace

std::optional<std::string> CheckInChild(const ChildSetUp& setUp,
                                        const std::function<void()>& checks) {
    // What waits in this process's buffers is written once, by this process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::string said;
    ChildEnding ending;
    try {
        ChildProcess child([&] { return RunChecks(setUp, checks); }, {.captureOutput = true});
        said = child.readAll(kChecksTime);
        ending = child.wait(kChecksTime);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the child that ran the checks could not be started, read or waited for: "
                      << error.what();
        return std::nullopt;
    }
    std::optional<std::string> notRun;
    for (const Record& record : Decoded(said)) {
        if (record.kind == Record::NotRun) {
            notRun = record.message;
            continue;
        }
        // The failure as the child recorded it, at its place, as ADD_FAILURE_AT records one.
        GTEST_MESSAGE_AT_(record.file.empty() ? nullptr : record.file.c_str(), record.line,
                          record.message.c_str(),
                          record.kind == Record::Fatal
                              ? ::testing::TestPartResult::kFatalFailure
                              : ::testing::TestPartResult::kNonFatalFailure);
    }
    if (ending.exitStatus != 0) {
        ADD_FAILURE() << "the child that ran the checks " << HowItEnded(ending)
                      << " before it finished them (its standard error tells more)";
    }
    return notRun;
}

}  // namespace vrn::testing
