#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <map>

/// The nearest class of Qt's own that `object` is or derives from.
inline const char* qtClassOf(const QObject& object)
{
    const QMetaObject* meta = object.metaObject();
    while (meta->superClass() && !(meta->className()[0] == 'Q' && QChar(meta->className()[1]).isUpper()))
        meta = meta->superClass();
    return meta->className();
}

/// How many widgets of each Qt class the program holds, as "class=count" words in the order of the names.
inline QByteArray census()
{
    std::map<QByteArray, int> counts;
    for (const QWidget* widget : QApplication::allWidgets())
        ++counts[qtClassOf(*widget)];
    QByteArrayList words;
    for (const auto& [name, count] : counts)
        words << name + '=' + QByteArray::number(count);
    return words.join(' ');
}

inline void printCensus()
{
    std::printf("%s\n", census().constData());
    std::fflush(stdout);
}

/// Prints the census once `watched` has been painted.
class CensusReporter : public QObject {
public:
    explicit CensusReporter(QObject& watched) { watched.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { printCensus(); });
        }
        return false;
    }
};
