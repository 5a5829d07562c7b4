/*
 * Turns a live window into C++ source on standard output. write() prints the table of parts first,
 * then the menus, the toolbar and a WindowLayout that ties the three together. Writer walks the
 * content depth first and refers to a parent by its row number, so a parent's row has to come
 * before those of its children. plain_window.cpp builds a window from these tables: a field added
 * here needs its counterpart in make() or setUp() there.
 */
#pragma once

#include "census.h"
#include "plain_window.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cstdio>

// Writes the source of the table in plain_window.h from a running window, through what Qt tells of its widgets.

namespace layout {

// Escapes quotes, backslashes and newlines and passes other UTF-8 bytes through as they are, so
// that a"b becomes "a\"b". The text() of plain_window.cpp decodes the bytes as UTF-8 again.
inline QByteArray quoted(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c == '\n' ? QByteArray("\\n") : QByteArray(1, c);
    }
    return out + '"';
}

// QColor::rgb() gives an opaque value, so black is written as 0xff000000 and stays distinct from
// the zero that setUp() takes for no colour.
inline QByteArray colour(QRgb rgb)
{
    return "0x" + QByteArray::number(rgb, 16);
}

// Hidden and noFocus together give "flag::hidden | flag::noFocus". A new flag needs a row in this
// table too, since a bit without one leaves no trace in the output.
inline QByteArray flagNames(int flags)
{
    static const std::pair<int, const char*> names[] = {
        {flag::hidden, "hidden"},
        {flag::disabled, "disabled"},
        {flag::checkable, "checkable"},
        {flag::checked, "checked"},
        {flag::noFocus, "noFocus"},
        {flag::transparentForMouse, "transparentForMouse"},
        {flag::plainText, "plainText"},
        {flag::headerHidden, "headerHidden"},
        {flag::pointingHand, "pointingHand"},
    };
    QByteArrayList set;
    for (const auto& [value, name] : names)
        if (flags & value)
            set << QByteArray("flag::") + name;
    return set.join(" | ");
}

class Writer {
public:
    // The walk runs within the constructor, so the rows are complete once the object exists. The
    // font is set before it, because describe() compares against it. The -1 stands for the content
    // itself, which gets no row.
    explicit Writer(QWidget& content) : m_applicationFont(QApplication::font()) { walk(content, -1); }

    // One initialiser per described widget; its index here is the number its children give as
    // .parent.
    QList<QByteArray> rows;

private:
    // Tells the widgets that a Qt control makes for itself, such as a combo box's line edit or a
    // tree's header. The copy gets them along with the control, so a row for them would make them
    // twice.
    static bool isInsideQtControl(const QWidget& widget)
    {
        return widget.objectName().startsWith("qt_") || qobject_cast<QComboBox*>(widget.parentWidget()) ||
               qobject_cast<QAbstractScrollArea*>(widget.parentWidget());
    }

    void walk(QWidget& parent, int row)
    {
        QObjectList children = parent.children();
        // A stack's pages in the order of their indices, which its own stacking of them does not keep.
        if (auto* stack = qobject_cast<QStackedWidget*>(&parent)) {
            // The copy appends pages with addWidget(), so the order of the rows decides the
            // indices: the third page written becomes index 2 again, and the recorded current
            // index finds the same page.
            children.clear();
            for (int page = 0; page < stack->count(); ++page)
                children << stack->widget(page);
        }
        for (QObject* child : children) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Skipping a widget skips what lies below it as well, so no row can name a parent that
            // has none. Layouts and other objects that are not widgets fall out here too.
            if (!widget || widget->isWindow() || isInsideQtControl(*widget))
                continue;
            // The row is added before the descent, while its index is still the last one. The
            // content's first widget becomes row 0 with .parent = -1, and that widget's first
            // child row 1 with .parent = 0.
            rows << describe(*widget, row);
            walk(*widget, int(rows.size()) - 1);
        }
    }

    // Collects the fields by name, in whatever order the checks find them, and puts them in order
    // at the end. A widget that matches none of the classes below stays a plain Widget.
    QByteArray describe(QWidget& widget, int parent) const
    {
        QByteArray kind = "Widget";
        QString text;
        QHash<QByteArray, QByteArray> fields;
        int flags = 0;
        const auto add = [&fields](const char* field, const QByteArray& value) { fields[field] = value; };
        // Empty text is left out, and the field then takes its default in Part.
        const auto addText = [&add](const char* field, const QString& value) {
            if (!value.isEmpty())
                add(field, quoted(value));
        };
        // qobject_cast also accepts derived classes, so a subclass is recorded as the Qt class it
        // builds on.
        if (auto* label = qobject_cast<QLabel*>(&widget)) {
            kind = "Label";
            text = label->text();
            if (label->textFormat() == Qt::PlainText)
                flags |= flag::plainText;
            add("alignment", QByteArray::number(int(label->alignment())));
            // QLabel's own default is -1, so the field is written just for a label that departs
            // from it.
            if (label->indent() != -1)
                add("indent", QByteArray::number(label->indent()));
        } else if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
            kind = "CheckBox";
            text = box->text();
            flags |= box->isChecked() ? flag::checked : 0;
        } else if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
            kind = "LineEdit";
            text = field->text();
            addText("cue", field->placeholderText());
            add("alignment", QByteArray::number(int(field->alignment())));
        } else if (auto* menu = qobject_cast<QComboBox*>(&widget)) {
            kind = menu->isEditable() ? "EditableComboBox" : "ComboBox";
            QStringList items;
            for (int item = 0; item < menu->count(); ++item)
                items << menu->itemText(item);
            // make() splits the text at newlines again, so an item's text must not contain one.
            // The headings of a tree are joined in the same way.
            text = items.join('\n');
            add("value", QByteArray::number(menu->currentIndex()));
            // A combo box has a line edit only while it is editable; otherwise the pointer is
            // null.
            if (menu->lineEdit())
                addText("cue", menu->lineEdit()->placeholderText());
        } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
            kind = "GroupBox";
            text = group->title();
        } else if (auto* button = qobject_cast<QToolButton*>(&widget)) {
            kind = "ToolButton";
            text = button->text();
            flags |= (button->isCheckable() ? flag::checkable : 0) | (button->isChecked() ? flag::checked : 0);
            addText("shortcut", button->shortcut().toString());
        } else if (auto* push = qobject_cast<QPushButton*>(&widget)) {
            kind = "PushButton";
            text = push->text();
        } else if (auto* list = qobject_cast<QTreeView*>(&widget)) {
            kind = "TreeView";
            QStringList headings;
            // Reads the headings alone, not the tree's rows. The tree must have a model by now.
            for (int column = 0; column < list->model()->columnCount(); ++column)
                headings << list->model()->headerData(column, Qt::Horizontal).toString();
            text = headings.join('\n');
            flags |= list->isHeaderHidden() ? flag::headerHidden : 0;
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(&widget)) {
            kind = "PlainTextEdit";
            text = area->toPlainText();
        } else if (auto* slider = qobject_cast<QSlider*>(&widget)) {
            kind = "Slider";
            add("minimum", QByteArray::number(slider->minimum()));
            add("maximum", QByteArray::number(slider->maximum()));
            add("value", QByteArray::number(slider->value()));
        } else if (auto* stack = qobject_cast<QStackedWidget*>(&widget)) {
            kind = "StackedWidget";
            add("value", QByteArray::number(stack->currentIndex()));
        }
        addText("tip", widget.toolTip());
        addText("accessibleName", widget.accessibleName());
        // The attribute marks a font set on the widget itself. An inherited one is left out, since
        // it reaches the copy through the application's font or the parent's. Of a font of its
        // own, just the differences from the application's are written.
        if (widget.testAttribute(Qt::WA_SetFont)) {
            const QFont font = widget.font();
            if (font.family() != m_applicationFont.family())
                addText("family", font.family());
            if (font.pixelSize() != m_applicationFont.pixelSize())
                add("textSize", QByteArray::number(font.pixelSize()));
            if (font.bold())
                add("bold", "true");
        }
        // Two roles of the palette are recorded, and again just where they differ from the
        // application's.
        if (widget.testAttribute(Qt::WA_SetPalette)) {
            const QPalette colours = widget.palette();
            if (colours.color(QPalette::Text) != QApplication::palette().color(QPalette::Text))
                add("textColor", colour(colours.color(QPalette::Text).rgb()));
            if (colours.color(QPalette::Base) != QApplication::palette().color(QPalette::Base))
                add("baseColor", colour(colours.color(QPalette::Base).rgb()));
        }
        // Qt also marks a widget as hidden that has merely not been shown yet; the explicit
        // attribute narrows this to a deliberate call. A stack hides the pages that are not
        // current by itself, so its pages get no flag: hiding them by hand would interfere with
        // that.
        if (widget.testAttribute(Qt::WA_WState_ExplicitShowHide) && widget.testAttribute(Qt::WA_WState_Hidden) &&
            !qobject_cast<QStackedWidget*>(widget.parentWidget()))
            flags |= flag::hidden;
        // isEnabled() is false below a disabled parent too. The flag goes to the topmost disabled
        // widget, and setEnabled(false) on its copy reaches the children from there.
        if (!widget.isEnabled() && widget.parentWidget()->isEnabled())
            flags |= flag::disabled;
        // The four kinds left out take no focus by default, so the flag would say nothing about
        // them.
        if (widget.focusPolicy() == Qt::NoFocus && kind != "Widget" && kind != "Label" && kind != "StackedWidget" &&
            kind != "GroupBox")
            flags |= flag::noFocus;
        if (widget.testAttribute(Qt::WA_TransparentForMouseEvents))
            flags |= flag::transparentForMouse;
        if (widget.testAttribute(Qt::WA_SetCursor) && widget.cursor().shape() == Qt::PointingHandCursor)
            flags |= flag::pointingHand;
        if (flags)
            add("flags", flagNames(flags));
        if (!text.isEmpty())
            add("text", quoted(text));
        // In the order of Part's members, as designated initialisers must be.
        QByteArray out;
        for (const char* field :
             {"text", "cue", "tip", "accessibleName", "shortcut", "family", "textSize", "bold", "textColor",
              "baseColor", "alignment", "indent", "flags", "minimum", "maximum", "value"})
            if (fields.contains(field))
                out += ", ." + QByteArray(field) + " = " + fields[field];
        // The position is relative to the parent. A button "OK" named ok in row 3, 80 by 24 at 10,
        // 20, becomes {.parent = 3, .kind = Kind::PushButton, .name = "ok", .place = {10, 20, 80,
        // 24}, .text = "OK"}, followed by a comma.
        const QRect place = widget.geometry();
        return QByteArray("    {.parent = ") + QByteArray::number(parent) + ", .kind = Kind::" + kind +
               ", .name = " + quoted(widget.objectName()) + ", .place = {" + QByteArray::number(place.x()) + ", " +
               QByteArray::number(place.y()) + ", " + QByteArray::number(place.width()) + ", " +
               QByteArray::number(place.height()) + "}" + out + "},";
    }

    QFont m_applicationFont;
};

// Writes the menu's own row, then its entries one level deeper. A menu on the bar has depth 0, its
// items and submenus 1, and the items of such a submenu 2. Order and depth together let
// buildMenuBar() find the menu that an entry belongs to.
inline void writeMenu(QMenu& menu, int depth, QList<QByteArray>& rows)
{
    rows << "    {.depth = " + QByteArray::number(depth) + ", .isMenu = true, .name = " + quoted(menu.objectName()) +
                ", .caption = " + quoted(menu.title()) + "},";
    for (QAction* item : menu.actions()) {
        // The recursive call writes the submenu's row itself, so its action must not get a second
        // one.
        if (item->menu()) {
            writeMenu(*item->menu(), depth + 1, rows);
            continue;
        }
        // A separator normally has no text, and its empty caption is what buildMenuBar()
        // recognises it by.
        QByteArray row = "    {.depth = " + QByteArray::number(depth + 1) +
                         ", .isMenu = false, .name = " + quoted(item->objectName()) +
                         ", .caption = " + quoted(item->text());
        if (!item->shortcut().isEmpty())
            row += ", .shortcut = " + quoted(item->shortcut().toString());
        if (item->isCheckable())
            row += ", .checkable = true";
        rows << row + "},";
    }
}

/// `content` is the window's part below its bars.
inline void write(QWidget& window, QWidget& content)
{
    // Both bars must exist, as they are used below without a check.
    auto* toolbar = window.findChild<QToolBar*>();
    auto* bar = window.findChild<QMenuBar*>();
    std::puts(
        "// Written by `bench_editor_window --layout` from the editor's window; run it again when that changes.\n");
    std::puts("#include \"plain_window.h\"\n\nnamespace {\n\n// clang-format off\nconst Part parts[] = {");
    for (const QByteArray& row : Writer(content).rows)
        std::puts(row.constData());
    std::puts("};\n\nconst MenuEntry menus[] = {");
    QList<QByteArray> menuRows;
    // An action on the bar must carry a menu, since writeMenu() takes it by reference.
    for (QAction* item : bar->actions())
        writeMenu(*item->menu(), 0, menuRows);
    for (const QByteArray& row : menuRows)
        std::puts(row.constData());
    std::puts("};\n\nconst ToolbarItem toolbar[] = {");
    // The arrays from quoted() live until the printf call ends, so their constData() pointers hold
    // for as long as they are read.
    for (QAction* item : toolbar->actions())
        std::printf("    {%s, %s, %s},\n", quoted(item->objectName()).constData(), quoted(item->text()).constData(),
                    item->isChecked() ? "true" : "false");
    std::puts("};\n// clang-format on\n\n} // namespace\n");
    // Printed after the anonymous namespace has closed, because plain_window.cpp refers to
    // editorLayout from another source file, while the three arrays are needed in the written one
    // alone.
    std::printf("const WindowLayout editorLayout = {\n    .content = {%d, %d},\n    .toolbarWidth = %d,\n"
                "    .toolbarStyle = %s,\n    .toolbar = toolbar,\n    .menus = menus,\n    .parts = parts,\n};\n",
                content.width(), content.height(), toolbar->width(), quoted(toolbar->styleSheet()).constData());
    std::fflush(stdout);
}

} // namespace layout
