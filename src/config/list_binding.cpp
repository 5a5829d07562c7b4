#include "config/list_binding.h"

#include "config/conversions.h"
#include "controls/list_box.h"
#include "platform/text.h"

namespace {

/// What one kind of list does with a row.
struct RowFormat {
    std::function<ListRow(const plistValue&)> rowFor;
    /// For a row that differs from `before`, which is what its element shows. None leaves the row out.
    std::function<Rule::Stored(const ListRow& row, const ListRow& before)> elementFor;
};

// A dictionary without keys holds nothing to lose, so rows may take its place.
bool canHoldRows(const plistValue& stored, bool hasRows)
{
    return stored.type() == ValueType::Array || (hasRows && stored.node() && stored.node()->count() == 0);
}

Problems appendRows(ListModel& rows, const RowFormat& format, plistDict& array, const QString& key)
{
    const ListRow blank{QStringList(rows.columnCount(), QString())};
    Problems problems;
    for (int number = 0; number < rows.rowCount(); ++number) {
        const ListRow& row = rows.row(number);
        const ListRow before = row.element ? format.rowFor(*row.element) : blank;
        if (row.cells != before.cells || row.checked != before.checked) {
            Rule::Stored element = format.elementFor(row, before);
            if (!element)
                problems << QString("\"%1\", row %2: %3").arg(key, QString::number(number + 1), element.message());
            else if (*element)
                rows.setElement(number, std::move(**element));
            else
                continue;
        }
        if (row.element)
            array.append(*row.element);
    }
    return problems;
}

Binding listBinding(const QString& key, ListBox* list, const RowFormat& format)
{
    const auto hasRows = [list] { return list->rows().rowCount() > 0; };
    const auto read = [=](const plistDict& node) {
        std::vector<ListRow> rows;
        if (const plistDict* array = node.findNode(key, ValueType::Array))
            for (const plistDict::Entry& entry : array->entries())
                rows.emplace_back(format.rowFor(entry.value)).element = entry.value;
        list->rows().addRows(std::move(rows));
    };
    const auto write = [=](plistDict& node) {
        if (const plistValue* stored = node.find(key); stored && !canHoldRows(*stored, hasRows()))
            return wrongShape(key, *stored, hasRows());
        plistValue array = plistValue::array();
        Problems problems = appendRows(list->rows(), format, *array.node(), key);
        node.put(key, std::move(array));
        return problems;
    };
    return {read, write, hasRows};
}

bool isDictionary(const std::optional<plistValue>& element)
{
    return element && element->type() == ValueType::Dict;
}

ListRow dictionaryRow(const plistValue& element, const QList<ElementKey>& columns)
{
    ListRow row;
    for (const ElementKey& column : columns) {
        const plistValue* stored = element.type() == ValueType::Dict ? element.node()->find(column.name) : nullptr;
        if (stored && column.kind == ElementKey::Flag)
            row.checked = sameText(stored->text(), "true");
        if (!stored || column.kind == ElementKey::Flag)
            row.cells << QString();
        else if (column.kind == ElementKey::Bytes && stored->type() == ValueType::Data)
            row.cells << hexadecimalText(*stored);
        else
            row.cells << stored->text();
    }
    return row;
}

// `keptType` is the stored value whose type a cell of bytes is to keep, if any.
Result<plistValue> cellValue(const QString& cell, const ElementKey& column, const plistValue* keptType, bool checked)
{
    if (column.kind == ElementKey::Number)
        return integerValue(cell);
    const bool isText = column.kind == ElementKey::Text || (keptType ? keptType->type() != ValueType::Data : checked);
    return isText ? stringValue(cell) : dataValue(cell);
}

// A new row needs all its required cells. A loaded one may have lacked some from the start.
bool isIncomplete(const ListRow& row, const ListRow& before, const QList<ElementKey>& columns)
{
    for (qsizetype number = 0; number < columns.size(); ++number)
        if (columns[number].whenEmpty == ElementKey::SkipRow && row.cells[number].isEmpty() &&
            (!isDictionary(row.element) || !before.cells[number].isEmpty()))
            return true;
    return false;
}

Status AppendData(plistDict& element, const ElementKey& column, const QString& cell, bool checked, bool boxChanged)
{
    if (column.kind == ElementKey::Flag && checked) {
        element.put(column.name, plistValue::boolean(true));
    } else if (cell.isEmpty() && column.whenEmpty == ElementKey::OmitKey && !checked) {
        removeKey(element, column.name);
    } else {
        Result<plistValue> value = cellValue(cell, column, boxChanged ? nullptr : element.find(column.name), checked);
        if (!value)
            return Failure{"in \"" + column.name + "\" " + value.message()};
        element.put(column.name, std::move(*value));
    }
    return {};
}

Rule::Stored dictionaryElement(const ListRow& row, const ListRow& before, const QList<ElementKey>& columns)
{
    const bool isNew = !isDictionary(row.element);
    // An element that the list cannot show stays until the user has made a whole row in its place.
    if (isIncomplete(row, before, columns))
        return isNew ? row.element : std::nullopt;

    const bool boxChanged = row.checked != before.checked;
    plistValue element = isNew ? plistValue::dict() : *row.element;
    for (qsizetype number = 0; number < columns.size(); ++number) {
        const ElementKey& column = columns[number];
        const QString& cell = row.cells[number];
        const bool followsBox =
            column.kind == ElementKey::Flag || (column.kind == ElementKey::Bytes && !cell.isEmpty());
        if (!isNew && cell == before.cells[number] && !(boxChanged && followsBox))
            continue;
        if (const Status stored = AppendData(*element.node(), column, cell, row.checked, boxChanged); !stored)
            return stored.failure();
    }
    return std::optional(std::move(element));
}

} // namespace

Binding textList(const QString& key, ListBox* list)
{
    const auto rowFor = [](const plistValue& element) { return ListRow{{element.text()}}; };
    const auto elementFor = [](const ListRow& row, const ListRow&) { return unlessEmpty(stringValue)(row.cells[0]); };
    return listBinding(key, list, {rowFor, elementFor});
}

Binding dictionaryList(const QString& key, ListBox* list, const QList<ElementKey>& columns)
{
    const auto rowFor = [=](const plistValue& element) { return dictionaryRow(element, columns); };
    const auto elementFor = [=](const ListRow& row, const ListRow& before) {
        return dictionaryElement(row, before, columns);
    };
    return listBinding(key, list, {rowFor, elementFor});
}

Binding patchList(const QString& key, ListBox* list)
{
    return dictionaryList(key, list, {{"Find", ElementKey::Bytes}, {"Replace", ElementKey::Bytes}});
}
