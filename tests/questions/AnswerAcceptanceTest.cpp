#include "questions/AnswerAcceptance.h"

#include "platform/RuntimeException.h"
#include "questions/EditDistance.h"
#include "questions/SoundAlike.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TypedCase
{
    int32_t mode;
    QStringList accepted; // TACorrectAnswer first, then moreCorrectAnswers
    QString answer;
    bool expected;
};

bool judge(const TypedCase& c)
{
    Quiz quiz;
    auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kFillInTheBlank;
    q->TAAnswerType = c.mode;
    q->TACorrectAnswer = c.accepted.value(0);
    q->moreCorrectAnswers = c.accepted.mid(1);
    return q->TAAnswerIsCorrect(c.answer);
}

const QString kParis = QStringLiteral("Paris");

} // namespace

TEST(AnswerAcceptance, ExactModeNormalisesEachSideTwice)
{
    const TypedCase cases[] = {
        { 0, { kParis }, QStringLiteral("paris"), true },
        { 0, { kParis }, QStringLiteral("  Paris "), true },
        { 0, { kParis }, QStringLiteral("Paris."), true },
        { 0, { kParis }, QStringLiteral("Paris . "), true },
        { 0, { kParis }, QStringLiteral("Paris.."), true },
        { 0, { kParis }, QStringLiteral("Paris..."), false },
        { 0, { kParis }, QStringLiteral("Pariss"), false },
        { 0, { kParis }, QStringLiteral("\tPARIS\n"), true },
        { 0, { QStringLiteral("Paris.") }, QStringLiteral("paris"), true },
        { 0, { QStringLiteral("St. Paul") }, QStringLiteral("st. paul"), true },
        { 0, { QStringLiteral("St. Paul") }, QStringLiteral("st paul"), false },
        { 0, { QStringLiteral("\u00C9t\u00E9") }, QStringLiteral("\u00E9T\u00C9"),
            true }, // case beyond ASCII
        // An empty answer needs an accepted answer that normalises to nothing.
        { 0, { kParis }, QString(), false },
        { 0, { kParis, QStringLiteral(" . ") }, QString(), true },
        { 0, { kParis, QStringLiteral(" . ") }, QStringLiteral("."), true },
        // The accepted answers are tried in order; a later one may accept.
        { 0, { kParis, QStringLiteral("Lutetia"), QStringLiteral("City of Light") },
            QStringLiteral("city of light"), true },
        { 0, { kParis, QStringLiteral("Lutetia") }, QStringLiteral("London"), false },
    };
    for (const TypedCase& c : cases)
        EXPECT_EQ(judge(c), c.expected) << c.answer.toStdString();
}

TEST(AnswerAcceptance, EditDistanceModeAtSeveralLimits)
{
    const TypedCase cases[] = {
        { 1, { kParis }, QStringLiteral("paris"), true }, // 0 after upper-casing
        { 1, { kParis }, QStringLiteral("Pari"), true },
        { 1, { kParis }, QStringLiteral("Pariss"), true },
        { 1, { kParis }, QStringLiteral("Par"), false },
        { 1, { kParis }, QStringLiteral("Paris.."), true }, // normalised once: "Paris." at 1
        { 1, { kParis }, QStringLiteral("Parsi"), false }, // a swap is two edits
        { 2, { kParis }, QStringLiteral("Parsi"), true },
        { 2, { kParis }, QStringLiteral("Par"), true },
        { 2, { kParis }, QStringLiteral("Pa"), false },
        { 5, { kParis }, QStringLiteral("XXXXX"), true },
        { 4, { kParis }, QStringLiteral("XXXXX"), false },
        { 100, { kParis }, QStringLiteral("anything at all but short"), true },
        // An empty answer is refused whatever the limit.
        { 5, { kParis }, QString(), false },
        { 100, { kParis }, QStringLiteral("  .  "), false },
        { 3, { QStringLiteral("ab") }, QString(), false },
        // Characters outside the BMP count once.
        { 1, { QStringLiteral("caf\u00E9") }, QStringLiteral("caf\U0001F600"), true },
        { 1, { QStringLiteral("stra\u00DFe") }, QStringLiteral("STRASE"),
            true }, // "STRASSE" by the upper-casing
        // A later accepted answer within the limit.
        { 1, { QStringLiteral("London"), kParis }, QStringLiteral("Parus"), true },
    };
    for (const TypedCase& c : cases)
        EXPECT_EQ(judge(c), c.expected) << c.mode << " " << c.answer.toStdString();
}

TEST(AnswerAcceptance, SoundAlikeMode)
{
    const TypedCase cases[] = {
        { 101, { QStringLiteral("Smith") }, QStringLiteral("Smyth"), true },
        { 101, { QStringLiteral("Smith") }, QStringLiteral("Schmidt"),
            true }, // XMT is an alternate key of both
        { 101, { QStringLiteral("Smith") }, QStringLiteral("Jones"), false },
        { 101, { QStringLiteral("Thompson") }, QStringLiteral("tompson"), true },
        { 101, { QStringLiteral("Michael") }, QStringLiteral("Mikhail"), true },
        { 101, { QStringLiteral("Fran\u00E7ois") }, QStringLiteral("Fransoiss"), true },
        { 101, { QStringLiteral("Paris") }, QStringLiteral("Paris."), true }, // normalised first
        { 101, { QStringLiteral("London"), QStringLiteral("Paris") }, QStringLiteral("Pairs"), true },
        // Digits and punctuation have no sound: they must match as written.
        { 101, { QStringLiteral("1492") }, QStringLiteral("1776"), false },
        { 101, { QStringLiteral("1492") }, QStringLiteral("1492"), true },
        { 101, { QStringLiteral("1492") }, QStringLiteral(" 1492. "), true },
        { 101, { QStringLiteral("?!") }, QStringLiteral("?!"), true },
        { 101, { QStringLiteral("Paris") }, QStringLiteral("1776"), false },
        // An answer without a key does not sound like one with keys, and nothing accepts an empty answer.
        { 101, { QStringLiteral("Paris") }, QString(), false },
        { 101, { QStringLiteral(".") }, QString(), false },
        { 101, { QStringLiteral("1492"), QString() }, QStringLiteral("  "), false },
    };
    for (const TypedCase& c : cases)
        EXPECT_EQ(judge(c), c.expected)
            << c.accepted.join(u'|').toStdString() << " / " << c.answer.toStdString();
}

TEST(AnswerAcceptance, UnknownModesAcceptNothing)
{
    for (const int32_t mode : { 102, -1, 1000, std::numeric_limits<int32_t>::min() }) {
        EXPECT_FALSE(judge({ mode, { kParis }, kParis, false })) << mode;
        EXPECT_FALSE(judge({ mode, { QString() }, QString(), false })) << mode;
    }
}

namespace {

// The rules read plainly, with the general string functions throughout (copies, QString's own
// upper-casing, the full edit distance, the keys as QStrings compared ignoring case): what the
// judging must agree with on any text.
bool judgeByTheRules(int32_t mode, const QStringList& accepted, const QString& answer)
{
    auto parse = [](const QString& text) {
        QString parsed = text.trimmed();
        if (parsed.endsWith(QLatin1Char('.')))
            parsed.chop(1);
        return parsed.trimmed();
    };
    const bool editDistance = mode >= 1 && mode <= 100;
    if (mode != 0 && mode != 101 && !editDistance)
        return false;
    const QString typed = parse(answer);
    if (mode != 0 && typed.isEmpty())
        return false;
    QString typedPrimary, typedAlternate;
    StringFunctions::Metaphone(typed, typedPrimary, typedAlternate);
    for (const QString& text : accepted) {
        const QString form = parse(text);
        const bool sameText = parse(form).compare(parse(typed), Qt::CaseInsensitive) == 0;
        if (mode == 0 && sameText)
            return true;
        if (editDistance && StringFunctions::EditDistance(form.toUpper(), typed.toUpper()) <= mode)
            return true;
        if (mode == 101) {
            QString primary, alternate;
            StringFunctions::Metaphone(form, primary, alternate);
            if (primary.isEmpty() && alternate.isEmpty()) {
                if (sameText)
                    return true;
                continue;
            }
            for (const QString& mine : { primary, alternate }) {
                if (!mine.isEmpty()
                    && (mine.compare(typedPrimary, Qt::CaseInsensitive) == 0
                        || mine.compare(typedAlternate, Qt::CaseInsensitive) == 0))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

// The judging avoids copies, upper-cases ASCII itself and keeps the accepted answers' forms per
// question: on ASCII, accented, mixed-case, empty and long texts, and letters whose capitals
// differ in length, it must give what the plain reading of the rules gives, for every answer of
// a class judged one after another by the same questions.
TEST(AnswerAcceptance, AgreesWithThePlainRulesOnAnyText)
{
    const QString longAscii = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(8);
    const QStringList texts = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("."),
        QStringLiteral(" .. "),
        QStringLiteral("Paris"),
        QStringLiteral("paris."),
        QStringLiteral("  PARIS . "),
        QStringLiteral("Pairs"),
        QStringLiteral("Smith"),
        QStringLiteral("Schmidt"),
        QStringLiteral("1492"),
        QStringLiteral("1776."),
        QStringLiteral("Stra\u00DFe"),
        QStringLiteral("STRASSE"),
        QStringLiteral("strase"),
        QStringLiteral("\u0130stanbul"),
        QStringLiteral("istanbul"),
        QStringLiteral("ISTANBUL"),
        QStringLiteral("i\u0307stanbul"),
        QStringLiteral("Fran\u00E7ois"),
        QStringLiteral("FRAN\u00C7OIS"),
        QStringLiteral("Fransoiss"),
        QStringLiteral("\uFB01nal"),
        QStringLiteral("FINAL"),
        QStringLiteral("caf\U0001F600"),
        QStringLiteral("CAF\u00C9"),
        longAscii,
        longAscii.toUpper() + QStringLiteral("."),
        longAscii.left(longAscii.size() - 3) + QStringLiteral("\u00E9"),
    };
    for (const int32_t mode : { 0, 1, 2, 3, 101 }) {
        for (qsizetype first = 0; first < texts.size(); ++first) {
            // A single accepted answer, and one with a second after it.
            for (const QStringList& accepted : { QStringList { texts.at(first) },
                     QStringList { texts.at(first), texts.at((first + 5) % texts.size()) } }) {
                Quiz quiz;
                auto q = quiz.AddQuestion();
                q->questionType = questionRecord::kFillInTheBlank;
                q->TAAnswerType = mode;
                q->TACorrectAnswer = accepted.first();
                q->moreCorrectAnswers = accepted.mid(1);
                for (const QString& answer : texts) {
                    ASSERT_EQ(q->TAAnswerIsCorrect(answer), judgeByTheRules(mode, accepted, answer))
                        << "mode " << mode << ": " << accepted.join(u'|').toStdString() << " / "
                        << answer.toStdString();
                }
            }
        }
    }
}

// The accepted answers' forms are kept per question: changing the answers, adding one or
// changing the rule after a class has been judged must judge by the new ones.
TEST(AnswerAcceptance, ChangedAcceptedAnswersAreUsedAtOnce)
{
    Quiz quiz;
    auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kFillInTheBlank;
    q->TAAnswerType = AnswerAcceptance::kSoundAlike;
    q->TACorrectAnswer = QStringLiteral("Smith");
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("Smyth")));
    EXPECT_FALSE(q->TAAnswerIsCorrect(QStringLiteral("Jones")));

    q->TACorrectAnswer = QStringLiteral("Jones");
    EXPECT_FALSE(q->TAAnswerIsCorrect(QStringLiteral("Smyth")));
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("Jones")));

    q->moreCorrectAnswers.append(QStringLiteral("Smith"));
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("Smyth")));
    q->moreCorrectAnswers[0] = QStringLiteral("Brown");
    EXPECT_FALSE(q->TAAnswerIsCorrect(QStringLiteral("Smyth")));
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("Braun")));

    // From sound to spelling and back: each rule's forms are made for it.
    q->TAAnswerType = 1;
    EXPECT_FALSE(q->TAAnswerIsCorrect(QStringLiteral("Braun")));
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("brwn")));
    q->TAAnswerType = AnswerAcceptance::kExact;
    EXPECT_FALSE(q->TAAnswerIsCorrect(QStringLiteral("brwn")));
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("BROWN.")));
    q->TAAnswerType = AnswerAcceptance::kSoundAlike;
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("Braun")));

    // A copy of the question judges by its own answers once they change.
    questionRecord copy = *q;
    copy.moreCorrectAnswers.clear();
    EXPECT_FALSE(copy.TAAnswerIsCorrect(QStringLiteral("Braun")));
    EXPECT_TRUE(q->TAAnswerIsCorrect(QStringLiteral("Braun")));
}

TEST(AnswerAcceptance, NumericRanges)
{
    const struct
    {
        double correct;
        double fullAllow;
        bool fullPercent;
        int32_t fullSide;
        bool partialAllowed;
        double partialAllow;
        bool partialPercent;
        int32_t partialSide;
        double fullLow, fullHigh, partialLow, partialHigh;
    } cases[] = {
        { 10, 2, false, 0, false, 0, false, 0, 8, 12, 10, 10 },
        { 10, 2, false, 1, false, 0, false, 0, 10, 12, 10, 10 },
        { 10, 2, false, 2, false, 0, false, 0, 8, 10, 10, 10 },
        { 10, 2, false, 3, false, 0, false, 0, 10, 10, 10, 10 },
        { 10, 2, false, -1, false, 0, false, 0, 10, 10, 10, 10 },
        // Partial fields are ignored while partial credit is off.
        { 10, 2, false, 0, false, 4, true, 0, 8, 12, 10, 10 },
        // Each range takes its own side.
        { 10, 2, false, 0, true, 4, false, 1, 8, 12, 10, 14 },
        { 10, 2, false, 1, true, 4, false, 2, 10, 12, 6, 10 },
        { 10, 5, true, 0, false, 0, false, 0, 9.5, 10.5, 10, 10 },
        { 10, 5, true, 0, true, 20, true, 0, 9.5, 10.5, 8, 12 },
        // A percentage of a negative correct value still surrounds it.
        { -10, 5, true, 0, false, 0, false, 0, -10.5, -9.5, -10, -10 },
        { -10, 5, true, 1, true, 20, true, 2, -10, -9.5, -12, -10 },
        { -10, 5, true, 2, false, 0, false, 0, -10.5, -10, -10, -10 },
        { -10, 2, false, 0, false, 0, false, 0, -12, -8, -10, -10 },
        { 0, 50, true, 0, false, 0, false, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        questionRecord q;
        q.NumericCorrectAnswer = c.correct;
        q.NumericFullAllow = c.fullAllow;
        q.NumericFullAllowIsPercent = c.fullPercent;
        q.NumericFullAllowRangeType = c.fullSide;
        q.NumericPartialDoAllow = c.partialAllowed;
        q.NumericPartialAllow = c.partialAllow;
        q.NumericPartialAllowIsPercent = c.partialPercent;
        q.NumericPartialAllowRangeType = c.partialSide;
        double fullHigh = -1, fullLow = -1, partialHigh = -1, partialLow = -1;
        q.GetNumericAcceptableRanges(fullHigh, fullLow, partialHigh, partialLow);
        EXPECT_DOUBLE_EQ(fullLow, c.fullLow) << c.correct << " side " << c.fullSide;
        EXPECT_DOUBLE_EQ(fullHigh, c.fullHigh) << c.correct << " side " << c.fullSide;
        EXPECT_DOUBLE_EQ(partialLow, c.partialLow) << c.correct << " side " << c.partialSide;
        EXPECT_DOUBLE_EQ(partialHigh, c.partialHigh) << c.correct << " side " << c.partialSide;
        // The correct value itself always lies in the full range.
        EXPECT_TRUE(AnswerAcceptance::IsInRange(c.correct, fullLow, fullHigh)) << c.correct;
    }
}

TEST(AnswerAcceptance, NumericRangesCarryNotANumber)
{
    questionRecord q;
    q.NumericCorrectAnswer = std::nan("");
    q.NumericFullAllow = 1;
    double fullHigh, fullLow, partialHigh, partialLow;
    q.GetNumericAcceptableRanges(fullHigh, fullLow, partialHigh, partialLow);
    EXPECT_TRUE(std::isnan(fullHigh));
    EXPECT_TRUE(std::isnan(fullLow));
    EXPECT_FALSE(AnswerAcceptance::IsInRange(3, fullLow, fullHigh));
}

TEST(AnswerAcceptance, SlackAtTheEnds)
{
    const struct
    {
        double value;
        bool inside;
    } cases[] = {
        { 9.5, true },
        { 10.5, true },
        { 10.50000000005, true },
        { 10.5000000002, false },
        { 9.49999999995, true },
        { 9.4999999998, false },
        { std::nan(""), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerAcceptance::IsInRange(c.value, 9.5, 10.5), c.inside) << c.value;
}

TEST(AnswerAcceptance, PointsForAWrongAnswer)
{
    const struct
    {
        bool deduct;
        int32_t type;
        double amount;
        double points;
        bool answered;
        double expected;
    } cases[] = {
        { true, 0, 0.25, 1, true, -0.25 },
        { true, 0, 0.25, 1, false, 0 },
        { true, 1, 50, 2, true, -1 },
        { true, 7, 50, 2, true, -1 }, // any type but 0 is a percentage
        { true, 1, 50, 2, false, 0 },
        { false, 0, 0.25, 1, true, 0 },
        { false, 1, 50, 2, true, 0 },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        quiz.doDeductWrong = c.deduct;
        quiz.deductWrongType = c.type;
        quiz.deductWrongAmount = c.amount;
        auto q = quiz.AddQuestion();
        q->pointValue = c.points;
        EXPECT_DOUBLE_EQ(q->GetIncorrectPointValue(c.answered), c.expected) << c.deduct << " " << c.type;
    }
    questionRecord orphan;
    EXPECT_THROW(orphan.GetIncorrectPointValue(true), NilObjectException);
}
