// The mouse and the keys: cell events, drags, and type-select.
#include "ui/CellEventsListbox.h"
#include "ui/KeyText.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace CellEventsListboxRules;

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
    if (RowsInTypeSelectOrder) {
        const int32_t row = SortedTypeSelectRow(mTypeBuffer);
        if (row >= 0)
            SetListIndex(row);
        return true;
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

int32_t CellEventsListbox::SortedTypeSelectRow(const QString& typed) const
{
    // The first row whose start is at or after the typed text, found by halving.
    const bool column = TypeSelectColumn >= 0 && TypeSelectColumn < columnCount();
    const qsizetype n = typed.size();
    int32_t low = 0;
    int32_t high = ListCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        const QString text = column ? Cell(middle, TypeSelectColumn) : QString();
        if (QString::compare(text.left(n), typed, Qt::CaseInsensitive) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < ListCount() ? low : -1;
}

void CellEventsListbox::RestartTypeSelect()
{
    // The key that restarts is no text to search for: the next type-select key searches alone.
    mLastTypeTime = myClock();
    mTypeBuffer.clear();
    mCachedRows.clear();
    mCachedRowIndices.clear();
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
    // While nothing is selected an arrow selects the row it stands on (the first unless the
    // student moved), so that Down selects a list's only row: Qt would only move from it.
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && event->modifiers() == Qt::NoModifier && ListCount() > 0 && ListIndex() == -1
        && selectionMode() != QAbstractItemView::NoSelection) {
        const QModelIndex current = currentIndex();
        const int32_t row = current.isValid() ? current.row() : 0;
        if (row >= 0 && row < ListCount()) {
            SetListIndex(row);
            // The keyboard stood on that row already: Qt tells no reader of it, which then heard
            // nothing of the name the arrow chose.
            if (current.isValid() && current.row() == row && QAccessible::isActive() && hasFocus()) {
                QAccessibleEvent chosen(this, QAccessible::Focus);
                chosen.setChild(row);
                QAccessible::updateAccessibility(&chosen);
            }
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void CellEventsListbox::keyboardSearch(const QString&)
{
    // The list's own type-select is the one; Qt's would select rows a second time.
}
