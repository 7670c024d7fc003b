/*
 * Works out the class-level figures of a quiz: means, medians, standard deviations and counts.
 * Most take one path: GetFinishedStudents supplies the students, an empty list ends the call with
 * 0, collect turns each student into a number through a function from percentOf or pointsOf, and
 * mean, median or General::StandardDeviation reduces the numbers. The empty check has to come
 * first, because mean and median need at least one value. The choice count and the survey average
 * walk all students instead, finished or not. Nothing is kept between calls, so each figure
 * reflects the records as they are at that moment.
 */
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "util/General.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using StudentValue = std::function<double(const studentRecord&)>;

// Gives one value per student, in list order, and keeps a NaN as it is. The pointers are not
// checked here: the lists passed in come from GetFinishedStudents, where an empty position has
// already raised an error.
QList<double> collect(const QList<std::shared_ptr<studentRecord>>& students, const StudentValue& value)
{
    QList<double> values;
    values.reserve(students.size());
    for (const auto& student : students)
        values.append(value(*student));
    return values;
}

// The list must not be empty, since 0 / 0 would give NaN. A single NaN among the values makes the
// whole mean NaN.
double mean(const QList<double>& values)
{
    double sum = 0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

// Ascending, with every value that is not a number after all the others. A plain `<` is no
// strict weak ordering once a NaN is in the list, and sorting with it is undefined behaviour;
// a percentage over no possible points is NaN, so such values do reach here.
bool ascendingNaNLast(double a, double b)
{
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty: with n = 0
// the last line would read position -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end(), ascendingNaNLast);
    const qsizetype n = values.size();
    // Of 3 values the one at (3 - 1) / 2 = 1 is taken, of 4 the mean of those at 1 and 2. A NaN
    // still counts towards n, so 50, 80 and NaN give 80.
    if (n % 2 == 1)
        return values.at((n - 1) / 2);
    return (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// The value a per-quiz or per-question statistic takes from one student: question 0 is the whole
// quiz.
StudentValue percentOf(const Quiz& quiz, int32_t question)
{
    // Has to come before the lookup below, which raises OutOfBoundsException for position 0.
    if (question == 0)
        return [](const studentRecord& s) { return s.Percentage(); };
    // Not rounded, and a question worth 0 points gives whatever the IEEE division gives.
    const double pointValue = quiz.Question(question)->pointValue;
    // Captures copies of both numbers, so the function returned does not depend on the quiz
    // staying alive. 3 points out of 4 give 75; on a question worth 0 points, 0 earned gives NaN
    // and more gives infinity.
    return [question, pointValue](
               const studentRecord& s) { return s.PointsEarned(question, false) / pointValue * 100.0; };
}

StudentValue pointsOf(int32_t question)
{
    if (question == 0)
        return [](const studentRecord& s) { return s.PointsEarned(); };
    return [question](const studentRecord& s) { return s.PointsEarned(question, false); };
}

} // namespace

double Quiz::AveragePercent() const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    double sum = 0;
    int32_t notANumber = 0;
    for (const auto& student : finished) {
        const double percentage = student->Percentage();
        if (std::isnan(percentage))
            ++notANumber;
        else
            sum += percentage;
    }
    // 80, 60 and NaN give 140 / (3 - 1) = 70. When every percentage is NaN this is 0 / 0 in
    // floating point, hence NaN and not the 0 of a class where nobody has finished.
    return sum / static_cast<double>(finished.size() - notANumber);
}

double Quiz::AveragePointsEarned() const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    return mean(collect(finished, pointsOf(0)));
}

double Quiz::AveragePointsEarned(int32_t question) const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    return mean(collect(finished, pointsOf(question)));
}

double Quiz::AverageMatchesCorrect(int32_t question) const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    // Added up as 64-bit integers and converted only for the division, which keeps the fraction: 3
    // and 4 matches average 3.5.
    int64_t sum = 0;
    for (const auto& student : finished)
        sum += student->MatchesCorrect(question);
    return static_cast<double>(sum) / static_cast<double>(finished.size());
}

double Quiz::StandardDeviationPercent(int32_t question) const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    // percentOf looks the question up only at this point, so with no finished student a bad
    // position gives 0 and not a list error.
    return General::StandardDeviation(collect(finished, percentOf(*this, question)));
}

double Quiz::StandardDeviationPoints(int32_t question) const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    return General::StandardDeviation(collect(finished, pointsOf(question)));
}

double Quiz::MedianPercent(int32_t question) const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    return median(collect(finished, percentOf(*this, question)));
}

double Quiz::MedianPointsEarned(int32_t question) const
{
    const auto finished = GetFinishedStudents();
    if (finished.isEmpty())
        return 0;
    return median(collect(finished, pointsOf(question)));
}

int32_t Quiz::NumberOfCorrectStudents(int32_t question) const
{
    // Covers the upper end only: 0 or a negative number goes on to Question(), which raises
    // OutOfBoundsException.
    if (question > QuestionCount())
        return 0;
    const auto q = Question(question);
    if (q->questionType == questionRecord::kSurvey)
        return 0;
    int32_t correct = 0;
    for (const auto& student : GetFinishedStudents()) {
        if (student->QuestionIsCorrect(q->index, false))
            ++correct;
    }
    return correct;
}

int32_t Quiz::NumOfStudentsAnsweringChoice(int32_t question, int32_t choice)
{
    // Stays empty for the types without choices, which the check after the switch turns into 0.
    // The lambdas hold the parameters by reference, so this must not outlive the call.
    std::function<bool(studentRecord&)> picked;
    switch (Question(question)->Type()) {
    case questionRecord::kMultipleChoice:
        picked = [&](studentRecord& s) { return s.MCAnswerGiven(question) == choice; };
        break;
    case questionRecord::kTrueFalse:
        picked = [&](studentRecord& s) { return s.TrueFalseAnswer(question) == choice; };
        break;
    case questionRecord::kMultipleSelect:
        // One count per student, however many choices that student picked.
        picked = [&](studentRecord& s) { return s.MSAnswerGiven(question)->integers.contains(choice); };
        break;
    case questionRecord::kSurvey:
        picked = [&](studentRecord& s) { return s.SVAnswerGiven(question) == choice; };
        break;
    case questionRecord::kFillInTheBlank:
    case questionRecord::kEssay:
    case questionRecord::kMatching:
    case questionRecord::kNumeric:
        // Answered without choices.
        break;
    }
    if (!picked)
        return 0;
    int32_t count = 0;
    const int32_t students = StudentCount();
    for (int32_t n = 1; n <= students; ++n) {
        if (picked(*Student(n)))
            ++count;
    }
    return count;
}

int32_t Quiz::UngradedTG() const
{
    int64_t ungraded = 0;
    for (const auto& student : GetFinishedStudents())
        ungraded += student->UngradedTG();
    // Capped before narrowing: a total above 2147483647 is reported as that number and does not
    // wrap to a negative one.
    return static_cast<int32_t>(std::min<int64_t>(ungraded, std::numeric_limits<int32_t>::max()));
}

double Quiz::AverageSurveyAnswer(int32_t question) const
{
    // Tested here so that a bad position gives 0; the list lookups would raise an error.
    if (question < 1 || question > QuestionCount())
        return 0;
    // 64 bits: stored answers come from files and may be any 32-bit number.
    int64_t sum = 0;
    int64_t answered = 0;
    const int32_t students = StudentCount();
    for (int32_t n = 1; n <= students; ++n) {
        const auto student = Student(n);
        if (student->DidAnswer(question)) {
            // Stored choices count from 0 and the result from 1: answers 0 and 2 add 1 + 3 and
            // average 2. Widening comes before the + 1, so a stored 2147483647 cannot overflow.
            sum += static_cast<int64_t>(student->SVAnswerGiven(question)) + 1;
            ++answered;
        }
    }
    // Converting before dividing keeps the fraction and makes the case of no answers NaN; as
    // integers it would be a division by zero.
    return static_cast<double>(sum) / static_cast<double>(answered);
}
