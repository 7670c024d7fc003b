/*
 * Builds two one-line summaries of a student's result: how many questions fall in each group, and
 * how many points were earned. Each takes its figures from the record and its quiz and puts them
 * into a localized pattern with PlaceholderText::Fill. Points and percentages first pass through
 * pointNumber, so they share one number format. The matching texts used when answers are displayed
 * are defined here as well.
 */
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "util/LocalizedText.h"
#include "util/PlaceholderText.h"

#include <cmath>

namespace {

// The points pattern "-###0.0#": a minus sign on negative values, no grouping, one decimal always
// and a second only when it is not 0, rounded to two decimals (7.0, 7.5, 7.25, 0.67, -1.5).
QString pointNumber(double value)
{
    // NaN and the infinities are handled first, because QString::number would spell them "nan" and
    // "inf" and the trimming below expects digits.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = QString::number(value, 'f', 2);
    // There are exactly two decimals at this point, so dropping one zero still leaves one: "7.00"
    // becomes "7.0" and "7.25" stays. -0.004 becomes "-0.00", then "-0.0", and loses its sign
    // below.
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // A tiny negative value rounds to zero and is shown without a sign.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

} // namespace

const LocalizedText::Text studentRecord::kStudentRecord_MatchesCorrect(
    u"studentRecord.kStudentRecord_MatchesCorrect", u"%x matches correct");
const LocalizedText::Text studentRecord::kStudentRecord_WasMatchedTo(
    u"studentRecord.kStudentRecord_WasMatchedTo", u"was matched to");
const LocalizedText::Text studentRecord::kStudentRecord_WasNotMatched(
    u"studentRecord.kStudentRecord_WasNotMatched", u"was not matched");
const LocalizedText::Text studentRecord::kStudentRecord_SummaryIncorrect(
    u"studentRecord.kStudentRecord_SummaryIncorrect", u"%x incorrect answers");
const LocalizedText::Text studentRecord::kStudentRecord_SummaryCorrect(
    u"studentRecord.kStudentRecord_SummaryCorrect", u"%x correct answers");
const LocalizedText::Text studentRecord::kStudentRecord_SummaryEssays(
    u"studentRecord.kStudentRecord_SummaryEssays", u"%x essay questions");
const LocalizedText::Text studentRecord::kStudentRecord_SummarySurveys(
    u"studentRecord.kStudentRecord_SummarySurveys", u"%x survey responses");
// Only %z is a placeholder in "%z%"; the last percent sign stays as the unit. 7.5 of 10 points
// gives "7.5 points earned out of 10.0 points possible (75.0%)".
const LocalizedText::Text studentRecord::kStudentRecord_SummaryPointsEarned(
    u"studentRecord.kStudentRecord_SummaryPointsEarned", u"%x points earned out of %y points possible (%z%)");

// The right and wrong counts come from this record, the essay and survey counts from the quiz.
// With 8, 2, 0 and 1 the English text is "8 correct answers, 2 incorrect answers, 1 survey
// responses"; if no count is above 0 the result is empty.
QString studentRecord::GetAnswerSummary() const
{
    const int32_t right = QuestionsCorrect();
    const int32_t wrong = QuestionsIncorrect();
    const int32_t essays = parent->NumberOfTG();
    const int32_t surveys = parent->NumberOfSurvey();

    // The array order is the display order. It holds pointers to the texts, so a text is looked up
    // only when its count is shown.
    const struct
    {
        int32_t count;
        const LocalizedText::Text* text;
    } items[] = {
        { right, &studentRecord::kStudentRecord_SummaryCorrect },
        { wrong, &studentRecord::kStudentRecord_SummaryIncorrect },
        { essays, &studentRecord::kStudentRecord_SummaryEssays },
        { surveys, &studentRecord::kStudentRecord_SummarySurveys },
    };
    QString summary;
    for (const auto& item : items) {
        if (item.count <= 0)
            continue;
        // Testing the text built so far, not the position, avoids a leading comma when the first
        // groups are skipped.
        if (!summary.isEmpty())
            summary += QStringLiteral(", ");
        summary
            += PlaceholderText::Fill((*item.text)().trimmed(), { { u"%x", QString::number(item.count) } });
    }
    return summary;
}

QString studentRecord::GetPointSummary() const
{
    questionCount("GetPointSummary"); // a record without a quiz fails here
    // Must stay after the check above, since it goes through parent.
    const double possible = parent->PointsPossible(index);
    const double earned = PointsEarned();
    const double percentage = Percentage();
    // "Not above 0" includes a total that is no number.
    if (!(possible > 0))
        return QString();
    return PlaceholderText::Fill(kStudentRecord_SummaryPointsEarned(),
        { { u"%x", pointNumber(earned) }, { u"%y", pointNumber(possible) },
            { u"%z", pointNumber(percentage) } });
}
