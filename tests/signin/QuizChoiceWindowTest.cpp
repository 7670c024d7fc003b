/*
 * Runs the quiz chooser in two ways: opened directly to check its layout, and through ShowFor,
 * which returns only once the chooser has closed and gives the chosen quiz's identifier or an
 * empty string. Because ShowFor blocks, the steps that answer the chooser are handed to WhileModal
 * first and run while the window is up. The table of cases covers keys, buttons, double-clicks and
 * odd entries, with a new window for each case. The last test takes the chooser and its parent
 * away while ShowFor is still running.
 */
#include "SignInTestSupport.h"
#include "signin/winNetSelectQuiz.h"
#include "support/Named.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"

#include <QPointer>
#include <QTest>

namespace {

class QuizChoiceWindowTest : public SignInWindowTest
{
};

TEST_F(QuizChoiceWindowTest, LaysOutAtTheDesignSize)
{
    // Both rounds expect the same size, places and English captions: no texts are passed for
    // language 1, and this window does not widen for it.
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language);
        // Installed before the window is made and in scope until the window's deletion is flushed,
        // so the window never outlives the language it was built in.
        InstalledTranslation translation(LanguageTexts(language));
        winNetSelectQuiz* window = new winNetSelectQuiz;
        window->OpenWindow();
        EXPECT_EQ(window->size(), QSize(300, 254));
        EXPECT_EQ(window->Frame(), FrameworkWindow::SheetWindow);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Choose Assessment"));
        // The buttons line up with the list: btnOK ends at 204 + 76 = 280, as the list does at 20
        // + 260, and btnCancel ends at 84 + 108 = 192, 12 pixels before btnOK.
        const Placed controls[] = {
            { "StaticText1", QRect(20, 14, 260, 20) },
            { "lstQuizzes", QRect(20, 40, 260, 162) },
            { "btnOK", QRect(204, 214, 76, 20) },
            { "btnCancel", QRect(84, 214, 108, 20) },
        };
        for (const Placed& c : controls)
            EXPECT_EQ(window->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry(), c.geometry)
                << c.name;
        EXPECT_EQ(
            Named<CPStaticTextBig>(window, "StaticText1")->text(), QStringLiteral("Choose Your Assessment"));
        EXPECT_TRUE(Named<CPStaticTextBig>(window, "StaticText1")->font().bold());
        EXPECT_EQ(ControlText::TextSize(Named<CPListbox>(window, "lstQuizzes")), 13);
        // Opened without ShowFor, the list has no rows and so no selection, which keeps the
        // default button disabled.
        EXPECT_FALSE(Named<CPPushButton>(window, "btnOK")->isEnabled());
        EXPECT_TRUE(Named<CPPushButton>(window, "btnOK")->IsDefaultButton());
        EXPECT_FALSE(Named<CPPushButton>(window, "btnCancel")->IsCancelButton())
            << "no key presses Stop Session";
        EXPECT_EQ(Named<CPPushButton>(window, "btnCancel")->text(), QStringLiteral("&Stop Session"));
        window->close();
        FlushDeletes();
    }
}

TEST_F(QuizChoiceWindowTest, TheHeadlineIsPlainBeforeMacOSX)
{
    // Set before the window is made, so the flag already holds whether the font is picked while
    // constructing or while opening.
    General::IsMacOSX = false;
    winNetSelectQuiz* window = new winNetSelectQuiz;
    window->OpenWindow();
    EXPECT_FALSE(Named<CPStaticTextBig>(window, "StaticText1")->font().bold());
}

// One way of answering the chooser, run while it is up; what ShowFor returns.
struct ChoiceCase
{
    const char* name;
    // Each entry has fields parted by semicolons: the name shown in the list, then the identifier
    // that ShowFor returns.
    QStringList entries;
    // Has to end by closing the chooser, since ShowFor does not return before that.
    std::function<void(winNetSelectQuiz&)> answer;
    // An empty string stands for no choice; QString's comparison treats null and empty strings as
    // equal, so either kind passes.
    QString expected;
};

TEST_F(QuizChoiceWindowTest, ReturnsTheChosenIdentifierOrNothing)
{
    const QStringList two { QStringLiteral("Algebra;Q1"), QStringLiteral("Biology;Q2") };
    const ChoiceCase cases[] = {
        { "Return takes the first row, selected when shown", two,
            [](winNetSelectQuiz& w) {
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->ListCount(), 2);
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->Cell(0, 0), QStringLiteral("Algebra"));
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->Cell(1, 0), QStringLiteral("Biology"));
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->ListIndex(), 0);
                EXPECT_TRUE(Named<CPPushButton>(&w, "btnOK")->isEnabled());
                // Return is sent to the list, not to the button, so the case also shows that the
                // list does not keep the key to itself.
                QTest::keyClick(Named<CPListbox>(&w, "lstQuizzes"), Qt::Key_Return);
            },
            QStringLiteral("Q1") },
        { "Begin takes the selected row", two,
            [](winNetSelectQuiz& w) {
                // Row 0 is selected when the chooser comes up, so only a row other than that one
                // proves that the selection is what gets returned.
                Named<CPListbox>(&w, "lstQuizzes")->SetListIndex(1);
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            QStringLiteral("Q2") },
        { "a third field is ignored", { QStringLiteral("Chemistry;Q3;extra") },
            [](winNetSelectQuiz& w) {
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->Cell(0, 0), QStringLiteral("Chemistry"));
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            QStringLiteral("Q3") },
        { "an entry without an identifier gives nothing", { QStringLiteral("No identifier") },
            [](winNetSelectQuiz& w) {
                // Without a semicolon the whole entry is the name and the identifier is empty, so
                // the returned string is the same as after Stop Session.
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->Cell(0, 0), QStringLiteral("No identifier"));
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            QString() },
        { "Stop Session with a row selected", two,
            [](winNetSelectQuiz& w) { Named<CPPushButton>(&w, "btnCancel")->Push(); }, QString() },
        { "a double-click on a row", two,
            [](winNetSelectQuiz& w) {
                Named<CPListbox>(&w, "lstQuizzes")->SetListIndex(1);
                // The signal is emitted directly, without a mouse position, so the row comes from
                // the selection made just before.
                emit Named<CPListbox>(&w, "lstQuizzes")->DoubleClick();
            },
            QStringLiteral("Q2") },
        { "a double-click with nothing selected does nothing", two,
            [](winNetSelectQuiz& w) {
                // The first row starts out selected, so the selection has to be cleared with -1 to
                // reach the state this case is about.
                Named<CPListbox>(&w, "lstQuizzes")->SetListIndex(-1);
                EXPECT_FALSE(Named<CPPushButton>(&w, "btnOK")->isEnabled());
                emit Named<CPListbox>(&w, "lstQuizzes")->DoubleClick();
                EXPECT_TRUE(w.isVisible());
                // Escape does not close the chooser either.
                QTest::keyClick(Named<CPListbox>(&w, "lstQuizzes"), Qt::Key_Escape);
                EXPECT_TRUE(w.isVisible());
                // Neither the double-click nor Escape closed the window, so the case selects a
                // row, which enables the button again, and leaves by it.
                Named<CPListbox>(&w, "lstQuizzes")->SetListIndex(0);
                EXPECT_TRUE(Named<CPPushButton>(&w, "btnOK")->isEnabled());
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            QStringLiteral("Q1") },
        { "no entries leave only Stop Session", {},
            [](winNetSelectQuiz& w) {
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->ListCount(), 0);
                EXPECT_FALSE(Named<CPPushButton>(&w, "btnOK")->isEnabled());
                // The default button is disabled here, so Return must not get past it and close
                // the chooser with an empty answer.
                QTest::keyClick(Named<CPListbox>(&w, "lstQuizzes"), Qt::Key_Return);
                EXPECT_TRUE(w.isVisible());
                Named<CPPushButton>(&w, "btnCancel")->Push();
            },
            QString() },
        { "quiz names are plain text", { QStringLiteral("<b>Bold</b>;Q9") },
            [](winNetSelectQuiz& w) {
                EXPECT_EQ(Named<CPListbox>(&w, "lstQuizzes")->Cell(0, 0), QStringLiteral("<b>Bold</b>"));
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            QStringLiteral("Q9") },
    };
    // One visible parent serves every case, as closing a chooser leaves its parent open.
    QWidget parent;
    parent.setGeometry(100, 100, 322, 112);
    parent.show();
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        winNetSelectQuiz* window = new winNetSelectQuiz;
        EXPECT_FALSE(window->WasCancel());
        EXPECT_EQ(Named<CPListbox>(window, "lstQuizzes")->ListCount(), 0)
            << "every call starts with a new window";
        // Registered before ShowFor is called, because nothing after that call runs until the
        // chooser is closed. Capturing by reference works since the steps run inside ShowFor,
        // within the same round of the loop.
        WhileModal([&] {
            // Looked up afresh instead of using the pointer above, which shows that ShowFor
            // brought the chooser to the front.
            winNetSelectQuiz* open = FrontWindow<winNetSelectQuiz>();
            ASSERT_NE(open, nullptr);
            ASSERT_TRUE(open->isVisible());
            open->activateWindow();
            // Not every platform reports the activation; the answer does not depend on it.
            static_cast<void>(QTest::qWaitForWindowActive(open));
            c.answer(*open);
        });
        EXPECT_EQ(window->ShowFor(c.entries, &parent), c.expected);
        EXPECT_EQ(FrontWindow<winNetSelectQuiz>(), nullptr) << "ShowFor closes the window";
        // Clears the closed chooser away, so that the next round's FrontWindow can find only its
        // own.
        FlushDeletes();
    }
}

TEST_F(QuizChoiceWindowTest, AChooserClosedByTheProgramAnswersNothing)
{
    // A session that fails while the chooser is up closes every window, its parent included.
    auto* parent = new QWidget;
    // The parent is on the heap because the steps below delete it while ShowFor is running; a
    // local object would be destroyed a second time at the end of the test.
    parent->setAttribute(Qt::WA_DeleteOnClose);
    parent->show();
    // Becomes null when the window is destroyed, which the last check relies on.
    QPointer<winNetSelectQuiz> window = new winNetSelectQuiz;
    WhileModal([&] {
        // With a row selected there is an identifier to give, so the empty answer shows that being
        // closed by the program does not count as choosing.
        Named<CPListbox>(window, "lstQuizzes")->SetListIndex(0);
        window->close();
        delete parent;
    });
    // The parent is already deleted when this call comes back, so ShowFor must finish without
    // touching it.
    EXPECT_EQ(window->ShowFor({ QStringLiteral("Algebra;Q1") }, parent), QString());
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

} // namespace
