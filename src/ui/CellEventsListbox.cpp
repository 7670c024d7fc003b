#include "ui/CellEventsListbox.h"

#include "platform/RuntimeException.h"
#include "ui/KeyText.h"
#include "ui/UnicodeCollator.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>

using namespace CellEventsListboxRules;

namespace {

// Where the list draws a cell's text, from the cell's left edge.
constexpr int32_t kCellTextInset = 3;
constexpr int kRowTagRole = Qt::UserRole + 1;

// The vertical scroll bar and the list's right border take the 16 pixels that the hit test
// leaves them, whatever the style's width of a scroll bar.
class ListboxScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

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

// A merge sort that stays in bounds whatever the comparison answers (an owner's CompareRows need
// not be consistent) and keeps rows that compare equal in their order.
template <typename Less> void stableSortRows(QList<int32_t>& rows, Less less)
{
    const qsizetype n = rows.size();
    QList<int32_t> merged(n);
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype lo = 0; lo < n; lo += 2 * width) {
            const qsizetype mid = std::min(lo + width, n);
            const qsizetype hi = std::min(lo + 2 * width, n);
            qsizetype i = lo;
            qsizetype j = mid;
            qsizetype k = lo;
            while (i < mid && j < hi)
                merged[k++] = less(rows[j], rows[i]) ? rows[j++] : rows[i++];
            while (i < mid)
                merged[k++] = rows[i++];
            while (j < hi)
                merged[k++] = rows[j++];
        }
        rows.swap(merged);
    }
}

// The one collator of all lists, kept until the program ends.
std::unique_ptr<UnicodeCollator>& listboxCollator()
{
    static std::unique_ptr<UnicodeCollator> collator;
    return collator;
}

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

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), myList->DisplayRowHeight());
    }

private:
    CellEventsListbox* myList;
};

CellEventsListbox::CellEventsListbox(QWidget* parent)
    : QTreeWidget(parent)
    , myClock(SystemTicks)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ListboxScrollBar(Qt::Vertical, this));
    setItemDelegate(new CellEventsListboxDelegate(this));

    // A plain border of one pixel, in a quiet grey.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::WindowText, QColor(0x9a, 0x9a, 0x9a));
    setPalette(framePalette);

    QHeaderView* heading = header();
    heading->setFixedHeight(kHeadingHeight);
    heading->setStretchLastSection(false);
    heading->setMinimumSectionSize(0);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(true);
    heading->viewport()->installEventFilter(this);
    heading->viewport()->setMouseTracking(true);
    viewport()->setMouseTracking(true);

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
    setColumnCount(std::max(count, 1));
    header()->setSectionResizeMode(QHeaderView::Fixed);
    ApplyDisplayWidths();
}

void CellEventsListbox::SetColumnWidths(const QString& widths)
{
    myColumnWidths = widths;
    ApplyDisplayWidths();
}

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
    for (int column = 0; column < columnCount(); ++column)
        item->setText(column, cells.value(column));
    addTopLevelItem(item);
}

void CellEventsListbox::RemoveRow(int32_t row)
{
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
    verticalScrollBar()->setValue(row);
    // Before the list is laid out its scroll bar has no range yet.
    myPendingScrollPosition = verticalScrollBar()->value() == row || isVisible() ? -1 : row;
}

int32_t CellEventsListbox::ScrollPositionX() const
{
    return horizontalScrollBar()->value();
}

void CellEventsListbox::SetSortedColumn(int32_t column)
{
    mySortedColumn = column;
    header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header()->setSortIndicator(column, mySortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CellEventsListbox::SetSortAscending(bool ascending)
{
    mySortAscending = ascending;
    SetSortedColumn(mySortedColumn);
}

void CellEventsListbox::Sort()
{
    const int32_t column = mySortedColumn;
    if (column < 0 || column >= columnCount())
        return;
    QList<int32_t> order(ListCount());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    stableSortRows(order, [this, column](int32_t a, int32_t b) {
        int32_t result = 0;
        Event_CompareRows(a, b, column, result);
        return mySortAscending ? result < 0 : result > 0;
    });

    QTreeWidgetItem* selected = ListIndex() >= 0 ? topLevelItem(ListIndex()) : nullptr;
    myReordering = true;
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(items.size());
    for (int32_t row : order)
        sorted.append(items[row]);
    addTopLevelItems(sorted);
    if (selected != nullptr) {
        setCurrentItem(selected);
        selected->setSelected(true);
    }
    myReordering = false;
}

// ---- Its own ----

void CellEventsListbox::Resized()
{
    columnWidth = CellEventsListboxRules::ColumnWidths(myColumnWidths, columnCount(), width(), columnWidth);
    ApplyDisplayWidths();
}

int32_t CellEventsListbox::ColumnWidth(int32_t column) const
{
    if (column < 0 || column >= columnWidth.size())
        throw OutOfBoundsException(
            QStringLiteral("CellEventsListbox.ColumnWidth: column %1 has no width.").arg(column));
    return columnWidth[column];
}

void CellEventsListbox::SetClock(TickClock clock)
{
    myClock = clock ? std::move(clock) : TickClock(SystemTicks);
}

// ---- The handlers of the framework's events ----

void CellEventsListbox::Event_Open()
{
    OpenList();
    emit Open();
}

void CellEventsListbox::OpenList()
{
    rowHeight = RowHeightFor(myDefaultRowHeight, myHierarchical);
    Resized();
    scheduleDelayedItemsLayout();
}

bool CellEventsListbox::Event_MouseDown(int32_t x, int32_t y)
{
    const CellHit hit = HitTest(Geometry(), x, y);
    if (!hit.inCell) {
        shouldCellMouseDrag = false;
        bool follow = false;
        emit MouseDown(x, y, follow);
        shouldMouseDrag = follow;
        return follow;
    }
    bool followCell = false;
    emit CellMouseDown(hit.row, hit.column, hit.x, hit.y, followCell);
    shouldCellMouseDrag = followCell;
    bool follow = false;
    emit MouseDown(x, y, follow);
    shouldMouseDrag = follow;
    if (!shouldCellMouseDrag && !shouldMouseDrag)
        return false;
    if (shouldCellMouseDrag) {
        // A point of the list lies at x - currentDragXDiff - 1 in the pressed cell.
        currentDragXDiff = x - hit.x - 1;
        currentDragYDiff = y - hit.y - 1;
        currentDragRow = hit.row;
        currentDragColumn = hit.column;
    } else {
        currentDragXDiff = currentDragYDiff = currentDragRow = currentDragColumn = -1;
    }
    return true;
}

void CellEventsListbox::Event_MouseDrag(int32_t x, int32_t y)
{
    if (shouldCellMouseDrag)
        emit CellMouseDrag(
            currentDragRow, currentDragColumn, x - currentDragXDiff - 1, y - currentDragYDiff - 1);
    if (shouldMouseDrag)
        emit MouseDrag(x, y);
}

void CellEventsListbox::Event_MouseUp(int32_t x, int32_t y)
{
    if (shouldCellMouseDrag)
        emit CellMouseUp(
            currentDragRow, currentDragColumn, x - currentDragXDiff - 1, y - currentDragYDiff - 1);
    if (shouldMouseDrag)
        emit MouseUp(x, y);
}

void CellEventsListbox::Event_MouseMove(int32_t x, int32_t y)
{
    // A failing owner handler must not cost the owner its MouseMove: the error is dropped and
    // MouseMove raised (again); an error of that last raise goes on.
    try {
        const CellHit hit = HitTest(Geometry(), x, y);
        if (hit.inCell)
            emit CellMouseMove(hit.row, hit.column, hit.x, hit.y);
        else
            emit CellMouseMove(-1, -1, -1, -1);
        emit MouseMove(x, y);
    } catch (...) {
        emit MouseMove(x, y);
    }
}

void CellEventsListbox::Event_MouseExit()
{
    emit CellMouseMove(-1, -1, -1, -1);
}

bool CellEventsListbox::Event_KeyDown(const QString& key, Qt::KeyboardModifiers modifiers)
{
    bool handled = false;
    emit KeyDown(key, handled);
    if (handled || !IsTypeSelectKey(key, modifiers)) {
        // The framework still does its own work with the key.
        RestartTypeSelect();
        return false;
    }

    const int32_t now = myClock();
    if (now < mLastTypeTime + kTypeSelectTicks) {
        mTypeBuffer += key;
        mLastTypeTime = now;
    } else {
        mTypeBuffer = key;
        mLastTypeTime = now;
        mCachedRows.clear();
        mCachedRowIndices.clear();
    }
    if (mCachedRows.size() != ListCount()) {
        mCachedRows.clear();
        mCachedRowIndices.clear();
        for (int32_t row = 0; row < ListCount(); ++row) {
            const QString text = TypeSelectColumn >= 0 && TypeSelectColumn < columnCount()
                ? Cell(row, TypeSelectColumn)
                : QString();
            InsertTypeSelectEntry(mCachedRows, mCachedRowIndices, text, row);
        }
    }
    const int32_t row = TypeSelectRow(mCachedRows, mCachedRowIndices, mTypeBuffer);
    if (row >= 0)
        SetListIndex(row);
    return true;
}

void CellEventsListbox::RestartTypeSelect()
{
    // The key that restarts is no text to search for: the next type-select key searches alone.
    mLastTypeTime = myClock();
    mTypeBuffer.clear();
    mCachedRows.clear();
    mCachedRowIndices.clear();
}

bool CellEventsListbox::Event_CompareRows(int32_t row1, int32_t row2, int32_t column, int32_t& result)
{
    bool handled = false;
    emit CompareRows(row1, row2, column, result, handled);
    if (handled)
        return true;
    std::unique_ptr<UnicodeCollator>& collator = listboxCollator();
    if (!collator) {
        collator = std::make_unique<UnicodeCollator>();
        collator->SetDigitsAsNumber(true);
        collator->SetDigitsOverride(true);
    }
    result = collator->Compare(Cell(row1, column), Cell(row2, column));
    return true;
}

UnicodeCollator* CellEventsListbox::SharedCollator()
{
    return listboxCollator().get();
}

// ---- Qt's side ----

bool CellEventsListbox::MouseEvent(
    QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (button != Qt::LeftButton)
            return false;
        myPressTaken = Event_MouseDown(at.x(), at.y());
        return myPressTaken;
    case QEvent::MouseMove:
        if (buttons == Qt::NoButton) {
            Event_MouseMove(at.x(), at.y());
            return false;
        }
        if (myPressTaken) {
            Event_MouseDrag(at.x(), at.y());
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (!myPressTaken || button != Qt::LeftButton)
            return false;
        myPressTaken = false;
        Event_MouseUp(at.x(), at.y());
        return true;
    default:
        return false;
    }
}

bool CellEventsListbox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = viewport()->mapTo(this, mouse->position().toPoint());
        if (MouseEvent(event->type(), mouse->button(), mouse->buttons(), at))
            return true;
        const bool result = QTreeWidget::viewportEvent(event);
        if (event->type() == QEvent::MouseButtonDblClick)
            emit DoubleClick();
        return result;
    }
    case QEvent::Leave:
        Event_MouseExit();
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

bool CellEventsListbox::eventFilter(QObject* watched, QEvent* event)
{
    // The heading lies outside the cells; its presses and moves reach the owner as the list's.
    if (watched == header()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = header()->viewport()->mapTo(this, mouse->position().toPoint());
            return MouseEvent(event->type(), mouse->button(), mouse->buttons(), at);
        }
        case QEvent::Leave:
            Event_MouseExit();
            break;
        default:
            break;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void CellEventsListbox::keyPressEvent(QKeyEvent* event)
{
    if (!IsModifierKey(event) && Event_KeyDown(KeyText(event), event->modifiers())) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CellEventsListbox::keyboardSearch(const QString&)
{
    // The list's own type-select is the one; Qt's would select rows a second time.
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
    if (row < 0 || row >= topLevelItemCount())
        throw OutOfBoundsException(QStringLiteral("CellEventsListbox: row %1 does not exist.").arg(row));
    return topLevelItem(row);
}

void CellEventsListbox::CheckColumn(int32_t column, const char* method) const
{
    if (column < 0 || column >= columnCount())
        throw OutOfBoundsException(QStringLiteral("CellEventsListbox.%1: column %2 does not exist.")
                                       .arg(QLatin1String(method))
                                       .arg(column));
}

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
    return IsOpen() ? rowHeight : RowHeightFor(myDefaultRowHeight, myHierarchical);
}

void CellEventsListbox::ApplyDisplayWidths()
{
    // On screen the columns follow the list's width; the hit test keeps those of the opening.
    const QList<int32_t> widths
        = CellEventsListboxRules::ColumnWidths(myColumnWidths, columnCount(), width());
    for (int column = 0; column < widths.size(); ++column)
        header()->resizeSection(column, std::max(widths[column], 0));
}

void CellEventsListbox::PaintCell(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int32_t row = index.parent().isValid() ? -1 : index.row();
    const int32_t column = index.column();
    const QRect cell(QPoint(0, 0), option.rect.size());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : (option.state & QStyle::State_Active)     ? QPalette::Active
                                                    : QPalette::Inactive;

    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(cell, Qt::IntersectClip);
    bool handled = false;
    emit CellBackgroundPaint(painter, row, column, handled);
    if (!handled && selected)
        painter->fillRect(cell, palette().brush(group, QPalette::Highlight));

    painter->setFont(font());
    painter->setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(font());
    const int32_t x = kCellTextInset;
    const int32_t y = (cell.height() - metrics.height()) / 2 + metrics.ascent();
    handled = false;
    emit CellTextPaint(painter, row, column, x, y, handled);
    if (!handled) {
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->drawText(x, y, metrics.elidedText(text, Qt::ElideRight, cell.width() - x - 1));
    }
    painter->restore();
}

void CellEventsListbox::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // A selected row is highlighted to the list's edge, right of the last column too, unless the
    // owner paints the backgrounds itself.
    if (!selectionModel()->isSelected(index)
        || isSignalConnected(QMetaMethod::fromSignal(&CellEventsListbox::CellBackgroundPaint)))
        return;
    const int columnsRight = header()->length() - header()->offset();
    if (columnsRight >= viewport()->width())
        return;
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : (option.state & QStyle::State_Active)     ? QPalette::Active
                                                    : QPalette::Inactive;
    painter->fillRect(
        QRect(columnsRight, option.rect.top(), viewport()->width() - columnsRight, option.rect.height()),
        palette().brush(group, QPalette::Highlight));
}

void CellEventsListbox::updateGeometries()
{
    QTreeWidget::updateGeometries();
    if (myPendingScrollPosition >= 0 && verticalScrollBar()->maximum() > 0) {
        verticalScrollBar()->setValue(myPendingScrollPosition);
        myPendingScrollPosition = -1;
    }
}

void CellEventsListbox::HeadingClicked(int column)
{
    if (column == mySortedColumn)
        mySortAscending = !mySortAscending;
    else
        mySortAscending = true;
    SetSortedColumn(column);
    Sort();
}
