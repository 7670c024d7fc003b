/*
 * Builds the one menu bar that the Internet quiz windows share, and sends each chosen item on by
 * its name. Shared makes the bar on first use and Release deletes it; a static guarded pointer
 * holds it between the two. The constructor fills both menus through AddItem, and the menus are
 * recorded in myMenus, where Item later looks names up.
 */
#include "webquiz/InternetTestMenuBar.h"

#include "app/PellidorMenuConstants.h"
#include "ui/FrameworkWindow.h"
#include "ui/NamedMenuItems.h"
#include "util/LangConstants.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {
// The QPointer turns null by itself when the bar is destroyed, by whatever hand, so no caller is
// given a dangling bar. A call to Shared after Release therefore makes a new one.
QPointer<InternetTestMenuBar>& sharedInternetBar()
{
    static QPointer<InternetTestMenuBar> bar;
    return bar;
}
} // namespace

InternetTestMenuBar* InternetTestMenuBar::Shared()
{
    if (sharedInternetBar().isNull())
        sharedInternetBar() = new InternetTestMenuBar;
    return sharedInternetBar();
}

void InternetTestMenuBar::Release()
{
    // Deleting a null pointer does nothing, so this may be called when no bar was ever made.
    delete sharedInternetBar().data();
}

InternetTestMenuBar::InternetTestMenuBar()
{
    setObjectName(QStringLiteral("InternetTestMenuBar"));
    // On Linux the bar stands in the window; a desktop's global menu would take it out of sight in
    // the locked-down full screen.
    setNativeMenuBar(false);
    BuildQuizMenu();
    BuildEditMenu();
}

void InternetTestMenuBar::BuildQuizMenu()
{
    QMenu* menu = NamedMenuItems::AddMenu(
        myMenus, QStringLiteral("kGeneral_QuizMenu"), LangConstants::kGeneral_Quiz(), this);
    AddItem(menu, QStringLiteral("QuizTerminateQuiz"), PellidorMenuConstants::kMenus_TerminateQuiz(),
        QStringLiteral("Ctrl+."));
}

void InternetTestMenuBar::BuildEditMenu()
{
    QMenu* menu = NamedMenuItems::AddMenu(myMenus, QStringLiteral("EditMenu"), QStringLiteral("&Edit"), this);
    AddItem(menu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"));
    AddItem(menu, QStringLiteral("UntitledMenu1"), QStringLiteral("-"));
    AddItem(menu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    AddItem(menu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    AddItem(menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    AddItem(menu, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    AddItem(menu, QStringLiteral("UntitledMenu0"), QStringLiteral("-"));
    AddItem(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Ctrl+A"));
}

void InternetTestMenuBar::AddItem(
    QMenu* menu, const QString& name, const QString& caption, const QString& shortcut)
{
    QAction* item = NamedMenuItems::Add(menu, name, caption, shortcut);
    // The lambda holds its own copy of the name, since the reference passed in ends with this
    // call. With the bar as context, the connection goes when the bar does.
    connect(item, &QAction::triggered, this, [name] { FrameworkWindow::DispatchMenuItem(name); });
}

QAction* InternetTestMenuBar::Item(const QString& name) const
{
    return NamedMenuItems::Find(myMenus, name);
}
