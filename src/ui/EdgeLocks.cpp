#include "ui/EdgeLocks.h"

#include <QEvent>
<<<<<<< HEAD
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
        myPlacedFor = now;
        if (dx == 0 && dy == 0)
            return;
        for (QObject* child : myHolder->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control == nullptr || control->isWindow())
                continue;
            const int locks = Locks(control);
            QRect r = control->geometry();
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
            if (r != control->geometry())
                control->setGeometry(r);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == myHolder && event->type() == QEvent::Resize)
            Apply();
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

} // namespace EdgeLocks
=======
#include <QWidget>

EdgeLocks::EdgeLocks(QWidget* container)
    : QObject(container)
    , myContainer(container)
    , myLaidOutSize(container->size())
{
    setObjectName(QStringLiteral("EdgeLocks"));
    container->installEventFilter(this);
}

EdgeLocks& EdgeLocks::Of(QWidget* container)
{
    if (auto* locks = container->findChild<EdgeLocks*>(QString(), Qt::FindDirectChildrenOnly))
        return *locks;
    return *new EdgeLocks(container);
}

void EdgeLocks::Lock(QWidget* control, bool right, bool bottom)
{
    Follow();
    for (LockedControl& locked : myControls) {
        if (locked.control == control) {
            locked.right = right;
            locked.bottom = bottom;
            return;
        }
    }
    myControls.append({ control, right, bottom });
}

void EdgeLocks::SetSize(QWidget* widget, int32_t width, int32_t height)
{
    widget->resize(width, height);
    if (auto* locks = widget->findChild<EdgeLocks*>(QString(), Qt::FindDirectChildrenOnly))
        locks->Follow();
}

void EdgeLocks::SetWidth(QWidget* widget, int32_t width)
{
    SetSize(widget, width, widget->height());
}

void EdgeLocks::SetHeight(QWidget* widget, int32_t height)
{
    SetSize(widget, widget->width(), height);
}

void EdgeLocks::SetGeometry(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height)
{
    widget->move(left, top);
    SetSize(widget, width, height);
}

bool EdgeLocks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == myContainer && event->type() == QEvent::Resize)
        Follow();
    return QObject::eventFilter(watched, event);
}

void EdgeLocks::Follow()
{
    const QSize now = myContainer->size();
    const int dx = now.width() - myLaidOutSize.width();
    const int dy = now.height() - myLaidOutSize.height();
    myLaidOutSize = now;
    if (dx == 0 && dy == 0)
        return;
    for (const LockedControl& locked : myControls) {
        if (!locked.control)
            continue;
        const int width = locked.control->width() + (locked.right ? dx : 0);
        const int height = locked.control->height() + (locked.bottom ? dy : 0);
        if (width != locked.control->width() || height != locked.control->height())
            SetSize(locked.control, width, height);
    }
}
>>>>>>> panels
