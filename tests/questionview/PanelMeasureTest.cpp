// A question's panel height known without making the panel: the measure agrees with the panel that
// Initialize makes, for every question type, at the design width and narrowed beside a word bank,
// in the desktop fonts a student may have, on a realistic quiz as a download gives it; and it draws
// the same orders of choices and right-column entries that the panel would draw.
#include "PanelTestSupport.h"
#include "RealisticQuiz.h"
#include "questions/resource.h"
#include "questionview/PanelMeasures.h"
#include "questionview/PanelPictures.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"
#include "support/DesktopFonts.h"
#include "support/EveryQuestionType.h"
#include "support/FontSearches.h"
#include "util/LangConstants.h"

namespace {

class PanelMeasureTest : public PanelTest
{
protected:
    // The measured height against the made panel's: first as the page measures a question it has
    // not shown (the orders drawn by the measure), then made again with the orders kept.
    void ExpectMeasuredAsMade(const std::shared_ptr<questionRecord>& question, int32_t width)
    {
        SCOPED_TRACE(question->question.left(40).toStdString());
        QuestionContainer sample;
        sample.SetWidth(width);
        QList<int32_t> choices;
        QList<int32_t> matches;
        StaticRandom::SeedForTesting(7);
        const int32_t measured = sample.MeasuredHeight(*question, choices, matches);
        ASSERT_GT(measured, 0);
        StaticRandom::SeedForTesting(7);
        const std::unique_ptr<QuestionContainer> made = Build(question, width);
        EXPECT_EQ(measured, made->height());
        EXPECT_EQ(choices, made->mChoiceRandomOrder) << "the measure draws the orders the panel draws";
        EXPECT_EQ(matches, made->mMatchRandomOrder);

        auto again = std::make_unique<QuestionContainer>();
        again->SetWidth(width);
        again->mChoiceRandomOrder = choices;
        again->mMatchRandomOrder = matches;
        again->Initialize(1, question, student);
        EXPECT_EQ(measured, again->height());
    }

    // A question of every kind, with long and short captions, styled texts and choices, a word
    // longer than a line, no rows at all.
    QList<std::shared_ptr<questionRecord>> EveryKindOfQuestion()
    {
        quiz->MCRandom = true;
        const QString long1 = QStringLiteral(
            "Plants take in carbon dioxide through the small openings on the underside of their leaves, "
            "take up water through their roots, and use the energy of the light that falls on the leaves "
            "to turn both into sugar, giving off oxygen as they do; at night they only use the sugar.");
        const QString word
            = QStringLiteral("Photosynthesisandrespirationwithoutanyspaceatallinaverylongword");
        const QStringList captions { QStringLiteral("Oxygen"), long1, QStringLiteral("A & B"), QString(),
            word };
        QList<std::shared_ptr<questionRecord>> questions;
        questions.append(AddChoiceQuestion(questionRecord::kMultipleChoice, captions));
        questions.append(AddChoiceQuestion(questionRecord::kMultipleSelect, captions));
        auto styledChoices = AddChoiceQuestion(questionRecord::kMultipleChoice, captions);
        styledChoices->SetStyledChoice(2, Styled(long1));
        styledChoices->SetStyledChoice(3, Styled(QString()));
        questions.append(styledChoices);
        questions.append(AddChoiceQuestion(questionRecord::kMultipleSelect, {}));
        questions.append(
            AddQuestion(questionRecord::kFillInTheBlank, long1 + QStringLiteral("\r\n") + long1));
        questions.append(AddQuestion(questionRecord::kNumeric, QString()));
        questions.append(AddQuestion(questionRecord::kEssay));
        auto oneLineEssay = AddQuestion(questionRecord::kEssay);
        oneLineEssay->essayIsSingleLine = true;
        questions.append(oneLineEssay);
        questions.append(AddQuestion(questionRecord::kTrueFalse, word + QLatin1Char(' ') + word));
        questions.append(
            AddMatching({ QStringLiteral("Bee"), long1, word }, { long1, QStringLiteral("Nest"), word }));
        questions.append(AddMatching({}, {}));
        auto survey = AddQuestion(questionRecord::kSurvey);
        survey->SurveyChoices = captions;
        questions.append(survey);
        questions.append(AddQuestion(questionRecord::kSurvey));
        auto styledText = AddQuestion(questionRecord::kMultipleChoice, long1);
        styledText->StyledQuestion = Styled(long1);
        styledText->StyledQuestion->StyleRuns().first()->TextSize = 24;
        styledText->pointValue = 2.5;
        questions.append(styledText);
        questions.append(
            AddQuestion(questionRecord::kLastType + 1, QStringLiteral("A kind this program does not know")));
        return questions;
    }
};

TEST_F(PanelMeasureTest, EveryKindOfQuestionMeasuresAsItsPanelIsMade)
{
    const QList<std::shared_ptr<questionRecord>> questions = EveryKindOfQuestion();
    EXPECT_EQ(TypesWithoutACase(questions, [](const auto& question) { return question->questionType; }),
        QList<int32_t> {});
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        QApplication::setFont(desktop.font);
        for (const int32_t width : { 640, 460 }) {
            SCOPED_TRACE(width);
            for (const auto& question : std::as_const(questions))
                ExpectMeasuredAsMade(question, width);
        }
    }
}

// An estimate of a question's height draws the same orders as the measure (and so as the panel),
// in the same turn of the shared random source, and comes close to the measure; the panel made
// with the orders it drew stands at the measured height.
TEST_F(PanelMeasureTest, AnEstimateDrawsTheMeasuresOrdersAndComesCloseToIt)
{
    const QList<std::shared_ptr<questionRecord>> questions = EveryKindOfQuestion();
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        QApplication::setFont(desktop.font);
        QuestionContainer estimating;
        estimating.SetWidth(640);
        QuestionContainer measuring;
        measuring.SetWidth(640);
        for (const auto& question : std::as_const(questions)) {
            SCOPED_TRACE(question->question.left(40).toStdString());
            QList<int32_t> choices;
            QList<int32_t> matches;
            StaticRandom::SeedForTesting(7);
            const int32_t estimated = estimating.EstimatedHeight(*question, choices, matches);
            QList<int32_t> measuredChoices;
            QList<int32_t> measuredMatches;
            StaticRandom::SeedForTesting(7);
            const int32_t measured = measuring.MeasuredHeight(*question, measuredChoices, measuredMatches);
            EXPECT_EQ(choices, measuredChoices);
            EXPECT_EQ(matches, measuredMatches);
            // Within a line of text either way.
            EXPECT_NEAR(estimated, measured, 20);
        }
    }
}

// What only a made panel measures is estimated all the same, its orders drawn as the panel would
// draw them: an attachment at kEstimatedMediaHeight, a question text too large to be a picture
// as if it were one, very many rows each as they are measured.
TEST_F(PanelMeasureTest, WhatOnlyAMadePanelMeasuresIsEstimated)
{
    quiz->MCRandom = true;
    auto plain
        = AddChoiceQuestion(questionRecord::kMultipleChoice, { QStringLiteral("A"), QStringLiteral("B") });
    auto attached
        = AddChoiceQuestion(questionRecord::kMultipleChoice, { QStringLiteral("A"), QStringLiteral("B") });
    for (const int kind : { resource::kWebLink, resource::kSoundMovie }) {
        auto media = std::make_shared<resource>();
        media->type = kind;
        media->name = QStringLiteral("A reading");
        attached->resources.append(media);
    }
    QuestionContainer sample;
    sample.SetWidth(640);
    QList<int32_t> choices;
    QList<int32_t> matches;
    const int32_t without = sample.EstimatedHeight(*plain, choices, matches);
    choices.clear();
    EXPECT_EQ(sample.EstimatedHeight(*attached, choices, matches),
        without + 2 * QuestionContainer::kEstimatedMediaHeight);
    EXPECT_EQ(choices.size(), 2);

    auto many = AddQuestion(questionRecord::kMatching);
    for (int i = 1; i <= 80; ++i) {
        many->matches.append(QStringLiteral("Item %1").arg(i));
        many->matches2.append(QStringLiteral("Entry %1").arg(i));
    }
    StaticRandom::SeedForTesting(7);
    choices.clear();
    matches.clear();
    const int32_t estimated = sample.EstimatedHeight(*many, choices, matches);
    StaticRandom::SeedForTesting(7);
    const std::unique_ptr<QuestionContainer> made = Build(many, 640);
    EXPECT_EQ(matches, made->mMatchRandomOrder);
    EXPECT_NEAR(estimated, made->height(), made->height() / 20);

    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t) { return true; });
    EXPECT_GT(sample.EstimatedHeight(*plain, choices, matches), 0);
    PanelPictures::SetFailureForTesting(nullptr);
}

// Where only a made panel can tell the height, the measure says so and draws no order: the
// question's attachments, a question text too large to be a picture (shown in a label instead),
// more rows than a step measures.
TEST_F(PanelMeasureTest, WhatOnlyAMadePanelTellsIsLeftToIt)
{
    quiz->MCRandom = true;
    auto attached
        = AddChoiceQuestion(questionRecord::kMultipleChoice, { QStringLiteral("A"), QStringLiteral("B") });
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    link->name = QStringLiteral("A reading");
    attached->resources.append(link);
    auto many = AddQuestion(questionRecord::kMatching);
    for (int i = 1; i <= 200; ++i) {
        many->matches.append(QStringLiteral("Item %1").arg(i));
        many->matches2.append(QStringLiteral("Entry %1").arg(i));
    }
    auto pictureless = AddQuestion(questionRecord::kMatching);
    pictureless->matches = { QStringLiteral("Bee") };
    pictureless->matches2 = { QStringLiteral("Hive") };
    QuestionContainer sample;
    sample.SetWidth(640);
    for (const auto& question : { attached, many }) {
        QList<int32_t> choices;
        QList<int32_t> matches;
        EXPECT_EQ(sample.MeasuredHeight(*question, choices, matches), -1);
        EXPECT_TRUE(choices.isEmpty());
        EXPECT_TRUE(matches.isEmpty());
    }
    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t) { return true; });
    QList<int32_t> choices;
    QList<int32_t> matches;
    EXPECT_EQ(sample.MeasuredHeight(*pictureless, choices, matches), -1);
    EXPECT_TRUE(matches.isEmpty());
    PanelPictures::SetFailureForTesting(nullptr);
    EXPECT_GT(sample.MeasuredHeight(*pictureless, choices, matches), 0);
    EXPECT_EQ(matches.size(), 1);
}

// A realistic quiz as a download gives it (styled texts packed until read, choices shuffled): every
// question measures as its panel is made, and the packed texts stay packed.
TEST_F(PanelMeasureTest, ARealisticQuizMeasuresAsItsPanelsAreMade)
{
    RealisticQuiz::Shape shape;
    shape.questions = 400;
    shape.pictures = 0;
    shape.styledPercent = 60;
    const QByteArray plain = RealisticQuiz::Records(*RealisticQuiz::Make(shape));
    const QByteArray compressed = GZip::Compress(plain, 1);
    QuizBlockDecoder decoder(compressed.size(), plain.size(), true);
    decoder.Complete(compressed);
    ASSERT_TRUE(decoder.Decode(nullptr));
    quiz = decoder.TheQuiz();
    quiz->MCRandom = true;
    student = quiz->AddStudent();
    for (int32_t n = 1; n <= quiz->QuestionCount(); ++n)
        ExpectMeasuredAsMade(quiz->Questions.at(n), 640);
}

// Estimates measure the characters Qt's font merging finds no font for (Thaana, with Debian's Noto
// fonts) in the style's own font, as the exact measure does and as they are drawn: Qt searches the
// installed fonts for them once in the run, not once for every style.
TEST(PanelMeasures, EstimatesMakeQtSearchTheFontsOnceNotOnceForEveryStyle)
{
    const QString thaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
    PanelMeasures estimates(PanelMeasures::kEstimates);
    QList<TextStyle> styles;
    for (int i = 0; i < 6; ++i) {
        TextStyle style;
        style.Font = i % 2 == 0 ? QString() : QStringLiteral("Absent Estimated");
        style.Size = static_cast<float>(43 + 2 * i);
        style.Italic = i % 3 == 0;
        styles.append(style);
    }
    {
        const LogCapture quiet;
        estimates.Text().TextWidth(styles.first(), thaana); // what no font is taken for, learned first
    }
    LogCapture log;
    for (const TextStyle& style : styles.mid(1))
        estimates.Text().TextWidth(style, thaana);
    EXPECT_EQ(FontsTriedForAScript(log), 0);
}

} // namespace
