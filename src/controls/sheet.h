#pragma once

#include <QDialog>

/// A window that is modal within its parent, in the look of the editor window. It takes the size that its layout
/// asks for, and deletes itself when it is closed.
class Sheet : public QDialog {
public:
    Sheet(QWidget* parent, const QString& name, const QString& title);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Makes and names a control that goes into a layout.
template <typename Control, typename... Arguments>
Control* named(QWidget* parent, const QString& name, const Arguments&... arguments)
{
    auto* control = new Control(arguments..., parent);
    control->setObjectName(name);
    return control;
}

/// So that nothing else moves when the control comes and goes.
void hideKeepingRoom(QWidget& control);
