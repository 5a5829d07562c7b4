#pragma once

#include <QRect>
#include <QRgb>

#include <span>

// The editor's window as a table of plain Qt widgets: each with its Qt class, place, texts and the settings that the
// editor gives it through Qt's own calls. `bench_editor_window --layout` writes the table from the running window.

enum class Kind {
    Widget,
    Label,
    CheckBox,
    LineEdit,
    ComboBox,
    EditableComboBox,
    GroupBox,
    ToolButton,
    PushButton,
    TreeView,
    PlainTextEdit,
    Slider,
    StackedWidget
};

namespace flag {
constexpr int hidden = 1;
constexpr int disabled = 2;
constexpr int checkable = 4;
constexpr int checked = 8;
constexpr int noFocus = 16;
constexpr int transparentForMouse = 32;
constexpr int plainText = 64;
constexpr int headerHidden = 128;
constexpr int pointingHand = 256;
} // namespace flag

struct Part {
    /// Its row in the table, or -1 for the window's content.
    int parent;
    Kind kind;
    const char* name;
    QRect place;
    /// The caption, title or contents; a combo box's rows and a tree's headings, a line each.
    const char* text = "";
    const char* cue = "";
    const char* tip = "";
    const char* accessibleName = "";
    const char* shortcut = "";
    /// The family, size in pixels and weight of a font of its own.
    const char* family = "";
    int textSize = 0;
    bool bold = false;
    /// Of the text, and of a field's ground; 0 leaves the palette alone.
    QRgb textColor = 0;
    QRgb baseColor = 0;
    int alignment = 0;
    int indent = -1;
    int flags = 0;
    /// A slider's range and a slider's, combo box's or stack's current value.
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

struct MenuEntry {
    /// 0 for a menu of the bar, 1 for an entry in it, and so on.
    int depth;
    /// A menu holds the entries that follow it one level deeper; an entry without a caption is a separator.
    bool isMenu;
    const char* name;
    const char* caption;
    const char* shortcut = "";
    bool checkable = false;
};

struct ToolbarItem {
    const char* name;
    const char* caption;
    bool checked;
};

struct WindowLayout {
    QSize content;
    int toolbarWidth;
    const char* toolbarStyle;
    std::span<const ToolbarItem> toolbar;
    std::span<const MenuEntry> menus;
    std::span<const Part> parts;
};

extern const WindowLayout editorLayout;
