#include "util/gui/HeldKeyGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A key as its press and its release name it: the key on the keyboard where the platform tells
// it, else Qt's key.
quint32 keyOf(const QKeyEvent& event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : static_cast<quint32>(event.key());
}

} // namespace

void HeldKeyGuard::Install(QWidget* window)
{
    if (window != nullptr && qApp != nullptr)
        new HeldKeyGuard(window);
}

HeldKeyGuard::HeldKeyGuard(QWidget* window)
    : QObject(window)
    , myWindow(window)
{
    // On the application: a key's release goes to whichever window had the keyboard then, and
    // the window's own key events are seen before its controls see them.
    qApp->installEventFilter(this);
}

bool HeldKeyGuard::IsInWindow(QObject* receiver) const
{
    if (myWindow.isNull())
        return false;
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver)->window() == myWindow;
    return receiver->isWindowType() && receiver == myWindow->windowHandle();
}

bool HeldKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto& keyEvent = *static_cast<const QKeyEvent*>(event);
    const quint32 key = keyOf(keyEvent);
    if (type == QEvent::KeyRelease) {
        myLastRelease.insert(key, keyEvent.timestamp());
        return false;
    }
    if (!IsInWindow(watched) || myPressedHere.contains(key))
        return false;
    // Events made without a time (by a program, not the window system) all have time 0.
    const auto lastRelease = myLastRelease.constFind(key);
    const bool repeat = keyEvent.isAutoRepeat()
        || (keyEvent.timestamp() != 0 && lastRelease != myLastRelease.constEnd()
            && *lastRelease == keyEvent.timestamp());
    if (!repeat) {
        if (type == QEvent::KeyPress)
            myPressedHere.insert(key);
        return false;
    }
    // The held key is no shortcut of the window either: the override taken, the press that
    // follows it is dropped.
    if (type == QEvent::ShortcutOverride)
        event->accept();
    return true;
}
