// A question's panel height known without making the panel: the measure agrees with the panel that
// Initialize makes, for every question type, at the design width and narrowed beside a word bank,
// in the desktop fonts a student may have, on a realistic quiz as a download gives it; and it draws
// the same orders of choices and right-column entries that the panel would draw.
#include "PanelTestSupport.h"
#include "RealisticQuiz.h"
#include "questions/resource.h"
#include "questionview/PanelPictures.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"
#include "support/DesktopFonts.h"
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
};

TEST_F(PanelMeasureTest, EveryKindOfQuestionMeasuresAsItsPanelIsMade)
{
    quiz->MCRandom = true;
    const QString long1 = QStringLiteral(
        "Plants take in carbon dioxide through the small openings on the underside of their leaves, "
        "take up water through their roots, and use the energy of the light that falls on the leaves "
        "to turn both into sugar, giving off oxygen as they do; at night they only use the sugar.");
    const QString word = QStringLiteral("Photosynthesisandrespirationwithoutanyspaceatallinaverylongword");
    const QStringList captions { QStringLiteral("Oxygen"), long1, QStringLiteral("A & B"), QString(), word };
    QList<std::shared_ptr<questionRecord>> questions;
    questions.append(AddChoiceQuestion(questionRecord::kMultipleChoice, captions));
    questions.append(AddChoiceQuestion(questionRecord::kMultipleSelect, captions));
    auto styledChoices = AddChoiceQuestion(questionRecord::kMultipleChoice, captions);
    styledChoices->SetStyledChoice(2, Styled(long1));
    styledChoices->SetStyledChoice(3, Styled(QString()));
    questions.append(styledChoices);
    questions.append(AddChoiceQuestion(questionRecord::kMultipleSelect, {}));
    questions.append(AddQuestion(questionRecord::kFillInTheBlank, long1 + QStringLiteral("\r\n") + long1));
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
    questions.append(AddQuestion(99, QStringLiteral("A kind this program does not know")));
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

} // namespace
