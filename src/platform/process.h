#pragma once

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <optional>

/// Bounds for a child process that works on input which cannot be trusted.
struct ProcessLimits {
    std::chrono::milliseconds time;
    qsizetype outputBytes;
    quint64 memoryBytes;
};

struct ProcessOutcome {
    /// -1 when the program could not start, crashed or broke its limits.
    int exitCode = -1;
    QByteArray output;
    /// What the program wrote to its standard error, or why there is no exit code.
    QString errors;

    bool succeeded() const { return exitCode == 0; }
};

/// Runs a program to its end. No shell takes part, so no argument can change what runs.
ProcessOutcome runProcess(const QString& program, const QStringList& arguments,
                          const std::optional<ProcessLimits>& limits = std::nullopt);
/// The same, with `input` on its standard input, which ends there.
ProcessOutcome runProcessWithInput(const QString& program, const QStringList& arguments, const QByteArray& input,
                                   const std::optional<ProcessLimits>& limits = std::nullopt);

bool isOnPath(const QString& program);
