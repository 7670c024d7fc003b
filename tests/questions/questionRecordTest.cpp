#include "questions/questionRecord.h"

#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "styledtext/FormattedText.h"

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
        filled.append(q.MCChoices.at(n));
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
        ASSERT_EQ(q->MCChoices.size(), 27);
        ASSERT_EQ(q->StyledMCChoices.size(), 27);
        for (int n = 0; n <= 26; ++n) {
            EXPECT_TRUE(q->MCChoices.at(n).isEmpty());
            EXPECT_EQ(q->StyledMCChoices.at(n), nullptr);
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
    q.MCChoices[3] = QStringLiteral("c");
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
    EXPECT_EQ(q.MCChoices, QStringList(27));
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
            q.MCChoices[n + 1] = c.before.at(n);
        q.MCCorrectAnswer = c.mcCorrect;
        q.MSCorrectAnswers = c.msCorrect;
        q.smartArrangeMC();
        EXPECT_EQ(choicesOf(q), c.after) << c.label;
        EXPECT_EQ(q.MCCorrectAnswer, c.mcAfter) << c.label;
        EXPECT_EQ(q.MSCorrectAnswers, c.msAfter) << c.label;
        EXPECT_EQ(q.MCChoices.size(), 27) << c.label;
        EXPECT_EQ(q.StyledMCChoices.size(), 27) << c.label;
        EXPECT_EQ(q.numChoices(), c.after.size()) << c.label;
    }
}

TEST(questionRecord, SmartArrangeMCMovesStyledFormsWithTheirChoices)
{
    questionRecord q;
    const auto onGap = styled("gap");
    const auto withC = styled("c");
    q.MCChoices[1] = QStringLiteral("a");
    q.MCChoices[3] = QStringLiteral("c");
    q.StyledMCChoices[2] = onGap;
    q.StyledMCChoices[3] = withC;
    EXPECT_TRUE(q.HasStyledChoice());
    q.smartArrangeMC();
    EXPECT_EQ(q.MCChoices.at(2), QStringLiteral("c"));
    EXPECT_EQ(q.StyledMCChoices.at(2), withC);
    for (int n = 3; n <= 26; ++n)
        EXPECT_EQ(q.StyledMCChoices.at(n), nullptr) << n;
    EXPECT_EQ(q.StyledMCChoices.at(0), nullptr);

    questionRecord full;
    for (int n = 1; n <= 26; ++n)
        full.MCChoices[n] = QString::number(n);
    full.MCCorrectAnswer = 26;
    full.smartArrangeMC();
    EXPECT_EQ(full.numChoices(), 26);
    EXPECT_EQ(full.MCCorrectAnswer, 26);
}

TEST(questionRecord, CountsOfChoicesMatchesAndCorrectChoices)
{
    questionRecord q;
    q.MCChoices[1] = QStringLiteral("a");
    q.MCChoices[3] = QStringLiteral("c");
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
        { 9, false, "" },
        { -1, false, "" },
    };
    for (const Case& c : cases) {
        questionRecord q;
        q.questionType = c.type;
        q.essayIsSingleLine = c.singleLine;
        EXPECT_EQ(q.GetQuestionType(), QString::fromUtf8(c.name)) << c.type;
    }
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
