// The keyboard of a locked quiz on an X display, against other programs on the display (each with
// a connection of its own), without a window manager (and, in the entries beside one, with it):
// every master keyboard of the X Input extension's device hierarchy is held, one added while the
// quiz is locked included, and one removed then changes nothing; and the X input focus another
// program takes comes back to the quiz at once, no key typed meanwhile lost or doubled, however
// often the other program takes it, while after the lock-down the program leaves it where another
// program put it.
#include "lockdown/X11Properties.h"
#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "support/FocusTaker.h"
#include "support/KeyboardState.h"
#include "support/OtherClient.h"
#include "support/WindowManagerMoves.h"
#include "support/XTestKeys.h"
#include "ui/FrameworkWindow.h"
#include "ui/Kiosk.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

// A quiz's window as the keys reach it: a field with the keyboard, and the quiz's own Ctrl+.
class TypingWindow : public FrameworkWindow
{
public:
    TypingWindow()
        : FrameworkWindow(DocumentWindow, DefaultPlacement)
    {
        setWindowTitle(QStringLiteral("Locked quiz"));
        setGeometry(100, 100, 300, 200);
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(10, 10, 200, 24);
        auto* terminate = new QAction(this);
        terminate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
        connect(terminate, &QAction::triggered, this, [this] { ++terminateAsked; });
        addAction(terminate);
    }

    QLineEdit* field;
    int terminateAsked = 0;
};

class LockedKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the X server's keyboard: on X11 only";
        MacKioskServices::ResetForTesting();
    }
    void TearDown() override { MacKioskServices::ResetForTesting(); }

    // After the lock-down a window manager may give the keyboard to the window it has just taken
    // out of the lock-down's states, in its own time (fluxbox did, on a busy machine, after the
    // other program had taken the focus): it is let do so first. Without a window manager nothing
    // but the program moves the focus, and the other program takes it at once, before a return the
    // program had put off could come.
    static void LetTheWindowManagerSettle()
    {
        if (!WindowManagerMoves::Running().isEmpty())
            WindowManagerMoves::HoldsAfterwards([] { return true; });
    }

    // Locks the desktop down for the window, full screen with the keyboard on its field, as the
    // test window locks it (the geometry first: a window manager takes one asked for after the
    // full-screen state as leaving it); false when it never got there.
    static bool Lock(TypingWindow& window)
    {
        window.show();
        Kiosk::EnterKioskMode(&window);
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
        window.activateWindow();
        window.field->setFocus();
        return WaitFor([&] {
            return window.isActiveWindow() && X11Properties::HasInputFocus(window.windowHandle())
                && WindowManagerMoves::KeptLocked(&window);
        });
    }
};

// A desktop may pair a keyboard of its own with a second pointer, before the quiz locks or while
// it is locked (`xinput create-master`): every master keyboard is held, so that no window manager's
// binding acts through it, and its keys reach the quiz. Another program removing one meanwhile
// changes nothing for the others, also when the program takes the keyboard again (as after each of
// its pop-ups); the end lets every one go.
TEST_F(LockedKeyboardTest, EveryMasterKeyboardIsHeldOneAddedWhileLockedIncluded)
{
    TypingWindow quiz;
    ASSERT_TRUE(Lock(quiz)) << KeyboardState();
    OtherClient other;
    ASSERT_TRUE(other.Connected());
    ASSERT_TRUE(WaitFor([&] { return !other.CouldTakeKeyboard(); }));

    OtherMasterKeyboard second("second");
    OtherMasterKeyboard third("third");
    ASSERT_TRUE(second.Made() && third.Made());
    EXPECT_TRUE(WaitFor([&] { return !other.CouldTakeKeyboard(second.Keyboard()); }))
        << "the keyboard added while locked is free";
    EXPECT_TRUE(WaitFor([&] { return !other.CouldTakeKeyboard(third.Keyboard()); }))
        << "the keyboard added while locked is free";
    ASSERT_TRUE(second.Type("xy"));
    EXPECT_TRUE(WaitFor([&] { return quiz.field->text() == QLatin1String("xy"); }))
        << quiz.field->text().toStdString();

    ASSERT_TRUE(third.Remove());
    QMenu menu(&quiz);
    menu.addAction(QStringLiteral("One"));
    menu.popup(quiz.mapToGlobal(QPoint(20, 40)));
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }));
    menu.hide();
    ASSERT_TRUE(WaitFor([&] { return quiz.isActiveWindow(); })) << KeyboardState();
    EXPECT_FALSE(other.CouldTakeKeyboard());
    EXPECT_FALSE(other.CouldTakeKeyboard(second.Keyboard()));
    ASSERT_TRUE(second.Type("z"));
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("type"), QStringLiteral("w") }));
    EXPECT_TRUE(WaitFor([&] { return quiz.field->text() == QLatin1String("xyzw"); }))
        << quiz.field->text().toStdString();

    Kiosk::ExitKioskMode();
    EXPECT_TRUE(WaitFor([&] { return other.CouldTakeKeyboard(); }));
    EXPECT_TRUE(WaitFor([&] { return other.CouldTakeKeyboard(second.Keyboard()); }));
}

// Any program may put the X input focus on a window of its own; without a window manager nothing
// but the program puts it back. While the quiz is locked the program puts it back on its window at
// once, and it stays there: the keys typed after reach the quiz's field, and the quiz's Ctrl+.
// answers; so do the keys the other program types right after it took the focus, before the
// program can know; each key once, none the other program's. After the lock-down the program
// leaves the focus where the other program put it.
TEST_F(LockedKeyboardTest, TheFocusAnotherProgramTakesComesBackAtOnce)
{
    TypingWindow quiz;
    ASSERT_TRUE(Lock(quiz)) << KeyboardState();
    OtherClient other;
    ASSERT_TRUE(other.ShowWindow());
    ASSERT_TRUE(WaitFor([&] { return other.WindowShown(); }));
    // A window manager gives the keyboard to a window as it appears: the program takes it back.
    ASSERT_TRUE(WaitFor([&] { return X11Properties::HasInputFocus(quiz.windowHandle()); }))
        << KeyboardState();
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("type"), QStringLiteral("ab") }));
    ASSERT_TRUE(WaitFor([&] { return quiz.field->text() == QLatin1String("ab"); }))
        << quiz.field->text().toStdString();
    const auto quizHasTheKeyboard
        = [&] { return X11Properties::HasInputFocus(quiz.windowHandle()) && quiz.isActiveWindow(); };

    ASSERT_TRUE(other.TakeInputFocus());
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(quizHasTheKeyboard)) << KeyboardState();
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("type"), QStringLiteral("cd") }));
    EXPECT_TRUE(WaitFor([&] { return quiz.field->text() == QLatin1String("abcd"); }))
        << quiz.field->text().toStdString();
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+period") }));
    EXPECT_TRUE(WaitFor([&] { return quiz.terminateAsked == 1; })) << KeyboardState();

    ASSERT_TRUE(other.TakeInputFocus());
    ASSERT_TRUE(XTestKeys::Type(other.Connection(), "ef"));
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(quizHasTheKeyboard)) << KeyboardState();
    EXPECT_TRUE(WaitFor([&] { return quiz.field->text() == QLatin1String("abcdef"); }))
        << quiz.field->text().toStdString();
    EXPECT_EQ(quiz.terminateAsked, 1);
    EXPECT_EQ(other.KeysReceived(), 0);

    Kiosk::ExitKioskMode();
    LetTheWindowManagerSettle();
    ASSERT_TRUE(other.TakeInputFocus());
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards([&] { return other.HasInputFocus(); }))
        << KeyboardState();
}

// A program may take the X input focus again and again, faster than the program puts it back,
// which it does a few times a second at most so that it trades no loop with such a program. Every
// key the student types meanwhile reaches the quiz's field once and in order, and the other program
// gets none: ten and fifty takes a second, onto its own window and onto no window. After the
// lock-down the program leaves the focus where the other program put it, also right after such a
// run of takes.
TEST_F(LockedKeyboardTest, EveryKeyArrivesWhileAnotherProgramTakesTheFocusAgainAndAgain)
{
    struct Case
    {
        const char* name;
        FocusTaker::Onto onto;
        int perSecond;
    };
    const Case cases[] = {
        { "onto its window 10 times a second", FocusTaker::Onto::ItsWindow, 10 },
        { "onto its window 50 times a second", FocusTaker::Onto::ItsWindow, 50 },
        { "onto no window 10 times a second", FocusTaker::Onto::NoWindow, 10 },
        { "onto no window 50 times a second", FocusTaker::Onto::NoWindow, 50 },
    };
    // Lowercase letters and digits, with every letter its own key: a letter that went missing or
    // came twice shows where.
    QByteArray text;
    while (text.size() < 100)
        text += "thequickbrownfoxjumpsoverthelazydog0123456789";
    text.truncate(100);

    TypingWindow quiz;
    ASSERT_TRUE(Lock(quiz)) << KeyboardState();
    OtherClient other;
    ASSERT_TRUE(other.ShowWindow());
    ASSERT_TRUE(WaitFor([&] { return other.WindowShown(); }));
    const auto quizHasTheKeyboard
        = [&] { return X11Properties::HasInputFocus(quiz.windowHandle()) && quiz.isActiveWindow(); };
    ASSERT_TRUE(WaitFor(quizHasTheKeyboard)) << KeyboardState();

    for (const Case& taking : cases) {
        SCOPED_TRACE(taking.name);
        quiz.field->clear();
        FocusTaker taker(other, taking.onto, taking.perSecond);
        // Keys 40 ms apart, a quick typist's pace, for four seconds: longer than the second in
        // which the program puts the focus back a few times at most.
        XTestKeys::SteadyTyping typing(text, std::chrono::milliseconds(40));
        ASSERT_TRUE(WaitFor([&] { return typing.Done(); }));
        taker.Stop();
        EXPECT_TRUE(typing.TypedEvery());
        EXPECT_GT(taker.Takes(), 1);
        EXPECT_TRUE(WaitFor([&] { return quiz.field->text() == QLatin1String(text); }))
            << "typed " << text.size() << " characters, the field has " << quiz.field->text().size() << ": "
            << quiz.field->text().toStdString();
        EXPECT_EQ(other.KeysReceived(), 0);
        EXPECT_TRUE(WaitFor(quizHasTheKeyboard)) << KeyboardState();
    }

    // The lock-down ends while the other program is still at it: the program's returns that were
    // put off are dropped with it.
    {
        FocusTaker taker(other, FocusTaker::Onto::ItsWindow, 50);
        ASSERT_TRUE(WaitFor([&] { return taker.Takes() > 10; }));
        Kiosk::ExitKioskMode();
    }
    LetTheWindowManagerSettle();
    ASSERT_TRUE(other.TakeInputFocus());
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards([&] { return other.HasInputFocus(); }))
        << KeyboardState();
}

} // namespace
