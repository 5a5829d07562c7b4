#pragma once

#include "controls/list_model.h"

#include <QPointer>
#include <QTreeView>

/// A list of text rows, one of which can be selected. A click edits a cell in the way of its column, and Tab
/// and Shift+Tab move the editing over the typed columns. The heading row shows if the first column has a heading.
class ListBox : public QTreeView {
    Q_OBJECT

public:
    ListBox(const QList<ListColumn>& columns, QWidget* parent);

    ListModel& rows() const { return *m_rows; }

    /// The selected row, or -1.
    int ListIndex() const;
    /// A row that does not exist clears the selection.
    void setListIndex(int row);
    void EditCell(int row, int column);
    /// Takes the text of a cell that is still being typed in.
    void finishEditing();
    /// While the keyboard focus is in the list, or in a cell being typed in, its frame is drawn as a field's
    /// frame is while the field has the focus. Off at first.
    void setFocusRing(bool shown);

signals:
    /// The selection changed.
    void Change();
    /// The user typed into a cell; the text reaches the row when the editing ends.
    void typing();
    void insertPressed();
    void deletePressed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void openCell(const QModelIndex& cell, QPoint menuPosition);
    void showValueMenu(const QModelIndex& cell, QPoint position);
    QModelIndex typedCellAfter(QModelIndex cell, int step) const;
    void shareOutWidth();

    ListModel* m_rows;
    bool m_sharingOutWidth = false;
    bool m_userSizedColumns = false;
    bool m_focusRing = false;
};
