#include "testwindow/TestMenuBar.h"

#include "testwindow/winTest.h"
#include "ui/FrameworkWindow.h"
#include "ui/NamedMenuItems.h"
#include "util/LangConstants.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

const char kAutoEnabledProperty[] = "pellidorAutoEnabled";

QPointer<TestMenuBar>& sharedTestBar()
{
    static QPointer<TestMenuBar> bar;
    return bar;
}

} // namespace

TestMenuBar* TestMenuBar::Get()
{
    if (sharedTestBar().isNull())
        sharedTestBar() = new TestMenuBar;
    return sharedTestBar();
}

void TestMenuBar::Release()
{
    delete sharedTestBar().data();
}

TestMenuBar::~TestMenuBar()
{
    // The menus have no parent widget: no window deletes them, the bars that show them included.
    qDeleteAll(myMenus);
}

TestMenuBar::TestMenuBar()
{
    setObjectName(QStringLiteral("TestMenuBar"));
    BuildQuizMenu();
    BuildEditMenu();
    // The menus' titles are enabled by the platform itself.
    for (QMenu* menu : std::as_const(myMenus)) {
        menu->menuAction()->setProperty(kAutoEnabledProperty, true);
        connect(menu, &QMenu::aboutToShow, this, &TestMenuBar::UpdateMenus);
    }
    // Shortcuts are matched after the focus widget has heard of the key: the update runs then, so
    // Done and Cancel follow the buttons as they are at that moment.
    qApp->installEventFilter(this);
}

void TestMenuBar::BuildQuizMenu()
{
    NamedMenuItems::AddMenu(myMenus, QStringLiteral("kGeneral_QuizMenu"), LangConstants::kGeneral_Quiz());
    AddItem(QStringLiteral("kGeneral_QuizMenu"), QStringLiteral("QuizDone"), LangConstants::kGeneral_Done(),
        QStringLiteral("Ctrl+D"), false);
    AddItem(QStringLiteral("kGeneral_QuizMenu"), QStringLiteral("QuizCancel"),
        LangConstants::kGeneral_Cancel(), QStringLiteral("Ctrl+."), false);
}

void TestMenuBar::BuildEditMenu()
{
    const QString menu = QStringLiteral("EditMenu");
    NamedMenuItems::AddMenu(myMenus, menu, LangConstants::kMenus_Edit());
    AddItem(
        menu, QStringLiteral("EditUndo"), LangConstants::kMenus_EditUndo(), QStringLiteral("Ctrl+Z"), true);
    AddItem(menu, QStringLiteral("UntitledMenu1"), QStringLiteral("-"), QString(), true);
    AddItem(menu, QStringLiteral("EditCut"), LangConstants::kMenus_EditCut(), QStringLiteral("Ctrl+X"), true);
    AddItem(
        menu, QStringLiteral("EditCopy"), LangConstants::kMenus_EditCopy(), QStringLiteral("Ctrl+C"), true);
    AddItem(
        menu, QStringLiteral("EditPaste"), LangConstants::kMenus_EditPaste(), QStringLiteral("Ctrl+V"), true);
    AddItem(menu, QStringLiteral("EditClear"), LangConstants::kMenus_EditClear(), QString(), true);
    AddItem(menu, QStringLiteral("UntitledMenu0"), QStringLiteral("-"), QString(), true);
    AddItem(menu, QStringLiteral("EditSelectAll"), LangConstants::kMenus_EditSelectAll(),
        QStringLiteral("Ctrl+A"), true);
}

void TestMenuBar::AddItem(const QString& menuName, const QString& name, const QString& text,
    const QString& shortcut, bool autoEnabled)
{
    QAction* menu = Item(menuName);
    if (menu == nullptr || menu->menu() == nullptr)
        return;
    QAction* item = NamedMenuItems::Add(menu->menu(), name, text, shortcut);
    item->setProperty(kAutoEnabledProperty, autoEnabled);
    connect(item, &QAction::triggered, this, [this, name] { ItemChosen(name); });
    myItems.append(item);
}

QAction* TestMenuBar::Item(const QString& name) const
{
    return NamedMenuItems::Find(myMenus, name);
}

bool TestMenuBar::IsAutoEnabled(const QString& name) const
{
    const QAction* item = Item(name);
    return item != nullptr && item->property(kAutoEnabledProperty).toBool();
}

QMenuBar* TestMenuBar::AttachTo(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("TestMenuBar"));
    // A bar inside the window on every platform: the window lays itself out below it.
    bar->setNativeMenuBar(false);
    for (QMenu* menu : std::as_const(myMenus))
        bar->addMenu(menu);
    for (QAction* item : std::as_const(myItems))
        if (!item->isSeparator())
            window->addAction(item);
    bar->move(0, 0);
    bar->resize(window->width(), bar->sizeHint().height());
    return bar;
}

void TestMenuBar::UpdateMenus()
{
    for (QAction* item : std::as_const(myItems))
        if (!item->property(kAutoEnabledProperty).toBool())
            item->setEnabled(false);
    // The test window in front: the active window, else the frontmost one open.
    winTest* front = qobject_cast<winTest*>(QApplication::activeWindow());
    for (int i = 0; front == nullptr && i < FrameworkWindow::WindowCount(); ++i) {
        FrameworkWindow* w = FrameworkWindow::Window(i);
        if (w->isVisible()) {
            front = qobject_cast<winTest*>(w);
            break;
        }
    }
    if (front != nullptr)
        front->Event_EnableMenuItems();
}

// The filter watches the application's events, also those bound for the web engine's own items
// once a web view is open beside the test window's menus; the engine builds their classes without
// run-time type information, so UndefinedBehaviorSanitizer cannot read their type and would report
// the call that asks whether the receiver is a widget, which is sound on any QObject. The check is
// left out of this function only.
__attribute__((no_sanitize("vptr"))) bool TestMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType())
        UpdateMenus();
    return QObject::eventFilter(watched, event);
}

void TestMenuBar::ItemChosen(const QString& name)
{
    if (FrameworkWindow::DispatchMenuItem(name))
        return;
    DoStandardEditCommand(QApplication::focusWidget(), name);
}

bool DoStandardEditCommand(QWidget* widget, const QString& name)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        if (name == QLatin1String("EditUndo"))
            field->undo();
        else if (name == QLatin1String("EditCut"))
            field->cut();
        else if (name == QLatin1String("EditCopy"))
            field->copy();
        else if (name == QLatin1String("EditPaste"))
            field->paste();
        else if (name == QLatin1String("EditClear"))
            field->del();
        else if (name == QLatin1String("EditSelectAll"))
            field->selectAll();
        else
            return false;
        return true;
    }
    auto apply = [&name](auto* area) {
        if (name == QLatin1String("EditUndo"))
            area->undo();
        else if (name == QLatin1String("EditCut"))
            area->cut();
        else if (name == QLatin1String("EditCopy"))
            area->copy();
        else if (name == QLatin1String("EditPaste"))
            area->paste();
        else if (name == QLatin1String("EditClear"))
            area->textCursor().removeSelectedText();
        else if (name == QLatin1String("EditSelectAll"))
            area->selectAll();
        else
            return false;
        return true;
    };
    if (auto* area = qobject_cast<QTextEdit*>(widget))
        return apply(area);
    if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
        return apply(area);
    return false;
}
