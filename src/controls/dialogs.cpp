/*
 * Builds a message box from the struct's fields, runs it modally and turns the pressed button back
 * into an answer.
 */
#include "controls/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

MessageDialog::Answer MessageDialog::ShowModal(QWidget* parent) const
{
    // On the heap, since the parent may go while the box is up and would take it along.
    const QPointer box(new QMessageBox(icon, QApplication::applicationName(), message, {}, parent));
    // The label for this text is created by this call, so it has to come before the loop that
    // switches the labels to plain text.
    box->setInformativeText(explanation);
    box->setDetailedText(details);
    // Messages quote file names and what servers say.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);

    QPushButton* actionButton = box->addButton(action, QMessageBox::AcceptRole);
    QPushButton* alternateButton =
        alternate.isEmpty() ? nullptr : box->addButton(alternate, QMessageBox::DestructiveRole);
    QPushButton* cancelButton = cancel.isEmpty() ? nullptr : box->addButton(cancel, QMessageBox::RejectRole);
    box->setEscapeButton(cancelButton);
    box->setDefaultButton(cancelIsDefault ? cancelButton : actionButton);

    box->exec();
    // The pointer is null here if the parent was destroyed during `exec` and took the box along.
    const QAbstractButton* pressed = box ? box->clickedButton() : nullptr;
    // Null is tested first: an alternate without a caption is null as well, so a missing press
    // would otherwise compare equal to it and give Alternate.
    const Answer answer = !pressed                     ? Cancel
                          : pressed == actionButton    ? Action
                          : pressed == alternateButton ? Alternate
                                                       : Cancel;
    delete box;
    return answer;
}

void MsgBox(QWidget* parent, const QString& message, const QString& explanation, const QString& details)
{
    MessageDialog{.message = message, .explanation = explanation, .details = details, .action = "OK"}.ShowModal(parent);
}
