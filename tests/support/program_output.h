#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace vrn::testing {

// `program` and its `arguments` as RunProgram takes them, in UTF-8.
inline std::vector<std::string> CommandLine(const QString& program, const QStringList& arguments) {
    std::vector<std::string> command{program.toStdString()};
    for (const QString& argument : arguments) {
        command.push_back(argument.toStdString());
    }
    return command;
}

// What `program` (looked up on the PATH), run to its end with `arguments`, wrote on its standard
// output, read as UTF-8; nullopt where it could not be started or did not exit with status 0.
inline std::optional<QString> ProgramOutput(const QString& program, const QStringList& arguments) {
    const ProgramRun run = RunProgram(CommandLine(program, arguments));
    if (!run.succeeded()) {
        return std::nullopt;
    }
    return QString::fromStdString(run.output);
}

}  // namespace vrn::testing
