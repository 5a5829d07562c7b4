#pragma once

#include <QMessageBox>

#include <cstdint>

/// A question with up to three buttons; one without a caption is not shown.
struct MessageDialog {
    enum Answer : std::uint8_t { Action, Alternate, Cancel };

    QMessageBox::Icon icon = QMessageBox::Warning;
    QString message;
    QString explanation;
    /// Shown on request, below the rest, where it may scroll.
    QString details;
    QString action;
    QString alternate;
    QString cancel;
    /// For a question that follows a dialog which Return has just closed.
    bool cancelIsDefault = false;

    /// Modal. Closing the dialog in any other way counts as Cancel.
    Answer ShowModal(QWidget* parent) const;
};

/// A modal notice with one button.
void MsgBox(QWidget* parent, const QString& message, const QString& explanation = {}, const QString& details = {});
