/*
 * Holds the rows behind a list view and reports each change that shows. Text typed in a view
 * arrives through `setData` and text from code through `setCell`, where both meet. Qt's separate
 * signals for changed cells and for rows added or removed are joined into `changed`, so a listener
 * needs only that one.
 */
#include "controls/list_model.h"

ListModel::ListModel(QList<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
    connect(this, &ListModel::dataChanged, this, &ListModel::changed);
    connect(this, &ListModel::rowsInserted, this, &ListModel::changed);
    connect(this, &ListModel::rowsRemoved, this, &ListModel::changed);
}

void ListModel::setCell(int row, int column, const QString& text)
{
    // Equal text ends here, so writing a cell's own text back emits nothing. `Cell` also looks the
    // row up with `at`, which throws for a row out of range before the unchecked access below.
    if (Cell(row, column) == text)
        return;
    m_rows[size_t(row)].cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void ListModel::setElement(int row, plistValue element)
{
    m_rows.at(size_t(row)).element = std::move(element);
}

void ListModel::AddRow(const QStringList& cells)
{
    addRows({ListRow{cells}});
}

void ListModel::addRows(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    // The range names the first and last new row: two rows added to three give 3 and 4. An empty
    // batch has no such range, hence the return above.
    beginInsertRows({}, rowCount(), rowCount() + int(rows.size()) - 1);
    for (ListRow& row : rows) {
        // Gives the row exactly one text per column, which `Cell` relies on; surplus texts are cut
        // off.
        row.cells.resize(m_columns.size());
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void ListModel::RemoveRow(int row)
{
    // A row that does not exist, such as -1 for no selection, is passed over.
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // A tree view asks this for cells too; anything but 0 would give them child rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& cell, int role) const
{
    if (!cell.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Cell(cell.row(), cell.column());
    // For other kinds of column the empty answer below keeps the view from drawing a check box.
    if (role == Qt::CheckStateRole && column(cell.column()).kind == ListColumn::Checked)
        return int(row(cell.row()).checked ? Qt::Checked : Qt::Unchecked);
    return {};
}

bool ListModel::setData(const QModelIndex& cell, const QVariant& value, int role)
{
    if (role == Qt::EditRole) {
        setCell(cell.row(), cell.column(), value.toString());
    } else if (role == Qt::CheckStateRole) {
        m_rows.at(size_t(cell.row())).checked = value.toInt() == Qt::Checked;
        emit dataChanged(cell, cell);
    }
    return role == Qt::EditRole || role == Qt::CheckStateRole;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal && role == Qt::DisplayRole ? column(section).heading : QVariant();
}

Qt::ItemFlags ListModel::flags(const QModelIndex& cell) const
{
    if (!cell.isValid())
        return {};
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    flags.setFlag(Qt::ItemIsEditable, column(cell.column()).kind == ListColumn::Typed);
    flags.setFlag(Qt::ItemIsUserCheckable, column(cell.column()).kind == ListColumn::Checked);
    return flags;
}
