/*
 * Builds menus and items that carry their object names, and finds them again by comparing those
 * names.
 */
#include "ui/NamedMenuItems.h"

#include "ui/LateAltPress.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace NamedMenuItems {

QMenu* AddMenu(QList<QMenu*>& menus, const QString& name, const QString& caption, QMenuBar* bar)
{
    // Without a bar the menu has no parent, and its deletion falls to the caller.
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // A bar's menu opens by Alt and its mnemonic, also with a screen reader on the desktop.
    LateAltPress::Guard(menu);
    if (bar != nullptr)
        bar->addMenu(menu);
    menus.append(menu);
    return menu;
}

QAction* Add(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut)
{
    auto* item = new QAction(caption, menu);
    item->setObjectName(name);
    // A separator ignores the shortcut it is given.
    if (caption == QLatin1String("-"))
        item->setSeparator(true);
    else if (!shortcut.isEmpty())
        item->setShortcut(QKeySequence(shortcut));
    menu->addAction(item);
    return item;
}

QAction* Find(const QList<QMenu*>& menus, const QString& name)
{
    // Menus are searched before items, so a menu wins over an item of the same name; among equals
    // the first in order is returned. Items inside submenus are not reached, as only each menu's
    // own actions are looked at.
    for (const QMenu* menu : menus) {
        if (menu->objectName() == name)
            return menu->menuAction();
    }
    for (const QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            if (item->objectName() == name)
                return item;
        }
    }
    return nullptr;
}

} // namespace NamedMenuItems
