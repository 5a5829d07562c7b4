/*
 * Sets the style, colors and font of the whole application and adjusts single widgets on top of
 * that. The adjustments copy a widget's font or palette, change the copy and set it again, so its
 * other attributes stay. Fitting captions compares them with the widths that the widgets have at
 * that moment, so sizes must be settled before it is called.
 */
#include "controls/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QToolTip>

namespace {

constexpr int defaultTextSize = 13;
constexpr int smallestTextSize = 7;

// QFontDatabase::hasFamily() lists all families anew at each call.
bool hasFamily(const QString& family)
{
    // Filled at the first call and then kept, so a family that is added later goes unnoticed.
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(family);
}

QPalette lightPalette()
{
    const QColor button(0xf1, 0xf3, 0xf2);
    // Derives a full set of colors from this one; the steps below replace those that should
    // differ.
    QPalette colors(button, button);
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, Qt::black},   {QPalette::Text, Qt::black},
        {QPalette::ButtonText, Qt::black},   {QPalette::ToolTipText, Qt::black},
        {QPalette::Base, Qt::white},         {QPalette::ToolTipBase, Qt::white},
        {QPalette::Highlight, look::accent}, {QPalette::HighlightedText, Qt::white},
        {QPalette::Link, look::accent},      {QPalette::PlaceholderText, QColor(0x9a, 0xa0, 0x9d)},
    };
    for (const auto& [role, color] : roles)
        colors.setColor(role, color);
    // Colors set without a group, as in the loop above, also apply to disabled widgets, so these
    // have to follow it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(QPalette::Disabled, role, QColor(0x8c, 0x92, 0x8f));
    colors.setColor(QPalette::Disabled, QPalette::Base, button);
    colors.setColor(QPalette::Disabled, QPalette::Highlight, look::frame);
    return colors;
}

void fitCaption(QWidget& caption)
{
    // Takes off one pixel at a time until the caption fits or its text is 7 pixels high. A font
    // sized in points reports -1 pixels, which is not above 7, so its caption is left alone.
    while (caption.sizeHint().width() > caption.width() && caption.font().pixelSize() > smallestTextSize)
        look::setTextSize(caption, caption.font().pixelSize() - 1);
}

} // namespace

void look::apply()
{
    QApplication::setStyle("Fusion");
    QApplication::setPalette(lightPalette());
    QToolTip::setPalette(lightPalette());

    QFont font = hasFamily("Roboto") ? QFont("Roboto") : QApplication::font();
    font.setPixelSize(defaultTextSize);
    QApplication::setFont(font);
}

void look::setFontFamily(QWidget& widget, const QString& family)
{
    // A missing family leaves the widget's font unchanged instead of letting Qt pick a substitute.
    if (!hasFamily(family))
        return;
    QFont font = widget.font();
    font.setFamily(family);
    widget.setFont(font);
}

void look::setTextSize(QWidget& widget, int pixels)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    widget.setFont(font);
}

void look::setTextColor(QWidget& widget, const QColor& color)
{
    QPalette colors = widget.palette();
    // Both roles are set because widgets differ in the one they draw with: a label uses
    // `WindowText`, an input field `Text`.
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    widget.setPalette(colors);
}

void look::fitCaptions(QWidget& parent)
{
    for (QLabel* label : parent.findChildren<QLabel*>())
        fitCaption(*label);
    for (QCheckBox* box : parent.findChildren<QCheckBox*>())
        if (!box->text().isEmpty())
            fitCaption(*box);
}
