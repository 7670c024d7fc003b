#include "questions/AnswerTexts.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "styledtext/FormattedText.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/NumberText.h"
#include "util/PlaceholderText.h"
#include "util/RuntimeException.h"

namespace {

// Characters shown on each side of a match in a long text.
constexpr int kSnippetContext = 10;

bool found(const QString& field, const QString& searchText)
{
    return field.contains(searchText, Qt::CaseInsensitive);
}

// Moves from a UTF-16 position over up to count characters (code points), backward or forward,
// never splitting a surrogate pair.
qsizetype stepBack(const QString& text, qsizetype at, int count)
{
    while (count-- > 0 && at > 0) {
        --at;
        if (at > 0 && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
            --at;
    }
    return at;
}

qsizetype stepForward(const QString& text, qsizetype at, int count)
{
    while (count-- > 0 && at < text.size()) {
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            ++at;
        ++at;
    }
    return at;
}

// "..." and up to ten characters before the match, the match and up to ten after it, "...".
// A match near the start shows what there is before it.
QString snippet(const QString& text, const QString& searchText)
{
    const qsizetype at = text.indexOf(searchText, 0, Qt::CaseInsensitive);
    const qsizetype from = stepBack(text, at, kSnippetContext);
    const qsizetype to = stepForward(text, at + searchText.size(), kSnippetContext);
    return QStringLiteral("...") + text.mid(from, to - from) + QStringLiteral("...");
}

} // namespace

QString questionRecord::kQuestionSearch_Match(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("questionRecord.kQuestionSearch_Match"),
        QStringLiteral("\"%x\" matches to \"%y\""), language);
}

QString questionRecord::Contains(const QString& searchText) const
{
    // An empty search asks for nothing, so it finds nothing.
    if (searchText.isEmpty())
        return QString();

    if (found(question, searchText))
        return question;
    if (found(General::Str(pointValue), searchText))
        return PlaceholderText::Fill(
            LangConstants::kGiveQuiz_Points(), { { u"%x", General::MyCStr(pointValue) } });
    if (found(wrongAnswerExplanation, searchText))
        return wrongAnswerExplanation;

    switch (questionType) {
    case kFillInTheBlank:
        if (found(TACorrectAnswer, searchText))
            return TACorrectAnswer;
        for (const QString& answer : moreCorrectAnswers) {
            if (found(answer, searchText))
                return answer;
        }
        break;
    case kTrueFalse: {
        // Turned around: the search text must hold the word, so "is it false" finds "False".
        for (const int32_t value : { 1, 2 }) {
            const QString word = AnswerTexts::TrueFalseWord(value);
            if (!word.isEmpty() && found(searchText, word))
                return word;
        }
        break;
    }
    case kMatching:
        for (qsizetype k = 0; k < matches.size(); ++k) {
            const QString& right = MatchRight(k);
            if (found(matches.at(k), searchText) || found(right, searchText))
                return PlaceholderText::Fill(
                    kQuestionSearch_Match(), { { u"%x", matches.at(k) }, { u"%y", right } });
        }
        break;
    case kMultipleChoice:
    case kMultipleSelect: {
        const int32_t count = numChoices();
        for (int32_t n = 1; n <= count; ++n) {
            if (found(MCChoices.at(n), searchText))
                return MCChoices.at(n);
        }
        break;
    }
    case kNumeric:
        if (found(General::Str(NumericCorrectAnswer), searchText))
            return General::MyCStr(NumericCorrectAnswer);
        break;
    case kSurvey:
        for (const QString& choice : SurveyChoices) {
            if (found(choice, searchText))
                return choice;
        }
        break;
    default:
        break;
    }

    for (const std::shared_ptr<resource>& attachment : resources) {
        if (!attachment)
            continue;
        if (attachment->type == resource::kWebLink) {
            if (found(attachment->myWebLink, searchText))
                return attachment->myWebLink;
        } else if (attachment->type == resource::kTextFile || attachment->type == resource::kStyledText) {
            if (found(attachment->myTextFile, searchText))
                return snippet(attachment->myTextFile, searchText);
            // A styled form that is missing or cannot give its text is passed over: the search
            // goes on with the next attachment.
            QString plain;
            try {
                if (attachment->myTextFileStyled)
                    plain = attachment->myTextFileStyled->Text();
            } catch (const RuntimeException&) {
                plain.clear();
            }
            if (found(plain, searchText))
                return snippet(plain, searchText);
        }
    }
    return QString();
}
