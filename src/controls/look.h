#pragma once

#include <QColor>

class QWidget;

namespace look {

constexpr QColor accent(0x2f, 0x7d, 0x5b);
constexpr QColor frame(0xc3, 0xca, 0xc7);
constexpr QColor quietText(0x4c, 0x57, 0x53);
constexpr QColor warning(0xff, 0x06, 0x22);

/// Gives the application its style, colours and font. Controls have fixed places on fixed backdrops, so none of
/// the three may come from the desktop's theme.
void apply();

/// A family that the machine lacks leaves the widget with the application's font.
void setFontFamily(QWidget& widget, const QString& family);
void setTextSize(QWidget& widget, int pixels);
void setTextColor(QWidget& widget, const QColor& color);

/// Shrinks the text of each label and check box in `parent` that another font or a translation made too wide.
void fitCaptions(QWidget& parent);

} // namespace look
