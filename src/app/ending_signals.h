#pragma once

#include <QObject>

/// Hands SIGTERM, SIGINT and SIGHUP to the event loop, as `received`. The handler itself only writes the signal's
/// number into a pipe that the loop watches, since almost nothing else is safe in one. A signal that the program was
/// started with ignored, as under nohup, stays ignored. One of these in a process.
class EndingSignals : public QObject {
    Q_OBJECT

public:
    EndingSignals();

signals:
    void received(int number);

private:
    void readPending();
};
