#pragma once

#include <QDialog>

/// Modal. It deletes itself when it is closed.
class AboutWin : public QDialog {
public:
    explicit AboutWin(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
