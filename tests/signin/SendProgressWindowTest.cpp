/*
 * Checks the window shown while results are sent: its layout, the share its bar shows, and its
 * Cancel button. The window is visible once constructed, so no test opens it. SetProgressMax gives
 * the total in bytes and SetProgress the bytes still left, from which the bar gets a percentage.
 * Cancel only raises the public IsCancel flag, and the window stays up until other code closes it.
 */
#include "SignInTestSupport.h"
#include "signin/winSendProgress.h"
#include "support/Named.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"

#include <QPointer>
#include <QProgressBar>
#include <QTest>

namespace {

class SendProgressWindowTest : public SignInWindowTest
{
};

TEST_F(SendProgressWindowTest, LaysOutAtTheDesignSize)
{
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language);
        InstalledTranslation translation(LanguageTexts(language));
        winSendProgress* window = new winSendProgress;
        EXPECT_TRUE(window->isVisible()) << "visible from the moment it is made";
        EXPECT_EQ(window->size(), QSize(284, 110));
        EXPECT_EQ(window->Frame(), FrameworkWindow::MovableModalDialog);
        EXPECT_TRUE(window->windowTitle().isEmpty());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
        const Placed controls[] = {
            { "lblCaption", QRect(19, 11, 245, 20) },
            { "ProgressBar1", QRect(19, 38, 245, 20) },
            { "btnCancel", QRect(184, 70, 80, 20) },
        };
        for (const Placed& c : controls)
            EXPECT_EQ(window->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry(), c.geometry)
                << c.name;
        EXPECT_EQ(Named<CPStaticTextBig>(window, "lblCaption")->text(), QStringLiteral("Sending Results..."));
        EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblCaption")->font().bold());
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, which suits
        // a window that has not been told its total yet.
        EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 0);
        EXPECT_TRUE(Named<CPPushButton>(window, "btnCancel")->IsCancelButton());
        EXPECT_FALSE(Named<CPPushButton>(window, "btnCancel")->IsDefaultButton());
        EXPECT_FALSE(window->IsCancel);
        EXPECT_EQ(window->MaxProg(), 0);
        window->close();
        FlushDeletes();
    }
}

TEST_F(SendProgressWindowTest, TheBarShowsTheShareSentInsideItsRange)
{
    winSendProgress* window = new winSendProgress;
    window->SetProgressMax(5000);
    // The bar runs to 100 whatever the total is; the byte total itself is kept in MaxProg.
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 100);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 0);
    EXPECT_EQ(window->MaxProg(), 5000);
    struct Case
    {
        int32_t bytesLeft;
        int expected;
    };
    // The bar shows (5000 - left) * 100 / 5000, rounded down: 4999 left is 0.02 percent and shows
    // 0, 1 left is 99.98 and shows 99, so 100 means nothing is left. Values outside the total are
    // held to the ends: 9000 left gives 0 and -100 gives 100. For INT32_MIN the subtraction would
    // overflow 32 bits, so it needs a wider type or an earlier limit.
    const Case cases[] = { { 5000, 0 }, { 2500, 50 }, { 0, 100 }, { 4999, 0 }, { 1, 99 }, { 9000, 0 },
        { -100, 100 }, { INT32_MIN, 100 } };
    for (const Case& c : cases) {
        window->SetProgress(c.bytesLeft);
        EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), c.expected) << c.bytesLeft;
    }
}

TEST_F(SendProgressWindowTest, ProgressBeforeItsTotalShowsNothing)
{
    winSendProgress* window = new winSendProgress;
    window->SetProgress(100);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 0);
    // A total of 0 must not be divided by, and 0 bytes left of 0 must not show as a full bar.
    window->SetProgressMax(0);
    window->SetProgress(0);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 0);
}

TEST_F(SendProgressWindowTest, CancelRaisesTheFlagOnceAndLeavesTheWindowUp)
{
    QPointer<winSendProgress> window = new winSendProgress;
    window->activateWindow();
    // The key press below is meant for an active window, so the test stops here if it does not
    // become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->IsCancel);
    EXPECT_FALSE(Named<CPPushButton>(window, "btnCancel")->isEnabled()) << "a second press is impossible";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FrontWindow<winSendProgress>(), window.data());

    // The next send gets a new window, whatever happened to this one.
    window->close();
    winSendProgress* next = new winSendProgress;
    // The QPointer reads null if the closed window is already deleted, so this never compares with
    // a stale address that the new window might have been given.
    EXPECT_NE(next, window.data());
    EXPECT_FALSE(next->IsCancel);
    EXPECT_EQ(next->MaxProg(), 0);
    EXPECT_TRUE(Named<CPPushButton>(next, "btnCancel")->isEnabled());
}

} // namespace
