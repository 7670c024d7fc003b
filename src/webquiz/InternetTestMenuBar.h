#pragma once

#include <QList>
#include <QMenuBar>

class QAction;
class QMenu;

// The menu bar of the Internet quiz window: a Quiz menu whose one command, Terminate Quiz
// (Ctrl+., the Mac's Command-full stop), ends the quiz, and the Edit menu, whose Cut, Copy, Paste,
// Delete and Select All act on the quiz page. Items are known by their names (objectName); choosing
// one runs the handler of that name of the frontmost window that has one
// (FrameworkWindow::DispatchMenuItem). Undo has no handler anywhere.
//
// One bar serves every Internet quiz window of a run: the window that shows it takes it in and
// hands it back when it goes. The bar is its own class's, never a window's: only Release() deletes
// it (the program's end, ProgramEnd), whether a window shows it then or not. The Quiz captions are
// localized when the bar is built; the Edit captions are the same in every language.
class InternetTestMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // The shared bar, made at the first call; it lives until Release().
    static InternetTestMenuBar* Shared();
    // Deletes the shared bar, taking it out of the window that shows it (the program's end).
    static void Release();

    // The menu or item of that name (a menu as its menu action), or null.
    QAction* Item(const QString& name) const;

private:
    InternetTestMenuBar();

    void BuildQuizMenu();
    void BuildEditMenu();
    // Appends an item to the menu of that name; the caption "-" makes a separator.
    void AddItem(
        QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = QString());

    QList<QMenu*> myMenus;
};
