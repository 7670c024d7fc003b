// The quiz header: the items a quiz leaves empty are removed and the rows below move up; the
// instructions take their drawn height; the time left for the attempt; the stacked score lines.
#include "TestWindowSupport.h"
#include "support/DesktopFonts.h"
#include "support/MarkInk.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/EdgeLocks.h"
#include "ui/StaticText.h"

#include <QFrame>

namespace {

using QuizInfoBlockTest = TestWindowTest;

// One short line of instructions: the header's arithmetic below is given for its height.
const QString kOneLine = QStringLiteral("Answer every question.");

// One row of the table below: which items the quiz has, and where the header must then end. The
// four flags choose what the test fills in on the quiz, and the two base figures are the expected
// results for instructions 15 pixels tall.
struct HeaderCase
{
    const char* label;
    bool name;
    bool author;
    bool instructions;
    bool timeLimit;
    // With one line of instructions of height h: the header's height is base + (h - 15) when the
    // instructions are there, the score row's Top likewise.
    int32_t baseHeight;
    // In each row of the table this is baseHeight + 8, so a change to one figure needs the same
    // change to the other.
    int32_t baseScoreTop;
};

// Each removed item takes its own height and the gap below it out of the header: 36 pixels for the
// name, 24 for the author, 28 for the instructions and 28 for the time line. From the full 122, a
// quiz with just a name loses 24 + 28 + 28 = 80 and ends at 42; an empty one loses all 116 and
// ends at 6.
TEST_F(QuizInfoBlockTest, EmptyItemsAreRemovedAndTheRowsBelowMoveUp)
{
    // Measured at run time, since the drawn height of a line depends on the font in use; a fixed
    // number would tie the table to one font.
    const int32_t h = InstructionsHeight(kOneLine);
    const QList<HeaderCase> cases {
        { "everything", true, true, true, true, 122, 130 },
        { "no name", false, true, true, true, 86, 94 },
        { "no author", true, false, true, true, 98, 106 },
        { "no instructions", true, true, false, true, 94, 102 },
        { "no time limit", true, true, true, false, 94, 102 },
        { "name and author only", true, true, false, false, 66, 74 },
        { "name only", true, false, false, false, 42, 50 },
        { "nothing", false, false, false, false, 6, 14 },
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.label);
        Quiz q;
        q.name = c.name ? QStringLiteral("Unit 7 Review") : QString();
        q.author = c.author ? QStringLiteral("Ms. Okafor") : QString();
        q.moreInfo = c.instructions ? kOneLine : QString();
        // A limit of 0 stands for an untimed quiz, which makes the header drop its time line.
        q.timeLimit = c.timeLimit ? 30 : 0;
        QuizInfoBlock header;
        header.Initialize(q, student.get());
        // The design's instructions picture is 20 pixels tall, 15 of text and 5 of margin, so text
        // of height h pushes what follows down by h - 15. Without instructions there is no picture
        // to grow, and the base figures hold as they are.
        const int32_t grown = c.instructions ? h - 15 : 0;
        EXPECT_EQ(header.height(), c.baseHeight + grown);
        // Stops the test here if the score label is missing, because the checks after it
        // dereference the label.
        ASSERT_NE(Named<CPStaticTextBig>(&header, "lblScore"), nullptr);
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->y(), c.baseScoreTop + grown);
        // The header always ends 8 pixels above the score row.
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->y() - header.height(), 8);
        // The score rows keep their distances: ungraded essays 24 and the evaluation box 52 below.
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->y(),
            Named<CPStaticTextBig>(&header, "lblScore")->y() + 24);
        EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->y(),
            Named<CPStaticTextBig>(&header, "lblScore")->y() + 52);
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblEvaluation")->y(),
            Named<QFrame>(&header, "rectEvaluation")->y() + 10);
        // Removed items are gone, not hidden; the top Done button goes with the name line.
        EXPECT_EQ(Named<StaticText>(&header, "lblQuizName") != nullptr, c.name);
        // Named gives null for a control that no longer exists, so comparing with null tests the
        // removal itself; a control that was merely hidden would still be found.
        EXPECT_EQ(Named<CPPushButton>(&header, "btnTopDone") != nullptr, c.name);
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblAuthor") != nullptr, c.author);
        EXPECT_EQ(Named<Canvas>(&header, "canInstructions") != nullptr, c.instructions);
        EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining") != nullptr, c.timeLimit);
    }
}

// Removing the name lifts the rest by 36 pixels: the author from 50 to 14, the instructions from
// 74 to 38, the time line from 102 to 66 plus the growth of the text. The author and instructions
// come from the fixture's quiz, so the last figure holds only while those instructions draw as
// tall as kOneLine.
TEST_F(QuizInfoBlockTest, RowsTakeTheirPlacesWithoutAName)
{
    quiz->name.clear();
    quiz->timeLimit = 30;
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblAuthor")->y(), 14);
    EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->y(), 38);
    const int32_t grown = InstructionsHeight(kOneLine) - 15;
    EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining")->y(), 66 + grown);
}

TEST_F(QuizInfoBlockTest, ItemsShowTheQuizsTextsAsPlainText)
{
    quiz->name = QStringLiteral("<b>Unit 7</b> & friends");
    quiz->author = QStringLiteral("<i>Ms. Okafor</i>");
    // The time line is there to be checked only if the quiz has a limit above zero.
    quiz->timeLimit = 10;
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    EXPECT_EQ(Named<StaticText>(&header, "lblQuizName")->text(), quiz->name);
    // The text reads back with its tags whichever format the label has, so the format is what
    // proves that the tags are shown as typed and not taken as markup.
    EXPECT_EQ(Named<StaticText>(&header, "lblQuizName")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblAuthor")->text(), quiz->author);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblAuthor")->textFormat(), Qt::PlainText);
    // The time line keeps its design text until the countdown starts.
    EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining")->text(), QStringLiteral("Timed Quiz"));
}

// Starts from the full design of 122 pixels, whose picture allows for 15 pixels of text: the
// header becomes 122 - 15 + textHeight, which is the 107 + textHeight expected below. The
// fixture's name and author must be present for these figures to hold.
TEST_F(QuizInfoBlockTest, LongInstructionsGrowTheHeaderByTheirDrawnHeight)
{
    QString instructions;
    for (int i = 0; i < 6; ++i)
        instructions
            += QStringLiteral("Read each question carefully and answer in full sentences where asked. ");
    instructions += QStringLiteral("\nA second paragraph.");
    quiz->moreInfo = instructions;
    quiz->timeLimit = 5;
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    const int32_t textHeight = InstructionsHeight(instructions);
    // Makes sure the text really wrapped onto several lines; with a single line the growth checks
    // below would prove little.
    ASSERT_GT(textHeight, 40);
    // The picture holds 2 pixels above the text and 3 below.
    ASSERT_NE(Named<Canvas>(&header, "canInstructions"), nullptr);
    EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->height(), textHeight + 5);
    EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->Backdrop().size(), QSize(600, textHeight + 5));
    EXPECT_EQ(header.height(), 107 + textHeight);
    EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining")->y(), 102 + textHeight - 15);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->y() - header.height(), 8);
    // Drawn on white, and not blank.
    const QImage& picture = Named<Canvas>(&header, "canInstructions")->Backdrop();
    // The last column of the top row lies in the margin above the text, so it shows the background
    // colour whatever the text is.
    EXPECT_EQ(picture.pixelColor(599, 0), QColor(Qt::white));
    bool inked = false;
    // Looks for the first pixel that isn't white and stops both loops there. The left 200 columns
    // are enough for text that starts at the left edge.
    for (int y = 0; y < picture.height() && !inked; ++y)
        for (int x = 0; x < 200 && !inked; ++x)
            inked = picture.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);
}

// A name or an author longer than its line, in the design's font or a desktop's larger one, wraps
// and grows its row; the rows below keep their distances. In the score header the name wraps
// before the top Done button that stands beside its first line.
TEST_F(QuizInfoBlockTest, LongNameAndAuthorWrapAndTheRowsBelowMoveDown)
{
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        QApplication::setFont(desktop.font);
        for (int width : { 640, 460 }) {
            SCOPED_TRACE(width);
            quiz->name = QStringLiteral(
                "Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)");
            quiz->author = QStringLiteral(
                "Mr. Bartholomew Featherstonehaugh-Wrigglesworth, Department of Natural Sciences");
            quiz->moreInfo = kOneLine;
            quiz->timeLimit = 30;
            QuizInfoBlock header;
            // The width is set before Initialize, which lays out the texts and draws the
            // instructions for the width the header has at that moment.
            EdgeLocks::SetWidth(&header, width);
            header.Initialize(*quiz, student.get());
            const StaticText* name = Named<StaticText>(&header, "lblQuizName");
            const CPStaticTextBig* author = Named<CPStaticTextBig>(&header, "lblAuthor");
            EXPECT_TRUE(ShowsWholeText(name));
            EXPECT_TRUE(ShowsWholeText(author));
            EXPECT_GT(name->height(), 30);
            // The gaps are the design's own: 6 below the name (14 + 30 to 50), 4 below the author
            // (50 + 20 to 74) and 8 below the instructions (74 + 20 to 102). They are checked
            // against actual heights because the wrapped rows differ with font and width.
            EXPECT_EQ(author->y(), name->y() + name->height() + 6);
            EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->y(), author->y() + author->height() + 4);
            EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining")->y(),
                Named<Canvas>(&header, "canInstructions")->y()
                    + Named<Canvas>(&header, "canInstructions")->height() + 8);
            EXPECT_EQ(header.height(),
                Named<StaticText>(&header, "lblTimeRemaining")->y()
                    + Named<StaticText>(&header, "lblTimeRemaining")->height());
            EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->y() - header.height(), 8);
            // The top Done button stays on the name's first line.
            EXPECT_EQ(Named<CPPushButton>(&header, "btnTopDone")->y(), 18);

            // Shows the top Done button, which takes room from the name's line. The name may wrap
            // again and grow taller, so its text and the author's place are checked a second time.
            header.InitializeScore(*student);
            EXPECT_FALSE(Named<CPPushButton>(&header, "btnTopDone")->isHidden());
            EXPECT_TRUE(ShowsWholeText(name));
            // The laid-out text is in the label's own coordinates; moving it by the label's
            // position puts it in the header's, where the button's geometry is given.
            EXPECT_FALSE(LaidOutText(name)
                             .translated(name->pos())
                             .intersects(Named<CPPushButton>(&header, "btnTopDone")->geometry()));
            EXPECT_EQ(author->y(), name->y() + name->height() + 6);
            EXPECT_EQ(Named<CPPushButton>(&header, "btnTopDone")->y(), 18);
        }
    }
}

// The results page's top Done button stands at the right end of the name's line, where a label
// shows a right-to-left name: the name, short or wrapped, in either direction, shows whole and
// leaves its ink clear of the button, at the design's width and beside a word bank.
TEST_F(QuizInfoBlockTest, ANameInEitherDirectionStaysClearOfTheTopDoneButton)
{
    // Short texts and two long right-to-left names go through the same checks, so both a single
    // line and a wrapped name are tried against the button.
    QStringList names;
    for (const MarkInk::MarkedText& text : MarkInk::MarkedTexts())
        names.append(text.Marked());
    names.append(QString::fromUtf8("מבחן עברית לכיתה ח׳: פרקים ראשונים בתולדות העם, השפה והספרות מימי "
                                   "המקרא ועד ימינו, חזרה לקראת המבחן"));
    names.append(QString::fromUtf8("اختبار اللغة العربية للصف الثامن: مراجعة الوحدات الأولى من كتاب القراءة "
                                   "والقواعد والإملاء قبل نهاية الفصل"));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        for (int width : { 640, 460 }) {
            SCOPED_TRACE(width);
            quiz->name = name;
            QuizInfoBlock header;
            EdgeLocks::SetWidth(&header, width);
            header.Initialize(*quiz, student.get());
            header.InitializeScore(*student);
            const StaticText* label = Named<StaticText>(&header, "lblQuizName");
            const CPPushButton* done = Named<CPPushButton>(&header, "btnTopDone");
            // The button keeps its distance from the right edge: x is 640 - 109 = 531 at the
            // design's width and 460 - 109 = 351 when narrowed.
            EXPECT_EQ(done->geometry(), QRect(width - 109, 18, 90, 20));
            EXPECT_TRUE(ShowsWholeText(label));
            // The first and last columns with ink, taken over the label's whole picture. Lower
            // lines count too, so the check below is stricter than the one on the laid-out text:
            // no line may reach the button's left edge. The cast is needed because grab() is not a
            // const method.
            const auto [first, last] = MarkInk::InkColumns(const_cast<StaticText*>(label)->grab().toImage());
            ASSERT_GE(first, 0);
            EXPECT_LT(label->x() + last, done->x()) << "the name's ink ends under the button";
            EXPECT_FALSE(LaidOutText(label).translated(label->pos()).intersects(done->geometry()));
        }
    }
}

TEST_F(QuizInfoBlockTest, InstructionsAreDrawnAtTheNarrowedWidth)
{
    quiz->moreInfo = QStringLiteral("Short.");
    QuizInfoBlock header;
    EdgeLocks::SetWidth(&header, 460);
    header.Initialize(*quiz, student.get());
    // The picture keeps 20 pixels free on either side: 460 - 40 = 420. The backdrop must match, or
    // the text would have been drawn for another width than the one it is shown at.
    EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->width(), 420);
    EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->Backdrop().width(), 420);
}

// Only period 1 multiplies the limit by 60; the other values tried, 0 and 2, leave it as given.
// The time already used is then taken off: 2 * 60 - 50 = 70. The result isn't held at zero, so
// 1800 - 1850 gives -50.
TEST_F(QuizInfoBlockTest, TimeLeftForTheAttempt)
{
    struct Case
    {
        int32_t timeLimit;
        int32_t period;
        int32_t alreadyUsed;
        int32_t expected;
        // Whether the time line stays. It depends on the limit alone: it stands even when the time
        // is overdrawn, and goes when the limit is zero or negative, where the length is 0
        // whatever was used.
        bool timeLine;
    };
    const QList<Case> cases {
        { 30, 1, 0, 1800, true },
        { 30, 0, 0, 30, true },
        { 30, 2, 0, 30, true },
        { 30, 1, 1850, -50, true },
        { 2, 1, 50, 70, true },
        { 0, 1, 0, 0, false },
        { -5, 1, 100, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeLimit << " " << c.period << " " << c.alreadyUsed);
        Quiz q;
        q.timeLimit = c.timeLimit;
        q.period = c.period;
        studentRecord s;
        s.TimeLimitAlreadyUsed = c.alreadyUsed;
        QuizInfoBlock header;
        header.Initialize(q, &s);
        EXPECT_EQ(header.TimeLimitLength(), c.expected);
        EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining") != nullptr, c.timeLine);
    }
}

// DisplayLinear puts the two score lines, which otherwise share a row, one below the other at full
// width and centred. The second line takes the place 24 pixels down, so the ungraded essays line
// moves on from 154 to 178.
TEST_F(QuizInfoBlockTest, StackedScoreLinesFollowTheNarrowedHeader)
{
    QuizInfoBlock header;
    header.DisplayLinear();
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->geometry(), QRect(20, 130, 600, 20));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->geometry(), QRect(20, 154, 600, 20));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->y(), 178);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);

    QuizInfoBlock narrow;
    EdgeLocks::SetWidth(&narrow, 460);
    narrow.DisplayLinear();
    EXPECT_EQ(Named<CPStaticTextBig>(&narrow, "lblScore")->width(), 420);
    EXPECT_EQ(Named<CPStaticTextBig>(&narrow, "lblQuestionsCorrect")->geometry(), QRect(20, 154, 420, 20));
    // The removals after it move the stacked lines with the rest.
    Quiz q;
    q.name = QStringLiteral("Quiz");
    // With only a name, the author, instructions and time line go, 24 + 28 + 28 = 80 pixels, and
    // the stacked rows rise from 130, 154 and 178 to 50, 74 and 98. No student is needed for a
    // quiz without a time limit.
    narrow.Initialize(q, nullptr);
    EXPECT_EQ(Named<CPStaticTextBig>(&narrow, "lblScore")->y(), 50);
    EXPECT_EQ(Named<CPStaticTextBig>(&narrow, "lblQuestionsCorrect")->y(), 74);
    EXPECT_EQ(Named<CPStaticTextBig>(&narrow, "lblUngradedEssays")->y(), 98);
}

// Narrowing by 180 pixels treats controls in two ways. The button and the questions-correct label
// keep their width and their distance from the right edge, while the name and the score label keep
// their left edge and shrink. The score label ends at 20 + 120 = 140, just where its neighbour
// begins.
TEST_F(QuizInfoBlockTest, NarrowingMovesTheRightLockedControls)
{
    QuizInfoBlock header;
    EdgeLocks::SetWidth(&header, 460);
    EXPECT_EQ(Named<CPPushButton>(&header, "btnTopDone")->geometry(), QRect(351, 18, 90, 20));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->geometry(), QRect(140, 130, 300, 20));
    EXPECT_EQ(Named<StaticText>(&header, "lblQuizName")->width(), 420);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->width(), 120);
}

TEST_F(QuizInfoBlockTest, TopDoneButtonRaisesDoneButtonEachTime)
{
    QuizInfoBlock header;
    int raised = 0;
    QObject::connect(&header, &QuizInfoBlock::DoneButton, [&raised] { ++raised; });
    Named<CPPushButton>(&header, "btnTopDone")->Push();
    // Pushed twice so that a button which raises its signal only the first time would fail.
    Named<CPPushButton>(&header, "btnTopDone")->Push();
    EXPECT_EQ(raised, 2);
}

// Checks the header as constructed, before Initialize: the positions here are the ones the other
// tests' arithmetic starts from, so moving a row in the design means updating their figures too.
TEST_F(QuizInfoBlockTest, DesignLayoutAndTexts)
{
    QuizInfoBlock header;
    EXPECT_EQ(header.size(), QSize(640, 122));
    EXPECT_EQ(Named<StaticText>(&header, "lblQuizName")->geometry(), QRect(20, 14, 600, 30));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblAuthor")->geometry(), QRect(20, 50, 600, 20));
    EXPECT_EQ(Named<Canvas>(&header, "canInstructions")->geometry(), QRect(20, 74, 600, 20));
    EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining")->geometry(), QRect(20, 102, 600, 20));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->text(),
        QStringLiteral("%x% (%y points earned out of %z possible)"));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->text(),
        QStringLiteral("%x questions correct out of %y possible"));
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->text(),
        QStringLiteral("%x ungraded essays. Not final score."));
    EXPECT_EQ(Named<CPPushButton>(&header, "btnTopDone")->text(), QStringLiteral("Done"));
    // The header itself is never shown here, so isVisible() would be false for every child;
    // isHidden() tells which ones were hidden on purpose. The list's type is spelled out because
    // the pointers are of different classes.
    for (QWidget* hidden : std::initializer_list<QWidget*> { Named<QFrame>(&header, "rectEvaluation"),
             Named<CPStaticTextBig>(&header, "lblEvaluation"), Named<CPStaticTextBig>(&header, "lblScore"),
             Named<CPStaticTextBig>(&header, "lblQuestionsCorrect"),
             Named<CPStaticTextBig>(&header, "lblUngradedEssays"),
             Named<CPPushButton>(&header, "btnTopDone") })
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // The interval is set from the start, one second, but the countdown isn't running until
    // something starts it.
    EXPECT_EQ(Named<QTimer>(&header, "timTimer")->interval(), 1000);
    EXPECT_FALSE(header.IsCounting());
}

} // namespace
