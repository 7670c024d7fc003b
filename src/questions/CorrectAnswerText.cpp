/*
 * Builds the text that shows a question's correct answer, chosen by question type. Choice numbers
 * are checked first, so one outside the range yields empty text instead of an exception. A student
 * matters only for essays, where the text reports the grading, and for matching, where pairs
 * answered correctly are left out.
 */
#include "questions/AnswerTexts.h"
#include "questions/questionRecord.h"
#include "students/studentRecord.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/PlaceholderText.h"

#include <algorithm>
#include <optional>

namespace {

QString replaceLineEnds(QString text, const QString& with)
{
    // The pair goes first: replaced one character at a time, a Windows line end would come out as
    // two separators.
    text.replace(QLatin1String("\r\n"), with);
    text.replace(QLatin1Char('\r'), with);
    text.replace(QLatin1Char('\n'), with);
    return text;
}

// The text of a correct choice (the empty text for a choice number without one), or nothing when
// the number is no choice number: a damaged quiz may name one, and the graded review must still
// show the question.
std::optional<QString> correctChoiceText(const questionRecord& question, int32_t n)
{
    // Zero passes, since it stands for no answer and Choice returns empty text for it.
    if (n != 0 && !questionRecord::IsChoiceNumber(n))
        return std::nullopt;
    return AnswerTexts::Choice(question, n);
}

} // namespace

QString questionRecord::GetCorrectAnswer(const studentRecord* student, bool shortForm)
{
    switch (Type()) {
    case kMultipleChoice:
        return correctChoiceText(*this, MCCorrectAnswer).value_or(QString());

    case kFillInTheBlank: {
        QString text = TACorrectAnswer;
        for (qsizetype i = 0; i < moreCorrectAnswers.size(); ++i) {
            // Only the last further answer gets the language's delimiter: a, b and c give "a, b",
            // then the delimiter, then c.
            text += i == moreCorrectAnswers.size() - 1 ? LangConstants::kGeneral_AnswerDelimiter()
                                                       : QStringLiteral(", ");
            text += moreCorrectAnswers.at(i);
        }
        return text;
    }

    case kEssay: {
        if (!student)
            return kQuestionRecord_TeacherDecided();
        // Points of -1 or less count as not yet graded; 0 is a real grade.
        const double points = student->TGPoints(index);
        if (pointValue > 1) {
            if (points > -1) {
                return PlaceholderText::Fill(kQuestionRecord_TeacherAwardedPoints(),
                    { { u"%x", General::MyCStr(points) }, { u"%y", General::MyCStr(pointValue) } });
            }
            return kQuestionRecord_EssayNotGraded();
        }
        if (points == 1)
            return kQuestionRecord_EssayCorrect();
        if (points > -1)
            return kQuestionRecord_EssayIncorrect();
        return kQuestionRecord_EssayNotGraded();
    }

    case kTrueFalse:
        return isTrue == 0 ? LangConstants::kGeneral_NoneSpecified() : AnswerTexts::TrueFalseWord(isTrue);

    case kMatching: {
        if (shortForm)
            return PlaceholderText::Fill(
                kQuestionRecord_NumMatches(), { { u"%x", QString::number(NumMatches()) } });
        QStringList lines;
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const int32_t left = static_cast<int32_t>(i);
            // A left side is right when its given match has the same index; without a student
            // every pair is listed.
            if (student && student->MTAnswerGiven(index, left) == left)
                continue; // matched correctly: nothing to point out
            lines.append(QLatin1Char('"') + matches.at(i) + QStringLiteral("\" ")
                + kQuestionRecord_ShouldHaveMatched() + QStringLiteral(" \"") + MatchRight(i)
                + QLatin1Char('"'));
        }
        return lines.join(AnswerTexts::kLineEnd);
    }

    case kMultipleSelect: {
        // Sorts the question's own list, not a copy, so the stored order changes too.
        std::sort(MSCorrectAnswers.begin(), MSCorrectAnswers.end());
        QString text;
        for (qsizetype i = 0; i < MSCorrectAnswers.size(); ++i) {
            const std::optional<QString> choice = correctChoiceText(*this, MSCorrectAnswers.at(i));
            // One bad number empties the whole answer rather than listing part of it.
            if (!choice)
                return QString();
            if (i > 0)
                text += QStringLiteral(", ");
            // The comma stays before the joining word, even between two choices.
            if (i > 0 && i == MSCorrectAnswers.size() - 1)
                text += LangConstants::kGeneral_And() + QLatin1Char(' ');
            text += QLatin1Char('"') + *choice + QLatin1Char('"');
        }
        return text;
    }

    case kNumeric:
        return General::MyCStr(NumericCorrectAnswer);

    case kSurvey: {
        QString lowest;
        QString highest;
        if (!SurveyChoices.isEmpty()) {
            lowest = QStringLiteral("1 - ") + SurveyChoices.first();
            highest = QString::number(SurveyChoices.size()) + QStringLiteral(" - ") + SurveyChoices.last();
        }
        // Line ends are replaced after filling, so those inside the choice texts go too. Five
        // choices give "1 - " with the first text and "5 - " with the last.
        return replaceLineEnds(
            PlaceholderText::Fill(kQuestionRecord_SurveyAnswer(), { { u"%x", lowest }, { u"%y", highest } }),
            QStringLiteral(" "));
    }
    }
    return QString();
}
