/*
 * Checks how a question panel shows the question's text with its point value behind it: which
 * suffix is chosen, how tall the text gets, where the answers land below it and how the suffix
 * reads beside right-to-left text. The panel tests fill in a question of the fixture's quiz, build
 * a panel from it and look up the parts by name. Quiz and question must be complete before the
 * build, which draws and lays out the text. Expected heights are measured from the same text and
 * suffix.
 */
#include "PanelTestSupport.h"
#include "questionview/PanelPictures.h"
#include "support/Named.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/PagePanel.h"
#include "util/gui/GeneralWindows.h"

namespace {

class QuestionTextTest : public PanelTest
{
protected:
    void TearDown() override
    {
        // The hook belongs to no fixture object, so one left in place would make pictures fail in
        // later tests of the same run.
        PanelPictures::SetFailureForTesting(nullptr);
        PanelTest::TearDown();
    }

    // The question's text as the panel shows it: its plain text and the suffix run.
    static FormattedText Shown(const QString& question, const QString& suffix)
    {
        // The suffix goes in as a run of its own and an empty one adds no run, so the text
        // measured here has the runs the panel is expected to draw.
        FormattedText text(question, FormattedText::kPlainText);
        if (!suffix.isEmpty())
            text.StyleRuns().append(std::make_shared<FormattedTextRun>(suffix));
        return text;
    }
};

TEST_F(QuestionTextTest, ThePointValueFollowsTheTypeAndTheQuizsSetting)
{
    // Option 0 gives multiple select a value per correct choice (3 points over 2 choices is 1.5),
    // option 1 the whole 3. Matching divides by its pairs under both: 4 over 4 is 1, 3 over 2 is
    // 1.5. Option 2 hides the value for the types tried with it, and a survey shows none even
    // under 0 or 1. With nothing to divide by, the suffix is empty instead of a division by zero.
    const struct
    {
        int32_t type;
        int32_t option;
        double points;
        int correctChoices;
        int pairs;
        const char* suffix;
    } cases[] = {
        { questionRecord::kMultipleChoice, 0, 2, 1, 0, " (2 points)" },
        { questionRecord::kMultipleChoice, 1, 1, 1, 0, " (1 points)" }, // no singular form
        { questionRecord::kMultipleChoice, 5, 2.5, 1, 0, " (2.5 points)" },
        { questionRecord::kFillInTheBlank, 0, 1.0 / 3, 0, 0, " (0.3333333333 points)" },
        { questionRecord::kEssay, 0, 10, 0, 0, " (10 points)" },
        { questionRecord::kTrueFalse, 1, 1, 0, 0, " (1 points)" },
        { questionRecord::kNumeric, 0, 3, 0, 0, " (3 points)" },
        { questionRecord::kMultipleSelect, 0, 3, 2, 0, " (1.5 points per correct choice)" },
        { questionRecord::kMultipleSelect, 1, 3, 2, 0, " (3 points)" },
        { questionRecord::kMultipleSelect, 0, 3, 0, 0, "" }, // no correct choice: no value per choice
        { questionRecord::kMultipleSelect, 1, 3, 0, 0, " (3 points)" },
        { questionRecord::kMatching, 0, 4, 0, 4, " (1 points per match)" },
        { questionRecord::kMatching, 1, 3, 0, 2, " (1.5 points per match)" },
        { questionRecord::kMatching, 0, 4, 0, 0, "" }, // no pairs: no value per match
        { questionRecord::kSurvey, 0, 4, 0, 0, "" },
        { questionRecord::kSurvey, 1, 4, 0, 0, "" },
        { questionRecord::kMultipleChoice, 2, 2, 1, 0, "" },
        { questionRecord::kMultipleSelect, 2, 3, 2, 0, "" },
        { questionRecord::kMatching, 2, 4, 0, 4, "" },
        { questionRecord::kEssay, 2, 10, 0, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " type " + std::to_string(c.type));
        quiz->PointDisplayOption = c.option;
        auto question = AddQuestion(c.type);
        question->pointValue = c.points;
        for (int i = 1; i <= c.correctChoices; ++i)
            question->MSCorrectAnswers.append(i);
        for (int i = 0; i < c.pairs; ++i) {
            question->matches.append(QStringLiteral("left"));
            question->matches2.append(QStringLiteral("right"));
        }
        EXPECT_EQ(QuestionContainer::PointValueSuffix(*question), QString::fromLatin1(c.suffix));
        auto panel = Build(question);
        const int32_t height = StyledTextDrawing::FormattedTextHeight(
            Shown(question->question, QString::fromLatin1(c.suffix)), 560);
        EXPECT_EQ(Named<Canvas>(panel.get(), "canQuestion")->height(), height);
    }
    questionRecord orphan; // no quiz: the values are shown
    orphan.questionType = questionRecord::kMultipleChoice;
    orphan.pointValue = 2;
    // The last case left the quiz's option at 2, which hides values. The value shows here all the
    // same, so a record outside the quiz is not governed by it.
    EXPECT_EQ(QuestionContainer::PointValueSuffix(orphan), QStringLiteral(" (2 points)"));
}

TEST_F(QuestionTextTest, TheQuestionCanvasTakesTheTextsHeightAndTheAnswersFollowIt)
{
    const QString longText = QStringLiteral(
        "Read the passage below carefully. Then decide which of the statements that follow it describes the "
        "author's main argument best, keeping in mind that more than one statement may seem right at first "
        "sight, and that the author changes her mind in the last paragraph, where she admits that the "
        "evidence "
        "from the second experiment does not support the conclusion she drew from the first one.");
    for (int width : { 640, 800, 480 }) {
        for (const QString& text : { QStringLiteral("Short?"), longText }) {
            SCOPED_TRACE(width);
            auto question = AddQuestion(questionRecord::kFillInTheBlank, text);
            question->pointValue = 2;
            auto panel = Build(question, width);
            const int32_t height = StyledTextDrawing::FormattedTextHeight(
                Shown(text, QStringLiteral(" (2 points)")), width - 80);
            EXPECT_EQ(
                Named<Canvas>(panel.get(), "canQuestion")->geometry(), QRect(56, 10, width - 80, height));
            EXPECT_EQ(
                Named<Canvas>(panel.get(), "canQuestion")->Backdrop().size(), QSize(width - 80, height));
            // 18 is the canvas's top at 10 and the gap of 8. A text 20 high puts the answers at
            // 38, and with 30 for the fill-in row and 10 below it the panel is 78 high.
            EXPECT_EQ(panel->PagePanel1()->y(), 18 + height); // 8 below the text, taller or shorter than 72
            EXPECT_EQ(panel->height(), 18 + height + 30 + 10);
            // No plain-text fallback: the label is not even made.
            EXPECT_EQ(Named<CPStaticTextBig>(panel.get(), "lblQuestion"), nullptr);
        }
    }
}

TEST_F(QuestionTextTest, AStyledQuestionKeepsItsStylingAndIsNotChanged)
{
    auto question = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("plain form"));
    question->pointValue = 3;
    auto styled = std::make_shared<FormattedText>(QStringLiteral("Big "), FormattedText::kPlainText);
    styled->StyleRuns().first()->TextSize = 30;
    auto second = std::make_shared<FormattedTextRun>(QStringLiteral("and red"));
    second->TextColor = QColor(255, 0, 0);
    styled->StyleRuns().append(second);
    question->StyledQuestion = styled;
    // Taken before the panel is built. Were the point value appended to the question's own text,
    // that text would have three runs afterwards and would gain another with each further panel.
    const QString before = styled->ToXML();
    auto panel = Build(question);
    EXPECT_EQ(styled->StyleRuns().size(), 2);
    EXPECT_EQ(styled->ToXML(), before);
    FormattedText shown = *styled->MakeCopy();
    shown.StyleRuns().append(std::make_shared<FormattedTextRun>(QStringLiteral(" (3 points)")));
    EXPECT_EQ(Named<Canvas>(panel.get(), "canQuestion")->height(),
        StyledTextDrawing::FormattedTextHeight(shown, 560));
    EXPECT_GT(
        Named<Canvas>(panel.get(), "canQuestion")->height(), 30); // the large run sets the line's height

    // A styled text without characters shows the plain question instead.
    auto empty = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("The plain question"));
    // The pointer is set, so the fallback has to look at whether the text has characters, not at
    // whether a styled text exists.
    empty->StyledQuestion = std::make_shared<FormattedText>(QString(), FormattedText::kPlainText);
    empty->pointValue = 1;
    panel = Build(empty);
    EXPECT_EQ(Named<Canvas>(panel.get(), "canQuestion")->height(),
        StyledTextDrawing::FormattedTextHeight(
            Shown(QStringLiteral("The plain question"), QStringLiteral(" (1 points)")), 560));
}

TEST_F(QuestionTextTest, WithoutAPictureTheTextIsShownPlainInTheLabel)
{
    // Returning true makes a picture fail. Here that hits requests with a depth of 32, whatever
    // the other two arguments, which leaves the canvas without a backdrop and brings in the label.
    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t depth) { return depth == 32; });
    auto question = AddQuestion(questionRecord::kTrueFalse, QStringLiteral("Is the sky blue?"));
    question->pointValue = 2;
    auto panel = Build(question);
    CPStaticTextBig* label = Named<CPStaticTextBig>(panel.get(), "lblQuestion");
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("Is the sky blue? (2 points)"));
    // The label sits 4 to the right of and below the canvas's corner at (56, 10), is 1 wider than
    // its 560 and takes its height from its own text.
    EXPECT_EQ(label->geometry(), QRect(60, 14, 561, General::IdealHeight(label)));
    EXPECT_TRUE(Named<Canvas>(panel.get(), "canQuestion")->Backdrop().isNull());
    EXPECT_EQ(Named<Canvas>(panel.get(), "canQuestion")->height(),
        StyledTextDrawing::FormattedTextHeight(
            Shown(QStringLiteral("Is the sky blue?"), QStringLiteral(" (2 points)")), 560));
    // With the label shown, the answers are placed from its bottom edge with a gap of 4, not from
    // the canvas's.
    EXPECT_EQ(panel->PagePanel1()->y(), label->y() + label->height() + 4);
    EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + 46 + 10);
}

TEST_F(QuestionTextTest, ThePointValueTextsAreLocalized)
{
    // The number takes the place of %x. These texts have no leading space, so the one in " (2
    // points)" is put in when the suffix is made.
    EXPECT_EQ(QuestionContainer::kQuestionContainer_PointValue(), QStringLiteral("(%x points)"));
    EXPECT_EQ(QuestionContainer::kQuestionContainer_PointValueMS(),
        QStringLiteral("(%x points per correct choice)"));
    EXPECT_EQ(QuestionContainer::kQuestionContainer_PointValueMT(), QStringLiteral("(%x points per match)"));
}

// An override, embedding or isolate the teacher's text leaves open ends with the text: the point
// value after it reads as it does after the same text closed by the teacher, and a screen reader
// hears the teacher's characters and the point value, nothing added.
TEST_F(QuestionTextTest, TheTextsOpenDirectionalControlsEndBeforeThePointValue)
{
    // Each text is paired with itself closed by hand. Closing goes from the inside out: in the
    // second case U+2069 ends the isolate U+2066 first, then U+202C ends the embedding U+202B.
    const struct
    {
        const char* name;
        QString open;
        QString closed;
    } cases[] = {
        { "a right-to-left override", QStringLiteral("\u202EWhat is it"),
            QStringLiteral("\u202EWhat is it\u202C") },
        { "an isolate inside an embedding", QStringLiteral("\u202BWhat \u2066is it"),
            QStringLiteral("\u202BWhat \u2066is it\u2069\u202C") },
    };
    for (const auto& c : cases) {
        auto open = AddQuestion(questionRecord::kMultipleChoice, c.open);
        open->pointValue = 2;
        auto closed = AddQuestion(questionRecord::kMultipleChoice, c.closed);
        closed->pointValue = 2;
        auto openPanel = Build(open);
        auto closedPanel = Build(closed);
        const Canvas* openText = Named<Canvas>(openPanel.get(), "canQuestion");
        EXPECT_EQ(openText->Backdrop(), Named<Canvas>(closedPanel.get(), "canQuestion")->Backdrop())
            << c.name;
        EXPECT_EQ(openText->accessibleName(), c.open + QStringLiteral(" (2 points)")) << c.name;
        EXPECT_EQ(openPanel->accessibleName(), QuestionContainer::AccessibleNameOf(1, *open)) << c.name;
        EXPECT_TRUE(openPanel->accessibleName().endsWith(c.open + QStringLiteral(" (2 points)"))) << c.name;
    }
}

// After a Hebrew question the point value reads in its own order, "(2 points)", at the left end
// where the question's paragraph ends, apart from a Latin word that ends the question: the digit
// stands just after the opening bracket, at the left of the ink. Found from the ink: the question
// with 2 points against the same with 3.
TEST_F(QuestionTextTest, ThePointValueAfterAHebrewQuestionReadsInItsOwnOrder)
{
    // Gives the first and last column with a pixel darker than 160, or -1 for both when the
    // picture has none.
    const auto inkColumns = [](const QImage& image) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (qGray(image.pixel(x, y)) < 160) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return std::pair { first, last };
    };
    // The point value alone, as a left-to-right text draws it.
    const FormattedText alone(QStringLiteral("(2 points)"), FormattedText::kPlainText);
    const auto [aloneFirst, aloneLast]
        = inkColumns(StyledTextDrawing::DrawFormattedTextImage(alone, 560, Qt::white)
                         .convertToFormat(QImage::Format_RGB32));
    const int pointValueWidth = aloneLast - aloneFirst;
    // A Latin word at the end is the harder case: without separation it would join the point value
    // in one left-to-right run, and the digit would move away from the left edge.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        { "a Hebrew question", QStringLiteral("\u05DE\u05D4 \u05D4\u05D1\u05D9\u05E8\u05D4?") },
        { "a Latin word last", QStringLiteral("\u05E9\u05DC\u05D5\u05DD Next") },
    };
    for (const auto& c : cases) {
        const auto picture = [&](double points) {
            auto question = AddQuestion(questionRecord::kMultipleChoice, c.text);
            question->pointValue = points;
            auto panel = Build(question);
            return Named<Canvas>(panel.get(), "canQuestion")
                ->Backdrop()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage two = picture(2);
        const QImage three = picture(3);
        // The scan below uses the bounds of the first picture for both, so a difference in size
        // has to stop the test here.
        ASSERT_EQ(two.size(), three.size()) << c.name;
        int firstDifference = -1;
        for (int x = 0; x < two.width() && firstDifference < 0; ++x) {
            for (int y = 0; y < two.height(); ++y) {
                if (two.pixel(x, y) != three.pixel(x, y)) {
                    firstDifference = x;
                    break;
                }
            }
        }
        // Must stop the test: with -1 left in place the distance below would be negative and the
        // last check would pass.
        ASSERT_GE(firstDifference, 0) << c.name;
        const int firstInk = inkColumns(two).first;
        // The paragraph reads right to left: its point value, at its end, stands at the left.
        EXPECT_LT(firstInk, 10) << c.name;
        // With a point value 60 wide, the digit has to begin less than 20 from the left ink, which
        // leaves room for the bracket. Laid out right to left, the digit would stand near the
        // right end of the value instead.
        EXPECT_LT(firstDifference - firstInk, pointValueWidth / 3) << c.name;
    }
}

} // namespace
