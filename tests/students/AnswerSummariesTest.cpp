/*
 * Checks the two one-line result texts a student record produces: how many answers were right,
 * wrong, essay or survey, and how many points were earned out of those possible. The tests build a
 * quiz in memory, give one student answers, grades or awards, and compare the finished text
 * exactly. The student has to belong to a quiz, because both texts are computed from the quiz's
 * questions together with the student's own answers. A small translator class supplies padded
 * texts, to show which of the two summaries trims its translation.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A quiz of right and wrong multiple-choice questions, essays and surveys, for one student.
struct Counts
{
    int right;
    int wrong;
    int essays;
    int surveys;
};

// The student is added before the questions, so answers must also be accepted for questions that
// join the quiz later. Essays and surveys get no answer here and are still counted by the summary.
std::shared_ptr<studentRecord> studentWith(Quiz& quiz, const Counts& c)
{
    auto s = quiz.AddStudent();
    // The right choice is 1, so giving 2 makes the answer wrong.
    auto addChoice = [&](bool right) {
        auto q = quiz.AddQuestion();
        q->questionType = questionRecord::kMultipleChoice;
        q->MCCorrectAnswer = 1;
        s->SetMCAnswerGiven(q->index, right ? 1 : 2);
    };
    for (int i = 0; i < c.right; ++i)
        addChoice(true);
    for (int i = 0; i < c.wrong; ++i)
        addChoice(false);
    for (int i = 0; i < c.essays; ++i)
        quiz.AddQuestion()->questionType = questionRecord::kEssay;
    for (int i = 0; i < c.surveys; ++i)
        quiz.AddQuestion()->questionType = questionRecord::kSurvey;
    return s;
}

// Translations of the summary texts with blanks around them.
class PaddedTexts : public QTranslator
{
public:
    // A null string tells Qt that this translator has no text for the key, and the lookup goes on
    // to the other translators and at last to the source text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) != "studentRecord")
            return QString();
        if (QByteArray(sourceText) == "kStudentRecord_SummaryCorrect")
            return QStringLiteral("  %x right ");
        if (QByteArray(sourceText) == "kStudentRecord_SummaryPointsEarned")
            return QStringLiteral(" %x / %y = %z%% ");
        return QString();
    }
    // The base class reports empty as long as no translation file is loaded, and this class loads
    // none.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(AnswerSummaries, AnswerSummary)
{
    // A count of zero drops its part along with the comma, and four zeros leave an empty text. The
    // wording stays plural for a count of one.
    const struct
    {
        Counts counts;
        QString expected;
    } cases[] = {
        { { 7, 2, 1, 0 }, QStringLiteral("7 correct answers, 2 incorrect answers, 1 essay questions") },
        { { 5, 0, 0, 0 }, QStringLiteral("5 correct answers") },
        { { 0, 0, 2, 1 }, QStringLiteral("2 essay questions, 1 survey responses") },
        { { 0, 3, 0, 2 }, QStringLiteral("3 incorrect answers, 2 survey responses") },
        { { 1, 1, 1, 1 },
            QStringLiteral("1 correct answers, 1 incorrect answers, 1 essay questions, 1 survey responses") },
        { { 0, 0, 0, 0 }, QString() },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        auto s = studentWith(quiz, c.counts);
        EXPECT_EQ(s->GetAnswerSummary(), c.expected);
    }
}

TEST(AnswerSummaries, PointSummary)
{
    // Points show one decimal, or two where needed: 20/3 becomes 6.67 and 10 becomes 10.0. The
    // percentage has one decimal and comes from the unrounded values, so 2 out of 0.001 gives
    // 200000.0% although the possible points print as 0.0. The award of -50 lowers the total by
    // 1.5, so the stored number is not itself a number of points.
    const struct
    {
        double essayPoints; // the grade of an essay worth `possible`
        int32_t award; // an override award on a question worth nothing; 0 for none
        double possible;
        QString expected;
    } cases[] = {
        { 7.5, 0, 10, QStringLiteral("7.5 points earned out of 10.0 points possible (75.0%)") },
        { 0, -50, 10, QStringLiteral("-1.5 points earned out of 10.0 points possible (-15.0%)") },
        { 20.0 / 3, 0, 10, QStringLiteral("6.67 points earned out of 10.0 points possible (66.7%)") },
        { 7.25, 0, 1000, QStringLiteral("7.25 points earned out of 1000.0 points possible (0.7%)") },
        { 0, 0, 3, QStringLiteral("0.0 points earned out of 3.0 points possible (0.0%)") },
        { 2, 0, 0.001, QStringLiteral("2.0 points earned out of 0.0 points possible (200000.0%)") },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        auto essay = quiz.AddQuestion();
        essay->questionType = questionRecord::kEssay;
        essay->pointValue = c.possible;
        auto free = quiz.AddQuestion();
        free->questionType = questionRecord::kMultipleChoice;
        free->pointValue = 0;
        auto s = quiz.AddStudent();
        // Question numbers start at 1: the essay is 1 and the worthless choice question is 2.
        s->SetTGPoints(1, c.essayPoints);
        s->SetMCAnswerGiven(2, free->MCCorrectAnswer); // right, and worth nothing
        s->SetForceCorrect(2, c.award);
        EXPECT_EQ(s->GetPointSummary(), c.expected) << c.essayPoints << " " << c.award;
    }
}

// With no points possible there is nothing to take a percentage of, so the text is empty. That
// holds for an ungraded essay and for a quiz without questions.
TEST(AnswerSummaries, NoPointSummaryWithoutPossiblePoints)
{
    Quiz quiz;
    quiz.AddQuestion()->questionType = questionRecord::kEssay; // not graded
    auto s = quiz.AddStudent();
    EXPECT_EQ(s->GetPointSummary(), QString());
    Quiz empty;
    EXPECT_EQ(empty.AddStudent()->GetPointSummary(), QString());

    // A record that belongs to no quiz is an error, unlike one in an empty quiz.
    studentRecord orphan;
    EXPECT_THROW(orphan.GetPointSummary(), NilObjectException);
    EXPECT_THROW(orphan.GetAnswerSummary(), NilObjectException);
}

TEST(AnswerSummaries, TranslatedCountTextsAreTrimmedThePointsTextIsNot)
{
    PaddedTexts texts;
    QCoreApplication::installTranslator(&texts);
    Quiz quiz;
    auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kMultipleChoice;
    q->MCCorrectAnswer = 1;
    q->pointValue = 2;
    auto s = quiz.AddStudent();
    s->SetMCAnswerGiven(1, 1);
    // Both texts are fetched while the translator is installed. It is removed before the checks,
    // so that later tests see the normal texts again.
    const QString answers = s->GetAnswerSummary();
    const QString points = s->GetPointSummary();
    QCoreApplication::removeTranslator(&texts);
    EXPECT_EQ(answers, QStringLiteral("1 right"));
    // The outer blanks stay, and so does the doubled percent sign: only %x, %y and %z are
    // replaced.
    EXPECT_EQ(points, QStringLiteral(" 2.0 / 2.0 = 100.0%% "));
}
