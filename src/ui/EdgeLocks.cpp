#include "ui/EdgeLocks.h"

#include <QEvent>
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
