// The two layouts: a window as tall as the free part of the screen allows, or the whole screen
// locked down with the page centred and framed by its shadow.
#include "TestWindowSupport.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/CPListboxSmall.h"
#include "ui/Canvas.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QScrollBar>

namespace {

// Checks where the test window puts its parts by opening a quiz, letting the loader finish, and
// comparing each part's rectangle in window coordinates with exact pixels. The quiz's settings
// must be in place before the window opens, because the layout is read from the finished window.
// The expected numbers hang together: each part starts where its neighbour ends, so a change to
// one width or gap moves several of them.
class PlacementTest : public TestWindowTest
{
protected:
    // Position comes from the window's own conversion and size from the control, so controls with
    // different parents can be compared in one coordinate system.
    static QRect PlaceOf(const winTest& window, const QWidget* control)
    {
        return QRect(
            window.WindowLeft(control), window.WindowTop(control), control->width(), control->height());
    }
    // Returns only after the loader has run, so the tests see the final layout and not the one
    // under the loading window.
    winTest* Open(bool preview = false)
    {
        auto* window = new winTest;
        window->ShowFor(quiz, student, preview, nullptr);
        RunLoader(window);
        return window;
    }
    // Call before Open: the word bank narrows the page from 640 to 460, which shifts everything to
    // its right.
    void UseWordBank()
    {
        quiz->useWordBank = true;
        quiz->wbAdditional = QStringList { QStringLiteral("oxygen"), QStringLiteral("carbon") };
    }
};

TEST_F(PlacementTest, WindowIsAsTallAsTheFreeScreenAllows)
{
    winTest* window = Open();
    EXPECT_EQ(window->ContentTop(), 72);
    EXPECT_EQ(window->ContentHeight(), 713);
    EXPECT_EQ(Named<Canvas>(window, "Canvas1")->height(), 713);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->height(), 713);
    // The page step equals the visible height, so one page of scrolling moves by exactly one view.
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->pageStep(), 713);
    EXPECT_EQ(PlaceOf(*window, Named<Canvas>(window, "Canvas1")).topLeft(), QPoint(0, 0));
    EXPECT_EQ(window->PageLeft(), 0);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(Named<QMenuBar>(window, "TestMenuBar")->isHidden());
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(window->DesktopFilesAtStart().isEmpty());
    for (const Canvas* shadow : { Named<Canvas>(window, "canLeft"), Named<Canvas>(window, "canRight"),
             Named<Canvas>(window, "canTop"), Named<Canvas>(window, "canBottom"),
             Named<Canvas>(window, "canTopLeft"), Named<Canvas>(window, "canTopRight"),
             Named<Canvas>(window, "canBottomLeft"), Named<Canvas>(window, "canBottomRight") })
        EXPECT_TRUE(shadow->isHidden());
}

TEST_F(PlacementTest, WindowedWordBankTakesTheFreeHeight)
{
    UseWordBank();
    winTest* window = Open();
    CPListboxSmall* words = Named<CPListboxSmall>(window, "lstWordBank");
    EXPECT_FALSE(words->isHidden());
    // Left edge: 460 of page, 16 of scroll bar and a gap of 10 give 486. The height is the
    // content's 713 less 20.
    EXPECT_EQ(PlaceOf(*window, words), QRect(486, 14, 150, 693));
    EXPECT_EQ(Named<Canvas>(window, "Canvas1")->width(), 460);
    EXPECT_EQ(PlaceOf(*window, Named<QScrollBar>(window, "ScrollBar1")), QRect(460, 0, 16, 713));
}

TEST_F(PlacementTest, LockedDownQuizFillsTheScreenWithAFramedPage)
{
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. It
    // must exist before the window opens to appear in the list taken at the start.
    QFile(QDir(myDesktop.path()).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    quiz->hideDesktop = true;
    winTest* window = Open();
    EXPECT_TRUE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(Named<QMenuBar>(window, "TestMenuBar")->isHidden());
    EXPECT_EQ(window->DesktopFilesAtStart(), QStringList { QStringLiteral("notes.txt") });

    // The page alone is centred, without its scroll bar: 320 on the left, 640 of page and 320 on
    // the right make a screen 1280 wide.
    EXPECT_EQ(window->PageLeft(), 320);
    EXPECT_EQ(PlaceOf(*window, Named<Canvas>(window, "Canvas1")), QRect(320, 40, 640, 736));
    EXPECT_EQ(PlaceOf(*window, Named<QuizInfoBlock>(window, "QuizInfoBlock1")).topLeft(), QPoint(320, 40));
    EXPECT_EQ(PlaceOf(*window, Named<QScrollBar>(window, "ScrollBar1")), QRect(960, 40, 16, 736));
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->pageStep(), 736);
    // The pieces meet without gaps. The left strip ends at 310 + 10 = 320, where the page begins,
    // and the right one starts at 960 + 16 = 976, past the scroll bar. The top strip runs from 310
    // + 18 = 328 to 328 + 639 = 967, where the right corners begin. The side strips fill the
    // height between the corners, from 32 + 14 = 46 to 772.
    const QList<std::pair<const Canvas*, QRect>> frame {
        { Named<Canvas>(window, "canLeft"), QRect(310, 46, 10, 726) },
        { Named<Canvas>(window, "canRight"), QRect(976, 46, 10, 726) },
        { Named<Canvas>(window, "canTop"), QRect(328, 30, 639, 10) },
        { Named<Canvas>(window, "canBottom"), QRect(328, 776, 639, 13) },
        { Named<Canvas>(window, "canTopLeft"), QRect(310, 32, 18, 14) },
        { Named<Canvas>(window, "canTopRight"), QRect(967, 32, 21, 14) },
        { Named<Canvas>(window, "canBottomLeft"), QRect(310, 772, 18, 17) },
        { Named<Canvas>(window, "canBottomRight"), QRect(967, 772, 21, 17) },
    };
    for (const auto& [shadow, place] : frame) {
        SCOPED_TRACE(shadow->objectName().toStdString());
        EXPECT_EQ(PlaceOf(*window, shadow), place);
        EXPECT_FALSE(shadow->isHidden());
    }
    // The corners show their pictures at their own size.
    EXPECT_FALSE(Named<Canvas>(window, "canTopLeft")->Backdrop().isNull());

    // Closing the window leaves the lock-down.
    window->CloseMyself();
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
}

// A test window whose close runs as the framework runs it, without Qt's event delivery around it:
// an error the close raises reaches the test (the program's application reports it).
class DirectlyClosedTestWindow : public winTest
{
public:
    // Calls the handler itself, so nothing of QWidget::close() happens around it: the window is
    // neither hidden nor deleted on close, and the caller still owns it.
    void CloseDirectly()
    {
        SetClosingMyself();
        QCloseEvent close;
        closeEvent(&close);
    }
};

TEST_F(PlacementTest, LeavingTheLockDownFailsYetTheDesktopIsCleanedAndTheFailureReported)
{
    quiz->hideDesktop = true;
    auto* window = new DirectlyClosedTestWindow;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    // Without this check the later expectation that the displays are released could pass without a
    // lock-down ever having begun.
    ASSERT_TRUE(MacKioskServices::DisplaysCaptured());
    // A screenshot taken during the test, and something on the clipboard.
    const QString screenshot = QDir(myDesktop.path()).filePath(QStringLiteral("Screen shot 2026-01-05.png"));
    // Made once the quiz is open, unlike a file that was on the desktop beforehand.
    ASSERT_TRUE(QFile(screenshot).open(QIODevice::WriteOnly));
    QApplication::clipboard()->setText(QStringLiteral("copied during the test"));

    // One step of leaving the lock-down fails.
    MacKioskServices::SetUnresolvable(QStringLiteral("GetIndMenuItemWithCommandID"));
    // An EXPECT and not an ASSERT, so that the next line restores the service even if nothing is
    // thrown.
    EXPECT_ANY_THROW(window->CloseDirectly());
    MacKioskServices::SetUnresolvable(QStringLiteral("GetIndMenuItemWithCommandID"), false);
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured()) << "the other steps ran";
    EXPECT_FALSE(QFile::exists(screenshot)) << "the desktop is cleaned all the same";
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    // The direct close does not delete the window, so the test does.
    delete window;
}

TEST_F(PlacementTest, LockedDownWordBankStandsRightOfTheScrollBar)
{
    UseWordBank();
    quiz->hideDesktop = true;
    winTest* window = Open();
    // Centred by the narrower page: (1280 - 460) / 2 = 410.
    EXPECT_EQ(window->PageLeft(), 410);
    EXPECT_EQ(PlaceOf(*window, Named<QScrollBar>(window, "ScrollBar1")), QRect(870, 40, 16, 736));
    // 870 + 16 of scroll bar + 10 of gap = 896. With 10 left free above and below, the height is
    // 736 - 20 = 716.
    EXPECT_EQ(PlaceOf(*window, Named<CPListboxSmall>(window, "lstWordBank")), QRect(896, 50, 150, 716));
    // The frame now encloses the word bank too: 896 + 150 + 10 = 1056.
    EXPECT_EQ(PlaceOf(*window, Named<Canvas>(window, "canRight")).left(), 1056);
    // Ten less than without a word bank, as page, scroll bar, list and gaps take 646 across
    // instead of 656.
    EXPECT_EQ(Named<Canvas>(window, "canTop")->width(), 629);
    EXPECT_EQ(Named<Canvas>(window, "canBottom")->width(), 629);
}

TEST_F(PlacementTest, CentringDropsTheHalfPixel)
{
    // An odd width leaves an odd remainder: (1279 - 640) / 2 = 319.5, which becomes 319. The
    // screen has to be set before the window is opened.
    winTest::SetScreenForTesting(winTest::ScreenArea { 800, QRect(0, 0, 1279, 800) });
    quiz->hideDesktop = true;
    winTest* window = Open();
    EXPECT_EQ(window->PageLeft(), 319);
}

TEST_F(PlacementTest, PreviewOfALockedDownQuizStaysAWindow)
{
    quiz->hideDesktop = true;
    // The preview flag outweighs hideDesktop, so the height is the windowed 713 and not the
    // locked-down 736.
    winTest* window = Open(true);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(window->DesktopFilesAtStart().isEmpty());
    EXPECT_TRUE(Named<Canvas>(window, "canLeft")->isHidden());
    EXPECT_EQ(window->ContentHeight(), 713);
}

} // namespace
