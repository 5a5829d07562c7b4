#pragma once

#include "plist/value.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

struct ListColumn {
    enum Kind : std::uint8_t {
        Fixed,   ///< Shown only.
        Typed,   ///< Edited in place.
        Chosen,  ///< Picked from a menu of `values`.
        Checked, ///< The row's check box.
    };

    QString heading;
    Kind kind = Fixed;
    /// Share of the list's width; 0 for an equal one.
    int percent = 0;
    QStringList values;
};

struct ListRow {
    QStringList cells;
    bool checked = false;
    /// The array element that the row stands for, with all that the cells do not show. None for a new row.
    std::optional<plistValue> element;
};

/// The rows of a list box: every cell a text.
class ListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ListModel(QList<ListColumn> columns, QObject* parent);

    const ListColumn& column(int number) const { return m_columns.at(number); }
    const ListRow& row(int number) const { return m_rows.at(size_t(number)); }
    QString Cell(int row, int column) const { return this->row(row).cells.at(column); }
    void setCell(int row, int column, const QString& text);
    /// Changes nothing that shows.
    void setElement(int row, plistValue element);

    /// Missing cells are filled up with empty texts.
    void AddRow(const QStringList& cells = {});
    void addRows(std::vector<ListRow> rows);
    void RemoveRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& cell, int role) const override;
    bool setData(const QModelIndex& cell, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& cell) const override;

signals:
    /// A cell got another value, or a row came or went.
    void changed();

private:
    QList<ListColumn> m_columns;
    std::vector<ListRow> m_rows;
};
