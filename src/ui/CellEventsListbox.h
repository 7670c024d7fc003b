#pragma once

#include "ui/CellEventsListboxRules.h"
#include "ui/ControlOpening.h"
#include "ui/SystemTicks.h"

#include <QEvent>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>
#include <cstdint>

class QPainter;
class UnicodeCollator;

// The program's list box: rows of text cells in columns, with an optional heading. Besides the
// framework list box's own events it tells its owner which cell the mouse is over and where in
// it (also while a cell is dragged, relative to the pressed cell), selects rows by typing the
// start of their text, sorts rows naturally (letters by the reader's language, runs of digits by
// value) through one collator that all lists share, and computes its column widths from a text
// of pixel, percentage and star entries.
//
// Geometry, as the hit test assumes it: a border of one pixel, a heading of 16 pixels when the
// list has one, rows of RowHeight pixels, and a strip of 16 pixels on the right for the vertical
// scroll bar. The row height and the column widths are fixed when the list opens; resizing the
// list later widens the columns on screen but not those the hit test uses.
//
// Events with a result take it by reference: an owner that does not set it leaves false.
class CellEventsListbox : public QTreeWidget, public ControlOpening
{
    Q_OBJECT

public:
    explicit CellEventsListbox(QWidget* parent = nullptr);
    ~CellEventsListbox() override;

    // --- The framework's list box, as the program's windows use it ---
    int32_t ListCount() const;
    int32_t ColumnCount() const { return columnCount(); }
    void SetColumnCount(int32_t count);
    // Comma-separated widths: pixels ("40"), percentages ("50%"), star shares ("*", "2*").
    QString ColumnWidths() const { return myColumnWidths; }
    void SetColumnWidths(const QString& widths);
    // -1 for the automatic height.
    int32_t DefaultRowHeight() const { return myDefaultRowHeight; }
    void SetDefaultRowHeight(int32_t height);
    void SetHierarchical(bool hierarchical);
    bool HasHeading() const;
    void SetHasHeading(bool hasHeading);
    QString Heading(int32_t column) const;
    void SetHeading(int32_t column, const QString& text);

    // Rows are numbered from 0. A row or column that does not exist raises OutOfBoundsException.
    void AddRow(const QString& text);
    void AddRow(const QStringList& cells);
    void RemoveRow(int32_t row);
    void DeleteAllRows();
    QString Cell(int32_t row, int32_t column) const;
    void SetCell(int32_t row, int32_t column, const QString& text);
    QVariant CellTag(int32_t row, int32_t column) const;
    void SetCellTag(int32_t row, int32_t column, const QVariant& tag);
    QVariant RowTag(int32_t row) const;
    void SetRowTag(int32_t row, const QVariant& tag);
    // Repaints one cell.
    void InvalidateCell(int32_t row, int32_t column);

    // The selected row, -1 for none; setting it selects that row (-1 removes the selection).
    int32_t ListIndex() const;
    void SetListIndex(int32_t row);
    // The first visible row, and the horizontal scroll offset in pixels.
    int32_t ScrollPosition() const;
    void SetScrollPosition(int32_t row);
    int32_t ScrollPositionX() const;

    // The column the rows are sorted by (-1: none) and the direction; Sort sorts them, and a
    // click on a heading sorts by its column (again: the other way).
    int32_t SortedColumn() const { return mySortedColumn; }
    void SetSortedColumn(int32_t column);
    bool SortAscending() const { return mySortAscending; }
    void SetSortAscending(bool ascending);
    void Sort();

    // --- Its own ---
    // Computes the column widths from the column-widths text and the list's width. The list
    // calls it once, when it opens.
    void Resized();
    // The row height fixed at opening.
    int32_t RowHeight() const { return rowHeight; }
    // The width of a column as computed at opening; OutOfBoundsException for another column.
    int32_t ColumnWidth(int32_t column) const;
    // The column (from 0) that type-select searches.
    int32_t TypeSelectColumn = 0;
    // The owner keeps the rows in the order type-select searches them (that column's texts in
    // ascending order, letter case aside): type-select then finds its row by halving instead of
    // first sorting a copy of every row, which a list of a million rows could not wait for.
    bool RowsInTypeSelectOrder = false;

    // The clock of type-select, in ticks; tests give their own.
    void SetClock(TickClock clock);

signals:
    // x and y of the cell events are relative to the cell's top-left corner; those of the plain
    // mouse events are in the list's own coordinates.
    void CellMouseDown(int32_t row, int32_t column, int32_t x, int32_t y, bool& followAsCellDrag);
    void CellMouseUp(int32_t row, int32_t column, int32_t x, int32_t y);
    // All four -1 when the mouse is over no cell or has left the list.
    void CellMouseMove(int32_t row, int32_t column, int32_t x, int32_t y);
    void CellMouseDrag(int32_t row, int32_t column, int32_t x, int32_t y);
    void MouseDrag(int32_t x, int32_t y);
    void MouseDown(int32_t x, int32_t y, bool& followDrag);
    void MouseUp(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void Open();
    // Every key, before type-select; set handled when the owner has handled it.
    void KeyDown(const QString& key, bool& handled);
    // Every comparison of a sort; set result (negative, 0, positive) and handled to decide it.
    void CompareRows(int32_t row1, int32_t row2, int32_t column, int32_t& result, bool& handled);

    // The framework list box's events.
    void Change();
    void DoubleClick();
    // g is the cell's graphics, its origin at the cell's top-left corner; x and y are where the
    // list draws the text (y is the baseline). Set handled when the owner has drawn it.
    void CellTextPaint(QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y, bool& handled);
    void CellBackgroundPaint(QPainter* g, int32_t row, int32_t column, bool& handled);

protected:
    // The handlers of the framework's events.
    void Event_Open() override;
    void Event_MouseUp(int32_t x, int32_t y);
    bool Event_MouseDown(int32_t x, int32_t y);
    void Event_MouseMove(int32_t x, int32_t y);
    void Event_MouseExit();
    void Event_MouseDrag(int32_t x, int32_t y);
    bool Event_KeyDown(const QString& key, Qt::KeyboardModifiers modifiers);
    bool Event_CompareRows(int32_t row1, int32_t row2, int32_t column, int32_t& result);

    // The list's opening work before its Open event: row height and column widths.
    void OpenList();
    // A line of text in the list's font: its ascent and descent.
    int32_t TextLineHeight() const;
    // The collator that sorts for every list, made at the first sort that no owner decides;
    // null until then.
    static UnicodeCollator* SharedCollator();

    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A screen reader meets the list's rows (ControlAccessibility): the row that takes the
    // keyboard or the selection is told by its row, where Qt's tree told a cell of its own numbering
    // of every column's cells, hidden columns included.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void updateGeometries() override;

private:
    friend class CellEventsListboxDelegate;

    QTreeWidgetItem* ItemAt(int32_t row) const;
    void CheckColumn(int32_t column, const char* method) const;
    CellEventsListboxRules::ListGeometry Geometry() const;
    // The row height the rows are drawn with: the fixed one once open.
    int32_t DisplayRowHeight() const;
    void ApplyDisplayWidths();
    void RestartTypeSelect();
    // Type-select's row where the rows stand in its order; -1 for none.
    int32_t SortedTypeSelectRow(const QString& typed) const;
    // Handles a press, a drag or a release at a point of the list; true when the list took it.
    bool MouseEvent(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at);
    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    void HeadingClicked(int column);

    int32_t currentDragXDiff = 0;
    int32_t currentDragYDiff = 0;
    int32_t currentDragRow = 0;
    int32_t currentDragColumn = 0;
    QList<int32_t> columnWidth;
    int32_t rowHeight = 0;
    bool shouldCellMouseDrag = false;
    bool shouldMouseDrag = false;
    int32_t mLastTypeTime = 0;
    QString mTypeBuffer;
    QStringList mCachedRows;
    QList<int32_t> mCachedRowIndices;

    QString myColumnWidths;
    int32_t myDefaultRowHeight = -1;
    bool myHierarchical = false;
    int32_t mySortedColumn = -1;
    bool mySortAscending = true;
    // The current press was taken by the list's owner: its drag and release are the list's.
    bool myPressTaken = false;
    // Sorting takes the rows out and puts them back: no change of the selection to report.
    bool myReordering = false;
    // A first visible row set before the list was laid out, applied once it is; -1 for none.
    int32_t myPendingScrollPosition = -1;
    TickClock myClock;
};
