/*
 * Turns a student's stored answers into display text and searches a student's record for a text.
 * GetAnswerGiven and Contains both walk the question types, fetching the question with questionAt
 * and the stored answer by the same question number. GetAnswerGiven builds the full answer, and
 * may sort a stored multiple-select answer while doing so. Contains tries the name, ID and email
 * first, then the questions in order, and stops at the first hit. Long essay and note hits are
 * shortened by answerSnippet.
 */
#include "questions/AnswerTexts.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "util/Characters.h"
#include "util/LangConstants.h"
#include "util/PlaceholderText.h"

#include <algorithm>
#include <exception>

namespace {

// Characters of context shown before a match in an essay or a grader's note.
constexpr int kAnswerSnippetContext = 15;

// QString::contains is true for an empty search text, so Contains has to turn an empty search away
// before it gets here.
bool answerFieldHas(const QString& field, const QString& searchText)
{
    return field.contains(searchText, Qt::CaseInsensitive);
}

// The text from up to fifteen characters (code points) before the first match to its end.
QString answerSnippet(const QString& text, const QString& searchText)
{
    // Callers have already found a match with the same case-insensitive rule, so the index is
    // never -1 here. A caller that skips that test breaks this.
    const qsizetype at = text.indexOf(searchText, 0, Qt::CaseInsensitive);
    // Without a length, mid runs to the end of the text. In plain one-unit characters, a match at
    // index 40 gives the text from index 25 on.
    return text.mid(Characters::StepBack(text, at, kAnswerSnippetContext));
}

} // namespace

// Not const, because the multiple-select case sorts the stored answer in place. The summary flag
// matters only for matching questions; the other types ignore it.
QString studentRecord::GetAnswerGiven(int32_t question, bool summary)
{
    const questionRecord& q = questionAt(question, "GetAnswerGiven");
    switch (q.Type()) {
    case questionRecord::kMultipleChoice:
        return AnswerTexts::Choice(q, MCAnswerGiven(question));
    case questionRecord::kFillInTheBlank:
        return TAAnswerGiven(question);
    case questionRecord::kEssay:
        return TGAnswerGiven(question);
    case questionRecord::kTrueFalse: {
        const int32_t value = TrueFalseAnswer(question);
        // A stored 0 means that neither true nor false was chosen, so it must not reach
        // TrueFalseWord.
        return value == 0 ? LangConstants::kGeneral_NoneGiven() : AnswerTexts::TrueFalseWord(value);
    }
    case questionRecord::kMatching: {
        // The summary form gives only the number of correct matches; the full form below lists the
        // pairs.
        if (summary)
            return PlaceholderText::Fill(
                kStudentRecord_MatchesCorrect(), { { u"%x", QString::number(MatchesCorrect(question)) } });
        QStringList lines;
        // One line per left item, in the question's order. Items the student left unmatched get a
        // line too, and a question without left items gives an empty text.
        for (qsizetype left = 0; left < q.matches.size(); ++left) {
            const int32_t right = MTAnswerGiven(question, static_cast<int32_t>(left));
            QString line = QLatin1Char('"') + q.matches.at(left) + QStringLiteral("\" ");
            if (right >= 0)
                line += kStudentRecord_WasMatchedTo() + QStringLiteral(" \"") + q.MatchRight(right)
                    + QLatin1Char('"');
            else
                line += kStudentRecord_WasNotMatched();
            lines.append(line);
        }
        return lines.join(AnswerTexts::kLineEnd);
    }
    case questionRecord::kMultipleSelect: {
        // The stored answer itself is sorted, and keeps that order.
        QList<int32_t>& chosen = MSAnswerGiven(question)->integers;
        std::sort(chosen.begin(), chosen.end());
        // For an empty answer last is -1, so the loop does not run and the result is an empty
        // text.
        const qsizetype last = chosen.size() - 1;
        QString text;
        for (qsizetype i = 0; i <= last; ++i) {
            text += QLatin1Char('"') + AnswerTexts::Choice(q, chosen.at(i)) + QLatin1Char('"');
            // last is the final index, not the count. Three choices A, B, C give last = 2 and "A",
            // "B", and "C", with a comma before the joining word. Two choices give last = 1, so
            // this test fails and the next one adds a plain space: "A" and "B".
            if (i < last && last > 1)
                text += QStringLiteral(", ");
            if (i == last - 1 && last == 1)
                text += QLatin1Char(' ');
            if (i == last - 1)
                text += LangConstants::kGeneral_And() + QLatin1Char(' ');
        }
        return text;
    }
    case questionRecord::kNumeric:
        return NumericAnswerGiven(question);
    case questionRecord::kSurvey: {
        const int32_t chosen = SVAnswerGiven(question);
        // -1 means unanswered. A number past the last choice also gives an empty text instead of
        // being looked up.
        if (chosen == -1 || chosen >= q.SurveyChoices.size())
            return QString();
        // The stored choice counts from 0 but is shown from 1, so a stored 0 reads "1 - " followed
        // by the first choice.
        return QString::number(chosen + 1) + QStringLiteral(" - ") + q.SurveyChoice(chosen);
    }
    }
    return QString();
}

// Returns the text that matched, not a flag: the whole field, answer or choice, or a snippet for
// essays and notes. An empty result means nothing was found.
QString studentRecord::Contains(const QString& searchText) const
{
    // An empty search asks for nothing, so it finds nothing.
    if (searchText.isEmpty())
        return QString();
    // Identity fields win over answers, so a text found in both the name and an essay returns the
    // name.
    for (const QString* field : { &Name, &ID, &Email }) {
        if (answerFieldHas(*field, searchText))
            return *field;
    }

    // A stored answer that names a choice, an item or a survey choice its question does not have
    // ends the whole search with nothing found.
    try {
        // Stands inside the try, so a std::exception thrown here also reads as nothing found.
        const int32_t count = questionCount("Contains");
        for (int32_t n = 1; n <= count; ++n) {
            const questionRecord& q = questionAt(n, "Contains");
            switch (q.Type()) {
            case questionRecord::kMultipleChoice: {
                const QString choice = AnswerTexts::Choice(q, MCAnswerGiven(n));
                if (answerFieldHas(choice, searchText))
                    return choice;
                break;
            }
            case questionRecord::kFillInTheBlank: {
                const QString typed = TAAnswerGiven(n);
                if (answerFieldHas(typed, searchText))
                    return typed;
                break;
            }
            case questionRecord::kEssay: {
                // The essay is tried before the grader's notes, so when both match, the snippet
                // comes from the essay.
                const QString essay = TGAnswerGiven(n);
                if (answerFieldHas(essay, searchText))
                    return answerSnippet(essay, searchText);
                const QString notes = TGNotes(n);
                if (answerFieldHas(notes, searchText))
                    return answerSnippet(notes, searchText);
                break;
            }
            case questionRecord::kMatching: {
                // The saved matches are looked up directly, and constFind adds no entry for an
                // unanswered question. The break leaves only the switch, so the search goes on
                // with the next question.
                const auto saved = mMTAnswersGiven.constFind(n);
                if (saved == mMTAnswersGiven.cend())
                    break;
                // Left items in ascending order, so the same record always gives the same hit.
                QList<int32_t> lefts = saved->keys();
                std::sort(lefts.begin(), lefts.end());
                for (const int32_t left : lefts) {
                    const int32_t right = saved->value(left);
                    if (right == -1)
                        continue; // unmatched: no right item
                    const QString& text = q.MatchRight(right);
                    if (answerFieldHas(text, searchText))
                        return text;
                }
                break;
            }
            case questionRecord::kMultipleSelect: {
                const auto saved = mMSAnswersGiven.constFind(n);
                // Both a missing entry and a null pointer count as unanswered. The null test must
                // come before the list is read.
                if (saved == mMSAnswersGiven.cend() || !*saved)
                    break;
                for (const int32_t chosen : (*saved)->integers) {
                    const QString choice = AnswerTexts::Choice(q, chosen);
                    if (answerFieldHas(choice, searchText))
                        return choice;
                }
                break;
            }
            case questionRecord::kNumeric: {
                const auto saved = mNMAnswerGiven.constFind(n);
                if (saved != mNMAnswerGiven.cend() && answerFieldHas(*saved, searchText))
                    return *saved;
                break;
            }
            case questionRecord::kSurvey: {
                const int32_t chosen = SVAnswerGiven(n);
                // Only -1 is filtered here. Unlike in GetAnswerGiven, a number past the last
                // choice goes on to SurveyChoice.
                if (chosen != -1) {
                    const QString& choice = q.SurveyChoice(chosen);
                    if (answerFieldHas(choice, searchText))
                        return choice;
                }
                break;
            }
            case questionRecord::kTrueFalse:
                break; // true/false answers are not searched, nor are those of an unknown type
            }
        }
    } catch (const std::exception&) {
        // Hits return at once, so a bad stored answer can hide only matches in its own question,
        // after the point of failure, and in later questions.
        return QString();
    }
    return QString();
}
