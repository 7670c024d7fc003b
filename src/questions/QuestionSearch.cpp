#include "platform/RuntimeException.h"
#include "questions/AnswerTexts.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "styledtext/FormattedText.h"
#include "util/Characters.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/NumberText.h"
#include "util/PlaceholderText.h"

namespace {

// Characters shown on each side of a match in a long text.
constexpr int kQuestionSnippetContext = 10;

bool questionFieldHas(const QString& field, const QString& searchText)
{
    return field.contains(searchText, Qt::CaseInsensitive);
}

// "..." and up to ten characters before the match, the match and up to ten after it, "...".
// A match near the start shows what there is before it.
QString questionSnippet(const QString& text, const QString& searchText)
{
    const qsizetype at = text.indexOf(searchText, 0, Qt::CaseInsensitive);
    const qsizetype from = Characters::StepBack(text, at, kQuestionSnippetContext);
    const qsizetype to = Characters::StepForward(text, at + searchText.size(), kQuestionSnippetContext);
    return QStringLiteral("...") + text.mid(from, to - from) + QStringLiteral("...");
}

} // namespace

QString questionRecord::Contains(const QString& searchText) const
{
    // An empty search asks for nothing, so it finds nothing.
    if (searchText.isEmpty())
        return QString();

    if (questionFieldHas(question, searchText))
        return question;
    if (questionFieldHas(General::Str(pointValue), searchText))
        return PlaceholderText::Fill(
            LangConstants::kGiveQuiz_Points(), { { u"%x", General::MyCStr(pointValue) } });
    if (questionFieldHas(wrongAnswerExplanation, searchText))
        return wrongAnswerExplanation;

    switch (Type()) {
    case kFillInTheBlank:
        if (questionFieldHas(TACorrectAnswer, searchText))
            return TACorrectAnswer;
        for (const QString& answer : moreCorrectAnswers) {
            if (questionFieldHas(answer, searchText))
                return answer;
        }
        break;
    case kTrueFalse: {
        // Turned around: the search text must hold the word, so "is it false" finds "False".
        for (const int32_t value : { 1, 2 }) {
            const QString word = AnswerTexts::TrueFalseWord(value);
            if (!word.isEmpty() && questionFieldHas(searchText, word))
                return word;
        }
        break;
    }
    case kMatching:
        for (qsizetype k = 0; k < matches.size(); ++k) {
            const QString& right = MatchRight(k);
            if (questionFieldHas(matches.at(k), searchText) || questionFieldHas(right, searchText))
                return PlaceholderText::Fill(
                    kQuestionSearch_Match(), { { u"%x", matches.at(k) }, { u"%y", right } });
        }
        break;
    case kMultipleChoice:
    case kMultipleSelect: {
        const int32_t count = numChoices();
        for (int32_t n = 1; n <= count; ++n) {
            if (questionFieldHas(Choice(n), searchText))
                return Choice(n);
        }
        break;
    }
    case kNumeric:
        if (questionFieldHas(General::Str(NumericCorrectAnswer), searchText))
            return General::MyCStr(NumericCorrectAnswer);
        break;
    case kSurvey:
        for (const QString& choice : SurveyChoices) {
            if (questionFieldHas(choice, searchText))
                return choice;
        }
        break;
    case kEssay:
        // An essay keeps no answer of its own to find.
        break;
    }

    for (const std::shared_ptr<resource>& attachment : resources) {
        if (!attachment)
            continue;
        if (attachment->type == resource::kWebLink) {
            if (questionFieldHas(attachment->myWebLink, searchText))
                return attachment->myWebLink;
        } else if (attachment->type == resource::kTextFile || attachment->type == resource::kStyledText) {
            if (questionFieldHas(attachment->myTextFile, searchText))
                return questionSnippet(attachment->myTextFile, searchText);
            // A styled form that is missing or cannot give its text is passed over: the search
            // goes on with the next attachment.
            QString plain;
            try {
                if (attachment->myTextFileStyled)
                    plain = attachment->myTextFileStyled->Text();
            } catch (const RuntimeException&) {
                plain.clear();
            }
            if (questionFieldHas(plain, searchText))
                return questionSnippet(plain, searchText);
        }
    }
    return QString();
}
