#include "questions/questionRecord.h"

#include "platform/RuntimeException.h"
#include "questions/resource.h"
#include "util/LangConstants.h"

#include <algorithm>

namespace {

constexpr qsizetype kChoiceSlots = questionRecord::kMaxChoices + 1;

// What a choice number past the end of a choice list holds: no text and no styled form.
const QString& noChoiceText()
{
    static const QString kNone;
    return kNone;
}

const std::shared_ptr<FormattedText>& noStyledChoice()
{
    static const std::shared_ptr<FormattedText> kNone;
    return kNone;
}

bool holdsNothing(const QString& text)
{
    return text.isEmpty();
}

bool holdsNothing(const std::shared_ptr<FormattedText>& styled)
{
    return !styled;
}

// Drops the entries after the last one that holds something.
template <typename List> void endAtTheLastEntry(List& list)
{
    qsizetype end = list.size();
    while (end > 0 && holdsNothing(list.at(end - 1)))
        --end;
    if (end == 0)
        list = List();
    else if (end < list.size())
        list.resize(end);
}

// The entries a choice list gets when its first choice is set: room for choices 1 to 5, which
// most questions stay within. Choices arrive one number after the other: growing by one entry at
// a time (an allocation and a move each) set a question's choices nearly three times slower, and
// Qt's own growth leaves spare room that a decoded quiz would keep.
constexpr qsizetype kFirstChoiceEntries = 6;

// Sets entry n of a choice list. The list grows to hold n only when the entry holds something:
// at first to kFirstChoiceEntries, later by exactly what it needs.
template <typename List, typename Entry> void setChoiceEntry(List& list, qsizetype n, Entry entry)
{
    if (n >= list.size()) {
        if (holdsNothing(entry))
            return;
        list.reserve(list.capacity() == 0 ? std::max(n + 1, kFirstChoiceEntries) : n + 1);
        list.resize(n + 1);
    }
    list[n] = std::move(entry);
    if (n == list.size() - 1 && holdsNothing(list.at(n)))
        endAtTheLastEntry(list);
}

[[noreturn]] void throwOutOfBounds(const char* what, int64_t n, qsizetype first, qsizetype last)
{
    throw OutOfBoundsException(QStringLiteral("questionRecord.%1: %2 is outside %3 to %4.")
                                   .arg(QString::fromUtf8(what))
                                   .arg(n)
                                   .arg(first)
                                   .arg(last));
}

template <typename List> const auto& checkedZeroBased(const List& list, int64_t k, const char* what)
{
    if (k < 0 || k >= list.size())
        throwOutOfBounds(what, k, 0, list.size() - 1);
    return list.at(k);
}

} // namespace

questionRecord::questionRecord()
{
    pointValue = 1.0;
    init();
}

questionRecord::questionRecord(Quiz* quiz, int32_t index)
    : index(index)
    , parent(quiz)
{
    pointValue = 1.0;
    init();
}

questionRecord::~questionRecord() = default;

void questionRecord::init()
{
    MCCorrectAnswer = 0;
    MSCorrectAnswers.clear();
    question.clear();
    StyledQuestion.reset();
    questionType = 0;
    TACorrectAnswer.clear();
    TAAnswerType = 0;
    essayIsSingleLine = false;
    matches.clear();
    matches2.clear();
    resources.clear();
    wrongAnswerExplanation.clear();
    isTrue = 0;
    pointValue = 1.0;
    StyledMCChoices = {};
    MCChoices = {};
    SurveyChoices.clear();
    NumericCorrectAnswer = 0;
    NumericCalculatorOption = 0;
    moreCorrectAnswers.clear();
}

int32_t questionRecord::numChoices() const
{
    int32_t count = 0;
    for (qsizetype n = 1; n < MCChoices.size() && n <= kMaxChoices; ++n) {
        if (!MCChoices.at(n).isEmpty())
            ++count;
    }
    return count;
}

bool questionRecord::isAllBlanksAfter(int32_t p) const
{
    for (qsizetype n = qsizetype(p) + 1; n <= kMaxChoices && n < MCChoices.size(); ++n) {
        if (n >= 1 && !MCChoices.at(n).isEmpty())
            return false;
    }
    return true;
}

void questionRecord::smartArrangeMC()
{
    // A gap is removed from both choice lists, so the later choices (with their styled forms)
    // move down one number each; entries past choice 26 hold no choice and go.
    if (MCChoices.size() > kChoiceSlots)
        MCChoices.resize(kChoiceSlots);
    if (StyledMCChoices.size() > kChoiceSlots)
        StyledMCChoices.resize(kChoiceSlots);

    int32_t i = 1;
    while (i <= kMaxChoices && !isAllBlanksAfter(i - 1)) {
        // A later choice is filled, so the plain list reaches past i; the styled one may not.
        if (!MCChoices.at(i).isEmpty()) {
            ++i;
            continue;
        }
        MCChoices.removeAt(i);
        if (i < StyledMCChoices.size())
            StyledMCChoices.removeAt(i);

        // An answer equal to i now names the choice that moved into the gap.
        if (MCCorrectAnswer > i)
            --MCCorrectAnswer;
        for (qsizetype k = MSCorrectAnswers.size() - 1; k >= 0; --k) {
            if (MSCorrectAnswers.at(k) == i)
                MSCorrectAnswers.removeAt(k);
            else if (MSCorrectAnswers.at(k) > i)
                --MSCorrectAnswers[k];
        }
    }
    endChoiceListsAtTheLastChoice(MCChoices, StyledMCChoices);
}

int32_t questionRecord::NumMatches() const
{
    return static_cast<int32_t>(matches.size());
}

int32_t questionRecord::NumCorrectChoices() const
{
    if (questionType == kMultipleChoice)
        return 1;
    if (questionType == kMultipleSelect)
        return static_cast<int32_t>(MSCorrectAnswers.size());
    return 0;
}

bool questionRecord::HasStyledChoice() const
{
    for (qsizetype n = 1; n < StyledMCChoices.size() && n <= kMaxChoices; ++n) {
        if (StyledMCChoices.at(n))
            return true;
    }
    return false;
}

int32_t questionRecord::GetServerID() const
{
    return ServerID;
}

void questionRecord::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}

bool questionRecord::IsChoiceNumber(int64_t n)
{
    return n >= 1 && n <= kMaxChoices;
}

const QString& questionRecord::Choice(int64_t n) const
{
    if (!IsChoiceNumber(n))
        throwOutOfBounds("Choice", n, 1, kMaxChoices);
    return n < MCChoices.size() ? MCChoices.at(n) : noChoiceText();
}

void questionRecord::SetChoice(int64_t n, const QString& text)
{
    if (!IsChoiceNumber(n))
        throwOutOfBounds("SetChoice", n, 1, kMaxChoices);
    setChoiceEntry(MCChoices, n, text);
}

const std::shared_ptr<FormattedText>& questionRecord::StyledChoice(int64_t n) const
{
    if (!IsChoiceNumber(n))
        throwOutOfBounds("StyledChoice", n, 1, kMaxChoices);
    return n < StyledMCChoices.size() ? StyledMCChoices.at(n) : noStyledChoice();
}

void questionRecord::SetStyledChoice(int64_t n, std::shared_ptr<FormattedText> styled)
{
    if (!IsChoiceNumber(n))
        throwOutOfBounds("SetStyledChoice", n, 1, kMaxChoices);
    setChoiceEntry(StyledMCChoices, n, std::move(styled));
}

void questionRecord::endChoiceListsAtTheLastChoice(
    QStringList& texts, QList<std::shared_ptr<FormattedText>>& styled)
{
    endAtTheLastEntry(texts);
    endAtTheLastEntry(styled);
}

const QString& questionRecord::MatchLeft(int64_t k) const
{
    return checkedZeroBased(matches, k, "MatchLeft");
}

const QString& questionRecord::MatchRight(int64_t k) const
{
    return checkedZeroBased(matches2, k, "MatchRight");
}

const QString& questionRecord::SurveyChoice(int64_t k) const
{
    return checkedZeroBased(SurveyChoices, k, "SurveyChoice");
}

QString questionRecord::GetQuestionType() const
{
    switch (Type()) {
    case kMultipleChoice:
        return LangConstants::kGeneral_MultipleChoice();
    case kFillInTheBlank:
        return LangConstants::kGeneral_FillBlank();
    case kEssay:
        return essayIsSingleLine ? LangConstants::kGeneral_ShortAnswer() : LangConstants::kGeneral_Essay();
    case kTrueFalse:
        return LangConstants::kGeneral_TrueOrFalse();
    case kMatching:
        return LangConstants::kGeneral_Matching();
    case kMultipleSelect:
        return LangConstants::kGeneral_MultipleSelect();
    case kNumeric:
        return LangConstants::kGeneral_Numeric();
    case kSurvey:
        return LangConstants::kGeneral_Survey();
    }
    return QString();
}
