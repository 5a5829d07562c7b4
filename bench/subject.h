#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>

// What the measured programs tell the benchmark, a line at a time.

inline void report(double figure)
{
    std::printf("%f\n", figure);
    std::fflush(stdout);
}

/// Linux's figure for this program alone; getrusage() would count what its parent held at the fork.
inline double peakBytes()
{
    QFile status("/proc/self/status");
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    return 1024 * text.mid(text.indexOf("VmHWM:")).simplified().split(' ').value(1).toDouble();
}

/// Reports the peak memory once `watched` has been painted, and a second later the processor time spent since. With
/// --quit-when-painted the program ends after the first, so that a profiler sees the start alone.
class PaintReporter : public QObject {
public:
    explicit PaintReporter(QObject& watched) { watched.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                report(peakBytes());
                if (QCoreApplication::arguments().contains("--quit-when-painted"))
                    return QCoreApplication::quit();
                QTimer::singleShot(1000, this,
                                   [start = std::clock()] { report(double(std::clock() - start) / CLOCKS_PER_SEC); });
            });
        }
        return false;
    }
};
