// The loading window: its settings and controls, one at a time, and no way for the student to
// close it.
#include "TestWindowSupport.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/StaticText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

using LoadingWindowTest = TestWindowTest;

TEST_F(LoadingWindowTest, ShowsItsTitleLineAndAnIndeterminateBar)
{
    winTestProgress* loading = winTestProgress::Get();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->windowTitle(), QStringLiteral("Quiz Loading"));
    EXPECT_EQ(loading->size(), QSize(360, 86));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(loading->minimumSize(), loading->maximumSize());
    EXPECT_EQ(loading->windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = loading->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(Named<StaticText>(loading, "StaticText1")->geometry(), QRect(20, 14, 320, 20));
    EXPECT_EQ(Named<StaticText>(loading, "StaticText1")->text(), QStringLiteral("Loading quiz..."));
    EXPECT_TRUE(Named<StaticText>(loading, "StaticText1")->font().bold());
    // Both controls span the window less 20 pixels at each side (20 + 320 + 20 = 360); the bar
    // ends at 66, leaving 20 below it in the height of 86.
    EXPECT_EQ(Named<QProgressBar>(loading, "ProgressBar1")->geometry(), QRect(20, 46, 320, 20));
    EXPECT_EQ(Named<QProgressBar>(loading, "ProgressBar1")->minimum(), 0);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
    // percentage.
    EXPECT_EQ(Named<QProgressBar>(loading, "ProgressBar1")->maximum(), 0);
}

TEST_F(LoadingWindowTest, OneLoadingWindowAtATime)
{
    winTestProgress* first = winTestProgress::Get();
    EXPECT_EQ(winTestProgress::Get(), first);
    EXPECT_EQ(winTestProgress::Find(), first);
    first->close();
    // No events are run after the close, so Find must stop reporting the window at once, not when
    // a deferred delete arrives.
    EXPECT_EQ(winTestProgress::Find(), nullptr);
}

TEST_F(LoadingWindowTest, EscapeAndTheWindowManagersCloseDoNothing)
{
    // QPointer turns null when the window is destroyed, which tells a deleted window from a hidden
    // one.
    QPointer<winTestProgress> loading = winTestProgress::Get();
    QTest::keyClick(loading.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(loading.isNull());
    EXPECT_TRUE(loading->isVisible());

    // The window system's close request (a spontaneous close event), as the title bar's menu or a
    // key of the desktop sends it.
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    // notify is called directly because sendEvent would clear the spontaneous mark. The event
    // starts out accepted, so finding it unaccepted shows that the window refused it.
    QApplication::instance()->notify(loading.data(), &request);
    EXPECT_FALSE(request.isAccepted());
    QCoreApplication::processEvents();
    ASSERT_FALSE(loading.isNull());
    EXPECT_TRUE(loading->isVisible());

    // The program's own close goes through.
    EXPECT_TRUE(loading->close());
    // processEvents alone would not deliver a deferred delete here, so it is flushed by type
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loading.isNull());
}

} // namespace
