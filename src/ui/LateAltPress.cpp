/*
 * Filters a menu's events to take away a single late press of Alt. Showing the menu records
 * whether Alt was held; hiding it, a release of Alt or the swallowed press clears that record.
 */
#include "ui/LateAltPress.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace LateAltPress {

namespace {

class Watch : public QObject
{
public:
    explicit Watch(QMenu* menu)
        : QObject(menu)
    {
        menu->installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The modifiers of the last key the program took in: the mnemonic's, for a menu
            // that it opened.
            myAltHeld = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
            break;
        case QEvent::Hide:
            myAltHeld = false;
            break;
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
                myAltHeld = false;
            break;
        case QEvent::KeyPress:
            if (myAltHeld && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
                // Cleared with the first press, so a second one reaches the menu even if no
                // release was seen.
                myAltHeld = false;
                // Returning true keeps the event from the menu, which would close on it.
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool myAltHeld = false;
};

} // namespace

void Guard(QMenu* menu)
{
    // The menu is the watcher's parent and deletes it, so nobody else has to keep the pointer.
    if (menu != nullptr)
        new Watch(menu);
}

} // namespace LateAltPress
