#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "util/LocalizedText.h"
#include "util/PlaceholderText.h"

#include <cmath>

namespace {

QString lookUp(const char* name, const QString& defaultText, const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("studentRecord.") + QLatin1String(name), defaultText, language);
}

// The points pattern "-###0.0#": a minus sign on negative values, no grouping, one decimal always
// and a second only when it is not 0, rounded to two decimals (7.0, 7.5, 7.25, 0.67, -1.5).
QString pointNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = QString::number(value, 'f', 2);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // A tiny negative value rounds to zero and is shown without a sign.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

} // namespace

QString studentRecord::kStudentRecord_MatchesCorrect(const QString& language)
{
    return lookUp("kStudentRecord_MatchesCorrect", QStringLiteral("%x matches correct"), language);
}

QString studentRecord::kStudentRecord_WasMatchedTo(const QString& language)
{
    return lookUp("kStudentRecord_WasMatchedTo", QStringLiteral("was matched to"), language);
}

QString studentRecord::kStudentRecord_WasNotMatched(const QString& language)
{
    return lookUp("kStudentRecord_WasNotMatched", QStringLiteral("was not matched"), language);
}

QString studentRecord::kStudentRecord_SummaryIncorrect(const QString& language)
{
    return lookUp("kStudentRecord_SummaryIncorrect", QStringLiteral("%x incorrect answers"), language);
}

QString studentRecord::kStudentRecord_SummaryCorrect(const QString& language)
{
    return lookUp("kStudentRecord_SummaryCorrect", QStringLiteral("%x correct answers"), language);
}

QString studentRecord::kStudentRecord_SummaryEssays(const QString& language)
{
    return lookUp("kStudentRecord_SummaryEssays", QStringLiteral("%x essay questions"), language);
}

QString studentRecord::kStudentRecord_SummarySurveys(const QString& language)
{
    return lookUp("kStudentRecord_SummarySurveys", QStringLiteral("%x survey responses"), language);
}

QString studentRecord::kStudentRecord_SummaryPointsEarned(const QString& language)
{
    return lookUp("kStudentRecord_SummaryPointsEarned",
        QStringLiteral("%x points earned out of %y points possible (%z%)"), language);
}

QString studentRecord::GetAnswerSummary() const
{
    const int32_t right = QuestionsCorrect();
    const int32_t wrong = QuestionsIncorrect();
    const int32_t essays = parent->NumberOfTG();
    const int32_t surveys = parent->NumberOfSurvey();

    const struct
    {
        int32_t count;
        QString (*text)(const QString&);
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
        if (!summary.isEmpty())
            summary += QStringLiteral(", ");
        summary += PlaceholderText::Fill(
            item.text(QString()).trimmed(), { { u"%x", QString::number(item.count) } });
    }
    return summary;
}

QString studentRecord::GetPointSummary() const
{
    questionCount("GetPointSummary"); // a record without a quiz fails here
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
