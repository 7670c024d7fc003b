/*
 * Keeps child widgets at their distance from a holder's edges by adding each change of the
 * holder's size to their geometry. SetLocks stores the edges as a property on the control and
 * gives its holder one EdgeLockKeeper, which remembers the size last applied. A resize event,
 * ApplyLocks or SetSize then leads to the keeper's Apply, which goes on into the children whose
 * geometry it changed.
 */
#include "ui/EdgeLocks.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace EdgeLocks {

namespace {

const char* const kLocksProperty = "pellidorEdgeLocks";

// Lives as a child of a holder with locked children: remembers the size they were placed for and
// follows the holder's resizes.
class EdgeLockKeeper : public QObject
{
public:
    explicit EdgeLockKeeper(QWidget* holder)
        : QObject(holder)
        , myHolder(holder)
        , myPlacedFor(holder->size())
    {
        setObjectName(QStringLiteral("EdgeLockKeeper"));
        holder->installEventFilter(this);
    }

    void Apply()
    {
        const QSize now = myHolder->size();
        const int dx = now.width() - myPlacedFor.width();
        const int dy = now.height() - myPlacedFor.height();
        // Stored before the children move, so the same change is never added twice: if a resize
        // event inside SetSize has already applied it, the ApplyLocks that follows finds no
        // difference and returns.
        myPlacedFor = now;
        if (dx == 0 && dy == 0)
            return;
        for (QObject* child : myHolder->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            // Separate windows and children that are no widgets, the keeper among them, are
            // skipped.
            if (control == nullptr || control->isWindow())
                continue;
            const int locks = Locks(control);
            QRect r = control->geometry();
            // With the holder 40 wider, a child at left 10 and 100 wide becomes 140 wide when
            // locked left and right, or moves to left 50 when locked right only.
            if (locks & LockRight) {
                if (locks & LockLeft)
                    r.setWidth(r.width() + dx);
                else
                    r.moveLeft(r.left() + dx);
            }
            if (locks & LockBottom) {
                if (locks & LockTop)
                    r.setHeight(r.height() + dy);
                else
                    r.moveTop(r.top() + dy);
            }
            if (r != control->geometry()) {
                control->setGeometry(r);
                // A hidden control gets no resize notice now: its own locked controls follow here.
                ApplyLocks(control);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == myHolder && event->type() == QEvent::Resize)
            Apply();
        // False lets the holder go on to handle the event itself.
        return false;
    }

private:
    QWidget* myHolder;
    QSize myPlacedFor;
};

EdgeLockKeeper* keeperOf(QWidget* holder, bool make)
{
    for (QObject* child : holder->children())
        if (auto* keeper = dynamic_cast<EdgeLockKeeper*>(child))
            return keeper;
    return make ? new EdgeLockKeeper(holder) : nullptr;
}

} // namespace

void SetLocks(QWidget* control, int edges)
{
    if (control == nullptr)
        return;
    if (QWidget* holder = control->isWindow() ? nullptr : control->parentWidget()) {
        // The children placed before bring their places up to the holder's present size first, so
        // the new control's place counts from that size too.
        keeperOf(holder, true)->Apply();
    }
    // Stored after Apply, so a size change still pending moves this control by its former locks,
    // or not at all if it had none.
    control->setProperty(kLocksProperty, edges);
}

int Locks(const QWidget* control)
{
    const QVariant locks = control == nullptr ? QVariant() : control->property(kLocksProperty);
    return locks.isValid() ? locks.toInt() : (LockLeft | LockTop);
}

void ApplyLocks(QWidget* holder)
{
    if (holder == nullptr)
        return;
    if (EdgeLockKeeper* keeper = keeperOf(holder, false))
        keeper->Apply();
}

void SetSize(QWidget* widget, int width, int height)
{
    if (widget == nullptr)
        return;
    widget->resize(width, height);
    ApplyLocks(widget);
}

void SetWidth(QWidget* widget, int width)
{
    if (widget != nullptr)
        SetSize(widget, width, widget->height());
}

void SetHeight(QWidget* widget, int height)
{
    if (widget != nullptr)
        SetSize(widget, widget->width(), height);
}

void SetGeometry(QWidget* widget, int left, int top, int width, int height)
{
    if (widget == nullptr)
        return;
    widget->move(left, top);
    SetSize(widget, width, height);
}

} // namespace EdgeLocks
