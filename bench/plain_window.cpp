/*
 * Builds a window from the tables in editorLayout and shows it. setUpLook() comes first, so that
 * the widgets start from the application's style, palette and font. buildContent() goes through
 * the parts in order: make() creates a widget with what is peculiar to its kind, and setUp()
 * applies what the kinds have in common. The reporter is attached to the content before the window
 * is shown, so that it is there for the first paint.
 */
#include "plain_window.h"

#include "census.h"
#include "subject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <vector>

// The editor's window built of plain Qt widgets alone: the same classes in the same numbers, places and texts, the
// same style, palette and fonts set through Qt, and the first page showing. It stands for what Qt itself costs.

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The parent owns the result. A caption may hold several texts separated by newlines: the items of
// a combo box or the headings of a tree. A new Kind needs a case here, since buildContent() uses
// the result without a check for null.
QWidget* make(const Part& part, QWidget* parent)
{
    const QString caption = text(part.text);
    switch (part.kind) {
    case Kind::Widget:
        return new QWidget(parent);
    case Kind::Label: {
        auto* label = new QLabel(parent);
        // With the format set first, text that looks like markup is not taken for rich text.
        if (part.flags & flag::plainText)
            label->setTextFormat(Qt::PlainText);
        label->setText(caption);
        label->setAlignment(Qt::Alignment(part.alignment));
        label->setIndent(part.indent);
        return label;
    }
    case Kind::CheckBox: {
        auto* box = new QCheckBox(caption, parent);
        box->setChecked(part.flags & flag::checked);
        return box;
    }
    case Kind::LineEdit: {
        auto* field = new QLineEdit(parent);
        field->setText(caption);
        field->setPlaceholderText(text(part.cue));
        field->setAlignment(Qt::Alignment(part.alignment));
        return field;
    }
    case Kind::ComboBox:
    case Kind::EditableComboBox: {
        auto* menu = new QComboBox(parent);
        menu->setEditable(part.kind == Kind::EditableComboBox);
        // The items must be there before the index is set, as an index without an item selects
        // nothing.
        menu->addItems(caption.split('\n'));
        menu->setCurrentIndex(part.value);
        return menu;
    }
    case Kind::GroupBox:
        return new QGroupBox(caption, parent);
    case Kind::ToolButton: {
        auto* button = new QToolButton(parent);
        button->setText(caption);
        // Must come before setChecked(), which does nothing on a button that is not checkable.
        button->setCheckable(part.flags & flag::checkable);
        button->setChecked(part.flags & flag::checked);
        button->setShortcut(QKeySequence(text(part.shortcut)));
        return button;
    }
    case Kind::PushButton:
        return new QPushButton(caption, parent);
    case Kind::TreeView: {
        auto* list = new QTreeView(parent);
        // The list is the model's parent and deletes it; setModel() alone would not take
        // ownership.
        auto* rows = new QStandardItemModel(list);
        rows->setHorizontalHeaderLabels(caption.split('\n'));
        list->setModel(rows);
        // These four settings are not in the table and hold for each tree alike.
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHeaderHidden(part.flags & flag::headerHidden);
        return list;
    }
    case Kind::PlainTextEdit: {
        auto* area = new QPlainTextEdit(parent);
        area->setPlainText(caption);
        return area;
    }
    case Kind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        // The range goes first because a slider forces its value into the current one. With the
        // default range of 0 to 99, a value of 150 would end up as 99.
        slider->setRange(part.minimum, part.maximum);
        slider->setValue(part.value);
        return slider;
    }
    case Kind::StackedWidget:
        return new QStackedWidget(parent);
    }
    return nullptr;
}

// Zero and the empty string mean that a field is not set, and the widget then keeps what it has or
// inherits. The strings are tested by their first character, so they must not be null.
void setUp(QWidget& widget, const Part& part)
{
    widget.setObjectName(part.name);
    widget.setGeometry(part.place);
    if (*part.tip)
        widget.setToolTip(text(part.tip));
    if (*part.accessibleName)
        widget.setAccessibleName(text(part.accessibleName));
    if (*part.family || part.textSize || part.bold) {
        // Starts from the font the widget already has, so a row that sets just the size keeps the
        // inherited family.
        QFont font = widget.font();
        if (*part.family)
            font.setFamily(part.family);
        if (part.textSize)
            font.setPixelSize(part.textSize);
        font.setBold(part.bold);
        widget.setFont(font);
    }
    if (part.textColor || part.baseColor) {
        QPalette colours = widget.palette();
        // One colour fills two roles: labels draw with WindowText and entry fields with Text.
        // layout_writer.h reads it from Text.
        if (part.textColor) {
            colours.setColor(QPalette::WindowText, part.textColor);
            colours.setColor(QPalette::Text, part.textColor);
        }
        if (part.baseColor)
            colours.setColor(QPalette::Base, part.baseColor);
        widget.setPalette(colours);
    }
    if (part.flags & flag::noFocus)
        widget.setFocusPolicy(Qt::NoFocus);
    if (part.flags & flag::transparentForMouse)
        widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    if (part.flags & flag::pointingHand)
        widget.setCursor(Qt::PointingHandCursor);
    if (part.flags & flag::disabled)
        widget.setEnabled(false);
    // An explicit hide() keeps the widget hidden when the window is shown; without it, the widget
    // would appear along with its parent.
    if (part.flags & flag::hidden)
        widget.hide();
}

// A part names its parent by row, so made must gain one widget per part, in the same order. A part
// with .parent = 2 goes into the third widget made, and one with -1 into the content. A row that
// names a later one makes at() throw.
void buildContent(QWidget& content, std::span<const Part> parts)
{
    std::vector<QWidget*> made;
    made.reserve(parts.size());
    for (const Part& part : parts) {
        QWidget* parent = part.parent < 0 ? &content : made.at(part.parent);
        QWidget* widget = make(part, parent);
        setUp(*widget, part);
        // Being a child does not make a widget a page; addWidget() gives it the next index.
        if (auto* stack = qobject_cast<QStackedWidget*>(parent))
            stack->addWidget(widget);
        made.push_back(widget);
    }
    // Needs a second pass: the pages come after their stack in the table, and an index without a
    // page is ignored.
    for (size_t row = 0; row < parts.size(); ++row)
        if (parts[row].kind == Kind::StackedWidget)
            static_cast<QStackedWidget*>(made[row])->setCurrentIndex(parts[row].value);
}

// Keeps the chain of menus that lead to the current entry in open, and its depth tells how many of
// them still apply. After a submenu at depth 1 the chain holds two menus; its items at depth 2 go
// into the second, and a following item at depth 1 cuts the chain back to the first. An entry may
// therefore be at most one level deeper than the menu before it, or open would be filled up with
// null pointers.
QMenuBar* buildMenuBar(QWidget& window, std::span<const MenuEntry> entries)
{
    auto* bar = new QMenuBar(&window);
    std::vector<QMenu*> open;
    for (const MenuEntry& entry : entries) {
        open.resize(entry.depth);
        if (entry.isMenu) {
            QMenu* menu =
                entry.depth == 0 ? bar->addMenu(text(entry.caption)) : open.back()->addMenu(text(entry.caption));
            menu->setObjectName(entry.name);
            open.push_back(menu);
        } else if (!*entry.caption) {
            // An empty caption stands for a separator, as writeMenu() records it.
            open.back()->addSeparator();
        } else {
            QAction* item = open.back()->addAction(text(entry.caption), QKeySequence(text(entry.shortcut)));
            item->setObjectName(entry.name);
            item->setCheckable(entry.checkable);
        }
    }
    return bar;
}

QToolBar* buildToolbar(QWidget& window, const WindowLayout& layout)
{
    auto* toolbar = new QToolBar(&window);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->setStyleSheet(layout.toolbarStyle);
    toolbar->setFixedWidth(layout.toolbarWidth);
    for (const ToolbarItem& entry : layout.toolbar) {
        QAction* item = toolbar->addAction(text(entry.caption));
        item->setObjectName(entry.name);
        item->setCheckable(true);
        item->setChecked(entry.checked);
        // The checked item is disabled, so a click cannot uncheck it.
        item->setEnabled(!entry.checked);
        // The toolbar creates the button when the action is added, so size and focus can be set
        // only from here on.
        QWidget* button = toolbar->widgetForAction(item);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // QToolBar gives its buttons no focus; this makes them reachable with the Tab key, though
        // not by a click.
        button->setFocusPolicy(Qt::TabFocus);
    }
    return toolbar;
}

void setUpLook()
{
    QApplication::setStyle("Fusion");
    // Qt derives the other colours of the palette from this button colour.
    const QPalette colours(QColor(0xf1, 0xf3, 0xf2));
    QApplication::setPalette(colours);
    // Tooltips have a palette of their own, which the application's does not replace.
    QToolTip::setPalette(colours);
    // Without Roboto the default family stays, rather than a substitute of the font system's
    // choosing; the size is 13 pixels either way.
    QFont font = QFontDatabase::families().contains("Roboto") ? QFont("Roboto") : QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);
}

} // namespace

/// With --census it prints its widgets by class instead of its figures.
int main(int argc, char** argv)
{
    const QApplication qt(argc, argv);
    setUpLook();
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle("Plain window");
    auto* toolbar = buildToolbar(window, editorLayout);
    auto* content = new QWidget(&window);
    content->setFixedSize(editorLayout.content);
    buildContent(*content, editorLayout.parts);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    // Ties the window to the size its contents ask for, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(buildMenuBar(window, editorLayout.menus));
    layout->addWidget(toolbar);
    layout->addWidget(content);
    // With the focus on the container, no text field starts with a blinking cursor.
    content->setFocus();

    // One of the two is created. Both are declared in main's own scope, so the one in use lasts
    // through the event loop, and after the window, so it is destroyed before the widget it
    // watches.
    std::optional<PaintReporter> reporter;
    std::optional<CensusReporter> census;
    if (qt.arguments().contains("--census"))
        census.emplace(*content);
    else
        reporter.emplace(*content);
    window.show();
    return QApplication::exec();
}
