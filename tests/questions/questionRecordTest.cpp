#include "questions/questionRecord.h"

#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "styledtext/FormattedText.h"
#include "support/EveryQuestionType.h"
#include "support/RecordingStream.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<FormattedText> styled(const char* text)
{
    return std::make_shared<FormattedText>(QString::fromUtf8(text), 0);
}

QStringList choicesOf(const questionRecord& q)
{
    QStringList filled;
    for (int n = 1; n <= questionRecord::kMaxChoices; ++n)
        filled.append(q.Choice(n));
    while (!filled.isEmpty() && filled.last().isEmpty())
        filled.removeLast();
    return filled;
}

} // namespace

TEST(questionRecord, NewQuestionHasItsDefaults)
{
    Quiz quiz;
    const questionRecord plain;
    const questionRecord owned(&quiz, 4);
    for (const questionRecord* q : { &plain, &owned }) {
        EXPECT_TRUE(q->question.isEmpty());
        EXPECT_EQ(q->questionType, 0);
        // No choice slots until a choice is set.
        EXPECT_TRUE(q->MCChoices.isEmpty());
        EXPECT_TRUE(q->StyledMCChoices.isEmpty());
        for (int n = 1; n <= 26; ++n) {
            EXPECT_TRUE(q->Choice(n).isEmpty());
            EXPECT_EQ(q->StyledChoice(n), nullptr);
        }
        EXPECT_EQ(q->MCCorrectAnswer, 0);
        EXPECT_TRUE(q->TACorrectAnswer.isEmpty());
        EXPECT_TRUE(q->wrongAnswerExplanation.isEmpty());
        EXPECT_EQ(q->isTrue, 0);
        EXPECT_TRUE(q->moreCorrectAnswers.isEmpty());
        EXPECT_TRUE(q->resources.isEmpty());
        EXPECT_EQ(q->pointValue, 1.0);
        EXPECT_TRUE(q->matches.isEmpty());
        EXPECT_TRUE(q->matches2.isEmpty());
        EXPECT_FALSE(q->essayIsSingleLine);
        EXPECT_EQ(q->ServerID, 0);
        EXPECT_TRUE(q->MSCorrectAnswers.isEmpty());
        EXPECT_EQ(q->TAAnswerType, 0);
        EXPECT_EQ(q->StyledQuestion, nullptr);
        EXPECT_EQ(q->NumericCorrectAnswer, 0.0);
        EXPECT_EQ(q->NumericCalculatorOption, 0);
        EXPECT_EQ(q->NumericFullAllow, 0.0);
        EXPECT_FALSE(q->NumericFullAllowIsPercent);
        EXPECT_EQ(q->NumericFullAllowRangeType, 0);
        EXPECT_EQ(q->NumericPartialAllow, 0.0);
        EXPECT_FALSE(q->NumericPartialDoAllow);
        EXPECT_FALSE(q->NumericPartialAllowIsPercent);
        EXPECT_EQ(q->NumericPartialAllowRangeType, 0);
        EXPECT_EQ(q->NumericPartialAwardAmt, 0.0);
        EXPECT_EQ(q->NumericPartialAwardType, 0);
        EXPECT_TRUE(q->SurveyChoices.isEmpty());
        EXPECT_EQ(q->numChoices(), 0);
        EXPECT_EQ(q->NumMatches(), 0);
        EXPECT_EQ(q->NumCorrectChoices(), 0);
        EXPECT_EQ(q->GetServerID(), 0);
        EXPECT_FALSE(q->HasStyledChoice());
        EXPECT_TRUE(q->GetQuestionType().isEmpty());
    }
    EXPECT_EQ(plain.index, 0);
    EXPECT_EQ(plain.parent, nullptr);
    EXPECT_EQ(owned.index, 4);
    EXPECT_EQ(owned.parent, &quiz);
}

TEST(questionRecord, InitResetsContentButKeepsPlaceAndTolerances)
{
    Quiz quiz;
    questionRecord q(&quiz, 2);
    q.question = QStringLiteral("Q");
    q.questionType = 7;
    q.SetChoice(3, QStringLiteral("c"));
    q.SetStyledChoice(2, styled("b"));
    q.MCChoices.append(QStringLiteral("extra"));
    q.pointValue = 5;
    q.ServerID = 9;
    q.NumericCorrectAnswer = 3;
    q.NumericFullAllow = 0.5;
    q.NumericPartialDoAllow = true;
    q.NumericPartialAwardAmt = 50;
    q.SurveyChoices = { QStringLiteral("x") };
    q.init();
    EXPECT_TRUE(q.question.isEmpty());
    EXPECT_EQ(q.questionType, 0);
    EXPECT_TRUE(q.MCChoices.isEmpty());
    EXPECT_TRUE(q.StyledMCChoices.isEmpty());
    EXPECT_TRUE(q.Choice(3).isEmpty());
    EXPECT_EQ(q.StyledChoice(2), nullptr);
    EXPECT_EQ(q.pointValue, 1.0);
    EXPECT_EQ(q.NumericCorrectAnswer, 0.0);
    EXPECT_TRUE(q.SurveyChoices.isEmpty());
    EXPECT_EQ(q.index, 2);
    EXPECT_EQ(q.parent, &quiz);
    EXPECT_EQ(q.ServerID, 9);
    EXPECT_EQ(q.NumericFullAllow, 0.5);
    EXPECT_TRUE(q.NumericPartialDoAllow);
    EXPECT_EQ(q.NumericPartialAwardAmt, 50.0);
}

TEST(questionRecord, SmartArrangeMCClosesGapsAndRenumbersCorrectAnswers)
{
    struct Case
    {
        const char* label;
        QStringList before; // choices 1, 2, ...
        int32_t mcCorrect;
        QList<int32_t> msCorrect;
        QStringList after;
        int32_t mcAfter;
        QList<int32_t> msAfter;
    };
    const QString e;
    const std::vector<Case> cases = {
        { "gap before the answer", { "a", e, "c", "d" }, 3, {}, { "a", "c", "d" }, 2, {} },
        { "answer on the gap names the next choice", { "a", e, "c" }, 2, {}, { "a", "c" }, 2, {} },
        { "selection on the gap is dropped", { "a", e, "c", "d" }, 0, { 1, 2, 4 }, { "a", "c", "d" }, 0,
            { 1, 3 } },
        { "two gaps in a row", { "a", e, e, "d" }, 4, {}, { "a", "d" }, 2, {} },
        { "leading gap", { e, "b" }, 2, {}, { "b" }, 1, {} },
        { "trailing blanks left alone", { "a", "b" }, 2, { 2, 1 }, { "a", "b" }, 2, { 2, 1 } },
        { "no choices", {}, 0, {}, {}, 0, {} },
        { "spaces count as filled", { "a", " ", e, "d" }, 4, { 4, 2 }, { "a", " ", "d" }, 3, { 3, 2 } },
    };
    for (const Case& c : cases) {
        questionRecord q;
        for (int n = 0; n < c.before.size(); ++n)
            q.SetChoice(n + 1, c.before.at(n));
        q.MCCorrectAnswer = c.mcCorrect;
        q.MSCorrectAnswers = c.msCorrect;
        q.smartArrangeMC();
        EXPECT_EQ(choicesOf(q), c.after) << c.label;
        EXPECT_EQ(q.MCCorrectAnswer, c.mcAfter) << c.label;
        EXPECT_EQ(q.MSCorrectAnswers, c.msAfter) << c.label;
        // The list ends at the last choice.
        EXPECT_EQ(q.MCChoices.size(), c.after.isEmpty() ? 0 : c.after.size() + 1) << c.label;
        EXPECT_TRUE(q.StyledMCChoices.isEmpty()) << c.label;
        EXPECT_EQ(q.numChoices(), c.after.size()) << c.label;
    }
}

TEST(questionRecord, SmartArrangeMCMovesStyledFormsWithTheirChoices)
{
    questionRecord q;
    const auto onGap = styled("gap");
    const auto withC = styled("c");
    q.SetChoice(1, QStringLiteral("a"));
    q.SetChoice(3, QStringLiteral("c"));
    q.SetStyledChoice(2, onGap);
    q.SetStyledChoice(3, withC);
    EXPECT_TRUE(q.HasStyledChoice());
    q.smartArrangeMC();
    EXPECT_EQ(q.Choice(2), QStringLiteral("c"));
    EXPECT_EQ(q.StyledChoice(2), withC);
    for (int n = 3; n <= 26; ++n)
        EXPECT_EQ(q.StyledChoice(n), nullptr) << n;
    EXPECT_EQ(q.StyledMCChoices.value(0), nullptr);

    questionRecord full;
    for (int n = 1; n <= 26; ++n)
        full.SetChoice(n, QString::number(n));
    full.MCCorrectAnswer = 26;
    full.smartArrangeMC();
    EXPECT_EQ(full.numChoices(), 26);
    EXPECT_EQ(full.MCCorrectAnswer, 26);
}

TEST(questionRecord, CountsOfChoicesMatchesAndCorrectChoices)
{
    questionRecord q;
    q.SetChoice(1, QStringLiteral("a"));
    q.SetChoice(3, QStringLiteral("c"));
    EXPECT_EQ(q.numChoices(), 2); // the count, not the highest position

    q.matches = { QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3") };
    EXPECT_EQ(q.NumMatches(), 3);

    struct Case
    {
        int32_t type;
        QList<int32_t> msCorrect;
        int32_t expected;
    };
    const Case cases[]
        = { { 1, {}, 1 }, { 6, { 2, 2, 5 }, 3 }, { 6, {}, 0 }, { 2, { 1 }, 0 }, { 0, { 1 }, 0 } };
    for (const Case& c : cases) {
        q.questionType = c.type;
        q.MSCorrectAnswers = c.msCorrect;
        q.MCCorrectAnswer = 0;
        EXPECT_EQ(q.NumCorrectChoices(), c.expected) << c.type;
    }
}

TEST(questionRecord, GetQuestionTypeNamesEveryType)
{
    struct Case
    {
        int32_t type;
        bool singleLine;
        const char* name;
    };
    const Case cases[] = {
        { 1, false, "Multiple Choice" },
        { 2, false, "Fill in the Blank" },
        { 3, false, "Essay" },
        { 3, true, "Short Answer" },
        { 4, false, "True or False" },
        { 5, false, "Matching" },
        { 6, false, "Multiple Select" },
        { 7, false, "Numeric" },
        { 8, false, "Survey" },
        { 0, false, "" },
        { questionRecord::kLastType + 1, false, "" },
        { -1, false, "" },
    };
    for (const Case& c : cases) {
        questionRecord q;
        q.questionType = c.type;
        q.essayIsSingleLine = c.singleLine;
        EXPECT_EQ(q.GetQuestionType(), QString::fromUtf8(c.name)) << c.type;
        EXPECT_EQ(questionRecord::IsKnownType(c.type), *c.name != '\0') << c.type;
    }
    EXPECT_EQ(TypesWithoutACase(cases, [](const Case& c) { return c.type; }), QList<int32_t> {});
}

TEST(questionRecord, ServerIDIgnoresTheType)
{
    questionRecord q;
    IDable& idable = q;
    idable.SetServerID(42, 7);
    EXPECT_EQ(idable.GetServerID(), 42);
}

TEST(questionRecord, PeerIndexesOutsideTheirListsAreRefused)
{
    questionRecord q;
    q.matches = { QStringLiteral("l0"), QStringLiteral("l1") };
    q.matches2 = { QStringLiteral("r0"), QStringLiteral("r1") };
    q.SurveyChoices = { QStringLiteral("yes") };

    q.SetChoice(1, QStringLiteral("first"));
    q.SetChoice(26, QStringLiteral("last"));
    EXPECT_EQ(q.Choice(1), QStringLiteral("first"));
    EXPECT_EQ(q.Choice(26), QStringLiteral("last"));
    EXPECT_EQ(q.MatchLeft(1), QStringLiteral("l1"));
    EXPECT_EQ(q.MatchRight(0), QStringLiteral("r0"));
    EXPECT_EQ(q.SurveyChoice(0), QStringLiteral("yes"));

    for (int64_t n : { int64_t(0), int64_t(27), int64_t(51), int64_t(-1), int64_t(1) << 33 }) {
        EXPECT_THROW(q.Choice(n), OutOfBoundsException) << n;
        EXPECT_THROW(q.SetChoice(n, QStringLiteral("x")), OutOfBoundsException) << n;
        EXPECT_THROW(q.StyledChoice(n), OutOfBoundsException) << n;
        EXPECT_THROW(q.SetStyledChoice(n, nullptr), OutOfBoundsException) << n;
    }
    for (int64_t k : { int64_t(-1), int64_t(2) }) {
        EXPECT_THROW(q.MatchLeft(k), OutOfBoundsException) << k;
        EXPECT_THROW(q.MatchRight(k), OutOfBoundsException) << k;
    }
    EXPECT_THROW(q.SurveyChoice(1), OutOfBoundsException);
    EXPECT_EQ(q.MCChoices.size(), 27);
}

TEST(questionRecord, ChoiceListsEndAtTheHighestChoiceAndReadAsTwentySevenSlots)
{
    // One step sets a choice's text (or its styled form) through the setters; a null text clears.
    struct Step
    {
        int32_t n;
        bool styledForm;
        const char* text;
    };
    struct Case
    {
        const char* label;
        int32_t type;
        std::vector<Step> steps;
        QStringList choices; // what Choice(1), Choice(2), ... read, up to the last filled one
        qsizetype listSize; // the plain list: the highest choice set + 1, or 0
        qsizetype styledListSize;
    };
    const std::vector<Case> cases = {
        { "1 to 5 in order", questionRecord::kMultipleChoice,
            { { 1, false, "a" }, { 2, false, "b" }, { 3, false, "c" }, { 4, false, "d" }, { 5, false, "e" } },
            { "a", "b", "c", "d", "e" }, 6, 0 },
        { "only 26, styled", questionRecord::kMultipleChoice, { { 26, false, "z" }, { 26, true, "z" } },
            [] {
                QStringList list(26);
                list[25] = QStringLiteral("z");
                return list;
            }(),
            27, 27 },
        { "3 then 1, styled 3", questionRecord::kMultipleSelect,
            { { 3, false, "c" }, { 1, false, "a" }, { 3, true, "c" } }, { "a", "", "c" }, 4, 4 },
        { "set then cleared from the top", questionRecord::kMultipleChoice,
            { { 1, false, "a" }, { 2, false, "b" }, { 2, true, "b" }, { 3, false, "c" },
                { 3, false, nullptr }, { 2, true, nullptr } },
            { "a", "b" }, 3, 0 },
        { "a gap cleared below the highest", questionRecord::kMultipleSelect,
            { { 1, false, "a" }, { 2, false, "b" }, { 3, false, "c" }, { 2, false, nullptr } },
            { "a", "", "c" }, 4, 0 },
        { "every choice cleared", questionRecord::kMultipleChoice,
            { { 4, false, "d" }, { 4, true, "d" }, { 4, false, nullptr }, { 4, true, nullptr } }, {}, 0, 0 },
        { "nothing set past the end", questionRecord::kMultipleChoice,
            { { 7, false, nullptr }, { 9, true, nullptr } }, {}, 0, 0 },
        { "a styled form past the last text", questionRecord::kMultipleChoice,
            { { 1, false, "a" }, { 2, false, "b" }, { 5, true, "e" } }, { "a", "b" }, 3, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        questionRecord q;
        // The same steps on lists of all 27 slots, as a question once always held them.
        questionRecord asBefore;
        asBefore.MCChoices = QStringList(27);
        asBefore.StyledMCChoices = QList<std::shared_ptr<FormattedText>>(27);
        for (questionRecord* each : { &q, &asBefore }) {
            each->questionType = c.type;
            each->question = QStringLiteral("Which?");
            each->MCCorrectAnswer = 3;
            each->MSCorrectAnswers = { 1, 3 };
        }
        for (const Step& step : c.steps) {
            const QString text = step.text ? QString::fromUtf8(step.text) : QString();
            if (step.styledForm) {
                const auto form = step.text ? styled(step.text) : nullptr;
                q.SetStyledChoice(step.n, form);
                asBefore.StyledMCChoices[step.n] = form;
            } else {
                q.SetChoice(step.n, text);
                asBefore.MCChoices[step.n] = text;
            }
        }

        EXPECT_EQ(q.MCChoices.size(), c.listSize);
        EXPECT_EQ(q.StyledMCChoices.size(), c.styledListSize);
        EXPECT_EQ(choicesOf(q), c.choices);
        EXPECT_EQ(choicesOf(asBefore), c.choices);
        for (int32_t n = 1; n <= questionRecord::kMaxChoices; ++n) {
            EXPECT_EQ(q.Choice(n), asBefore.Choice(n)) << n;
            EXPECT_EQ(q.StyledChoice(n), asBefore.StyledChoice(n)) << n;
        }
        EXPECT_EQ(q.numChoices(), asBefore.numChoices());
        EXPECT_EQ(q.HasStyledChoice(), asBefore.HasStyledChoice());
        EXPECT_EQ(q.Contains(QStringLiteral("c")), asBefore.Contains(QStringLiteral("c")));
        EXPECT_EQ(q.GetCorrectAnswer(nullptr, false), asBefore.GetCorrectAnswer(nullptr, false));

        // Written, both give the same records and close their gaps the same way.
        RecordingStream written;
        RecordingStream writtenAsBefore;
        q.WriteToStream(written, false);
        asBefore.WriteToStream(writtenAsBefore, false);
        EXPECT_EQ(written.Lines(), writtenAsBefore.Lines());
        EXPECT_EQ(q.MCChoices, asBefore.MCChoices);
        EXPECT_EQ(q.StyledMCChoices, asBefore.StyledMCChoices);
        EXPECT_EQ(q.MCCorrectAnswer, asBefore.MCCorrectAnswer);
        EXPECT_EQ(q.MSCorrectAnswers, asBefore.MSCorrectAnswers);
    }
}

TEST(questionRecord, ChoiceListsOfAnyLengthReadTheSame)
{
    // The lists are public: a list shorter than choice 26, or longer than 27 entries, still reads as
    // choices 1 to 26, and arranging drops what lies past choice 26.
    questionRecord q;
    q.MCChoices = { QString(), QStringLiteral("a"), QString() };
    EXPECT_EQ(q.Choice(2), QString());
    EXPECT_EQ(q.Choice(26), QString());
    EXPECT_EQ(q.StyledChoice(26), nullptr);
    EXPECT_EQ(q.numChoices(), 1);

    q.MCChoices = QStringList(30, QStringLiteral("x"));
    q.StyledMCChoices = QList<std::shared_ptr<FormattedText>>(30, styled("x"));
    EXPECT_EQ(q.numChoices(), 26);
    EXPECT_TRUE(q.HasStyledChoice());
    q.smartArrangeMC();
    EXPECT_EQ(q.MCChoices.size(), 27);
    EXPECT_EQ(q.StyledMCChoices.size(), 27);
    EXPECT_THROW(q.Choice(27), OutOfBoundsException);
}
