/*
 * Builds one menu bar on first use and routes its items by name. The constructor fills myMenus,
 * and AddItem stores each item's name and auto-enable flag on its QAction; UpdateMenus reads the
 * flag back, and ItemChosen receives the name. Just before a menu opens, the enabled states are
 * worked out afresh. A chosen item goes to the quit request, the focused line edit or the window
 * dispatch, tried in that order.
 */
#include "app/MainMenuBar.h"

#include "app/PellidorApp.h"
#include "app/PellidorMenuConstants.h"
#include "app/winMainWindow.h"
#include "ui/FrameworkWindow.h"
#include "ui/NamedMenuItems.h"
#include "util/LangConstants.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {
// A QPointer turns null when the bar is destroyed, so after Release() a further Shared() builds a
// new bar instead of returning a dangling pointer.
QPointer<MainMenuBar>& sharedBar()
{
    static QPointer<MainMenuBar> bar;
    return bar;
}

QLineEdit* focusedField()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

const char* const kAutoEnable = "autoEnable";
} // namespace

MainMenuBar* MainMenuBar::Shared()
{
    if (sharedBar() == nullptr)
        sharedBar() = new MainMenuBar();
    return sharedBar();
}

void MainMenuBar::Release()
{
    delete sharedBar().data();
}

MainMenuBar::MainMenuBar()
    : QMenuBar(nullptr)
{
    setObjectName(QStringLiteral("MainMenuBar"));
    // The bar sits inside the start window on every platform, as its design places it.
    setNativeMenuBar(false);
    FileMenu();
    EditMenu();
    // Runs after both menus are registered, since only the menus already in myMenus get connected.
    for (QMenu* menu : std::as_const(myMenus))
        connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::UpdateMenus);
}

QAction* MainMenuBar::AddItem(const QString& menuName, const QString& name, const QString& caption,
    const QKeySequence& shortcut, bool autoEnable)
{
    // The result is used unchecked, so the menu must have been added to myMenus under this name
    // first.
    QMenu* menu = Menu(menuName);
    QAction* item = nullptr;
    if (caption == QLatin1String("-")) {
        item = menu->addSeparator();
    } else {
        item = menu->addAction(caption);
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, [this, name] { ItemChosen(name); });
    }
    item->setObjectName(name);
    // Kept as a property because UpdateMenus overwrites the enabled state and needs the starting
    // value again.
    item->setProperty(kAutoEnable, autoEnable);
    item->setEnabled(autoEnable);
    return item;
}

void MainMenuBar::FileMenu()
{
    const QString file = QStringLiteral("FileMenu");
    NamedMenuItems::AddMenu(myMenus, file, QStringLiteral("&File"), this);
    AddItem(file, QStringLiteral("FileClose"), LangConstants::kMenus_FileClose(),
        QKeySequence(Qt::CTRL | Qt::Key_W), true);
    QAction* quit = AddItem(file, QStringLiteral("FileQuit"), LangConstants::kMenus_FileQuit(),
        QKeySequence(Qt::CTRL | Qt::Key_Q), true);
    quit->setMenuRole(QAction::QuitRole);
}

void MainMenuBar::EditMenu()
{
    const QString edit = QStringLiteral("EditMenu");
    NamedMenuItems::AddMenu(myMenus, edit, QStringLiteral("&Edit"), this);
    AddItem(
        edit, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    AddItem(edit, QStringLiteral("UntitledMenu1"), QStringLiteral("-"), QKeySequence(), false);
    AddItem(
        edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), false);
    AddItem(
        edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), false);
    AddItem(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
        false);
    AddItem(edit, QStringLiteral("EditClear"), QStringLiteral("Clear"), QKeySequence(), false);
    AddItem(edit, QStringLiteral("UntitledMenu0"), QStringLiteral("-"), QKeySequence(), true);
    AddItem(edit, QStringLiteral("EditSelectAll"), LangConstants::kMenus_EditSelectAll(),
        QKeySequence(Qt::CTRL | Qt::Key_A), true);
    QAction* about = AddItem(edit, QStringLiteral("AppleAbout"),
        PellidorMenuConstants::kMenus_AppleAboutPellidor(), QKeySequence(), true);
    about->setMenuRole(QAction::AboutRole);
}

QMenu* MainMenuBar::Menu(const QString& name) const
{
    QAction* found = Item(name);
    // An item that opens no menu also gives null here, since its action has no menu.
    return found != nullptr ? found->menu() : nullptr;
}

QAction* MainMenuBar::Item(const QString& name) const
{
    return NamedMenuItems::Find(myMenus, name);
}

void MainMenuBar::UpdateMenus()
{
    // Resetting first drops whatever an earlier focus or window switched on; the later steps then
    // override this default.
    for (const QMenu* menu : std::as_const(myMenus))
        for (QAction* item : menu->actions())
            item->setEnabled(item->property(kAutoEnable).toBool());

    if (QLineEdit* field = focusedField()) {
        // A field that masks its text must not give it to the clipboard, so Cut and Copy need
        // normal echo, while Clear only deletes. With a password selected in an editable field,
        // Clear is on and Cut and Copy are off.
        const bool shown = field->echoMode() == QLineEdit::Normal;
        const bool editable = !field->isReadOnly();
        const bool selection = field->hasSelectedText();
        Item(QStringLiteral("EditUndo"))->setEnabled(editable && field->isUndoAvailable());
        Item(QStringLiteral("EditCut"))->setEnabled(editable && shown && selection);
        Item(QStringLiteral("EditCopy"))->setEnabled(shown && selection);
        const QClipboard* clipboard = QApplication::clipboard();
        Item(QStringLiteral("EditPaste"))
            ->setEnabled(editable && clipboard != nullptr && !clipboard->text().isEmpty());
        Item(QStringLiteral("EditClear"))->setEnabled(editable && selection);
    }

    // Comes last so that the window has the final say; the cast gives null when no start window
    // holds the bar.
    if (auto* start = qobject_cast<winMainWindow*>(window()))
        start->Event_EnableMenuItems();
}

void MainMenuBar::ItemChosen(const QString& name)
{
    if (name == QLatin1String("FileQuit")) {
        App().RequestQuit();
        return;
    }
    if (QLineEdit* field = focusedField()) {
        if (name == QLatin1String("EditUndo"))
            return field->undo();
        if (name == QLatin1String("EditCut"))
            return field->cut();
        if (name == QLatin1String("EditCopy"))
            return field->copy();
        if (name == QLatin1String("EditPaste"))
            return field->paste();
        if (name == QLatin1String("EditClear"))
            return field->del();
        if (name == QLatin1String("EditSelectAll"))
            return field->selectAll();
    }
    // Close and About get here even when a line edit has the focus, Select All only when none has.
    FrameworkWindow::DispatchMenuItem(name);
}
