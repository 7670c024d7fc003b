#pragma once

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
// hands it back when it closes. The Quiz captions are localized when the bar is built; the Edit
// captions are the same in every language.
class InternetTestMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // The shared bar, made at the first call; it lives until the program ends.
    static InternetTestMenuBar* Shared();

    // The menu or item of that name (a menu as its menu action), or null.
    QAction* Item(const QString& name) const;
    // The menus (as their menu actions) and items, by the names the window's handlers use.
    QAction* kGeneral_QuizMenu() const { return Item(QStringLiteral("kGeneral_QuizMenu")); }
    QAction* QuizTerminateQuiz() const { return Item(QStringLiteral("QuizTerminateQuiz")); }
    QAction* EditMenu() const { return Item(QStringLiteral("EditMenu")); }
    QAction* EditUndo() const { return Item(QStringLiteral("EditUndo")); }
    QAction* UntitledMenu1() const { return Item(QStringLiteral("UntitledMenu1")); }
    QAction* EditCut() const { return Item(QStringLiteral("EditCut")); }
    QAction* EditCopy() const { return Item(QStringLiteral("EditCopy")); }
    QAction* EditPaste() const { return Item(QStringLiteral("EditPaste")); }
    QAction* EditClear() const { return Item(QStringLiteral("EditClear")); }
    QAction* UntitledMenu0() const { return Item(QStringLiteral("UntitledMenu0")); }
    QAction* EditSelectAll() const { return Item(QStringLiteral("EditSelectAll")); }

private:
    InternetTestMenuBar();

    void BuildQuizMenu();
    void BuildEditMenu();
    // Appends an item to the menu of that name; the caption "-" makes a separator.
    QAction* AddItem(const QString& menuName, const QString& name, const QString& caption,
        const QString& shortcut = QString());
};
