/*
 * Exercises the object through which a session drives the program's windows: connecting, sending,
 * start and test windows, and the message box. Each test calls that object and then looks at the
 * windows through their own static accessors, so both sides must be talking about the same
 * instance. Calls that report progress make no window, so a window has to be brought up before
 * them. The test window's own calls go out through hooks that the tests assign as lambdas.
 */
#include "signin/DesktopSessionWindows.h"

#include "SignInTestSupport.h"
#include "signin/winConnecting.h"
#include "signin/winSendProgress.h"
#include "support/ScriptedReporter.h"
#include "ui/WindowBase.h"

#include <QPointer>
#include <QProgressBar>
#include <memory>

namespace {

class DesktopSessionWindowsTest : public SignInWindowTest
{
protected:
    DesktopSessionWindows windows;
};

// A window of the program, named as its class is.
FrameworkWindow* NamedWindow(const char* name)
{
    auto* window = new FrameworkWindow(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    // Closing the window then also destroys it, which lets a QPointer show later whether it was
    // closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The object name is the only difference between the windows made here, so it is what sets
    // "winTest" apart from "winWebBrowse".
    window->setObjectName(QLatin1String(name));
    window->show();
    return window;
}

TEST_F(DesktopSessionWindowsTest, CallsWithoutAConnectingWindowMakeNone)
{
    // A session that reconnects or ended has no connecting window: nothing may bring one up,
    // since a new one would start a connection of its own.
    windows.ConnectingConnected();
    windows.ConnectingDownloading(100);
    windows.ConnectingDownloadProgress(50);
    windows.ConnectingOpening();
    EXPECT_EQ(windows.ConnectingProgressBar(), nullptr);
    windows.ConnectingHide();
    windows.ConnectingClose();
    EXPECT_EQ(winConnecting::OpenInstance(), nullptr);
    // Likewise the sending window: its flag reads false once it is gone.
    windows.SendProgressSetMax(100);
    windows.SendProgressSet(50);
    EXPECT_FALSE(windows.SendProgressIsCancel());
    windows.SendProgressClose();
    EXPECT_EQ(winSendProgress::OpenInstance(), nullptr);
    EXPECT_EQ(FrameworkWindow::WindowCount(), 0);
}

TEST_F(DesktopSessionWindowsTest, TheOpenWindowsFollowTheSession)
{
    // Instance makes the window when there is none, while OpenInstance only reports one that
    // exists.
    winConnecting* connecting = winConnecting::Instance();
    windows.ConnectingConnected();
    EXPECT_EQ(connecting->StaticText1()->text(), winConnecting::kConnecting_Connected());
    windows.ConnectingDownloading(3000);
    windows.ConnectingDownloadProgress(1500);
    // The bar is scaled, not set to the raw amount: 1500 of 3000 is half and reads 500, so a full
    // download stands at 1000.
    EXPECT_EQ(connecting->ProgressBar1()->value(), 500);
    windows.ConnectingOpening();
    ASSERT_NE(windows.ConnectingProgressBar(), nullptr);
    windows.ConnectingProgressBar()->SetValue(30);
    // In the opening phase the value goes through unscaled: 30 reads 30.
    EXPECT_EQ(connecting->ProgressBar1()->value(), 30);
    windows.ConnectingHide();
    EXPECT_FALSE(connecting->isVisible());
    windows.ConnectingClose();
    EXPECT_EQ(winConnecting::OpenInstance(), nullptr);

    windows.SendProgressShow();
    winSendProgress* sending = winSendProgress::OpenInstance();
    ASSERT_NE(sending, nullptr);
    EXPECT_TRUE(sending->isVisible());
    windows.SendProgressSetMax(5000);
    windows.SendProgressSet(2500);
    // This bar counts in percent: 2500 of 5000 reads 50.
    EXPECT_EQ(sending->ProgressBar1()->value(), 50);
    EXPECT_FALSE(windows.SendProgressIsCancel());
    // The flag is read from the open window, so it has to be asked for before SendProgressClose.
    sending->btnCancel_Action();
    EXPECT_TRUE(windows.SendProgressIsCancel());
    windows.SendProgressClose();
    EXPECT_EQ(winSendProgress::OpenInstance(), nullptr);
}

TEST_F(DesktopSessionWindowsTest, TheStartWindowComesBackAsTheProgramsOwn)
{
    EXPECT_FALSE(StartWindowShown());
    windows.ShowStartWindow();
    EXPECT_TRUE(StartWindowShown());
    // One start window at a time.
    const winMainWindow* start = winMainWindow::OpenWindow();
    windows.ShowStartWindow();
    EXPECT_EQ(winMainWindow::OpenWindow(), start);
}

TEST_F(DesktopSessionWindowsTest, TheHooksReachTheTestWindow)
{
    // Without hooks nothing happens and nothing fails.
    windows.ShowTest(nullptr, nullptr);
    windows.SetTestWindowsShowResults(true);
    EXPECT_FALSE(windows.TestWindowHoldsUnsentAnswers());
    windows.TestWindowResultsNotSent();

    // The hooks hold this list by reference and stay in the fixture's object, which outlives it,
    // so they may run only inside this body.
    QStringList calls;
    windows.ShowTestHook = [&](const std::shared_ptr<Quiz>&, const std::shared_ptr<studentRecord>&) {
        calls << QStringLiteral("test");
    };
    windows.SetTestWindowsShowResultsHook
        = [&](bool visible) { calls << QStringLiteral("results %1").arg(visible); };
    windows.TestWindowHoldsUnsentAnswersHook = [&] { return true; };
    windows.TestWindowResultsNotSentHook = [&] { calls << QStringLiteral("not sent"); };
    windows.ShowTest(nullptr, nullptr);
    windows.SetTestWindowsShowResults(false);
    EXPECT_TRUE(windows.TestWindowHoldsUnsentAnswers());
    windows.TestWindowResultsNotSent();
    // Comparing the whole list also checks the order and that each hook ran once. The bool false
    // is formatted as 0.
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("test"), QStringLiteral("results 0"), QStringLiteral("not sent") }));
}

TEST_F(DesktopSessionWindowsTest, CloseAllButStartWindowKeepsTheStartWindowAndTheTestWindowWhenAsked)
{
    for (const bool keepTestWindow : { false, true }) {
        SCOPED_TRACE(keepTestWindow);
        QPointer<FrameworkWindow> start = winMainWindow::Shared();
        start->show();
        QPointer<FrameworkWindow> test = NamedWindow("winTest");
        QPointer<FrameworkWindow> other = NamedWindow("winWebBrowse");
        QPointer<winConnecting> connecting = winConnecting::Instance();
        QPointer<winSendProgress> sending = winSendProgress::Instance();
        QList<FrameworkWindow*> closedAsTestWindows;
        // Set anew in each pass, because it refers to that pass's list. The hook has to close the
        // window itself.
        windows.CloseTestWindowHook = [&](FrameworkWindow* window) {
            closedAsTestWindows.append(window);
            window->close();
        };
        windows.CloseAllButStartWindow(keepTestWindow);
        // Delete-on-close only queues the deletion; before this flush the pointers would still be
        // set.
        FlushDeletes();
        EXPECT_FALSE(start.isNull());
        EXPECT_TRUE(start && start->isVisible());
        EXPECT_EQ(!test.isNull(), keepTestWindow);
        // One call, not two: "winWebBrowse" is closed without going through the hook.
        EXPECT_EQ(closedAsTestWindows.size(), keepTestWindow ? 0 : 1);
        EXPECT_TRUE(other.isNull());
        EXPECT_TRUE(connecting.isNull());
        EXPECT_TRUE(sending.isNull());
        // Removes the window that the second pass keeps; in the first pass the pointer is null and
        // this does nothing.
        delete test;
    }
}

TEST_F(DesktopSessionWindowsTest, MessagesGoToTheProgramsMessageBoxWithoutAWindow)
{
    ScriptedReporter reporter;
    windows.MessageBox(QStringLiteral("Title"), QStringLiteral("Explanation"));
    // Stops the test here if nothing was recorded, since the next lines index the first call.
    ASSERT_EQ(reporter.calls.size(), 1);
    EXPECT_EQ(reporter.calls[0].message, QStringLiteral("Title"));
    EXPECT_EQ(reporter.calls[0].explanation, QStringLiteral("Explanation"));
    EXPECT_EQ(reporter.calls[0].window, nullptr);
}

} // namespace
