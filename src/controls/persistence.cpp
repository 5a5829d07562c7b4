/*
 * Turns colours, texts and the states of controls into plist entries and back. List boxes and
 * pop-up menus share one layout, a dictionary with the selected text under "default" and the rows
 * under "elements", which storeRows writes and storedRows reads. Both find it through indexedKey,
 * so a control must keep the object name it was stored under. The simpler controls keep one plain
 * value under their object name, and their getters pass the present value as the fallback.
 */
#include "controls/persistence.h"

#include "controls/list_box.h"
#include "platform/text.h"
#include "plist/node.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// "#2f7d5b" becomes "2F7D5B". name() leaves out the alpha, so a translucent colour comes back
// opaque.
QString digitsOf(const QColor& color)
{
    return color.name().mid(1).toUpper();
}

// The closing bracket alone marks a name as that of a control in an array.
QString indexedKey(const QWidget& control)
{
    QString name = control.objectName();
    return name.endsWith(')') ? name.chopped(1).replace('(', '.') : name + ".-1";
}

plistValue arrayOf(const QStringList& texts)
{
    plistValue array = plistValue::array();
    for (const QString& text : texts)
        array.node()->AppendString(text);
    return array;
}

QStringList textsIn(plistDict& array)
{
    QStringList texts;
    for (int number = 0; number < array.count(); ++number)
        texts << array.GetString(QString::number(number));
    return texts;
}

// Both ends are inclusive: from five texts, 1 to 3 gives mid(1, 3), the second to the fourth. A
// `first` past the end becomes 0, so 7 to 9 gives mid(0, 10), which is all five.
QStringList slice(const QStringList& list, int first, int last)
{
    if (first >= list.size())
        first = 0;
    // Widened before the arithmetic, so that the largest int as `last` with a `first` of 0 does
    // not overflow.
    return last < first ? QStringList() : list.mid(first, qsizetype(last) - first + 1);
}

void storeWindow(plistDict& entry, const QWidget& window)
{
    entry.SetString("windowName", window.windowTitle());
    if (plistDict* position = entry.child("WindowPos")) {
        // geometry() leaves out the title bar and borders, so this is the place of the window's
        // content.
        const QRect frame = window.geometry();
        position->SetInteger("left", frame.left());
        position->SetInteger("top", frame.top());
        position->SetInteger("width", frame.width());
        position->SetInteger("height", frame.height());
    }
}

void storeRows(plistDict& node, const QWidget& control, const QString& selected, plistValue rows)
{
    plistValue entry = plistValue::dict();
    entry.node()->SetString("default", selected);
    entry.node()->put("elements", std::move(rows));
    node.Remove(indexedKey(control));
    node.put(indexedKey(control), std::move(entry));
}

// What storeRows wrote. `elements` is null if there is no entry or it has no rows, so callers test
// it before use; `selected` is a copy.
struct StoredRows {
    plistDict* elements = nullptr;
    QString selected;
};

StoredRows storedRows(plistDict& node, const QWidget& control)
{
    plistDict* entry = node.child(indexedKey(control));
    if (!entry)
        return {};
    const QString selected = entry->GetString("default");
    return {entry->child("elements"), selected};
}

} // namespace

void SetColor(plistDict& node, const QString& key, const QColor& color)
{
    node.SetString(key, digitsOf(color));
}

QColor GetColor(plistDict& node, const QString& key, const QColor& fallback)
{
    // A value of another type is reported on the node and gives black, not `fallback`, which is
    // for a missing key.
    if (node.Exists(key) && node.GetType(key) != "string") {
        node.SetError(true, "Type Mismatch: " + key + " is a " + node.GetType(key));
        return Qt::black;
    }
    // The fallback takes the same way through hex digits as a stored colour, and so loses its
    // alpha. Text that is not a hex number makes toUInt() return 0, which is black.
    return QColor::fromRgb(node.GetString(key, digitsOf(fallback)).toUInt(nullptr, 16));
}

void AppendColor(plistDict& node, const QColor& color)
{
    node.AppendString(digitsOf(color));
}

void SetWindow(plistDict& node, const QString& key, const QWidget& window)
{
    if (plistDict* entry = node.child(key))
        storeWindow(*entry, window);
}

void AppendWindow(plistDict& node, const QWidget& window)
{
    // Entries of an array go by their number as text, and the count is the next free number: "2"
    // after two entries.
    if (node.CheckArray())
        SetWindow(node, QString::number(node.count()), window);
}

void SetListbox(plistDict& node, const ListBox& list)
{
    const ListModel& model = list.rows();
    plistValue rows = plistValue::array();
    // A list with one column keeps each row as a plain string, one with more keeps each row as an
    // array of its cells. GetListbox makes the same choice from the columns of the list it fills,
    // so both lists must agree on this.
    for (int row = 0; row < model.rowCount(); ++row)
        rows.node()->append(model.columnCount() < 2 ? plistValue::string(model.Cell(row, 0))
                                                    : arrayOf(model.row(row).cells));
    // The selection is kept as the text of its first cell, not as a row number, so it can still be
    // found when the rows land elsewhere.
    storeRows(node, list, list.ListIndex() < 0 ? QString() : model.Cell(list.ListIndex(), 0), std::move(rows));
}

void GetListbox(plistDict& node, ListBox& list, bool select)
{
    if (!node.Exists(indexedKey(list)))
        SetListbox(node, list);
    const auto [elements, selected] = storedRows(node, list);
    ListModel& model = list.rows();
    for (int row = 0; elements && row < elements->count(); ++row) {
        // In a list with several columns, a row that is not stored as an array ends the reading;
        // the rows added before it stay.
        if (model.columnCount() < 2)
            model.AddRow({elements->GetString(QString::number(row))});
        else if (plistDict* cells = elements->index(row))
            model.AddRow(textsIn(*cells));
        else
            return;
        // The new row's number comes from the model, since the list may have held rows before:
        // with three there, stored row 0 becomes row 3. If several rows match, the last one ends
        // up selected.
        if (const int added = model.rowCount() - 1; select && sameText(model.Cell(added, 0), selected))
            list.setListIndex(added);
    }
}

void AppendListbox(plistDict& node, const ListBox& list)
{
    if (node.CheckArray())
        SetListbox(node, list);
}

void SetPopup(plistDict& node, const QComboBox& menu)
{
    QStringList rows;
    for (int row = 0; row < menu.count(); ++row)
        rows << menu.itemText(row);
    storeRows(node, menu, menu.currentText(), arrayOf(rows));
}

void GetPopup(plistDict& node, QComboBox& menu, bool select)
{
    if (!node.Exists(indexedKey(menu)))
        SetPopup(node, menu);
    const auto [elements, selected] = storedRows(node, menu);
    for (const QString& text : elements ? textsIn(*elements) : QStringList()) {
        // As in GetListbox, the row to select is counted from the menu's end, because the stored
        // rows follow those already there.
        menu.addItem(text);
        if (select && sameText(text, selected))
            menu.setCurrentIndex(menu.count() - 1);
    }
}

void AppendPopup(plistDict& node, const QComboBox& menu)
{
    if (node.CheckArray())
        SetPopup(node, menu);
}

void SetList(plistDict& node, const QString& key, const QStringList& list, int first, int last)
{
    node.Remove(key);
    node.put(key, arrayOf(slice(list, first, last)));
}

QStringList GetList(plistDict& node, const QString& key, int first)
{
    plistDict* array = node.child(key);
    // With a `first` of 1, stored "a" and "b" come back as "", "a", "b", so that "a" has index 1.
    // A missing array still gives the leading empty text.
    return QStringList(first == 0 ? 0 : 1, QString()) + (array ? textsIn(*array) : QStringList());
}

void AppendList(plistDict& node, const QStringList& list, int first, int last)
{
    if (node.CheckArray())
        node.append(arrayOf(slice(list, first, last)));
}

void SetEditField(plistDict& node, const QLineEdit& field)
{
    node.SetString(field.objectName(), field.text());
}

void GetEditField(plistDict& node, QLineEdit& field)
{
    field.setText(node.GetString(field.objectName(), field.text()));
}

void SetStaticText(plistDict& node, const QLabel& label)
{
    node.SetString(label.objectName(), label.text());
}

void GetStaticText(plistDict& node, QLabel& label)
{
    label.setText(node.GetString(label.objectName(), label.text()));
}

void SetCheckbox(plistDict& node, const QAbstractButton& box)
{
    node.SetBoolean(box.objectName(), box.isChecked());
}

void GetCheckbox(plistDict& node, QAbstractButton& box)
{
    // Qt ignores the clearing of a checked button in an exclusive group. A radio button therefore
    // goes off when another of its group is set, not through its own stored false.
    box.setChecked(node.GetBoolean(box.objectName(), box.isChecked()));
}
