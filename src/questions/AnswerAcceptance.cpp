#include "questions/AnswerAcceptance.h"

#include "platform/RuntimeException.h"
#include "questions/EditDistance.h"
#include "questions/SoundAlike.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "util/Characters.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Sound-alike keys of one text. An empty key is no key: it stands for a text that yields no
// code at all and must never make two different texts "sound alike".
struct SoundKeys
{
    std::string primary;
    std::string alternate;

    void Make(QStringView text) { StringFunctions::MetaphoneKeys(text, primary, alternate); }
    bool IsEmpty() const { return primary.empty() && alternate.empty(); }
    // Keys are made of capitals and digits only, so comparing them byte for byte is comparing
    // them ignoring case.
    bool Matches(const SoundKeys& other) const
    {
        for (const std::string* mine : { &primary, &alternate }) {
            if (mine->empty())
                continue;
            if (*mine == other.primary || *mine == other.alternate)
                return true;
        }
        return false;
    }
};

// TAParse on a view: the typed answer without spaces around it and without one final period
// (and the spaces before that period). No text is copied.
QStringView parsedView(QStringView text)
{
    QStringView parsed = text.trimmed();
    if (parsed.endsWith(QLatin1Char('.')))
        parsed.chop(1);
    return parsed.trimmed();
}

// What is made of one student's typed answer, kept per thread so that judging a whole class
// reuses the same storage instead of allocating for every answer.
struct TypedAnswerForms
{
    std::vector<char32_t> upper; // the parsed answer upper-cased, as code points
    SoundKeys keys; // of the parsed answer

    // A very long answer's storage is not kept for the rest of the thread's life.
    void Trim()
    {
        constexpr size_t kKept = 4096;
        if (upper.capacity() > kKept)
            std::vector<char32_t>().swap(upper);
        if (keys.primary.capacity() > kKept || keys.alternate.capacity() > kKept)
            keys = SoundKeys();
    }
};

// One side of a numeric tolerance: the amount and which of the two ends it moves.
void widen(double correct, double allowance, bool isPercent, int32_t side, double& high, double& low)
{
    // A percentage is taken of the correct value's size: on a negative value the literal product
    // would be negative and cross the ends, so that not even the correct value were accepted.
    const double amount = isPercent ? std::fabs(correct) * (allowance / 100) : allowance;
    switch (side) {
    case AnswerAcceptance::kBothSides:
        low = correct - amount;
        high = correct + amount;
        break;
    case AnswerAcceptance::kAboveOnly:
        high = correct + amount;
        break;
    case AnswerAcceptance::kBelowOnly:
        low = correct - amount;
        break;
    default:
        break;
    }
}

} // namespace

bool AnswerAcceptance::IsInRange(double value, double low, double high)
{
    return value - low >= -kNumericSlack && value - high <= kNumericSlack;
}

QString questionRecord::TAParse(const QString& text)
{
    const QStringView parsed = parsedView(text);
    return parsed.size() == text.size() ? text : parsed.toString();
}

struct questionRecord::AcceptedAnswerForms
{
    // What the forms were made from.
    QString first;
    QStringList more;
    int32_t mode = 0;

    struct Form
    {
        QString parsed; // TAParse once
        QString twiceParsed; // TAParse twice
        std::vector<char32_t> upper; // parsed, upper-cased, as code points (edit distance)
        SoundKeys keys; // of parsed (sound-alike)
    };
    QList<Form> forms;

    bool MadeFrom(const questionRecord& q) const
    {
        return mode == q.TAAnswerType && first == q.TACorrectAnswer && more == q.moreCorrectAnswers;
    }
};

const questionRecord::AcceptedAnswerForms& questionRecord::acceptedForms() const
{
    if (myAcceptedForms && myAcceptedForms->MadeFrom(*this))
        return *myAcceptedForms;
    auto made = std::make_shared<AcceptedAnswerForms>();
    made->first = TACorrectAnswer;
    made->more = moreCorrectAnswers;
    made->mode = TAAnswerType;
    const bool editDistanceMode = made->mode >= 1 && made->mode <= AnswerAcceptance::kLargestEditDistance;
    const qsizetype count = moreCorrectAnswers.size() + 1;
    made->forms.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        AcceptedAnswerForms::Form form;
        form.parsed = TAParse(i == 0 ? TACorrectAnswer : moreCorrectAnswers.at(i - 1));
        form.twiceParsed = TAParse(form.parsed);
        if (editDistanceMode)
            Characters::AppendUpperCodePoints(form.parsed, form.upper);
        if (made->mode == AnswerAcceptance::kSoundAlike)
            form.keys.Make(form.parsed);
        made->forms.append(std::move(form));
    }
    myAcceptedForms = std::move(made);
    return *myAcceptedForms;
}

bool questionRecord::TAAnswerIsCorrect(const QString& answer) const
{
    const int32_t mode = TAAnswerType;
    const bool editDistanceMode = mode >= 1 && mode <= AnswerAcceptance::kLargestEditDistance;
    const bool soundAlikeMode = mode == AnswerAcceptance::kSoundAlike;
    if (mode != AnswerAcceptance::kExact && !soundAlikeMode && !editDistanceMode)
        return false; // no accepted answer accepts anything in an unknown mode

    const QStringView parsedAnswer = parsedView(answer);
    // An empty answer is never right by spelling or by sound, whatever the limit.
    if ((editDistanceMode || soundAlikeMode) && parsedAnswer.isEmpty())
        return false;
    const QStringView twiceParsedAnswer = parsedView(parsedAnswer);

    // The accepted answers' side is the same for every student: made once (acceptedForms).
    const QList<AcceptedAnswerForms::Form>& acceptedAnswers = acceptedForms().forms;
    thread_local TypedAnswerForms typed;
    if (editDistanceMode) {
        typed.upper.clear();
        Characters::AppendUpperCodePoints(parsedAnswer, typed.upper);
    } else if (soundAlikeMode) {
        typed.keys.Make(parsedAnswer);
    }

    bool accepted = false;
    for (const AcceptedAnswerForms::Form& form : acceptedAnswers) {
        if (mode == AnswerAcceptance::kExact) {
            // Both sides are normalised a second time here, so up to two final periods go.
            accepted = form.twiceParsed.compare(twiceParsedAnswer, Qt::CaseInsensitive) == 0;
        } else if (soundAlikeMode) {
            // Digits or punctuation have no sound: "1776" must not pass for "1492".
            accepted = form.keys.IsEmpty()
                ? form.twiceParsed.compare(twiceParsedAnswer, Qt::CaseInsensitive) == 0
                : form.keys.Matches(typed.keys);
        } else {
            accepted = StringFunctions::IsWithinEditDistance(form.upper, typed.upper, mode);
        }
        if (accepted)
            break;
    }
    typed.Trim();
    return accepted;
}

void questionRecord::GetNumericAcceptableRanges(
    double& fullHigh, double& fullLow, double& partialHigh, double& partialLow) const
{
    const double c = NumericCorrectAnswer;
    fullHigh = fullLow = partialHigh = partialLow = c;
    widen(c, NumericFullAllow, NumericFullAllowIsPercent, NumericFullAllowRangeType, fullHigh, fullLow);
    if (NumericPartialDoAllow) {
        widen(c, NumericPartialAllow, NumericPartialAllowIsPercent, NumericPartialAllowRangeType, partialHigh,
            partialLow);
    }
}

double questionRecord::GetIncorrectPointValue(bool answered) const
{
    if (!parent)
        throw NilObjectException(
            QStringLiteral("questionRecord.GetIncorrectPointValue: the question belongs to no quiz."));
    if (parent->doDeductWrong && answered) {
        if (parent->deductWrongType == 0)
            return -parent->deductWrongAmount;
        return -(parent->deductWrongAmount / 100 * pointValue);
    }
    return 0;
}
