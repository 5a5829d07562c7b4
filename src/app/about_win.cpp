/*
 * Builds a fixed-size dialog from pictures and captions placed by pixel, and paints its own
 * backdrop behind them.
 */
#include "app/about_win.h"

#include "app/links.h"
#include "controls/event_watch.h"
#include "controls/placing.h"
#include "platform/settings.h"

#include <QScreen>

AboutWin::AboutWin(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutWin");
    setWindowTitle("About");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(434, 290);
    // rect() has its final size only after setFixedSize(), so centring comes second.
    move(screen()->availableGeometry().center() - rect().center());

    canvas(this, "Canvas1", {149, 60, 135, 161}, "OmbrelinLogo.png");
    canvas(this, "Canvas3", {21, 190, 390, 60}, "ombrelin.png");
    canvas(this, "Canvas2", {116, 14, 200, 60}, "CloverTitle.png");
    label(this, "Label1", {155, 250, 122, 20}, "The Ombrelin team").color(Qt::white).centred();

    // Two segments are shown: 1.2.3 becomes 1.2. first(2) needs a version that has at least two.
    const QString version = QVersionNumber(programVersion().segments().first(2)).toString();
    QLabel* Label2 = label(this, "Label2", {311, 101, 100, 68}, version)
                         .font("Arial Black")
                         .size(30)
                         .bold()
                         .color(Qt::white)
                         .centred();
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without mouse events the text could not be selected, whatever the interaction flags say.
    Label2->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    QLabel* Label4 =
        label(this, "Label4", {110, 270, 213, 20}, projectPage().toString()).size(9).color(Qt::white).centred();
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The address is read back from the caption, so the label's text must stay a complete URL.
    onEvent(Label4, QEvent::MouseButtonPress, [this, Label4] { ShowURL(this, Label4->text()); });
    look::fitCaptions(*this);
}

void AboutWin::paintEvent(QPaintEvent*)
{
    paintBackdrop(*this, "background.jpg", Qt::black);
}
