/*
 * Controls, colours, windows and lists are stored in a plist, saved to a file in the sandbox and
 * compared with the literal that file should hold. The first test also reads its file into a fresh
 * set of controls, so writing and reading are checked against each other. The clipboard test
 * instead compares the text that Dump leaves for a document it has loaded.
 */
#include "controls/clipboard_dump.h"
#include "controls/list_box.h"
#include "controls/persistence.h"
#include "plist/document.h"
#include "support/plistlib.h"
#include "support/sandbox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

using Persistence = Sandbox;

namespace {

// The object names become the keys: list(2) is stored as list.2, and menu, which has no number, as
// menu.-1.
struct Controls {
    Controls()
    {
        list.setObjectName("list(2)");
        menu.setObjectName("menu");
        field.setObjectName("field");
        label.setObjectName("label");
        box.setObjectName("box");
    }

    ListBox list{{{"A"}, {"B"}}, nullptr};
    QComboBox menu;
    QLineEdit field;
    QLabel label;
    QCheckBox box;
};

} // namespace

TEST_F(Persistence, ControlsComeBackFromASavedFile)
{
    Controls before;
    before.list.rows().addRows({{{"gone"}}, {{"a", "b"}}, {{"c", "d"}}});
    before.menu.addItems({"x", "y"});
    before.menu.setCurrentIndex(1);
    before.field.setText("typed");
    before.label.setText("caption");
    before.box.setChecked(true);

    plist document(path("state.plist"));
    SetListbox(document.root(), before.list);
    // The list is stored twice. The second call must replace the three rows of the first, and row
    // 1 of the remaining two makes 'c' the default.
    before.list.rows().RemoveRow(0);
    before.list.setListIndex(1);
    SetListbox(document.root(), before.list);
    SetPopup(document.root(), before.menu);
    SetEditField(document.root(), before.field);
    SetStaticText(document.root(), before.label);
    // This call stores the state, whatever its name suggests: no other call here passes the box
    // before the file is saved.
    GetCheckbox(document.root(), before.box);
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(stored(path("state.plist")), value(R"({'list.2': {'default': 'c', 'elements': [['a', 'b'], ['c', 'd']]},
        'menu.-1': {'default': 'y', 'elements': ['x', 'y']}, 'field': 'typed', 'label': 'caption', 'box': True})"));

    plist again(path("state.plist"));
    Controls after;
    GetListbox(again.root(), after.list, true);
    GetPopup(again.root(), after.menu, true);
    GetEditField(again.root(), after.field);
    GetStaticText(again.root(), after.label);
    GetRadio(again.root(), after.box);
    EXPECT_EQ(after.list.rows().Cell(after.list.ListIndex(), 1), "d");
    EXPECT_EQ(after.menu.currentText() + after.field.text() + after.label.text(), "ytypedcaption");
    EXPECT_TRUE(after.box.isChecked());
}

TEST_F(Persistence, ColoursWindowsAndLists)
{
    plist document(put("state.plist", xmlPlist("{'n': 1, 'array': [], 'w': {'mine': 1}}")));
    plistDict& root = document.root();
    QWidget window;
    window.setWindowTitle("Title");
    window.setGeometry(1, 2, 30, 40);

    SetColor(root, "colour", QColor(255, 0, 16));
    EXPECT_EQ(GetColor(root, "colour"), QColor(255, 0, 16));
    // An integer is no colour: the result is black, not the default passed in, and the document
    // keeps the error.
    EXPECT_EQ(GetColor(root, "n", Qt::red), QColor(Qt::black));
    EXPECT_EQ(document.errorMessage(), "Type Mismatch: n is a integer");
    SetWindow(root, "w", window);
    SetWindow(root, "n", window);
    // The end of 99 is cut to the last text, so 'b' and 'c' are stored. Reading from 1 puts an
    // empty text at 0, which keeps their indexes.
    SetList(root, "texts", {"a", "b", "c"}, 1, 99);
    EXPECT_EQ(GetList(root, "texts", 1), (QStringList{"", "b", "c"}));
    AppendColor(*root.child("array"), Qt::white);
    AppendList(*root.child("array"), {"a", "b"}, 5, 0);
    AppendWindow(*root.child("array"), window);
    // The root is a dictionary, so the append is refused and adds nothing to it.
    AppendWindow(root, window);
    EXPECT_EQ(document.errorMessage(), "root is not an array");

    ASSERT_TRUE(document.Save());
    const QString frame = "'windowName': 'Title', 'WindowPos': {'left': 1, 'top': 2, 'width': 30, 'height': 40}";
    EXPECT_EQ(stored(path("state.plist")), value("{'n': 1, 'colour': 'FF0010', 'texts': ['b', 'c'], 'w': {'mine': 1, " +
                                                 frame + "}, 'array': ['FFFFFF', ['a'], {" + frame + "}]}"));
}

TEST_F(Persistence, DumpsGoToTheClipboard)
{
    plist document(
        put("dump.plist", "<plist>\n<dict><key>a&lt;</key><array><string>&lt;&amp;</string></array></dict></plist>"));
    document.root().SetData("set", "AA==");
    QGuiApplication::clipboard()->setText("earlier");
    Dump(document);
    // The first dump replaces the text 'earlier'; this one is added after it.
    Dump(*document.root().child("a<"), 0);
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        "<plist>\r<dict>\r\t<key>a<</key>\r\t<nosearch/>\r\t<array>\r\t\t<string>&lt;&</string>\r\t</array>\r"
        "\t<key>set</key>\r\t<search/>\r\t<data>\r\tAA==\r\t</data>\r</dict>\r</plist>\r<string>&lt;&</string>\r");
}
