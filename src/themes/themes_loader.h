#pragma once

#include "controls/sheet.h"
#include "platform/http.h"

/// Fetches the theme database, unless this run has it already, and closes.
class themesloader_window : public Sheet {
    Q_OBJECT

public:
    themesloader_window(QWidget* parent, std::chrono::milliseconds timeLimit);

signals:
    /// The window has closed. `status` says whether the database is there, for the themes sheet's status line.
    void loaded(const QString& status);

private:
    void load(std::chrono::milliseconds timeLimit);
    void finish(const QString& status);

    HttpGet::Handle m_request;
};
