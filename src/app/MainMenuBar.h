#pragma once

#include <QList>
#include <QMenuBar>

class QAction;
class QMenu;

// The start window's menu bar: File (Close, Quit), Edit (Undo, Cut, Copy, Paste, Clear, Select All)
// and the About item. There is no application menu on Linux, so About stays at the end of the Edit
// menu where the bar appends it. One bar for the whole run (Shared()): every start window shows
// it in turn, and it is never changed after it is built. The bar is its own class's, never a
// window's: only Release() deletes it (the program's end, ProgramEnd), whether a window shows it
// then or not.
//
// Every item is a QAction whose objectName is the item's name ("FileClose"), with the item's
// caption, shortcut and auto-enable flag (the property "autoEnable"). Close and About go to the
// handler of that name in the frontmost window that binds one (FrameworkWindow::DispatchMenuItem);
// Quit requests the program's quit; the Edit items act on the focused text field.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // The bar, made on first use.
    static MainMenuBar* Shared();
    // Deletes the bar, taking it out of the start window that shows it (the program's end).
    static void Release();

    // The menu or item of that name (a menu as its menu action); null when there is none.
    QAction* Item(const QString& name) const;

    // The menu update: the auto-enabled items on and the others off, then the items the focused
    // text field can serve, then the start window's own (Event_EnableMenuItems). Runs before a menu
    // of the bar opens.
    void UpdateMenus();

protected:
    MainMenuBar();
    void FileMenu();
    void EditMenu();

private:
    // The menu of that name; null when there is none.
    QMenu* Menu(const QString& name) const;
    QAction* AddItem(const QString& menuName, const QString& name, const QString& caption,
        const QKeySequence& shortcut, bool autoEnable);
    void ItemChosen(const QString& name);

    QList<QMenu*> myMenus;
};
