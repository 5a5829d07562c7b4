/*
 * Drives the editor's window through the helpers of Program, which serves as the fixture under the
 * name Frame. The tests check the size after a page switch, the keyboard order, the names of
 * controls and the picture for a model.
 */
#include "support/program.h"

#include <QApplication>

using Frame = Program;

TEST_F(Frame, APageSwitchResizesTheWindowAndTheChromeFollows)
{
    // The height that the window adds around its content, measured before the switch: a page 140
    // high needs a window of 140 + chrome.
    const int chrome = editor().height() - editor().content->height();
    showPage("gui");
    showPage("cpu");
    EXPECT_TRUE(eventually([&] { return editor().size() == QSize(705, 140 + chrome); }));
    EXPECT_TRUE(control("qpi").isVisible());
    // The item of the page shown is checked and disabled; that of the page left is free again.
    EXPECT_TRUE(item("cpu").isChecked() && !item("cpu").isEnabled());
    EXPECT_TRUE(!item("gui").isChecked() && item("gui").isEnabled());
    EXPECT_EQ(control("Canvas2").y(), -95);
    // The point lies 16 pixels in from the right and bottom edges: 705 - 16 = 689.
    EXPECT_EQ(editor().content->childAt(689, 140 - 16), &control("NSImageView1"));
    EXPECT_TRUE(editor().Toolbar11->widgetForAction(&item("systemparameters"))->isVisible());
}

TEST_F(Frame, TabFollowsTheKeyboardOrderAndThenReachesTheToolbar)
{
    type("customuuid", "");
    QStringList order;
    // The bound of 30 ends the loop if the focus never reaches the toolbar.
    for (press("Tab"); !editor().Toolbar11->isAncestorOf(QApplication::focusWidget()) && order.size() < 30;
         press("Tab"))
        order << QApplication::focusWidget()->objectName();
    EXPECT_EQ(order.join(' '),
              "backlight CheckBox1 CheckBox2 CheckBox3 CheckBox6 CheckBox7 CheckBox8 CheckBox9 CheckBox10 "
              "CheckBox12 legacyboot nocaches injectkexts CheckBox13 prevlang xmpcontrol xmpdetection");
    press("Space");
    EXPECT_TRUE(eventually([this] { return control("drophpet").isVisible(); }));
}

TEST_F(Frame, EveryControlThatTakesTheFocusHasAName)
{
    for (const QWidget* widget : editor().content->findChildren<QWidget*>()) {
        if (widget->focusPolicy() != Qt::NoFocus && !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith("qt_")) {
            // A button's text already serves as its accessible name in Qt, so only the others must
            // set one.
            const bool isCaptioned =
                widget->inherits("QAbstractButton") && !widget->property("text").toString().isEmpty();
            EXPECT_TRUE(isCaptioned || !widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
        }
    }
}

TEST_F(Frame, TheModelPictureFollowsTheLoadedFamily)
{
    for (const auto& [family, name] :
         {std::pair("macbook air", "macbookair.png"), {"Mac Pro X", "notfound.png"}, {"", ""}}) {
        openConfig(QString("{'SMBIOS': {'Family': '%1'}}").arg(family));
        EXPECT_EQ(control<Canvas>("ImageWell1").pictureName(), name);
        // Only an empty family gives no picture, so an unknown one must find a real notfound.png.
        EXPECT_EQ(picture(name).isNull(), QString(name).isEmpty());
    }
}
