/*
 * Gives sheets their modality, backdrop and fixed size. As closing deletes the sheet, it must be
 * made with new and not be used afterwards.
 */
#include "controls/sheet.h"

#include "controls/pictures.h"

#include <QLayout>
#include <QPainter>
#include <QPushButton>

Sheet::Sheet(QWidget* parent, const QString& name, const QString& title) : QDialog(parent, Qt::Sheet)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Sheet::setVisible(bool visible)
{
    // Done on showing, since the layout and buttons are added after the constructor has run.
    // QDialog picks its default button while it shows, so this must precede the call below.
    if (visible && layout()) {
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        // Return, pressed in a field, must not press whichever button happens to come first.
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setAutoDefault(false);
    }
    QDialog::setVisible(visible);
}

void Sheet::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(rect(), picture("background2.jpg"));
}

void hideKeepingRoom(QWidget& control)
{
    QSizePolicy policy = control.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
    control.hide();
}
