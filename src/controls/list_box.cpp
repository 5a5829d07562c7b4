/*
 * Shows the rows of a list model in a tree view without branches and lets the user edit them cell
 * by cell. Clicks and the opening keys meet in one function, which starts an editor in the cell or
 * pops up a menu, depending on the column's kind. Typed text reaches the model when the editor's
 * data is committed, a menu choice at once, and the view follows the model's signals. Rows are
 * selected whole, while the current cell tells which column the keys act on. Column widths are
 * shared out at each resize until the user drags one.
 */
#include "controls/list_box.h"

#include "controls/pictures.h"
#include "controls/text_controls.h"
#include "platform/text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new TextField(parent);
        editor->setFrame(false);
        // `textEdited` comes only from the user's typing, not from text set by code, so filling
        // the editor from the model does not emit `typing`.
        connect(editor, &QLineEdit::textEdited, m_list, &ListBox::typing);
        return editor;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Only the height matters, since the list sets the column widths itself.
        return {0, option.fontMetrics.height() + 4};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override
    {
        QStyledItemDelegate::paint(painter, option, cell);
        // The style's own mark of the cell that the keys act on is lost on a selected row.
        if (option.state.testFlags(QStyle::State_HasFocus | QStyle::State_Selected) &&
            m_list->rows().columnCount() > 1) {
            painter->setPen(QPen(option.palette.highlightedText(), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
        if (m_list->rows().column(cell.column()).kind == ListColumn::Chosen) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(option.rect.right() - 9, option.rect.top() + 4, 8, 8, picture("arrow.png"));
        }
    }

private:
    ListBox* m_list;
};

} // namespace

ListBox::ListBox(const QList<ListColumn>& columns, QWidget* parent)
    : QTreeView(parent), m_rows(new ListModel(columns, this))
{
    setItemDelegate(new CellDelegate(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // Turns off the view's own ways to start editing. A direct call of `edit` still works, so
    // `openCell` can decide by the column's kind.
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHeaderHidden(columns.first().heading.isEmpty());
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(20);
    QTreeView::setModel(m_rows);

    // A resize that `shareOutWidth` did not cause counts as the user's and ends the sharing out.
    // The last column is left out because the header stretches it to fill the view, which changes
    // its size without the user.
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int section) { m_userSizedColumns |= !m_sharingOutWidth && section < header()->count() - 1; });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& cell) { openCell(cell, QCursor::pos()); });
    // The list hears nothing of its cell editor's focus.
    connect(qApp, &QApplication::focusChanged, this, [this](const QWidget* was, const QWidget* now) {
        // The two sides differ only when the focus crosses the border of the list, so a move
        // between the list and its cell editor needs no repaint.
        if (m_focusRing && isAncestorOf(was) != isAncestorOf(now))
            update();
    });
}

int ListBox::ListIndex() const
{
    // The selection is read, not the current index, because `EditCell` moves the current cell
    // without selecting its row.
    const QItemSelection selection = selectionModel()->selection();
    return selection.isEmpty() ? -1 : selection.first().top();
}

void ListBox::setListIndex(int row)
{
    selectionModel()->setCurrentIndex(m_rows->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListBox::EditCell(int row, int column)
{
    // Has to come before the current index moves, since `finishEditing` looks up the open editor
    // by the current cell.
    finishEditing();
    const QModelIndex cell = m_rows->index(row, column);
    // `NoUpdate` leaves the selected row as it is, so this step emits no `Change`.
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    scrollTo(cell);
    edit(cell);
}

void ListBox::finishEditing()
{
    // `indexWidget` also finds an editor that the delegate opened. When no cell is being edited,
    // nothing happens.
    if (QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr) {
        commitData(editor);
        // `NoHint` sends the override below straight to the base class; a hint for the next or
        // previous item would open another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ListBox::setFocusRing(bool shown)
{
    m_focusRing = shown;
    update();
}

bool ListBox::event(QEvent* event)
{
    if (event->type() != QEvent::Paint || !m_focusRing || !isAncestorOf(QApplication::focusWidget()))
        return QTreeView::event(event);
    // The list's own painting is only its frame, since it has no corner between scroll bars.
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    // Set by hand, because while a cell is typed in the focus belongs to the editor and not to the
    // list.
    frame.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    return true;
}

// Fixed and Checked columns fall through. A check box is toggled by the view itself, which calls
// the model's `setData`.
void ListBox::openCell(const QModelIndex& cell, QPoint menuPosition)
{
    const ListColumn::Kind kind = m_rows->column(cell.column()).kind;
    if (kind == ListColumn::Typed)
        EditCell(cell.row(), cell.column());
    else if (kind == ListColumn::Chosen)
        showValueMenu(cell, menuPosition);
}

void ListBox::showValueMenu(const QModelIndex& cell, QPoint position)
{
    auto* menu = new QMenu(this);
    // `popup` returns at once, so the menu has to delete itself after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& value : m_rows->column(cell.column()).values) {
        // Rows may come or go while the menu is open. A persistent index follows its cell to a new
        // row and turns invalid when that row is removed.
        QAction* item = menu->addAction(value, this, [this, value, target = QPersistentModelIndex(cell)] {
            if (target.isValid())
                m_rows->setCell(target.row(), target.column(), value);
        });
        item->setCheckable(true);
        item->setChecked(sameText(value, m_rows->Cell(cell.row(), cell.column())));
    }
    menu->popup(position);
}

// Counts the cells row by row, so a step can cross into another row. With three columns, a step of
// 1 from row 0, column 2 gives place 0 * 3 + 2 + 1 = 3, which is row 1, column 0. Before the first
// cell or after the last row the index is invalid, which ends the loop.
QModelIndex ListBox::typedCellAfter(QModelIndex cell, int step) const
{
    const int columns = m_rows->columnCount();
    do {
        const int place = cell.row() * columns + cell.column() + step;
        cell = place < 0 ? QModelIndex() : m_rows->index(place / columns, place % columns);
    } while (cell.isValid() && m_rows->column(cell.column()).kind != ListColumn::Typed);
    return cell;
}

void ListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem)
        return QTreeView::closeEditor(editor, hint);
    // Where there is no cell to go on to, this one stays open.
    const QModelIndex next = typedCellAfter(currentIndex(), hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
    // `EditCell` closes this editor through `finishEditing`, which comes back to this method with
    // `NoHint`.
    if (next.isValid())
        EditCell(next.row(), next.column());
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeView::mouseDoubleClickEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex cell = currentIndex();
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2;
    // Keys that an open editor does not use are passed up to the list. They stop here, so that
    // Insert, for one, does not emit `insertPressed` in the middle of typing.
    if (state() == EditingState)
        event->accept();
    else if (event->key() == Qt::Key_Insert)
        emit insertPressed();
    else if (event->key() == Qt::Key_Delete)
        emit deletePressed();
    else if (opens && cell.isValid())
        openCell(cell, viewport()->mapToGlobal(visualRect(cell).bottomLeft()));
    else
        QTreeView::keyPressEvent(event);
}

// A tree view that selects whole rows keeps the arrow keys for folding; here they choose the cell.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveLeft && action != MoveRight)
        return QTreeView::moveCursor(action, modifiers);
    const QModelIndex beside = currentIndex().siblingAtColumn(currentIndex().column() + (action == MoveLeft ? -1 : 1));
    // Beside the first or last column there is no sibling, and the cursor stays where it is.
    return beside.isValid() ? beside : currentIndex();
}

void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit Change();
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (!m_userSizedColumns)
        shareOutWidth();
}

void ListBox::shareOutWidth()
{
    // Marks the resizes below as the list's own until the function returns. Otherwise the header's
    // signal would set `m_userSizedColumns`, and the widths would no longer follow the list.
    const QScopedValueRollback sharing(m_sharingOutWidth, true);
    const int columns = m_rows->columnCount();
    for (int column = 0; column < columns; ++column) {
        const int percent = m_rows->column(column).percent;
        // Multiplying first keeps the whole-number division from giving 0: at 300 pixels, 25
        // percent is 300 * 25 / 100 = 75. A percent of 0 among three columns gives 300 / 3 = 100.
        setColumnWidth(column, percent ? viewport()->width() * percent / 100 : viewport()->width() / columns);
    }
}
