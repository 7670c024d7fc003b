/*
 * Builds a multi-column list on QTreeWidget: it stores the rows, lays them out, and tells screen
 * readers about focus and selection by row. Rows are top-level tree items, and methods given a row
 * number go through ItemAt, so a bad number raises before anything is changed. Opening fixes
 * rowHeight and columnWidth, which Geometry hands to the mouse hit test together with the current
 * scroll position and counts. The widths on screen are computed apart from those, again at each
 * resize. A delegate passes the painting of cells and the height of rows back to the list.
 */
#include "ui/CellEventsListbox.h"

#include "fonts/TextFonts.h"
#include "platform/RuntimeException.h"
#include "ui/ControlAccessibility.h"
#include "ui/FocusMark.h"

#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

using namespace CellEventsListboxRules;

namespace {

// Kept apart from Qt::UserRole, which holds the cell tags: a row's tag lives in column 0 and would
// otherwise overwrite that cell's tag.
constexpr int kRowTagRole = Qt::UserRole + 1;

// The vertical scroll bar and the list's right border take the 16 pixels that the hit test
// leaves them, whatever the style's width of a scroll bar.
class ListboxScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

    // The border's pixel is taken off because the frame draws it beside the bar: 15 pixels of bar
    // and 1 of border make the strip of 16.
    QSize sizeHint() const override
    {
        QSize size = QScrollBar::sizeHint();
        if (orientation() == Qt::Vertical)
            size.setWidth(kScrollBarWidth - kBorder);
        else
            size.setHeight(kScrollBarWidth - kBorder);
        return size;
    }
};

} // namespace

// Draws every cell through the list, so owners can paint backgrounds and texts themselves, and
// gives every row the list's row height.
class CellEventsListboxDelegate : public QStyledItemDelegate
{
public:
    explicit CellEventsListboxDelegate(CellEventsListbox* list)
        : QStyledItemDelegate(list)
        , myList(list)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        myList->PaintCell(painter, option, index);
    }

    // The width comes from the base class, which measures the text with the font initStyleOption
    // chose; the height ignores the content, so drawn rows agree with the height the list works
    // with.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), myList->DisplayRowHeight());
    }

protected:
    // A cell's text is measured in the font it is drawn in.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class must run first: it fills in the text and font from which the next line
        // picks the font.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = TextFonts::For(option->font, option->text);
    }

private:
    // The list is also the delegate's QObject parent, so the delegate does not outlive this
    // pointer.
    CellEventsListbox* myList;
};

CellEventsListbox::CellEventsListbox(QWidget* parent)
    : QTreeWidget(parent)
    , myClock(SystemTicks)
{
    // A screen reader meets the list as a list of rows.
    ControlAccessibility::Install();
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    // Qt may then measure one row and use its height for all, which holds because the delegate
    // gives every row the same height.
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the vertical bar's value a row number; ScrollPosition and the hit
    // test depend on that. The horizontal bar counts pixels instead.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ListboxScrollBar(Qt::Vertical, this));
    // A view does not take ownership of its delegate; the parent given here is what deletes it.
    setItemDelegate(new CellEventsListboxDelegate(this));
    // The plain border below shows no focus of its own.
    FocusMark::Apply(this);

    // A plain border of one pixel, in a quiet grey.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The hit test counts on a border of exactly this width, so a thicker line would shift every
    // cell away from where the mouse finds it.
    setLineWidth(1);
    QPalette framePalette = palette();
    // A plain box frame is drawn in the palette's WindowText colour, so the border's grey is set
    // there.
    framePalette.setColor(QPalette::WindowText, QColor(0x9a, 0x9a, 0x9a));
    setPalette(framePalette);

    QHeaderView* heading = header();
    // The hit test subtracts the same constant when the list has a heading, so the style may not
    // choose the height.
    heading->setFixedHeight(kHeadingHeight);
    // Stretching would widen the last column past the width ApplyDisplayWidths gives it.
    heading->setStretchLastSection(false);
    heading->setMinimumSectionSize(0);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(true);
    // Mouse events of the heading go to its own viewport, not the list's; the filter lets
    // eventFilter offer them to the owner too.
    heading->viewport()->installEventFilter(this);
    // Without tracking Qt reports moves only while a button is held, and Event_MouseMove is raised
    // just for moves with none held.
    heading->viewport()->setMouseTracking(true);
    viewport()->setMouseTracking(true);

    // A press the owner takes in eventFilter does not reach the heading, so it leads to no click
    // and no sorting.
    connect(heading, &QHeaderView::sectionClicked, this, &CellEventsListbox::HeadingClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!myReordering)
            emit Change();
    });
}

CellEventsListbox::~CellEventsListbox() = default;

// ---- The framework's list box ----

int32_t CellEventsListbox::ListCount() const
{
    return topLevelItemCount();
}

void CellEventsListbox::SetColumnCount(int32_t count)
{
    // A count of zero or less becomes one column. The widths fixed at opening stay as they are
    // until Resized runs again.
    setColumnCount(std::max(count, 1));
    header()->setSectionResizeMode(QHeaderView::Fixed);
    ApplyDisplayWidths();
}

void CellEventsListbox::SetColumnWidths(const QString& widths)
{
    myColumnWidths = widths;
    ApplyDisplayWidths();
}

// Once the list is open, DisplayRowHeight returns the fixed rowHeight, so a new value shows only
// after OpenList or a font change recomputes it.
void CellEventsListbox::SetDefaultRowHeight(int32_t height)
{
    myDefaultRowHeight = height;
    scheduleDelayedItemsLayout();
}

void CellEventsListbox::SetHierarchical(bool hierarchical)
{
    myHierarchical = hierarchical;
    setRootIsDecorated(hierarchical);
    setIndentation(hierarchical ? 16 : 0);
    scheduleDelayedItemsLayout();
}

bool CellEventsListbox::HasHeading() const
{
    return !isHeaderHidden();
}

void CellEventsListbox::SetHasHeading(bool hasHeading)
{
    setHeaderHidden(!hasHeading);
}

QString CellEventsListbox::Heading(int32_t column) const
{
    CheckColumn(column, "Heading");
    return headerItem()->text(column);
}

void CellEventsListbox::SetHeading(int32_t column, const QString& text)
{
    CheckColumn(column, "SetHeading");
    headerItem()->setText(column, text);
}

void CellEventsListbox::AddRow(const QString& text)
{
    AddRow(QStringList { text });
}

void CellEventsListbox::AddRow(const QStringList& cells)
{
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    // Cells beyond the column count are dropped and missing ones become empty: two texts in a list
    // of three columns leave the third cell blank.
    for (int column = 0; column < columnCount(); ++column)
        item->setText(column, cells.value(column));
    addTopLevelItem(item);
}

void CellEventsListbox::RemoveRow(int32_t row)
{
    // Taking the item out hands its ownership to the caller, hence the delete. ItemAt raises first
    // for a row that does not exist.
    delete takeTopLevelItem(indexOfTopLevelItem(ItemAt(row)));
}

void CellEventsListbox::DeleteAllRows()
{
    clear();
}

QString CellEventsListbox::Cell(int32_t row, int32_t column) const
{
    QTreeWidgetItem* item = ItemAt(row);
    CheckColumn(column, "Cell");
    return item->text(column);
}

void CellEventsListbox::SetCell(int32_t row, int32_t column, const QString& text)
{
    QTreeWidgetItem* item = ItemAt(row);
    CheckColumn(column, "SetCell");
    item->setText(column, text);
}

QVariant CellEventsListbox::CellTag(int32_t row, int32_t column) const
{
    QTreeWidgetItem* item = ItemAt(row);
    CheckColumn(column, "CellTag");
    return item->data(column, Qt::UserRole);
}

void CellEventsListbox::SetCellTag(int32_t row, int32_t column, const QVariant& tag)
{
    QTreeWidgetItem* item = ItemAt(row);
    CheckColumn(column, "SetCellTag");
    item->setData(column, Qt::UserRole, tag);
}

QVariant CellEventsListbox::RowTag(int32_t row) const
{
    return ItemAt(row)->data(0, kRowTagRole);
}

void CellEventsListbox::SetRowTag(int32_t row, const QVariant& tag)
{
    ItemAt(row)->setData(0, kRowTagRole, tag);
}

void CellEventsListbox::InvalidateCell(int32_t row, int32_t column)
{
    QTreeWidgetItem* item = ItemAt(row);
    CheckColumn(column, "InvalidateCell");
    // The item's rectangle spans the whole row, so it is cut down to the column's strip. Both are
    // in viewport coordinates with scrolling included; a cell out of view leaves nothing to
    // repaint.
    viewport()->update(visualItemRect(item).intersected(QRect(
        header()->sectionViewportPosition(column), 0, header()->sectionSize(column), viewport()->height())));
}

int32_t CellEventsListbox::ListIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void CellEventsListbox::SetListIndex(int32_t row)
{
    if (row < 0) {
        // Only the selection goes. The current row stays, and keyPressEvent starts from it when an
        // arrow is pressed with nothing selected.
        clearSelection();
        return;
    }
    QTreeWidgetItem* item = ItemAt(row);
    setCurrentItem(item);
    item->setSelected(true);
}

int32_t CellEventsListbox::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void CellEventsListbox::SetScrollPosition(int32_t row)
{
    // The bar clamps the value to its range. With a range still 0 to 0, a request for row 25
    // leaves the value at 0; while the list is not visible, 25 is then remembered for
    // updateGeometries. On a visible list the clamped value stands.
    verticalScrollBar()->setValue(row);
    // Before the list is laid out its scroll bar has no range yet.
    myPendingScrollPosition = verticalScrollBar()->value() == row || isVisible() ? -1 : row;
}

int32_t CellEventsListbox::ScrollPositionX() const
{
    return horizontalScrollBar()->value();
}

// ---- Its own ----

void CellEventsListbox::Resized()
{
    // These stored widths are the ones ColumnWidth reports and the hit test uses;
    // ApplyDisplayWidths leaves them alone.
    columnWidth = CellEventsListboxRules::ColumnWidths(myColumnWidths, columnCount(), width(), columnWidth);
    ApplyDisplayWidths();
}

int32_t CellEventsListbox::ColumnWidth(int32_t column) const
{
    // Checked against the stored widths, not the column count: before the first Resized there are
    // none, so every column raises.
    if (column < 0 || column >= columnWidth.size())
        throw OutOfBoundsException(
            QStringLiteral("CellEventsListbox.ColumnWidth: column %1 has no width.").arg(column));
    return columnWidth[column];
}

void CellEventsListbox::SetClock(TickClock clock)
{
    // An empty clock brings back the system's, so type-select can call myClock without checking
    // it.
    myClock = clock ? std::move(clock) : TickClock(SystemTicks);
}

// ---- The handlers of the framework's events ----

void CellEventsListbox::Event_Open()
{
    // The row height and widths are ready before the owner's Open handlers run, so these can read
    // them.
    OpenList();
    emit Open();
}

void CellEventsListbox::OpenList()
{
    rowHeight = RowHeightFor(myDefaultRowHeight, myHierarchical, TextLineHeight());
    Resized();
    scheduleDelayedItemsLayout();
}

void CellEventsListbox::showEvent(QShowEvent* event)
{
    OpenControl();
    QTreeWidget::showEvent(event);
}

void CellEventsListbox::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    ApplyDisplayWidths();
}

QTreeWidgetItem* CellEventsListbox::ItemAt(int32_t row) const
{
    // topLevelItem would return null for such a row, and the callers use the result without
    // checking it.
    if (row < 0 || row >= topLevelItemCount())
        throw OutOfBoundsException(QStringLiteral("CellEventsListbox: row %1 does not exist.").arg(row));
    return topLevelItem(row);
}

void CellEventsListbox::CheckColumn(int32_t column, const char* method) const
{
    // Qt would answer an unknown column with empty text and hide the mistake; the method's name
    // goes into the message.
    if (column < 0 || column >= columnCount())
        throw OutOfBoundsException(QStringLiteral("CellEventsListbox.%1: column %2 does not exist.")
                                       .arg(QLatin1String(method))
                                       .arg(column));
}

// Width is that of the whole list, border included, so points tested against it must be in the
// list's coordinates, not the viewport's.
ListGeometry CellEventsListbox::Geometry() const
{
    ListGeometry list;
    list.width = width();
    list.hasHeading = HasHeading();
    list.rowHeight = rowHeight;
    list.scrollPosition = ScrollPosition();
    list.scrollPositionX = ScrollPositionX();
    list.listCount = ListCount();
    list.columnCount = columnCount();
    list.columnWidths = columnWidth;
    return list;
}

int32_t CellEventsListbox::DisplayRowHeight() const
{
    // Before opening rowHeight is still 0, so a layout done that early computes the height afresh.
    return IsOpen() ? rowHeight : RowHeightFor(myDefaultRowHeight, myHierarchical, TextLineHeight());
}

int32_t CellEventsListbox::TextLineHeight() const
{
    return fontMetrics().ascent() + fontMetrics().descent();
}

void CellEventsListbox::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    // A font set after the opening (the desktop's changing) makes the rows as tall as it needs.
    if (event->type() == QEvent::FontChange && IsOpen()) {
        // Drawing and hit test both read rowHeight, so they change together; the column widths do
        // not depend on this.
        rowHeight = RowHeightFor(myDefaultRowHeight, myHierarchical, TextLineHeight());
        scheduleDelayedItemsLayout();
    }
}

void CellEventsListbox::ApplyDisplayWidths()
{
    // On screen the columns follow the list's width; the hit test keeps those of the opening.
    const QList<int32_t> widths
        = CellEventsListboxRules::ColumnWidths(myColumnWidths, columnCount(), width());
    for (int column = 0; column < widths.size(); ++column) {
        // Qt ignores a negative size, which would leave the old width in place. A width of -3 thus
        // becomes 0 and hides the column; a later 40 shows it again.
        header()->resizeSection(column, std::max(widths[column], 0));
        // A column of no width holds data the list keeps out of sight (a quiz's server and
        // identifier): a screen reader leaves it out too, instead of reading its cells as blank
        // or stray ones beside each row.
        setColumnHidden(column, widths[column] <= 0);
    }
}

void CellEventsListbox::updateGeometries()
{
    // The base class sets the scroll bar's range, so it must run before the remembered position is
    // applied.
    QTreeWidget::updateGeometries();
    if (myPendingScrollPosition >= 0 && verticalScrollBar()->maximum() > 0) {
        verticalScrollBar()->setValue(myPendingScrollPosition);
        // Applied once, so later layouts do not undo the student's scrolling. A position past the
        // end has been clamped to the last possible one.
        myPendingScrollPosition = -1;
    }
}

void CellEventsListbox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QTreeView's own work but its accessibility event, which names a cell.
    QAbstractItemView::currentChanged(current, previous);
    if (allColumnsShowFocus())
        viewport()->update();
    // Moves made while the list lacks the keyboard are not announced as focus, and an invalid
    // index has no row to name.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
}

void CellEventsListbox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Skips QTreeView's version, which would send its own event for a cell besides the row's
    // events below.
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    for (const auto& [range, type] : { std::pair { selected, QAccessible::SelectionAdd },
             std::pair { deselected, QAccessible::SelectionRemove } }) {
        const QModelIndexList indexes = range.indexes();
        // One side is often empty, as when the first row is selected and nothing was deselected
        // before.
        if (indexes.isEmpty())
            continue;
        QAccessibleEvent event(this, type);
        // With single selection each side holds the cells of one row, so the first names it. Going
        // from row 2 to row 5 sends an add for 5, then a remove for 2.
        event.setChild(indexes.first().row());
        QAccessible::updateAccessibility(&event);
    }
}
