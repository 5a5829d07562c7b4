#pragma once

#include <QDialog>

/// Asks the check script whether the boot loader can be installed or updated, starts the updater if so, and closes
/// and deletes itself. It cannot be cancelled.
class CloverUpdate : public QDialog {
    Q_OBJECT

public:
    explicit CloverUpdate(QWidget* parent);

    void reject() override {}

private:
    void startcheck_Action();

    QWidget* spin;
};
