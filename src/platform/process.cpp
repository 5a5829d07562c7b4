/*
 * Runs child processes and waits for their end, with or without input and limits. Both public
 * functions go through run(), which turns a failed start, a crash or a broken limit into an
 * outcome without an exit code.
 */
#include "platform/process.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>

namespace {

void limitMemory(QProcess& process, quint64 bytes)
{
    // This runs in the child before the program is loaded, and the limits stay in force through
    // that. The hard limit equals the soft one, so an unprivileged program cannot raise it again.
    process.setChildProcessModifier([bytes] {
        const rlimit memory{bytes, bytes};
        const rlimit none{0, 0};
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CORE, &none);
    });
}

bool finishesWithin(QProcess& process, const ProcessLimits& limits)
{
    const QDeadlineTimer deadline(limits.time);
    // Waits in slices of 20 ms, so that the output is measured while the program still runs.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired() &&
           process.bytesAvailable() <= limits.outputBytes)
        process.waitForFinished(20);
    // Both are tested again, since the last slice may have brought the end and too much output
    // together.
    return process.state() == QProcess::NotRunning && process.bytesAvailable() <= limits.outputBytes;
}

ProcessOutcome run(const QString& program, const QStringList& arguments, const std::optional<ProcessLimits>& limits,
                   const QByteArray* input)
{
    QProcess process;
    // A program that reads its input meets the end at once and does not wait for any.
    if (input == nullptr)
        process.setStandardInputFile(QProcess::nullDevice());
    if (limits)
        limitMemory(process, limits->memoryBytes);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return {.errors = program + " could not be started"};
    if (input != nullptr) {
        // Qt hands it on while the program runs; one that ends without reading it all is judged by its end.
        process.write(*input);
        // Takes effect once the input has been written, and gives the program its end of input.
        process.closeWriteChannel();
    }

    if (!limits) {
        process.waitForFinished(-1);
    } else if (!finishesWithin(process, *limits)) {
        process.kill();
        // Collects the killed child before the QProcess is destroyed.
        process.waitForFinished(-1);
        return {.errors = program + " ran too long or gave too much output"};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {.errors = program + " crashed"};
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
}

} // namespace

ProcessOutcome runProcess(const QString& program, const QStringList& arguments,
                          const std::optional<ProcessLimits>& limits)
{
    return run(program, arguments, limits, nullptr);
}

ProcessOutcome runProcessWithInput(const QString& program, const QStringList& arguments, const QByteArray& input,
                                   const std::optional<ProcessLimits>& limits)
{
    return run(program, arguments, limits, &input);
}

bool isOnPath(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}
