#include "webquiz/InternetTestMenuBar.h"

#include "app/PellidorMenuConstants.h"
#include "ui/FrameworkWindow.h"
#include "util/LangConstants.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

InternetTestMenuBar* InternetTestMenuBar::Shared()
{
    static InternetTestMenuBar* bar = nullptr;
    if (bar == nullptr) {
        bar = new InternetTestMenuBar;
        // No window owns the bar: it goes when the application object does, before its widgets.
        qAddPostRoutine([] {
            delete bar;
            bar = nullptr;
        });
    }
    return bar;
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
    QMenu* menu = addMenu(LangConstants::kGeneral_Quiz());
    menu->setObjectName(QStringLiteral("kGeneral_QuizMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("kGeneral_QuizMenu"));
    AddItem(QStringLiteral("kGeneral_QuizMenu"), QStringLiteral("QuizTerminateQuiz"),
        PellidorMenuConstants::kMenus_TerminateQuiz(), QStringLiteral("Ctrl+."));
}

void InternetTestMenuBar::BuildEditMenu()
{
    QMenu* menu = addMenu(QStringLiteral("&Edit"));
    menu->setObjectName(QStringLiteral("EditMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("EditMenu"));
    const QString edit = QStringLiteral("EditMenu");
    AddItem(edit, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"));
    AddItem(edit, QStringLiteral("UntitledMenu1"), QStringLiteral("-"));
    AddItem(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    AddItem(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    AddItem(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    AddItem(edit, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    AddItem(edit, QStringLiteral("UntitledMenu0"), QStringLiteral("-"));
    AddItem(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Ctrl+A"));
}

QAction* InternetTestMenuBar::AddItem(
    const QString& menuName, const QString& name, const QString& caption, const QString& shortcut)
{
    QMenu* menu = findChild<QMenu*>(menuName, Qt::FindDirectChildrenOnly);
    auto* item = new QAction(caption, menu);
    item->setObjectName(name);
    if (caption == QLatin1String("-"))
        item->setSeparator(true);
    else if (!shortcut.isEmpty())
        item->setShortcut(QKeySequence(shortcut));
    connect(item, &QAction::triggered, this, [name] { FrameworkWindow::DispatchMenuItem(name); });
    menu->addAction(item);
    return item;
}

QAction* InternetTestMenuBar::Item(const QString& name) const
{
    for (QAction* menuAction : actions()) {
        if (menuAction->objectName() == name)
            return menuAction;
        if (QMenu* menu = menuAction->menu())
            for (QAction* item : menu->actions())
                if (item->objectName() == name)
                    return item;
    }
    return nullptr;
}
