// The test window as it is constructed: its settings, its controls in their places with their
// texts and looks, and its close guard.
#include "TestWindowSupport.h"
#include "questionview/QuestionContainer.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "testwindow/TestMenuBar.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/ReadableColors.h"

#include <QMenuBar>
#include <QScrollBar>

namespace {

using TestWindowFrameTest = TestWindowTest;

// Pins down the state of a newly made test window and the way it closes. Most tests examine a
// window straight after construction; two go on to ShowFor and then RunLoader, in that order, to
// get a window with a quiz loaded. Controls are found by object name, and their rectangles combine
// the position the window reports through WindowLeft and WindowTop with the widget's own size. The
// closing tests rely on CloseMyself, and those that need the window destroyed send the deferred
// deletions themselves, as no event loop does it for them.
QRect placeOf(const winTest& window, const QWidget* control)
{
    return QRect(window.WindowLeft(control), window.WindowTop(control), control->width(), control->height());
}

TEST_F(TestWindowFrameTest, FreshWindowHasItsDesignSettings)
{
    auto* window = new winTest;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox"));
    // The width is the 640 wide page plus the 16 wide scroll bar at its right.
    EXPECT_EQ(Named<QWidget>(window, "ContentArea")->size(), QSize(656, 500));
    // The test never calls show: constructing the window is enough to put it on screen.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(Named<QWidget>(window, "ContentArea")->palette().color(QPalette::Window), QColor(Qt::white));
    // No close, minimise or zoom button, and the student cannot resize it.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes are what fix the window's size.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The menu bar is the shared test bar's, above the content area.
    ASSERT_NE(Named<QMenuBar>(window, "TestMenuBar"), nullptr);
    EXPECT_EQ(Named<QMenuBar>(window, "TestMenuBar")->actions().size(), 2);
    // The content area begins right where the menu bar ends, so the bar covers no part of the
    // page.
    EXPECT_EQ(Named<QWidget>(window, "ContentArea")->y(), Named<QMenuBar>(window, "TestMenuBar")->height());
}

// On a dark desktop the page stays white paper, and every text on it is painted for that paper;
// the menu bar above it keeps the desktop's colours, so its titles read there.
TEST_F(TestWindowFrameTest, ThePageIsWhitePaperOnADarkDesktopAndTheMenuBarIsTheDesktops)
{
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    // Sets the three colour groups alike, so that a disabled control or a window that is not
    // active gets the dark colours too.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        dark.setColor(group, QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
        dark.setColor(group, QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(group, QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(group, QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(group, QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
        dark.setColor(group, QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    }
    // Has to come before the window is made, so that its controls are built under the dark
    // palette.
    QApplication::setPalette(dark);
    // Two kinds of question, one with a choice and one with a blank, so that the colour checks run
    // over more than one kind of panel.
    AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Which gas do plants take in?"))
        ->SetChoice(1, QStringLiteral("Carbon dioxide"));
    AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("The green pigment is ____."));
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    // A window has no question panels before its quiz is loaded, so the panel checks below depend
    // on this step.
    RunLoader(window);
    const QPalette page = Named<QWidget>(window, "ContentArea")->palette();
    EXPECT_EQ(page.color(QPalette::Window), QColor(Qt::white));
    const QColor paper = page.color(QPalette::Window);
    // True when the control's colour for the given text role stands out from the colour behind it
    // by at least kLeastContrast. The caller names the background, because not every text lies on
    // the paper.
    const auto reads = [&](const QWidget* control, QPalette::ColorRole text, const QColor& behind) {
        return ReadableColors::Contrast(control->palette().color(text), behind)
            >= ReadableColors::kLeastContrast;
    };
    EXPECT_TRUE(reads(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), QPalette::WindowText, paper));
    // A button's text lies on the button's own face, so it is measured against that and not
    // against the paper.
    EXPECT_TRUE(reads(Named<CPPushButton>(window, "btnDone"), QPalette::ButtonText,
        Named<CPPushButton>(window, "btnDone")->palette().color(QPalette::Button)));
    // Without a panel the loop below would pass while checking nothing.
    ASSERT_FALSE((window->QuestionPanelCount() == 0));
    for (const QuestionContainer* panel : window->MadeQuestionPanels()) {
        EXPECT_TRUE(reads(panel, QPalette::WindowText, paper));
        // Text in fields is drawn on the Base colour, so it is measured against the panel's own
        // Base.
        EXPECT_TRUE(reads(panel, QPalette::Text, panel->palette().color(QPalette::Base)));
    }
    // The menu bar's titles are the desktop's light text on the desktop's dark bar.
    EXPECT_EQ(Named<QMenuBar>(window, "TestMenuBar")->palette().color(QPalette::Window),
        dark.color(QPalette::Window));
    // Equal to the desktop's colour, not merely readable: the page's white palette must not reach
    // the menu bar.
    EXPECT_EQ(Named<QMenuBar>(window, "TestMenuBar")->palette().color(QPalette::ButtonText),
        dark.color(QPalette::ButtonText));
    QApplication::setPalette(saved);
}

TEST_F(TestWindowFrameTest, ControlsStandAtTheirDesignPlaces)
{
    auto* window = new winTest;
    struct Expected
    {
        QWidget* control;
        const char* name;
        QRect place;
        // Chooses the expected parent: Canvas1 when true, the content area when false.
        bool onPage;
        bool hidden;
    };
    // Places outside the 656 by 500 content area are intended: canLeft starts at -50 and is 10
    // wide, so it ends at -40, and lstWordBank starts at 697, beyond the right edge. Most of the
    // controls out there are hidden as well, so a change to one of these rows must keep both the
    // place and the hidden flag in step with the window.
    const QList<Expected> table {
        { Named<Canvas>(window, "Canvas1"), "Canvas1", QRect(0, 0, 640, 500), false, false },
        { Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "QuizInfoBlock1", QRect(0, 0, 640, 122), true,
            false },
        { Named<CPPushButton>(window, "btnDone"), "btnDone", QRect(20, 460, 80, 20), true, true },
        { Named<CPPushButton>(window, "btnStop"), "btnStop", QRect(112, 460, 136, 20), true, true },
        { Named<CPStaticTextBig>(window, "lblWait"), "lblWait", QRect(16, 237, 608, 20), true, true },
        { Named<CPPushButton>(window, "btnWaitDone"), "btnWaitDone", QRect(21, 460, 90, 20), true, true },
        { Named<Canvas>(window, "canLeft"), "canLeft", QRect(-50, 54, 10, 100), false, true },
        { Named<Canvas>(window, "canRight"), "canRight", QRect(675, 72, 10, 100), false, true },
        { Named<Canvas>(window, "canBottomRight"), "canBottomRight", QRect(664, 512, 21, 17), false, true },
        { Named<Canvas>(window, "canBottomLeft"), "canBottomLeft", QRect(-13, 512, 18, 17), false, true },
        { Named<Canvas>(window, "canTopLeft"), "canTopLeft", QRect(-37, -29, 18, 14), false, true },
        { Named<Canvas>(window, "canTopRight"), "canTopRight", QRect(645, -37, 21, 14), false, true },
        { Named<QScrollBar>(window, "ScrollBar1"), "ScrollBar1", QRect(640, 0, 16, 500), false, false },
        { Named<Canvas>(window, "canTop"), "canTop", QRect(185, -45, 63, 10), false, true },
        { Named<Canvas>(window, "canBottom"), "canBottom", QRect(251, 512, 63, 13), false, true },
        { Named<CPListboxSmall>(window, "lstWordBank"), "lstWordBank", QRect(697, 14, 150, 466), false,
            true },
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        // Stops at a control that was not found, since the checks below dereference it.
        ASSERT_NE(e.control, nullptr);
        EXPECT_EQ(e.control->objectName(), QLatin1String(e.name));
        EXPECT_EQ(placeOf(*window, e.control), e.place);
        EXPECT_EQ(e.control->parentWidget(),
            e.onPage ? Named<Canvas>(window, "Canvas1") : Named<QWidget>(window, "ContentArea"));
        // isHidden tells whether the control itself was hidden; isVisible would also depend on its
        // parents being shown.
        EXPECT_EQ(e.control->isHidden(), e.hidden);
    }
    // The creation order is the focus order: the controls follow each other among the page's and
    // the content area's children as the table lists them.
    const QObjectList content = Named<QWidget>(window, "ContentArea")->children();
    // Qt appends children as they are created but also reorders them when a widget is raised or
    // lowered, so such a call on one of these three can break this check.
    EXPECT_LT(content.indexOf(Named<Canvas>(window, "Canvas1")),
        content.indexOf(Named<QScrollBar>(window, "ScrollBar1")));
    EXPECT_LT(content.indexOf(Named<QScrollBar>(window, "ScrollBar1")),
        content.indexOf(Named<CPListboxSmall>(window, "lstWordBank")));
}

TEST_F(TestWindowFrameTest, ControlsCarryTheirTextsAndLooks)
{
    auto* window = new winTest;
    EXPECT_EQ(Named<CPPushButton>(window, "btnDone")->text(), QStringLiteral("Done"));
    EXPECT_EQ(Named<CPPushButton>(window, "btnStop")->text(), QStringLiteral("Stop Taking Quiz"));
    EXPECT_EQ(Named<CPPushButton>(window, "btnWaitDone")->text(), QStringLiteral("Done"));
    EXPECT_EQ(Named<CPStaticTextBig>(window, "lblWait")->text(),
        QStringLiteral(
            "You must wait for other students to finish the quiz before you can see your results."));
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->font().bold());
    // The mask drops the vertical part of the alignment, which this test leaves open.
    EXPECT_EQ(
        Named<CPStaticTextBig>(window, "lblWait")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(Named<CPStaticTextBig>(window, "lblWait")->wordWrap());
    // Return and Escape press none of the buttons.
    for (CPPushButton* button : { Named<CPPushButton>(window, "btnDone"),
             Named<CPPushButton>(window, "btnStop"), Named<CPPushButton>(window, "btnWaitDone") }) {
        EXPECT_FALSE(button->IsDefaultButton());
        EXPECT_FALSE(button->IsCancelButton());
    }

    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    // The range of a window without a quiz.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->singleStep(), 20);
    // One page step equals the height of the view, 500, while a single step moves 20.
    EXPECT_EQ(bar->pageStep(), 500);
    // With tracking on, the value changes while the handle is still being dragged, not just on
    // release.
    EXPECT_TRUE(bar->hasTracking());
    // No tab stop: the page keys work from anywhere on the page.
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Named<Canvas>(window, "Canvas1")->focusPolicy(), Qt::NoFocus);

    CPListboxSmall* words = Named<CPListboxSmall>(window, "lstWordBank");
    EXPECT_FALSE(words->isEnabled());
    EXPECT_EQ(words->ColumnCount(), 1);
    EXPECT_FALSE(words->HasHeading());
    EXPECT_EQ(words->DefaultRowHeight(), 18);
    EXPECT_EQ(ControlText::TextSize(words), 11);
    EXPECT_EQ(words->selectionMode(), QAbstractItemView::SingleSelection);
    // Right of the content area until a quiz with words places it.
    EXPECT_GE(window->WindowLeft(words), Named<QWidget>(window, "ContentArea")->width());
}

TEST_F(TestWindowFrameTest, FreshWindowHoldsNoTestYet)
{
    auto* window = new winTest;
    EXPECT_TRUE((window->QuestionPanelCount() == 0));
    EXPECT_EQ(NamedCount<QWidget>(window, "ResourceContainer"), 0);
    EXPECT_TRUE(window->Questions().isEmpty());
    EXPECT_EQ(window->TheQuiz(), nullptr);
    EXPECT_EQ(window->TheStudent(), nullptr);
    // No row is -1, because 0 is already the first row of the list.
    EXPECT_EQ(window->WordBankDownRow(), -1);
    EXPECT_EQ(window->PageLeft(), 0);
    EXPECT_EQ(window->LastTop(), 0);
    EXPECT_EQ(window->LastScrollValue(), 0);
    EXPECT_FALSE(window->HasEnded());
    // Quitting is refused even though no quiz has been given to the window; what counts is that it
    // has not begun to close itself.
    EXPECT_TRUE(window->RefusesQuit()) << "the window is not closing itself";
    EXPECT_FALSE(window->Preview());
    // The loader exists from construction on, but it does not run until there is something to
    // load.
    EXPECT_FALSE(window->TestLoadThread1()->IsRunning());
    EXPECT_EQ(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->TimeLimitLength(), 0);
    EXPECT_FALSE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
}

TEST_F(TestWindowFrameTest, OnlyTheProgramClosesTheWindow)
{
    // A QPointer turns null when its object is destroyed, which is how the last check can see the
    // deletion without touching freed memory.
    QPointer<winTest> window = new winTest;
    // close returns false when the window turns the close event down, so a close from outside
    // leaves it open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->CloseMyself());
    // Carries out the pending deletion at once; the window pointer is not expected to be null
    // before this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The window list the program finds the frontmost window holding unsent answers in.
TEST_F(TestWindowFrameTest, TheFrontmostOpenWindowIsTheNewest)
{
    auto* first = new winTest;
    // Holds only if no test window from an earlier test is still open; the null expected at the
    // end needs the same.
    EXPECT_EQ(FrontWindow<winTest>(), first);
    auto* second = new winTest;
    EXPECT_EQ(FrontWindow<winTest>(), second) << "a window made comes to the front";
    // No deferred deletions are sent here, so the search must pass over a closed window without
    // waiting for them.
    second->CloseMyself();
    EXPECT_EQ(FrontWindow<winTest>(), first);
    first->CloseMyself();
    EXPECT_EQ(FrontWindow<winTest>(), nullptr);
}

TEST_F(TestWindowFrameTest, DestroyingTheWindowLeavesTheSessionsQuiz)
{
    auto* window = new winTest;
    // A weak pointer watches the quiz without keeping it alive.
    std::weak_ptr<Quiz> weakQuiz = quiz;
    window->ShowFor(quiz, student, false, nullptr);
    // Loads the quiz fully, so that the window is closed while it has the quiz and its panels in
    // use.
    RunLoader(window);
    window->CloseMyself();
    // The window must really be gone before the checks, as its destruction is what they are about.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(weakQuiz.expired());
    // The student's link must still lead to the same quiz object after the window that showed both
    // is destroyed.
    EXPECT_EQ(student->parent, quiz.get());
}

} // namespace
