// The sample quizzes of samples/quizzes/ (written by the program's own quiz writer through
// pellidor_sample_quizzes) open with the program's reader and hold what their names promise.
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::shared_ptr<Quiz> openSample(const char* file)
{
    auto quiz = std::make_shared<Quiz>();
    quiz->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/") + QLatin1String(file);
    quiz->OpenQuiz(nullptr);
    return quiz;
}

TEST(SampleQuizzes, EachOpensAndHoldsWhatItsNameSays)
{
    const auto every = openSample("every-question-type.qiz");
    QSet<int32_t> types;
    for (qsizetype i = 1; i < every->Questions.size(); ++i)
        types.insert(every->Questions.at(i)->questionType);
    QSet<int32_t> everyType;
    for (int32_t type = questionRecord::kFirstType; type <= questionRecord::kLastType; ++type)
        everyType.insert(type);
    EXPECT_EQ(types, everyType);
    // Every question can be answered: the survey offers its entries.
    for (qsizetype i = 1; i < every->Questions.size(); ++i) {
        if (every->Questions.at(i)->questionType == questionRecord::kSurvey) {
            EXPECT_EQ(every->Questions.at(i)->SurveyChoices.size(), 3);
        }
    }

    const auto timed = openSample("timed.qiz");
    EXPECT_GT(timed->timeLimit, 0);

    const auto bank = openSample("word-bank.qiz");
    EXPECT_TRUE(bank->useWordBank);
    EXPECT_FALSE(bank->wbAdditional.isEmpty());

    const auto pictures = openSample("pictures.qiz");
    ASSERT_FALSE(pictures->Resources.isEmpty());
    EXPECT_EQ(pictures->Resources.first()->type, resource::kPicture);
    EXPECT_FALSE(pictures->Resources.first()->myPicture().isNull());
    ASSERT_GT(pictures->Questions.size(), 1);
    ASSERT_FALSE(pictures->Questions.at(1)->resources.isEmpty());
    EXPECT_FALSE(pictures->Questions.at(1)->resources.first()->myPicture().isNull());
}

} // namespace
