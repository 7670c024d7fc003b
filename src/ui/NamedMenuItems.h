#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QString;

// Menus whose items are known by name (their objectName, "EditCopy"), as the quiz windows' menu
// bars keep them: the windows' handlers, the menu updates and the tests find an item by its name.
namespace NamedMenuItems {

// A new menu named name (its menu action too, which a bar shows as the menu's title), with its
// caption, appended to menus and, when a bar is given, to the bar, which then owns it.
QMenu* AddMenu(QList<QMenu*>& menus, const QString& name, const QString& caption, QMenuBar* bar = nullptr);

// A new item at the end of menu, named name, with its caption and shortcut (none when empty); the
// caption "-" makes a separator.
QAction* Add(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut);

// The menu (as its menu action) or the item of that name among menus, or null.
QAction* Find(const QList<QMenu*>& menus, const QString& name);

} // namespace NamedMenuItems
