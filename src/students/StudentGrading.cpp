/*
 * Grades one student's answers against the quiz the record belongs to: whether a question was
 * answered, whether it is right, what it earns, and the totals over the quiz. Question numbers run
 * from 1. The teacher's override code, where one is set, goes before the stored answer unless the
 * caller passes ignoreForce, and its meaning depends on the question type. The totals take their
 * loop limit from questionCount, which throws for a record without a quiz, and then ask the
 * single-question methods. The methods are const, so grading reads the stored answers and changes
 * none.
 */
#include "platform/RuntimeException.h"
#include "questions/AnswerAcceptance.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "util/Val.h"

#include <cmath>

namespace {

// Whether the whole text (spaces around it aside) is one decimal number: a sign, digits with an
// optional fraction, an optional exponent. "12", "-0.5", ".5" and "1e3" are; "", "abc", "1,5"
// and "12 apples" are not.
bool isNumber(QStringView text)
{
    // A view of the text without a copy; i walks over it and must reach n for the text to count as
    // a number.
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    // The bounds test comes first, so asking at or past the end is harmless. The comparison
    // accepts '0' to '9' and no digits of other scripts.
    auto isDigitAt
        = [&](qsizetype k) { return k < n && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9'); };
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    // One flag serves both sides of the point, so "5." and ".5" pass while "+" and "." fail.
    bool digits = false;
    while (isDigitAt(i)) {
        ++i;
        digits = true;
    }
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigitAt(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    // An exponent sign is optional but a digit after it is not: "1e+3" passes, "1e" and "1e+" do
    // not.
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        if (!isDigitAt(i))
            return false;
        while (isDigitAt(i))
            ++i;
    }
    // Anything left over spoils the number: for "12 apples" the scan stops at 2 of 9 characters.
    return i == n;
}

// The text stored under a question, lent rather than copied; the empty text where none is.
const QString& storedText(const QHash<int32_t, QString>& answers, int32_t question)
{
    // Static, because the function returns a reference that has to outlive the call. A reference
    // to a stored text stays good just until the hash is changed.
    static const QString none;
    const auto stored = answers.constFind(question);
    return stored == answers.cend() ? none : *stored;
}

// The points value of an override code: (code - 100) / 100.
double overridePoints(int32_t code)
{
    // Code 350 means 2.5 points, 100 means 0 and 50 means -0.5. Converting to double before the
    // subtraction keeps the fraction and rules out integer overflow.
    return (static_cast<double>(code) - 100) / 100;
}

// Whether QuestionIsCorrect reads the teacher's override codes 1 and 2 as right and wrong for
// the type; for the others every code is a points value.
bool honoursOverrideAsVerdict(questionRecord::QuestionType type)
{
    switch (type) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kFillInTheBlank:
    case questionRecord::kTrueFalse:
    case questionRecord::kMultipleSelect:
    case questionRecord::kNumeric:
        return true;
    case questionRecord::kEssay:
    case questionRecord::kMatching:
    case questionRecord::kSurvey:
        return false;
    }
    return false;
}

} // namespace

// Gives the number of questions and at the same time proves that there is a quiz; the operation's
// name goes into the message, so the error tells which total was asked for.
int32_t studentRecord::questionCount(const char* operation) const
{
    if (!parent) {
        throw NilObjectException(QStringLiteral("studentRecord.%1: the record belongs to no quiz.")
                                     .arg(QString::fromUtf8(operation)));
    }
    return parent->QuestionCount();
}

// Looks the list up without inserting one, unlike MSAnswerGiven, which leaves an empty list
// behind. A missing entry and a null pointer both give the shared empty list.
const QList<int32_t>& studentRecord::chosenChoices(int32_t question) const
{
    static const QList<int32_t> none;
    const auto stored = mMSAnswersGiven.constFind(question);
    if (stored == mMSAnswersGiven.cend() || !*stored)
        return none;
    return (*stored)->integers;
}

// A stored text such as "abc" is not an answer; this is what keeps it from costing points as a
// wrong one.
bool studentRecord::hasNumericAnswer(int32_t question) const
{
    const auto stored = mNMAnswerGiven.constFind(question);
    return stored != mNMAnswerGiven.cend() && isNumber(*stored);
}

// Finds the question and leaves the decision to didAnswer, which callers already holding the
// question use directly.
bool studentRecord::DidAnswer(int32_t question) const
{
    return didAnswer(questionAt(question, "DidAnswer"), question);
}

// Each type has its own sign for "no answer": 0 for multiple choice and true/false, an empty text,
// an empty list, -1 for a survey, a negative partner for a matching item.
bool studentRecord::didAnswer(const questionRecord& q, int32_t question) const
{
    switch (q.Type()) {
    case questionRecord::kMultipleChoice:
        return MCAnswerGiven(question) != 0;
    case questionRecord::kFillInTheBlank:
        return !storedText(mTAAnswerGiven, question).isEmpty();
    case questionRecord::kEssay:
        return !storedText(mTGAnswerGiven, question).isEmpty();
    case questionRecord::kTrueFalse:
        return TrueFalseAnswer(question) != 0;
    // One matched item is enough to count as answered, however many are still open.
    case questionRecord::kMatching:
        for (int32_t left = 0; left < q.NumMatches(); ++left) {
            if (MTAnswerGiven(question, left) >= 0)
                return true;
        }
        return false;
    case questionRecord::kMultipleSelect:
        return !chosenChoices(question).isEmpty();
    case questionRecord::kNumeric:
        return hasNumericAnswer(question);
    case questionRecord::kSurvey:
        return SVAnswerGiven(question) != -1;
    }
    return false;
}

// Counts the questions the student still has to deal with. This is not simply the number for which
// DidAnswer is false, because matching questions follow a rule of their own.
int32_t studentRecord::NumUnanswered() const
{
    const int32_t count = questionCount("NumUnanswered");
    int32_t unanswered = 0;
    for (int32_t n = 1; n <= count; ++n) {
        const questionRecord& q = questionAt(n, "NumUnanswered");
        bool counts = false;
        // With partners 0, 2 and -1 saved for three items, didAnswer says yes, yet the question
        // counts here because the third item is open.
        if (q.questionType == questionRecord::kMatching) {
            // Counted while any saved item is unmatched; a question with nothing saved at all
            // is not counted.
            const auto saved = mMTAnswersGiven.constFind(n);
            if (saved != mMTAnswersGiven.cend()) {
                for (const int32_t right : *saved) {
                    if (right == -1) {
                        counts = true;
                        break;
                    }
                }
            }
        } else if (questionRecord::IsKnownType(q.questionType)) {
            // Without the test for a known type, didAnswer's closing false would make a question
            // of an unknown type look unanswered for good.
            counts = !didAnswer(q, n);
        }
        if (counts)
            ++unanswered;
    }
    return unanswered;
}

// The override is settled first for the types that take codes 1 and 2 as a verdict; after that the
// answer itself is judged. With ignoreForce the result rests on the answer alone, or for an essay
// on its points.
bool studentRecord::QuestionIsCorrect(int32_t question, bool ignoreForce) const
{
    const questionRecord& q = questionAt(question, "QuestionIsCorrect");
    if (!ignoreForce && honoursOverrideAsVerdict(q.Type())) {
        const int32_t code = ForceCorrect(question);
        if (code == 1)
            return true;
        if (code == 2)
            return false;
        // Other codes are points, right when they reach the full value: for a question worth 2,
        // code 300 gives 2.0 and is right, 299 gives 1.99 and is wrong.
        if (code != 0)
            return overridePoints(code) >= q.pointValue;
    }

    switch (q.Type()) {
    case questionRecord::kMultipleChoice:
        return MCAnswerGiven(question) == q.MCCorrectAnswer;
    case questionRecord::kFillInTheBlank:
        return q.TAAnswerIsCorrect(storedText(mTAAnswerGiven, question));
    // An essay is right when its grade reaches the full value; no override code is looked at.
    case questionRecord::kEssay:
        return TGPoints(question) >= q.pointValue;
    case questionRecord::kTrueFalse:
        return TrueFalseAnswer(question) == q.isTrue;
    case questionRecord::kMatching: {
        // Every override code of a matching question is a points value, 1 and 2 included.
        const int32_t code = ignoreForce ? 0 : ForceCorrect(question);
        if (code != 0)
            return overridePoints(code) >= q.pointValue;
        // A left item is right when its partner has the same index, so one open or misplaced item
        // makes the whole question wrong.
        for (int32_t left = 0; left < q.NumMatches(); ++left) {
            if (MTAnswerGiven(question, left) != left)
                return false;
        }
        return true;
    }
    // Looks for correct choices that are missing. With 1 and 3 correct, choosing 1, 2 and 3 passes
    // here, while PointsEarned takes a share off for the 2.
    case questionRecord::kMultipleSelect: {
        const QList<int32_t>& chosen = chosenChoices(question);
        for (const int32_t correct : q.MSCorrectAnswers) {
            if (!chosen.contains(correct))
                return false;
        }
        return true;
    }
    case questionRecord::kNumeric: {
        const QString& typed = storedText(mNMAnswerGiven, question);
        // An empty text has to stop here: read as a number it would be 0, which may lie inside the
        // accepted range.
        if (typed.isEmpty())
            return false;
        double fullHigh, fullLow, partialHigh, partialLow;
        // The call fills all four limits, but a value in the partial range is not a right answer,
        // so two of them go unused here.
        q.GetNumericAcceptableRanges(fullHigh, fullLow, partialHigh, partialLow);
        return AnswerAcceptance::IsInRange(Val(typed), fullLow, fullHigh);
    }
    case questionRecord::kSurvey:
        return false; // neither right nor wrong
    }
    return false;
}

// Works in two stages: the first switch settles overrides for the types that read 1 and 2 as a
// verdict, the second grades the answer. Matching and multiple select check their code in the
// second stage. With ignoreForce the code is taken as 0, which means no override.
double studentRecord::PointsEarned(int32_t question, bool ignoreForce) const
{
    const questionRecord& q = questionAt(question, "PointsEarned");
    const int32_t code = ignoreForce ? 0 : ForceCorrect(question);

    // Which types read the teacher's override codes 1 and 2 as right and wrong here. Multiple
    // select reads them so for QuestionIsCorrect (honoursOverrideAsVerdict) but, as matching
    // does, as points values for its points, below.
    switch (q.Type()) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kFillInTheBlank:
    case questionRecord::kTrueFalse:
    case questionRecord::kNumeric:
        if (code == 1)
            return q.pointValue;
        // Marked wrong by the teacher: what that costs still depends on whether the student
        // answered at all.
        if (code == 2)
            return q.GetIncorrectPointValue(didAnswer(q, question));
        if (code != 0)
            return overridePoints(code);
        break;
    case questionRecord::kEssay:
    case questionRecord::kMatching:
    case questionRecord::kMultipleSelect:
    case questionRecord::kSurvey:
        break;
    }

    switch (q.Type()) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kFillInTheBlank:
    case questionRecord::kTrueFalse:
        // An override has already returned above, so this call judges the stored answer.
        if (QuestionIsCorrect(question, ignoreForce))
            return q.pointValue;
        return q.GetIncorrectPointValue(didAnswer(q, question));

    case questionRecord::kNumeric: {
        const QString& typed = storedText(mNMAnswerGiven, question);
        if (typed.isEmpty())
            return 0;
        const double value = Val(typed);
        double fullHigh, fullLow, partialHigh, partialLow;
        q.GetNumericAcceptableRanges(fullHigh, fullLow, partialHigh, partialLow);
        // The full range is tested before the partial one, so a value lying in both earns full
        // points.
        if (AnswerAcceptance::IsInRange(value, fullLow, fullHigh))
            return q.pointValue;
        // A nonzero award type gives the amount as points; type 0 takes it as a percentage, so 50
        // on a question worth 4 gives 2.
        if (AnswerAcceptance::IsInRange(value, partialLow, partialHigh)) {
            if (q.NumericPartialAwardType != 0)
                return q.NumericPartialAwardAmt;
            return q.pointValue * (q.NumericPartialAwardAmt / 100);
        }
        // A text that is no number reads as 0 for the ranges but is no answer: it never costs.
        return q.GetIncorrectPointValue(didAnswer(q, question));
    }

    case questionRecord::kEssay: {
        // -1 marks an essay not yet graded; it adds 0 to a total instead of taking a point away.
        const double points = TGPoints(question);
        return points == -1 ? 0 : points;
    }

    case questionRecord::kMatching: {
        if (code != 0)
            return overridePoints(code);
        const int32_t pairs = q.NumMatches();
        // Leaves before the division by the number of pairs.
        if (pairs == 0)
            return 0;
        const double share = q.pointValue / pairs;
        const Quiz& quiz = *parent;
        double sum = 0;
        // Four points over four pairs make a share of 1. With three pairs right, one wrong, a
        // nonzero deduction type and an amount of 50, the result is 3 - 0.5 = 2.5; type 0 would
        // take the amount itself off. An open item neither earns nor costs.
        for (int32_t left = 0; left < pairs; ++left) {
            const int32_t right = MTAnswerGiven(question, left);
            if (right == left) {
                sum += share;
            } else if (right >= 0 && quiz.doDeductWrong) {
                if (quiz.deductWrongType == 0)
                    sum -= quiz.deductWrongAmount;
                else
                    sum -= quiz.deductWrongAmount / 100 * share;
            }
        }
        return sum; // no floor: wrong pairs may cost more than the question is worth
    }

    case questionRecord::kMultipleSelect: {
        if (code != 0)
            return overridePoints(code);
        const qsizetype correctCount = q.MSCorrectAnswers.size();
        if (correctCount == 0)
            return 0;
        // Three points over three correct choices make a share of 1: two correct and one wrong
        // choice earn 1 + 1 - 1 = 1. The sum is held at 0 from below, so wrong choices can use up
        // the question's points but no others.
        const double share = q.pointValue / static_cast<double>(correctCount);
        double sum = 0;
        for (const int32_t chosen : chosenChoices(question))
            sum += q.MSCorrectAnswers.contains(chosen) ? share : -share;
        return sum > 0 ? sum : 0;
    }

    case questionRecord::kSurvey:
        return 0; // a survey earns nothing
    }
    return 0; // and neither does a type the program does not know
}

// Overrides count here. Essays and surveys are left out, as in QuestionsIncorrect, so the two
// counts together give the number of the remaining questions.
int32_t studentRecord::QuestionsCorrect() const
{
    const int32_t count = questionCount("QuestionsCorrect");
    int32_t correct = 0;
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t type = questionAt(n, "QuestionsCorrect").questionType;
        if (type != questionRecord::kEssay && type != questionRecord::kSurvey && QuestionIsCorrect(n, false))
            ++correct;
    }
    return correct;
}

// Unanswered questions are included unless an override makes them right, since this counts
// whatever QuestionIsCorrect does not accept.
int32_t studentRecord::QuestionsIncorrect() const
{
    const int32_t count = questionCount("QuestionsIncorrect");
    int32_t incorrect = 0;
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t type = questionAt(n, "QuestionsIncorrect").questionType;
        if (type != questionRecord::kEssay && type != questionRecord::kSurvey && !QuestionIsCorrect(n, false))
            ++incorrect;
    }
    return incorrect;
}

// Goes by the grade alone: an essay left empty also counts until it has points.
int32_t studentRecord::UngradedTG() const
{
    const int32_t count = questionCount("UngradedTG");
    int32_t ungraded = 0;
    for (int32_t n = 1; n <= count; ++n) {
        if (questionAt(n, "UngradedTG").questionType == questionRecord::kEssay && TGPoints(n) == -1)
            ++ungraded;
    }
    return ungraded;
}

// Adds the points with overrides applied. The total can fall below 0, because wrong answers and
// wrong pairs may cost points.
double studentRecord::PointsEarned() const
{
    const int32_t count = questionCount("PointsEarned");
    double sum = 0;
    for (int32_t n = 1; n <= count; ++n)
        sum += PointsEarned(n, false);
    return sum;
}

// Rounds to one decimal: 17 of 24 points give 708.33, rounded to 708, then 70.8.
double studentRecord::Percentage() const
{
    // This call comes first because it throws for a record without a quiz; the next line uses
    // parent unchecked.
    const double earned = PointsEarned();
    const double possible = parent->PointsPossible(index);
    // Nothing possible gives no finite value (NaN, or an infinity of the earned total's sign);
    // it stays a double all the way, never rounded into an integer.
    return std::round(earned / possible * 1000) / 10;
}
