// The score header: what the header shows of a graded attempt (score, questions correct, essays
// still to grade, the evaluation band reached), where its lines stand and how its height follows
// them; the evaluation band chosen for a value.
#include "TestWindowSupport.h"
#include "students/EvaluationEntry.h"
#include "support/DesktopFonts.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/EdgeLocks.h"
#include "ui/StaticText.h"
#include "util/gui/GeneralWindows.h"

#include <QFrame>
#include <QTimer>

namespace {

// Builds small quizzes, gives a student answers or hand-set points, and checks the texts,
// positions and height of the header that results. The usual path is questions and bands first,
// then Initialize, which lays out the header with its instructions, then InitializeScore, which
// takes those away and puts the score lines and the evaluation box in their place. Later changes
// to the student are checked on a new header. ScoredHeader widens the access of GetEvaluation, so
// that the choice of a band can be tested apart from the layout.
class ScoredHeader : public QuizInfoBlock
{
public:
    using QuizInfoBlock::GetEvaluation;
};

// The helpers add to the quiz and student that the base fixture holds, so a table-driven test has
// to call NewQuiz at the start of each case. Otherwise the questions and bands of earlier cases
// would add to the totals of the next one.
class ScoreHeaderTest : public TestWindowTest
{
protected:
    // A new quiz for the next case of a table, set up as the fixture's.
    void NewQuiz()
    {
        // What the last case opened is closed while its quiz is still the current one; only then
        // is the quiz replaced.
        CloseEverything();
        MakeQuiz();
    }

    // A multiple-choice question worth `points`, answered right or wrong.
    void AddChoiceQuestion(double points, bool right)
    {
        auto q = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Pick one"));
        q->pointValue = points;
        q->MCCorrectAnswer = 1;
        // Choice 1 is the right one, so giving 2 makes a wrong answer. The answer is filed under
        // the question's own index, which AddQuestion has already set.
        student->SetMCAnswerGiven(q->index, right ? 1 : 2);
    }

    // A question whose points the teacher set by hand.
    void AddQuestionEarning(double points, double earned)
    {
        auto q = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Pick one"));
        q->pointValue = points;
        q->MCCorrectAnswer = 1;
        // The forced score is stored as 100 plus hundredths of a point: 7.5 points become 850, and
        // 0 points become 100. The cast drops whatever is smaller than a hundredth.
        student->SetForceCorrect(q->index, 100 + static_cast<int32_t>(earned * 100));
    }

    // Bands are kept in the order they are added, not sorted by minimum. The evaluation tests rely
    // on this to mix up the order and to repeat a minimum.
    void AddBand(double minScore, const QString& message)
    {
        quiz->EvaluationEntries.append(std::make_shared<EvaluationEntry>(minScore, message));
    }

    // Every score line shown lies inside the header.
    static void ExpectLinesInside(const QuizInfoBlock& header)
    {
        // The evaluation box and the text on it are checked separately, since the text is placed
        // by its own coordinates and could leave the header even where the box does not.
        for (QWidget* control : std::initializer_list<QWidget*> { Named<CPStaticTextBig>(&header, "lblScore"),
                 Named<CPStaticTextBig>(&header, "lblQuestionsCorrect"),
                 Named<CPStaticTextBig>(&header, "lblUngradedEssays"),
                 Named<QFrame>(&header, "rectEvaluation"),
                 Named<CPStaticTextBig>(&header, "lblEvaluation") }) {
            // isHidden reports whether the control itself was hidden. isVisible would be false for
            // the whole list here, because the header under test is not shown on screen.
            if (control->isHidden())
                continue;
            // A control's geometry is in its parent's coordinates, so it is compared with a
            // rectangle at 0,0 of the header's size, not with the header's own geometry.
            EXPECT_TRUE(QRect(QPoint(0, 0), header.size()).contains(control->geometry()))
                << control->objectName().toStdString() << " at " << control->y() << "+" << control->height()
                << " in a header of " << header.width() << " x " << header.height();
        }
    }
};

// More points can be earned than were possible: the right choices give 5 + 5 + 5 + 2.5 = 17.5 and
// the graded essay adds 10, which makes 27.5, while the five choice questions alone make up the 20
// possible.
TEST_F(ScoreHeaderTest, ScoreLineCarriesPercentagePointsAndWhatWasPossible)
{
    AddChoiceQuestion(5, true);
    AddChoiceQuestion(5, true);
    AddChoiceQuestion(5, true);
    AddChoiceQuestion(2.5, true);
    AddChoiceQuestion(2.5, false);
    // An essay's points are left out of what was possible, and so is a survey's question.
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"))->pointValue = 10;
    // Questions are numbered from 1 here: the essay follows five choice questions, so it is number
    // 6, and the survey after it is number 7.
    student->SetTGPoints(6, 10);
    AddQuestion(questionRecord::kSurvey, QStringLiteral("Did you like it?"));
    quiz->Question(7)->pointValue = 0;
    ASSERT_EQ(quiz->PointsPossible(false), 20);

    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    header.InitializeScore(*student);
    // The percentage is taken from the student and formatted, so this line pins the wording and
    // the points, not the percentage itself. The next test checks a percentage by value.
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->text(),
        QStringLiteral("%1% (27.5 points earned out of 20 possible)")
            .arg(General::MyCStr(student->Percentage())));
    // 7 questions, one essay and one survey: 5 can be right.
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->text(),
        QStringLiteral("4 questions correct out of 5 possible"));
    EXPECT_FALSE(Named<CPStaticTextBig>(&header, "lblScore")->isHidden());
    EXPECT_FALSE(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->isHidden());
    // The essay was graded: no warning.
    EXPECT_TRUE(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->isHidden());
}

// Two questions of 10 points earn 10 and 7.5, so 17.5 of 20 gives 87.5%. The fraction has to
// survive in both the percentage and the points, while the whole number 20 shows no decimals.
TEST_F(ScoreHeaderTest, FractionalScoresShowTheirDecimals)
{
    AddQuestionEarning(10, 10);
    AddQuestionEarning(10, 7.5);
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    header.InitializeScore(*student);
    ASSERT_DOUBLE_EQ(student->Percentage(), 87.5);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->text(),
        QStringLiteral("87.5% (17.5 points earned out of 20 possible)"));
}

TEST_F(ScoreHeaderTest, QuestionsLineCountsOnlyQuestionsThatCanBeRight)
{
    // The first three of the seven are answered right. The two essays and the survey added below
    // bring the quiz to ten questions, yet the line still has to say 7 possible.
    for (int i = 0; i < 7; ++i)
        AddChoiceQuestion(1, i < 3);
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"));
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain again"));
    AddQuestion(questionRecord::kSurvey, QStringLiteral("Opinion"));
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    header.InitializeScore(*student);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->text(),
        QStringLiteral("3 questions correct out of 7 possible"));
    // Two essays not graded yet; one alone reads the same way.
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->text(),
        QStringLiteral("2 ungraded essays. Not final score."));
    EXPECT_FALSE(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->isHidden());

    // Number 9 is the second essay, after seven choice questions and the first essay. Giving it
    // points counts as grading it, which leaves one essay open.
    student->SetTGPoints(9, 2);
    QuizInfoBlock one;
    one.Initialize(*quiz, student.get());
    one.InitializeScore(*student);
    EXPECT_EQ(Named<CPStaticTextBig>(&one, "lblUngradedEssays")->text(),
        QStringLiteral("1 ungraded essays. Not final score."));
}

// The rows below the header's items: with the instructions and the time line gone, the score
// row starts where the instructions stood.
struct RowsCase
{
    const char* label;
    bool points;
    bool ungradedEssay;
    bool band;
};

// Each row is present or absent by the case's flags, and the expected top of the next row and the
// height of the header are added up beside it. The two sums differ because a row's step to the
// next line need not equal what it adds to the height.
TEST_F(ScoreHeaderTest, RowsShownAndLeftOutSetTheHeadersHeight)
{
    const QList<RowsCase> cases {
        { "score only", true, false, false },
        { "score and essays", true, true, false },
        { "everything", true, true, true },
        { "essays and band, no points", false, true, true },
        { "band only", false, false, true },
        { "nothing", false, false, false },
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.label);
        NewQuiz();
        // A time limit gives the header a time line and a running timer, so the test can see that
        // InitializeScore takes away the one and stops the other.
        quiz->timeLimit = 10;
        // A question worth 0 leaves nothing possible, and that is what hides the score row. The
        // quiz still has a question in it.
        AddChoiceQuestion(c.points ? 4 : 0, true);
        if (c.ungradedEssay)
            AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"))->pointValue = 0;
        // Option 0 compares points earned with a band's minimum. With a minimum of -5 the band is
        // reached even in the cases where no points are earned.
        quiz->EvaluateOption = 0;
        if (c.band)
            AddBand(-5, QStringLiteral("Well done."));

        QuizInfoBlock header;
        header.Initialize(*quiz, student.get());
        header.StartTimer();
        ASSERT_TRUE(header.IsCounting());
        // The top has to be read before InitializeScore, which removes the instructions canvas.
        const int32_t instructionsTop = Named<Canvas>(&header, "canInstructions")->y();
        header.InitializeScore(*student);

        EXPECT_FALSE(header.IsCounting());
        EXPECT_EQ(Named<Canvas>(&header, "canInstructions"), nullptr);
        EXPECT_EQ(Named<StaticText>(&header, "lblTimeRemaining"), nullptr);
        // Name and author stay; the top Done button shows.
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblAuthor")->y(), 50);
        ASSERT_NE(Named<CPPushButton>(&header, "btnTopDone"), nullptr);
        EXPECT_FALSE(Named<CPPushButton>(&header, "btnTopDone")->isHidden());

        // The score row took the instructions' place (8 below the author line, as they were).
        int32_t next = instructionsTop;
        // Without the instructions the header ends where the author line does, 8 above their old
        // top. With T as that top and a box of height h, the "everything" case puts the box at T +
        // 24 + 28 = T + 52 and makes the header T - 8 + 28 + 28 + h + 8 = T + 56 + h, which leaves
        // 4 below the box.
        int32_t height = instructionsTop - 8;
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->isHidden(), !c.points);
        if (c.points) {
            EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblScore")->y(), next);
            EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->y(), next);
            next += 24;
            height += 28;
        }
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->isHidden(), !c.ungradedEssay);
        // The position is checked even when the line is hidden: hidden controls are still moved to
        // where the next row would start. The same holds for the evaluation box below.
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->y(), next);
        if (c.ungradedEssay) {
            next += 28;
            height += 28;
        }
        EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->isHidden(), !c.band);
        EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblEvaluation")->isHidden(), !c.band);
        EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->y(), next);
        if (c.band) {
            // The box is the ideal height of its wrapped text plus 10 above and 10 below, which is
            // why the text starts 10 under the box's top.
            EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->height(),
                General::IdealHeight(Named<CPStaticTextBig>(&header, "lblEvaluation")) + 20);
            EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblEvaluation")->y(),
                Named<QFrame>(&header, "rectEvaluation")->y() + 10);
            EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblEvaluation")->text(), QStringLiteral("Well done."));
            height += Named<QFrame>(&header, "rectEvaluation")->height() + 8;
        }
        EXPECT_EQ(header.height(), height);
        ExpectLinesInside(header);
        // A tick already queued writes nothing to the closed time line.
        header.timTimer_Action();
    }
}

TEST_F(ScoreHeaderTest, LongEvaluationMessageGrowsItsBox)
{
    AddChoiceQuestion(1, true);
    // Option 1 compares the percentage. One right answer out of one gives 100, which reaches the
    // band at 50.
    quiz->EvaluateOption = 1;
    AddBand(50,
        QStringLiteral(
            "An excellent result: you answered every question of this review correctly, and you are "
            "ready for the unit test next week. Keep practising the harder problems all the same."));
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    // Both heights are taken before InitializeScore, since the expected height is worked out from
    // what the header loses and gains in that call.
    const int32_t before = header.height();
    const int32_t instructions = Named<Canvas>(&header, "canInstructions")->height();
    header.InitializeScore(*student);
    const int32_t box = Named<QFrame>(&header, "rectEvaluation")->height();
    EXPECT_GE(box, 20 + 2 * 15) << "two lines at least";
    EXPECT_EQ(box, General::IdealHeight(Named<CPStaticTextBig>(&header, "lblEvaluation")) + 20);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblEvaluation")->height(), box - 20);
    // Without word wrap the ideal height would be that of a single line, and the box would not
    // grow with the message.
    EXPECT_TRUE(Named<CPStaticTextBig>(&header, "lblEvaluation")->wordWrap());
    // The header lost the instructions (there was no time line) and gained the score row and the
    // box.
    EXPECT_EQ(header.height(), before - (instructions + 8) + 28 + box + 8);
    ExpectLinesInside(header);
}

// In a header laid out by DisplayLinear the questions line goes under the score. With the score at
// S, the questions stand at S + 24, the essays at S + 48 and the box at S + 76, so the stacking
// costs one more step of 24 than the side-by-side row.
TEST_F(ScoreHeaderTest, ScoreLinesStayInsideAHeaderNarrowedBesideTheWordBank)
{
    AddChoiceQuestion(3, true);
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"));
    AddBand(0, QStringLiteral("Thank you for taking the quiz; your teacher will grade the essay."));
    QuizInfoBlock header;
    // The width and the linear layout are set before Initialize, so that the lines are placed for
    // the narrow header from the start.
    EdgeLocks::SetWidth(&header, 460);
    header.DisplayLinear();
    header.Initialize(*quiz, student.get());
    header.InitializeScore(*student);
    EXPECT_FALSE(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->isHidden());
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->y(),
        Named<CPStaticTextBig>(&header, "lblScore")->y() + 24);
    EXPECT_EQ(Named<CPStaticTextBig>(&header, "lblUngradedEssays")->y(),
        Named<CPStaticTextBig>(&header, "lblQuestionsCorrect")->y() + 24);
    EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->y(),
        Named<CPStaticTextBig>(&header, "lblUngradedEssays")->y() + 28);
    // The box is 40 narrower than the header of 460.
    EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->width(), 420);
    ExpectLinesInside(header);
    EXPECT_EQ(header.height(),
        Named<QFrame>(&header, "rectEvaluation")->y() + Named<QFrame>(&header, "rectEvaluation")->height()
            + 4);

    // Without points the stacked row goes whole, and the lines below close up to its place.
    NewQuiz();
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"));
    QuizInfoBlock essays;
    EdgeLocks::SetWidth(&essays, 460);
    essays.DisplayLinear();
    essays.Initialize(*quiz, student.get());
    essays.InitializeScore(*student);
    EXPECT_TRUE(Named<CPStaticTextBig>(&essays, "lblScore")->isHidden());
    // The hidden score line keeps its place and serves as the mark for where the row would have
    // begun.
    EXPECT_EQ(Named<CPStaticTextBig>(&essays, "lblUngradedEssays")->y(),
        Named<CPStaticTextBig>(&essays, "lblScore")->y());
    ExpectLinesInside(essays);
}

// The score and the questions line stand side by side in halves of the row while each holds its
// text there; a line too long for its half, in the design's font or a desktop's larger one, stacks
// them as beside a word bank, and a stacked line too long for the header wraps. Nothing is cut,
// and nothing stands over anything else.
TEST_F(ScoreHeaderTest, ScoreLinesTooLongForTheirHalvesStackAndWrap)
{
    struct Points
    {
        const char* label;
        QList<double> points;
    };
    // The points are earned in full, so the lines read 8 out of 8 and 150.5 out of 150.5. The
    // decimals and extra digits are what make the second one long.
    const QList<Points> scores {
        { "a short score", { 2, 2, 2, 2 } },
        { "a long score", { 50, 50, 50, 0.5 } },
    };
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        for (const Points& score : scores) {
            SCOPED_TRACE(score.label);
            for (int width : { 640, 460 }) {
                SCOPED_TRACE(width);
                NewQuiz();
                // The font is set before the header is built, so that its controls are created and
                // measured with it.
                QApplication::setFont(desktop.font);
                for (double points : score.points)
                    AddQuestionEarning(points, points);
                AddBand(0, QStringLiteral("Well done!"));
                QuizInfoBlock header;
                EdgeLocks::SetWidth(&header, width);
                if (width < 640)
                    header.DisplayLinear();
                header.Initialize(*quiz, student.get());
                header.InitializeScore(*student);
                const CPStaticTextBig* scoreLine = Named<CPStaticTextBig>(&header, "lblScore");
                const CPStaticTextBig* questionsLine = Named<CPStaticTextBig>(&header, "lblQuestionsCorrect");
                EXPECT_TRUE(ShowsWholeText(scoreLine)) << scoreLine->text().toStdString();
                EXPECT_TRUE(ShowsWholeText(questionsLine)) << questionsLine->text().toStdString();
                ExpectLinesInside(header);
                // The laid-out text is given relative to its label, so it is moved by the label's
                // position before the two are compared. Text and label are checked separately
                // because text can run out of its label and meet the other line while the labels
                // stay apart.
                const QRect scoreText = LaidOutText(scoreLine).translated(scoreLine->pos());
                const QRect questionsText = LaidOutText(questionsLine).translated(questionsLine->pos());
                EXPECT_FALSE(scoreText.intersects(questionsText));
                EXPECT_FALSE(scoreLine->geometry().intersects(questionsLine->geometry()));
                EXPECT_GT(Named<QFrame>(&header, "rectEvaluation")->y(),
                    questionsLine->y() + questionsLine->height());
                // Side by side is required just for the short score at full width in a 13 pixel
                // font. In the other combinations either arrangement passes, as long as nothing is
                // cut or overlaps.
                if (width == 640 && score.points.first() == 2 && desktop.font.pixelSize() == 13) {
                    EXPECT_EQ(questionsLine->y(), scoreLine->y()); // the design's row
                }
            }
        }
    }
}

// An empty name leaves the button out altogether, rather than hiding it, and the score lines still
// have to appear.
TEST_F(ScoreHeaderTest, HeaderWithoutANameHasNoTopDoneButton)
{
    quiz->name.clear();
    AddChoiceQuestion(1, true);
    QuizInfoBlock header;
    header.Initialize(*quiz, student.get());
    header.InitializeScore(*student);
    EXPECT_EQ(Named<CPPushButton>(&header, "btnTopDone"), nullptr);
    EXPECT_FALSE(Named<CPStaticTextBig>(&header, "lblScore")->isHidden());
}

// A total of 1000 points lets a case hit a percentage to a tenth: 899 earned is 89.9%, just under
// a band at 90.
struct BandCase
{
    const char* label;
    int32_t option;
    double earned; // of 1000 points possible: the percentage is earned / 10
    QList<std::pair<double, QString>> bands;
    QString expected;
};

TEST_F(ScoreHeaderTest, EvaluationPicksTheHighestBandReached)
{
    // The minimums are out of order on purpose: with 90 standing before 70, taking the last band
    // reached would give "Good" for 90%.
    const QList<std::pair<double, QString>> bands = { { 0, QStringLiteral("Keep trying") },
        { 90, QStringLiteral("Excellent") }, { 70, QStringLiteral("Good") } };
    // Some cases tell two rules apart. 75 points under option 0 reach the band at 70, where the
    // percentage, 7.5, would reach none. With equal minimums the later band must not replace the
    // earlier. At 95% the band at 90 wins although its message is empty, with no falling back to
    // "Ten".
    const QList<BandCase> cases {
        { "percentage at a band's minimum", 1, 900, bands, QStringLiteral("Excellent") },
        { "percentage just below it", 1, 899, bands, QStringLiteral("Good") },
        { "percentage of zero", 1, 0, bands, QStringLiteral("Keep trying") },
        { "below every band", 1, 50, { { 10, QStringLiteral("Ten") }, { 70, QStringLiteral("Good") } },
            QString() },
        { "equal minimums: the earlier band", 1, 800,
            { { 70, QStringLiteral("First") }, { 70, QStringLiteral("Second") } }, QStringLiteral("First") },
        { "points earned", 0, 75,
            { { 70, QStringLiteral("Seventy points") }, { 80, QStringLiteral("Eighty") } },
            QStringLiteral("Seventy points") },
        { "another option compares 0", 2, 1000,
            { { -1, QStringLiteral("Below zero") }, { 0, QStringLiteral("Zero") },
                { 1, QStringLiteral("One") } },
            QStringLiteral("Zero") },
        { "no bands", 1, 1000, {}, QString() },
        { "a band without a message", 1, 950, { { 10, QStringLiteral("Ten") }, { 90, QString() } },
            QString() },
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.label);
        NewQuiz();
        AddQuestionEarning(1000, c.earned);
        quiz->EvaluateOption = c.option;
        for (const auto& [minimum, message] : c.bands)
            AddBand(minimum, message);
        ScoredHeader header;
        // GetEvaluation is called before Initialize, so its result has to come from the quiz and
        // student passed in. A null and an empty QString compare equal, so "no band" and "a band
        // without a message" look the same here.
        EXPECT_EQ(header.GetEvaluation(*quiz, *student), c.expected);
        header.Initialize(*quiz, student.get());
        header.InitializeScore(*student);
        // A band without a message shows no box.
        EXPECT_EQ(Named<QFrame>(&header, "rectEvaluation")->isHidden(), c.expected.isEmpty());
    }
}

// A percentage of zero does reach a band at 0, as the table above shows. With nothing possible
// there is no percentage at all, and this must not be treated as zero, or the band would be shown
// for a quiz still waiting to be graded.
TEST_F(ScoreHeaderTest, PercentageOfNothingPossibleReachesNoBand)
{
    // Only an essay, not graded: no points possible, no percentage.
    AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"));
    quiz->EvaluateOption = 1;
    AddBand(0, QStringLiteral("Everyone"));
    ScoredHeader header;
    EXPECT_EQ(header.GetEvaluation(*quiz, *student), QString());
    header.Initialize(*quiz, student.get());
    header.InitializeScore(*student);
    EXPECT_TRUE(Named<CPStaticTextBig>(&header, "lblScore")->isHidden());
    EXPECT_TRUE(Named<QFrame>(&header, "rectEvaluation")->isHidden());
}

} // namespace
