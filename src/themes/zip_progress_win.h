#pragma once

#include "controls/sheet.h"
#include "platform/result.h"

#include <memory>

class QThread;

/// Unpacks a theme on a thread of its own and shows how far that has come. It cannot be cancelled.
class ZipProgressWin : public Sheet {
    Q_OBJECT

public:
    ZipProgressWin(QWidget* parent, const QString& archivePath, const QString& themesFolder, const QString& name);
    ~ZipProgressWin() override;

    void reject() override {}

signals:
    /// The window has closed. `error` is empty if the theme is in place.
    void unpacked(const QString& error);

private:
    Status m_outcome;
    std::unique_ptr<QThread> m_thread;
};
