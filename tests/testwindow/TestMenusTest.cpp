// The test menus: the shared bar's menus and items, and Done and Cancel following the page's
// buttons, from the menu and from the keyboard.
#include "TestWindowSupport.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "testwindow/TestMenuBar.h"
#include "ui/CPPushButton.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests the menus at three levels: what the shared TestMenuBar holds, how UpdateMenus derives the
// enabled state of Done and Cancel from a window's btnDone and btnStop, and what choosing an item
// or pressing its keys does to those buttons. Pushes are counted by signal spies on
// CPPushButton::Action, so a test sees the command reach the button, not what the window then
// does. A test that reads the enabled state directly must run Update after changing a button,
// since it compares what the last update left behind.
class TestMenusTest : public TestWindowTest
{
protected:
    // The menu update as the platform runs it before a menu opens or a shortcut is carried out.
    static void Update() { TestMenuBar::Get()->UpdateMenus(); }
};

TEST_F(TestMenusTest, BarHoldsTheQuizAndEditMenusInOrder)
{
    // Get hands out the same object on each call; the pointer comparisons further down and in the
    // other tests rest on that.
    TestMenuBar* bar = TestMenuBar::Get();
    EXPECT_EQ(TestMenuBar::Get(), bar);
    // The menus as a window's bar shows them.
    QWidget window;
    const QList<QAction*> menus = bar->AttachTo(&window)->actions();
    // The size and menu checks are assertions that end the test, because the lines after them
    // index the list and dereference both menus.
    ASSERT_EQ(menus.size(), 2);
    ASSERT_NE(menus[0]->menu(), nullptr);
    ASSERT_NE(menus[1]->menu(), nullptr);
    EXPECT_EQ(menus[0]->menu()->objectName(), QStringLiteral("kGeneral_QuizMenu"));
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Quiz"));
    EXPECT_EQ(menus[1]->menu()->objectName(), QStringLiteral("EditMenu"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));

    struct Item
    {
        const char* name;
        const char* text;
        const char* shortcut;
        // False for Done and Cancel, whose state follows the page's buttons; true for the Edit
        // items and the separators.
        bool autoEnabled;
    };
    const QList<Item> quizItems {
        { "QuizDone", "Done", "Ctrl+D", false },
        { "QuizCancel", "Cancel", "Ctrl+.", false },
    };
    // Rows stand in menu order, as the check pairs row and action by index. A text of "-" marks a
    // separator.
    const QList<Item> editItems {
        { "EditUndo", "&Undo", "Ctrl+Z", true },
        { "UntitledMenu1", "-", "", true },
        { "EditCut", "Cu&t", "Ctrl+X", true },
        { "EditCopy", "&Copy", "Ctrl+C", true },
        { "EditPaste", "&Paste", "Ctrl+V", true },
        { "EditClear", "C&lear", "", true },
        { "UntitledMenu0", "-", "", true },
        { "EditSelectAll", "Select &All", "Ctrl+A", true },
    };
    // A failed ASSERT returns from this lambda alone, so a wrong item count in the Quiz menu still
    // lets the Edit menu be checked.
    auto check = [bar](QMenu* menu, const QList<Item>& items) {
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].name);
            EXPECT_EQ(actions[i]->objectName(), QLatin1String(items[i].name));
            EXPECT_EQ(actions[i]->isSeparator(), QLatin1String(items[i].text) == QLatin1String("-"));
            // A separator's own text is not compared, since "-" is just this table's mark for one.
            if (!actions[i]->isSeparator()) {
                EXPECT_EQ(actions[i]->text(), QLatin1String(items[i].text));
            }
            EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QLatin1String(items[i].shortcut)));
            EXPECT_EQ(bar->IsAutoEnabled(QLatin1String(items[i].name)), items[i].autoEnabled);
            // Compares pointers: the lookup by name must give the very action the menu shows, not
            // an equal one.
            EXPECT_EQ(bar->Item(QLatin1String(items[i].name)), actions[i]);
        }
    };
    check(menus[0]->menu(), quizItems);
    check(menus[1]->menu(), editItems);
    // A menu can be looked up by name like an item, and the Quiz menu is auto-enabled although its
    // two items are not.
    EXPECT_TRUE(bar->IsAutoEnabled(QStringLiteral("kGeneral_QuizMenu")));
    EXPECT_EQ(bar->Item(QStringLiteral("NoSuchItem")), nullptr);
}

TEST_F(TestMenusTest, EveryTestWindowShowsTheSharedMenus)
{
    auto* first = new winTest;
    auto* second = new winTest;
    const QMenuBar* firstBar = Named<QMenuBar>(first, "TestMenuBar");
    const QMenuBar* secondBar = Named<QMenuBar>(second, "TestMenuBar");
    ASSERT_NE(firstBar, nullptr);
    ASSERT_NE(secondBar, nullptr);
    // value(0) gives null on an empty bar where indexing would be out of range, so an empty bar
    // fails the comparison instead of crashing.
    EXPECT_EQ(secondBar->actions().value(0), TestMenuBar::Get()->Item(QStringLiteral("kGeneral_QuizMenu")));
    // The lists hold pointers, so equality means both windows show the same action objects in the
    // same order, not two sets with matching titles.
    EXPECT_EQ(firstBar->actions(), secondBar->actions());
    EXPECT_EQ(TestMenuBar::Get()->Item(QStringLiteral("EditSelectAll"))->objectName(),
        QStringLiteral("EditSelectAll"));
}

TEST_F(TestMenusTest, DoneAndCancelFollowThePagesButtons)
{
    auto* window = new winTest;
    QAction* done = TestMenuBar::Get()->QuizDone();
    QAction* cancel = TestMenuBar::Get()->QuizCancel();
    // The first three flags are applied to the buttons; the last two are the states expected of
    // the menu items after the update.
    struct State
    {
        const char* label;
        bool doneShown;
        bool doneEnabled;
        bool stopShown;
        bool doneOn;
        bool cancelOn;
    };
    // The rows run in order on one window. Each sets all three button flags afresh, but the move
    // in the last row is not undone, so that row has to stay last. In the first row btnDone is
    // enabled yet hidden, and Done must be off: being enabled is not enough.
    const QList<State> states {
        { "loading: both hidden", false, true, false, false, false },
        { "taking the test", true, true, true, true, true },
        { "a quiz that must be finished", true, true, false, true, false },
        { "Done disabled", true, false, false, false, false },
        { "Done parked beside the page", true, true, true, true, true },
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.label);
        Named<CPPushButton>(window, "btnDone")->setVisible(s.doneShown);
        Named<CPPushButton>(window, "btnDone")->setEnabled(s.doneEnabled);
        Named<CPPushButton>(window, "btnStop")->setVisible(s.stopShown);
        // At 10000 the button lies far outside the 640 wide page but is still shown and enabled,
        // so Done is expected to stay on: position does not count.
        if (QLatin1String(s.label).startsWith(QLatin1String("Done parked")))
            window->SetWindowPosition(Named<CPPushButton>(window, "btnDone"), 10000, 460);
        Update();
        EXPECT_EQ(done->isEnabled(), s.doneOn);
        EXPECT_EQ(cancel->isEnabled(), s.cancelOn);
        // The Edit items are the platform's.
        EXPECT_TRUE(TestMenuBar::Get()->Item(QStringLiteral("EditCopy"))->isEnabled());
    }
}

TEST_F(TestMenusTest, ChoosingDoneOrCancelPushesItsButtonOnlyWhileItIsThere)
{
    auto* window = new winTest;
    QSignalSpy donePushed(Named<CPPushButton>(window, "btnDone"), &CPPushButton::Action);
    QSignalSpy stopPushed(Named<CPPushButton>(window, "btnStop"), &CPPushButton::Action);

    // While the page loads both buttons are hidden: the commands do nothing.
    EXPECT_FALSE(window->_QuizDone_Action());
    EXPECT_FALSE(window->_QuizCancel_Action());
    // The dispatch reports true even though no button is pushed, as the spy counts below confirm.
    EXPECT_TRUE(FrameworkWindow::DispatchMenuItem(QStringLiteral("QuizDone")));
    EXPECT_EQ(donePushed.count(), 0);
    EXPECT_EQ(stopPushed.count(), 0);

    Named<CPPushButton>(window, "btnDone")->show();
    Named<CPPushButton>(window, "btnStop")->show();
    // A disabled QAction ignores trigger, so Done is enabled by hand here in place of a menu
    // update.
    TestMenuBar::Get()->QuizDone()->setEnabled(true);
    TestMenuBar::Get()->QuizDone()->trigger();
    EXPECT_EQ(donePushed.count(), 1);
    // The result is false even when the push happens, so it cannot tell whether the command did
    // anything; the spy's count does.
    EXPECT_FALSE(window->_QuizCancel_Action());
    EXPECT_EQ(stopPushed.count(), 1);

    // With the button hidden again the same call must leave the count at 1.
    Named<CPPushButton>(window, "btnStop")->hide();
    window->_QuizCancel_Action();
    EXPECT_EQ(stopPushed.count(), 1);
}

TEST_F(TestMenusTest, ShortcutsWorkFromTheKeyboardOnceTheButtonsShow)
{
    auto* window = new winTest;
    window->activateWindow();
    // Shortcuts are matched against the active window, so without activation the key presses below
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QSignalSpy donePushed(Named<CPPushButton>(window, "btnDone"), &CPPushButton::Action);
    QSignalSpy stopPushed(Named<CPPushButton>(window, "btnStop"), &CPPushButton::Action);

    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(donePushed.count(), 0);
    EXPECT_EQ(stopPushed.count(), 0);

    // With btnDone shown alone, Ctrl+D pushes it while Ctrl+. still does nothing. No Update is
    // called in between, so the item's state has to catch up without the test's help.
    Named<CPPushButton>(window, "btnDone")->show();
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(donePushed.count(), 1);
    EXPECT_EQ(stopPushed.count(), 0);

    Named<CPPushButton>(window, "btnStop")->show();
    QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(stopPushed.count(), 1);
}

TEST_F(TestMenusTest, EditItemsActOnTheFocusedField)
{
    auto* window = new winTest;
    // The canvas becomes the field's parent and so owns it.
    auto* field = new QLineEdit(Named<Canvas>(window, "Canvas1"));
    field->setGeometry(20, 300, 200, 20);
    field->show();
    field->setText(QStringLiteral("photosynthesis"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();
    // Starts with nothing selected, so the selection checked below can come only from the menu
    // item.
    field->deselect();
    TestMenuBar::Get()->Item(QStringLiteral("EditSelectAll"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("photosynthesis"));
    // Clear removes the selection that Select All has just made, so the order of these steps
    // matters.
    TestMenuBar::Get()->Item(QStringLiteral("EditClear"))->trigger();
    EXPECT_EQ(field->text(), QString());
    // setText resets the field's undo history, which leaves the clearing as the one step to undo:
    // the text goes from empty back to the whole word.
    TestMenuBar::Get()->Item(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("photosynthesis"));
}

} // namespace
