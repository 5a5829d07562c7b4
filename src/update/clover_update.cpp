#include "update/clover_update.h"

#include "controls/dialogs.h"
#include "controls/placing.h"
#include "platform/desktop.h"
#include "shell/scripts.h"
#include "shell/texts.h"

#include <QTimer>

using namespace std::chrono_literals;

CloverUpdate::CloverUpdate(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      spin(canvas(canvas(this, "Canvas1", {15, 15, 128, 128}, "CloverUpdate.png"), "spin", {66, 66, 26, 26},
                  "cerchio.png"))
{
    setObjectName("CloverUpdate");
    setWindowTitle("Tarsiel");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(158, 158);
    place(new ProgressWheel(spin), "ProgressWheel1", {71, 71, 16, 16});
    QTimer::singleShot(500ms, this, &CloverUpdate::startcheck_Action);
}

void CloverUpdate::startcheck_Action()
{
    const QString answer = check_update();
    spin->hide();
    if (!isNetworkAvailable()) {
        MsgBox(this, Texts::kNoconnection());
    } else if (isError(answer)) {
        MsgBox(this, answer);
    } else if (answer.startsWith('1') || answer.startsWith('2')) {
        if (const Status launched = launchBundledApp("Tarsiel.app"); !launched)
            MsgBox(this, launched.message());
    }
    accept();
}
