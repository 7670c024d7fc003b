// Alt and a menu's mnemonic open that menu every time with a screen reader on the desktop, in each
// window with a menu bar. A reader takes part in the keyboard (Orca registers for every key on the
// accessibility bus), and Qt's bridge then holds each key the program receives until the bus's
// registry has shown it to the reader, and delivers it again afterwards. The mnemonic opened the
// menu as its key came in, and the press of Alt, held, reached the open menu afterwards and closed
// it: under Orca the Edit menu stood open after 12 presses of Alt+E in 20. Here a listener of the
// test's own takes part in the keyboard as Orca does (tests/accessibility/display/listen_for_focus.py
// with --keys), and the keys come through the X server as a student's do, typed by another client
// (MnemonicTypist). The Internet quiz window's menu is typed in WebQuizReadingTest.
#include "accessibility/display/ListenedRoad.h"
#include "accessibility/display/MnemonicTypist.h"
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "signin/SignInRoadDriver.h"
#include "signin/winRequestName.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "testwindow/TestMenuBar.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

// How many times a case types its mnemonic.
constexpr int kPresses = 20;

class MenuKeysTest : public ListenedRoad
{
protected:
    void SetUp() override
    {
        ListenedRoad::SetUp();
        ASSERT_TRUE(typist.Connected());
    }

    MnemonicTypist typist;
};

// The start window's two menus, File (Alt+F) and Edit (Alt+E, where About is).
TEST_F(MenuKeysTest, TheStartWindowsMenusOpenEveryTime)
{
    QPointer<winMainWindow> start;
    ASSERT_NO_FATAL_FAILURE(OpenListened(start, true));
    QWidget* field = Named<CPEditFieldBig>(start, "fldServerAddress");

    const struct
    {
        const char* menu;
        xcb_keysym_t letter;
    } cases[] = { { "EditMenu", 'e' }, { "FileMenu", 'f' } };
    for (const auto& c : cases) {
        QAction* title = MainMenuBar::Shared()->Item(QLatin1String(c.menu));
        ASSERT_NE(title, nullptr) << c.menu;
        EXPECT_EQ(typist.TimesOpen(field, title->menu(), c.letter, kPresses), kPresses) << c.menu;
    }
}

// The test window's Edit menu (Alt+E), with the keyboard on the first answer.
TEST_F(MenuKeysTest, TheTestWindowsEditMenuOpensEveryTime)
{
    server.QuizList = QStringLiteral("Every Question Type;EQ-1");
    Serve(*EveryQuestionTypeSample());
    QPointer<winMainWindow> start;
    ASSERT_NO_FATAL_FAILURE(OpenListened(start, true));
    PrepareTheRoadToTheQuiz(start);
    Named<CPPushButton>(start, "btnConnect")->Push();
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitFor([&] {
        return window && QApplication::focusWidget() != nullptr
            && window->isAncestorOf(QApplication::focusWidget());
    }));
    QWidget* answer = QApplication::focusWidget();

    QAction* title = TestMenuBar::Get()->Item(QStringLiteral("EditMenu"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(typist.TimesOpen(answer, title->menu(), 'e', kPresses), kPresses);
}

} // namespace
