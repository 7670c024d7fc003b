#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The menu bar of the test windows: a Quiz menu whose Done and Cancel commands stand for the
// page's Done and Stop buttons (Command-D and Command-period, Ctrl here), and the Edit menu with
// the standard editing commands for the answer fields. One bar serves every test window: its
// menus and items are made once, with their texts in the language current then, and each test
// window shows them in a menu bar of its own.
//
// Items are found by name ("QuizDone", "EditCopy"). Choosing one runs the handler of that name of
// the frontmost window that has one (FrameworkWindow::DispatchMenuItem); an Edit item that no
// window handles acts on the text field or text area that has the focus.
//
// Enabling: before a menu opens and before a shortcut is carried out, every item that is not
// enabled automatically (Done and Cancel) is disabled, and then the front test window's
// Event_EnableMenuItems enables what it allows. The menu titles and the Edit items are enabled
// automatically.
class TestMenuBar : public QObject
{
    Q_OBJECT

public:
    // The shared bar, made on first use and kept until Release().
    static TestMenuBar* Get();
    // Deletes the shared bar and its menus, taking them out of every test window's menu bar (the
    // program's end). Only this deletes them: the menus have no parent, so the windows that show
    // them never do.
    static void Release();
    ~TestMenuBar() override;

    // The menu or item of that name (the menus' own actions for the menu names), or null.
    QAction* Item(const QString& name) const;
    // The Quiz items the test window enables.
    QAction* QuizDone() const { return Item(QStringLiteral("QuizDone")); }
    QAction* QuizCancel() const { return Item(QStringLiteral("QuizCancel")); }
    // Whether the platform enables the item of that name itself.
    bool IsAutoEnabled(const QString& name) const;

    // Gives window a menu bar of its own that shows the shared menus, at its top-left corner, and
    // makes the items' shortcuts work in the window also while that menu bar is hidden.
    QMenuBar* AttachTo(QWidget* window);

    // The menu update: the items that are not enabled automatically are disabled, then the front
    // test window enables what it allows.
    void UpdateMenus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TestMenuBar();
    // Make each menu with its items, in order.
    void BuildQuizMenu();
    void BuildEditMenu();

    void AddItem(const QString& menuName, const QString& name, const QString& text, const QString& shortcut,
        bool autoEnabled);
    void ItemChosen(const QString& name);

    QList<QMenu*> myMenus;
    // Every item of the menus, separators included.
    QList<QAction*> myItems;
};

// The platform's standard editing command of that name ("EditCut", "EditCopy", "EditPaste",
// "EditClear", "EditSelectAll", "EditUndo") on a text field or text area; false when the widget
// is not one.
bool DoStandardEditCommand(QWidget* widget, const QString& name);
