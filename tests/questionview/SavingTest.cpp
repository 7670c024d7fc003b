/*
 * Checks what a question panel writes into a student record and when it counts as unanswered. The
 * tests build a panel, set its controls, call SaveAnswer on a record of the same quiz and read the
 * stored answer back by the question's index. Shuffled rows and letters are turned back into the
 * question's own numbering on the way. Two further tests cover the whole path: one loads stored
 * answers into panels and saves them again, the other compares a panel with the static functions
 * that work from the record alone.
 */
#include "PanelTestSupport.h"
#include "questionview/QuestionContainerElements.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartWriteBuffer.h"
#include "support/EveryQuestionType.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/TextArea.h"

#include <algorithm>

namespace {

class SavingTest : public PanelTest
{
protected:
    // A fresh record of the same quiz to save into.
    std::shared_ptr<studentRecord> Fresh() { return quiz->AddStudent(); }

    // A record without a list and one with an empty list both give an empty result, so a test that
    // must tell them apart asks the record itself.
    static QList<int32_t> ChosenList(studentRecord& record, int32_t question)
    {
        const std::shared_ptr<integerArray> chosen = record.MSAnswerGiven(question);
        return chosen ? chosen->integers : QList<int32_t> {};
    }
};

TEST_F(SavingTest, ChoicesAreSavedAsChoiceNumbersThroughTheShownOrder)
{
    auto mc = AddChoiceQuestion(questionRecord::kMultipleChoice,
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    auto panel = Build(mc);
    // Set after building, in place of the order the panel made, so that the expected numbers are
    // known. Row i shows choice mChoiceRandomOrder[i]: the third row stands for choice 4.
    panel->mChoiceRandomOrder = { 3, 1, 4, 2 };
    EXPECT_TRUE(panel->IsUnanswered());
    auto record = Fresh();
    record->SetMCAnswerGiven(mc->index, 2);
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->MCAnswerGiven(mc->index), 2); // nothing selected: nothing written
    Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 2)->setChecked(true);
    EXPECT_FALSE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->MCAnswerGiven(mc->index), 4);

    auto ms = AddChoiceQuestion(questionRecord::kMultipleSelect,
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    panel = Build(ms);
    panel->mChoiceRandomOrder = { 3, 1, 4, 2 };
    EXPECT_TRUE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    // Unlike multiple choice, an empty selection is saved. The pointer is kept so that the next
    // save can be seen to make another list and leave this one alone.
    const std::shared_ptr<integerArray> first = record->MSAnswerGiven(ms->index);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->integers.isEmpty()); // an empty list is written
    Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", 0)->setChecked(true);
    Named<QuestionContainerElements::chkChoice>(panel.get(), "chkChoice", 2)->setChecked(true);
    EXPECT_FALSE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(ChosenList(*record, ms->index), (QList<int32_t> { 3, 4 }));
    EXPECT_NE(record->MSAnswerGiven(ms->index), first); // a new list each time
    EXPECT_TRUE(first->integers.isEmpty());
}

TEST_F(SavingTest, TrueFalseAndSurveySaveTheirRows)
{
    auto tf = AddQuestion(questionRecord::kTrueFalse);
    auto panel = Build(tf);
    auto record = Fresh();
    // Stored beforehand to show that saving a panel with neither row chosen overwrites an earlier
    // answer with 0. A chosen row is saved as its index plus 1: row 1 gives 2, row 0 gives 1.
    record->SetTrueFalseAnswer(tf->index, 1);
    EXPECT_TRUE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->TrueFalseAnswer(tf->index), 0); // neither row: 0 is written
    Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 1)->setChecked(true);
    EXPECT_FALSE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->TrueFalseAnswer(tf->index), 2);
    Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->setChecked(true);
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->TrueFalseAnswer(tf->index), 1);

    auto survey = AddQuestion(questionRecord::kSurvey);
    survey->SurveyChoices
        = QStringList { QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("maybe") };
    panel = Build(survey);
    record->SetSVAnswerGiven(survey->index, 2);
    EXPECT_TRUE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->SVAnswerGiven(survey->index), 2); // nothing selected: nothing written
    Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->setChecked(true);
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->SVAnswerGiven(survey->index), 0); // the entry's index, though its caption says 1
    EXPECT_FALSE(panel->IsUnanswered());

    // Questions without choices have no row that could be chosen, so they count as unanswered.
    // Matching without pairs goes the other way, as its test shows.
    auto empty = AddQuestion(questionRecord::kSurvey);
    EXPECT_TRUE(Build(empty)->IsUnanswered());
    EXPECT_TRUE(Build(AddQuestion(questionRecord::kMultipleChoice))->IsUnanswered());
    EXPECT_TRUE(Build(AddQuestion(questionRecord::kMultipleSelect))->IsUnanswered());
}

TEST_F(SavingTest, MatchingSavesRightColumnEntriesThroughTheLetters)
{
    auto question = AddMatching({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
        { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    auto panel = Build(question);
    // Popup index 0 means no letter, so index k picks entry mMatchRandomOrder[k - 1]. Index 3
    // gives the order's third value, entry 1, and index 1 gives its first, entry 2.
    panel->mMatchRandomOrder = { 2, 0, 1 };
    auto record = Fresh();
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 1)
        ->setCurrentIndex(3); // the third letter: entry 1
    // One row of three with a letter still counts as unanswered, but the save writes every row,
    // with -1 for those without a letter.
    EXPECT_TRUE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->MTAnswerGiven(question->index, 0), -1);
    EXPECT_EQ(record->MTAnswerGiven(question->index, 1), 1);
    EXPECT_EQ(record->MTAnswerGiven(question->index, 2), -1);

    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 0)->setCurrentIndex(3);
    Named<QuestionContainerElements::popMatch>(panel.get(), "popMatch", 2)->setCurrentIndex(1);
    EXPECT_FALSE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    // Two rows on the same letter store the same entry.
    EXPECT_EQ(record->MTAnswerGiven(question->index, 0), 1);
    EXPECT_EQ(record->MTAnswerGiven(question->index, 1), 1);
    EXPECT_EQ(record->MTAnswerGiven(question->index, 2), 2);

    // Without pairs a matching question is never unanswered.
    EXPECT_FALSE(Build(AddMatching({}, {}))->IsUnanswered());
}

TEST_F(SavingTest, TypedAnswersAreSavedAsTheyStand)
{
    auto fillIn = AddQuestion(questionRecord::kFillInTheBlank);
    auto panel = Build(fillIn);
    auto record = Fresh();
    EXPECT_TRUE(panel->IsUnanswered());
    // The fill-in answer and the numeric one below treat empty text differently: here an empty
    // entry appears in the record, there the stored answer is taken out.
    panel->SaveAnswer(*record);
    // The empty text is written too.
    EXPECT_TRUE(record->StoredQuestions(studentRecord::AnswerMap::TAAnswerGiven).contains(fillIn->index));
    panel->fldAnswer()->setText(QStringLiteral(" "));
    EXPECT_FALSE(panel->IsUnanswered()); // blanks are an answer
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->TAAnswerGiven(fillIn->index), QStringLiteral(" "));

    auto essay = AddQuestion(questionRecord::kEssay);
    panel = Build(essay);
    // The essay's area is its only answer field.
    EXPECT_EQ(panel->fldAnswer(), nullptr);
    EXPECT_TRUE(panel->IsUnanswered());
    Named<TextArea>(panel.get(), "fldEssay")->SetText(QStringLiteral("Line one\nline two"));
    EXPECT_FALSE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->TGAnswerGiven(essay->index), QStringLiteral("Line one\nline two"));

    auto oneLine = AddQuestion(questionRecord::kEssay);
    // Set before building, because it decides which field the panel makes. A single-line essay is
    // typed in fldAnswer and has no text area, yet is saved in the same place as a long one.
    oneLine->essayIsSingleLine = true;
    panel = Build(oneLine);
    EXPECT_EQ(Named<TextArea>(panel.get(), "fldEssay"), nullptr);
    EXPECT_TRUE(panel->IsUnanswered());
    panel->fldAnswer()->setText(QStringLiteral("short essay"));
    EXPECT_FALSE(panel->IsUnanswered());
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->TGAnswerGiven(oneLine->index), QStringLiteral("short essay"));

    auto numeric = AddQuestion(questionRecord::kNumeric);
    // The 12 goes into the record to be saved into, not into the one the panel is preset from, so
    // the field starts empty and the save has something to remove.
    record->SetNumericAnswerGiven(numeric->index, QStringLiteral("12"));
    panel = Build(numeric);
    EXPECT_TRUE(panel->IsUnanswered());
    panel->SaveAnswer(*record); // an empty answer removes the stored one
    EXPECT_FALSE(record->DidAnswer(numeric->index));
    // Stored as typed, not as a number: the last zero and the space stay.
    panel->fldAnswer()->setText(QStringLiteral("3.50 "));
    panel->SaveAnswer(*record);
    EXPECT_EQ(record->NumericAnswerGiven(numeric->index), QStringLiteral("3.50 "));
}

TEST_F(SavingTest, UnknownTypesSaveNothingAndAreNeverUnanswered)
{
    auto question = AddQuestion(11);
    auto panel = Build(question);
    EXPECT_FALSE(panel->IsUnanswered());
    auto record = Fresh();
    panel->SaveAnswer(*record);
    // Walks through all the answer maps, so an answer written under the wrong kind would be
    // noticed too.
    for (int map = 0; map < studentRecord::kAnswerMapCount; ++map)
        EXPECT_TRUE(record->StoredQuestions(static_cast<studentRecord::AnswerMap>(map)).isEmpty());
    // A panel that was never initialized has no question, and both calls have to cope with that.
    QuestionContainer unloaded;
    EXPECT_FALSE(unloaded.IsUnanswered());
    unloaded.SaveAnswer(*record);
}

// Loading a stored answer and saving it again gives the same answer, whatever order the panel
// drew.
TEST_F(SavingTest, AStoredAnswerSurvivesLoadingAndSavingThroughShuffledOrders)
{
    // Has to be on before the panels are built, as that is when their orders are drawn.
    quiz->MCRandom = true;
    const QStringList choices { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d"), QStringLiteral("e") };
    auto mc = AddChoiceQuestion(questionRecord::kMultipleChoice, choices);
    auto ms = AddChoiceQuestion(questionRecord::kMultipleSelect, choices);
    auto matching
        = AddMatching({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") },
            { QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    auto survey = AddQuestion(questionRecord::kSurvey);
    survey->SurveyChoices = QStringList { QStringLiteral("p"), QStringLiteral("q") };
    auto tf = AddQuestion(questionRecord::kTrueFalse);
    auto numeric = AddQuestion(questionRecord::kNumeric);

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        student->SetMCAnswerGiven(mc->index, 1 + round % 5);
        auto chosen = std::make_shared<integerArray>();
        // The two numbers differ in each round and lie between 1 and 5: round 3 gives 4 and 1.
        chosen->integers = { 1 + round % 5, 1 + (round + 2) % 5 };
        student->SetMSAnswerGiven(ms->index, chosen);
        // Each value is a right-column entry, and -1 is a row left open. Round 3 gives 3, -1, 0,
        // 3, so the same entry used twice has to survive as well.
        const QList<int32_t> matches { round % 4, -1, (round + 1) % 4, 3 };
        for (int left = 0; left < 4; ++left)
            student->SetMTAnswerGiven(matching->index, left, matches.at(left));
        student->SetSVAnswerGiven(survey->index, round % 2);
        student->SetTrueFalseAnswer(tf->index, 1 + round % 2);
        student->SetNumericAnswerGiven(numeric->index, QString::number(round));

        // The panels are preset from the fixture's student and save into this new record, so an
        // answer can get there only through a panel.
        auto record = Fresh();
        for (const auto& question : { mc, ms, matching, survey, tf, numeric })
            Build(question)->SaveAnswer(*record);
        EXPECT_EQ(record->MCAnswerGiven(mc->index), student->MCAnswerGiven(mc->index));
        // The save lists choices in the order of the shown rows, which varies, so both lists are
        // sorted before they are compared.
        QList<int32_t> saved = ChosenList(*record, ms->index);
        std::sort(saved.begin(), saved.end());
        QList<int32_t> expected = chosen->integers;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(saved, expected);
        for (int left = 0; left < 4; ++left)
            EXPECT_EQ(record->MTAnswerGiven(matching->index, left), matches.at(left)) << left;
        EXPECT_EQ(record->SVAnswerGiven(survey->index), round % 2);
        EXPECT_EQ(record->TrueFalseAnswer(tf->index), 1 + round % 2);
        EXPECT_EQ(record->NumericAnswerGiven(numeric->index), QString::number(round));
    }
}

// A question whose panel is not made (far from the view on the test page) tells and saves its
// answer from the student record alone: exactly what a panel preset from that record would tell
// and save, for every kind of question and every stored answer, in range or not, a
// multiple-select's choices listed in the order its panel showed them.
TEST_F(SavingTest, WithoutItsPanelAQuestionTellsAndSavesWhatItsPanelWould)
{
    quiz->MCRandom = true;
    using Store = std::function<void(studentRecord&, int32_t)>;
    struct Case
    {
        const char* label;
        std::shared_ptr<questionRecord> question;
        // A function, not a value, because the same answer is put into two records, one for the
        // panel and one without.
        Store store;
    };
    const QStringList four { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d") };
    const auto withList = [](QList<int32_t> chosen) {
        return [chosen](studentRecord& r, int32_t q) {
            // Made anew at each call, so the two records never share a list and a save to one
            // cannot show up in the other.
            auto list = std::make_shared<integerArray>();
            list->integers = chosen;
            r.SetMSAnswerGiven(q, list);
        };
    };
    const auto matching = [&] {
        return AddMatching({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
            { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    };
    const auto survey = [&] {
        auto question = AddQuestion(questionRecord::kSurvey);
        question->SurveyChoices = { QStringLiteral("yes"), QStringLiteral("no") };
        return question;
    };
    const auto singleLine = [&] {
        auto question = AddQuestion(questionRecord::kEssay);
        question->essayIsSingleLine = true;
        return question;
    };
    const Store nothing = [](studentRecord&, int32_t) {};
    // Besides ordinary answers there are ones no panel row can show: choice 9 of four, entry 5 of
    // three, survey row 4 of two. The panel has no row to preset for them, and the static
    // functions have to come to the same result from the record.
    const QList<Case> cases {
        { "choice, none", AddChoiceQuestion(questionRecord::kMultipleChoice, four), nothing },
        { "choice, chosen", AddChoiceQuestion(questionRecord::kMultipleChoice, four),
            [](studentRecord& r, int32_t q) { r.SetMCAnswerGiven(q, 3); } },
        { "choice, out of range", AddChoiceQuestion(questionRecord::kMultipleChoice, four),
            [](studentRecord& r, int32_t q) { r.SetMCAnswerGiven(q, 9); } },
        { "several, none", AddChoiceQuestion(questionRecord::kMultipleSelect, four), nothing },
        { "several, chosen", AddChoiceQuestion(questionRecord::kMultipleSelect, four),
            withList({ 4, 1, 2 }) },
        { "several, out of range", AddChoiceQuestion(questionRecord::kMultipleSelect, four),
            withList({ 0, 7 }) },
        { "fill in, none", AddQuestion(questionRecord::kFillInTheBlank), nothing },
        { "fill in, typed", AddQuestion(questionRecord::kFillInTheBlank),
            [](studentRecord& r, int32_t q) { r.SetTAAnswerGiven(q, QStringLiteral("Paris")); } },
        { "essay", AddQuestion(questionRecord::kEssay),
            [](studentRecord& r, int32_t q) { r.SetTGAnswerGiven(q, QStringLiteral("One\ntwo")); } },
        { "essay on one line, none", singleLine(), nothing },
        { "essay on one line", singleLine(),
            [](studentRecord& r, int32_t q) { r.SetTGAnswerGiven(q, QStringLiteral("short")); } },
        { "true or false, none", AddQuestion(questionRecord::kTrueFalse), nothing },
        { "true or false", AddQuestion(questionRecord::kTrueFalse),
            [](studentRecord& r, int32_t q) { r.SetTrueFalseAnswer(q, 2); } },
        { "true or false, out of range", AddQuestion(questionRecord::kTrueFalse),
            [](studentRecord& r, int32_t q) { r.SetTrueFalseAnswer(q, 5); } },
        { "matching, none", matching(), nothing },
        { "matching, some", matching(), [](studentRecord& r, int32_t q) { r.SetMTAnswerGiven(q, 1, 2); } },
        { "matching, all", matching(),
            [](studentRecord& r, int32_t q) {
                r.SetMTAnswerGiven(q, 0, 2);
                r.SetMTAnswerGiven(q, 1, 0);
                r.SetMTAnswerGiven(q, 2, 1);
            } },
        { "matching, out of range", matching(),
            [](studentRecord& r, int32_t q) {
                r.SetMTAnswerGiven(q, 0, 5);
                r.SetMTAnswerGiven(q, 1, 0);
                r.SetMTAnswerGiven(q, 2, 1);
            } },
        { "numeric, none", AddQuestion(questionRecord::kNumeric), nothing },
        { "numeric", AddQuestion(questionRecord::kNumeric),
            [](studentRecord& r, int32_t q) { r.SetNumericAnswerGiven(q, QStringLiteral("3.5")); } },
        { "survey, none", survey(), nothing },
        { "survey", survey(), [](studentRecord& r, int32_t q) { r.SetSVAnswerGiven(q, 1); } },
        { "survey, out of range", survey(), [](studentRecord& r, int32_t q) { r.SetSVAnswerGiven(q, 4); } },
        { "a kind not known", AddQuestion(0), nothing },
    };
    // Gives the record as the bytes of its stream, so that the comparison covers all that is
    // written, not only the answers read one by one.
    const auto written = [](studentRecord& record) {
        SmartWriteBuffer packets;
        record.WriteToStream(packets);
        return packets.GetBinaryData(true);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int32_t q = c.question->index;
        auto shown = Fresh();
        // The answer has to be in the record before Initialize, which presets the panel from it.
        c.store(*shown, q);
        auto panel = std::make_unique<QuestionContainer>();
        panel->Initialize(1, c.question, shown);
        auto withoutPanel = Fresh();
        c.store(*withoutPanel, q);
        // Compared before either save, while both records still hold just the answer the case
        // stored.
        EXPECT_EQ(QuestionContainer::StoredAnswerMissing(*c.question, *withoutPanel), panel->IsUnanswered());
        panel->SaveAnswer(*shown);
        // The panel's order is handed over, since the record alone does not tell it. With the
        // order 3, 1, 4, 2 the chosen 4, 1, 2 would be saved as 1, 4, 2.
        QuestionContainer::SaveStoredAnswer(*c.question, *withoutPanel, panel->mChoiceRandomOrder);
        // The two records are separate students of the quiz. Their index is made equal so that it
        // cannot make the bytes differ.
        withoutPanel->index = shown->index;
        EXPECT_EQ(written(*withoutPanel), written(*shown));
        // Looks at the maps one at a time so that a failure names the map, which the bytes do not.
        for (int32_t map = 0; map < studentRecord::kAnswerMapCount; ++map) {
            const auto which = static_cast<studentRecord::AnswerMap>(map);
            EXPECT_EQ(withoutPanel->StoredQuestions(which), shown->StoredQuestions(which)) << map;
        }
        EXPECT_EQ(ChosenList(*withoutPanel, q), ChosenList(*shown, q));
    }
    // The list of question types without a case above has to be empty, so a type left out fails
    // the test.
    EXPECT_EQ(
        TypesWithoutACase(cases, [](const Case& c) { return c.question->questionType; }), QList<int32_t> {});
}

} // namespace
