#pragma once

#include "server/IDable.h"
#include "util/LocalizedText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class DatabaseInsertAction;
class FormattedText;
class Quiz;
class SmartStream;
class pgSQLRecordSet;
class resource;
class studentRecord;
struct QuestionChildRows;
struct QuestionRowValues;

// One question of a quiz: its type, its text in plain and styled form, the answer data of its
// type, its point value, its attachments, its number in the quiz and its server row identifier.
//
// Choice numbers run from 1 to 26: entry n of `MCChoices` and `StyledMCChoices` is choice n, and
// entry 0 never holds a choice. The two lists reach no further than their highest choice (a
// question without choices holds none), so a choice number past a list's end is a choice with no
// text or no styled form: read them through Choice and StyledChoice, or bound a walk by the
// list's size. Every other list is 0-based. Indexes that come from a peer go through the checked
// accessors below, which throw OutOfBoundsException instead of reading or writing outside a list.
class questionRecord : public IDable
{
public:
    // The question types as `questionType` numbers them.
    enum QuestionType : int32_t
    {
        kMultipleChoice = 1,
        kFillInTheBlank = 2,
        kEssay = 3,
        kTrueFalse = 4,
        kMatching = 5,
        kMultipleSelect = 6,
        kNumeric = 7,
        kSurvey = 8,
    };
    // The one source of the set of types: every number from kFirstType to kLastType is a type the
    // program knows, and every number outside them one it does not (a type of a newer teacher's
    // program, or a damaged record). Whatever walks every type, counts the types or needs a type
    // the program does not know (kLastType + 1) takes them from here, so that a new type, added
    // as kLastType, is walked and counted everywhere at once.
    static constexpr QuestionType kFirstType = kMultipleChoice;
    static constexpr QuestionType kLastType = kSurvey;
    static constexpr int32_t kTypeCount = kLastType - kFirstType + 1;
    static constexpr bool IsKnownType(int32_t type) { return type >= kFirstType && type <= kLastType; }
    // The type, for a switch over the types. Such a switch names every type and has no default,
    // so that the compiler names each one a new type is missing from (a switch that leaves out an
    // enumerator is an error in every build); a number the program does not know takes the road
    // written after the switch.
    QuestionType Type() const { return static_cast<QuestionType>(questionType); }
    static constexpr int32_t kMaxChoices = 26;

    questionRecord();
    // A question of `quiz` at position `index` (the quiz appends it there).
    questionRecord(Quiz* quiz, int32_t index);
    ~questionRecord() override;

    // The 4-byte fields stand in pairs, so that a question (of which a quiz holds thousands) has
    // no padding between its fields but one.
    QString question;
    int32_t questionType = 0; // kFirstType to kLastType; 0 until set
    int32_t MCCorrectAnswer = 0;
    QStringList MCChoices; // entry n is choice n, up to the highest; empty text: no choice
    QString TACorrectAnswer;
    QString wrongAnswerExplanation;
    QStringList moreCorrectAnswers;
    QList<std::shared_ptr<resource>> resources;
    double pointValue = 1.0;
    int32_t index = 0; // position in the quiz's 1-based Questions
    int32_t isTrue = 0; // 1 true, 2 false, 0 not specified
    Quiz* parent = nullptr; // the owning quiz; not owned
    QStringList matches; // left sides; pair k is matches[k] with matches2[k]
    QStringList matches2; // right sides
    bool essayIsSingleLine = false;
    int32_t ServerID = 0;
    QList<int32_t> MSCorrectAnswers; // choice numbers, in the order received
    std::shared_ptr<FormattedText> StyledQuestion;
    QList<std::shared_ptr<FormattedText>> StyledMCChoices; // as MCChoices; none where plain only
    double NumericCorrectAnswer = 0;
    int32_t NumericCalculatorOption = 0;
    int32_t TAAnswerType = 0; // 0 equal ignoring case, 1..100 edit distance, 101 sound-alike
    double NumericFullAllow = 0;
    bool NumericFullAllowIsPercent = false;
    int32_t NumericFullAllowRangeType = 0; // 0 both sides, 1 above only, 2 below only
    double NumericPartialAllow = 0;
    bool NumericPartialDoAllow = false;
    bool NumericPartialAllowIsPercent = false;
    int32_t NumericPartialAllowRangeType = 0;
    double NumericPartialAwardAmt = 0;
    int32_t NumericPartialAwardType = 0; // 0 a percentage of pointValue, else points
    QStringList SurveyChoices; // 0-based; a survey answer is a position here

    // Resets the question's content (keeps index, parent, ServerID and the tolerance fields).
    void init();

    // The number of filled choice positions 1 to 26 (not the highest filled position).
    int32_t numChoices() const;
    // Closes the gaps among the choices and renumbers the correct answers to follow them.
    void smartArrangeMC();
    // The number of matching pairs (entries of `matches`).
    int32_t NumMatches() const;
    // 1 for multiple choice, the entries of MSCorrectAnswers for multiple select, else 0.
    int32_t NumCorrectChoices() const;
    // Whether any choice 1 to 26 has a styled form.
    bool HasStyledChoice() const;
    // The localized name of the question type; empty for an unknown type.
    QString GetQuestionType() const;

    // --- Writing the question as records (codes 100 to 192, 300 to 351) ---
    // The whole question: its texts, its type, the answer data of its type, the explanation,
    // the points, the server row and, with resources, its attachments. Multiple-choice and
    // multiple-select questions first close the gaps among their choices (smartArrangeMC), in
    // memory too. Records already written stay written when something fails.
    void WriteToStream(SmartStream& stream, bool withResources);
    // The choice records, then the correct choice (159).
    void writeMCAnswer(SmartStream& stream);
    // One 160 per accepted answer, the first even when empty, then the answer rule (179).
    void writeFBAnswer(SmartStream& stream);
    void writeTFAnswer(SmartStream& stream);
    // One 174 per matching pair; OutOfBoundsException when a left side has no right side.
    void writeMTAnswer(SmartStream& stream);
    // The choice records, then the correct choice numbers (178).
    void writeMSAnswer(SmartStream& stream);
    // 181 to 186, and 187 to 191 when partial credit is allowed.
    void writeNMAnswer(SmartStream& stream);
    // Closes the gaps among the choices, then writes each non-empty choice: 107 + n, its whole
    // text again as 299 + n when its enciphered form is longer than 250 characters, and its
    // styled form as 325 + n when it has one.
    void writeChoices(SmartStream& stream);
    // The record of attachment `index` (0-based): 163 + its type. OutOfBoundsException outside
    // the list, NilObjectException for an empty entry.
    void writeResource(SmartStream& stream, int32_t index);

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;

    // --- Checked access for numbers that come from peers ---
    // Whether n is a choice number (1 to 26).
    static bool IsChoiceNumber(int64_t n);
    // Choice n (the empty text, or no styled form, past the end of its list); the setters grow a
    // list only to hold a choice. OutOfBoundsException outside 1 to 26.
    const QString& Choice(int64_t n) const;
    void SetChoice(int64_t n, const QString& text);
    const std::shared_ptr<FormattedText>& StyledChoice(int64_t n) const;
    void SetStyledChoice(int64_t n, std::shared_ptr<FormattedText> styled);
    // The left and right side of matching pair k, and survey choice k (0-based);
    // OutOfBoundsException outside the list.
    const QString& MatchLeft(int64_t k) const;
    const QString& MatchRight(int64_t k) const;
    const QString& SurveyChoice(int64_t k) const;

    // --- Answer checking, correct-answer text and search ---
    // Whether a typed answer (as stored in the student's record) is accepted by one of the
    // accepted answers (TACorrectAnswer, then moreCorrectAnswers) under TAAnswerType.
    bool TAAnswerIsCorrect(const QString& answer) const;
    // The numeric tolerance ranges as bare ends: the full-credit range and the partial-credit
    // range (left at the correct value without a partial allowance). A percentage allowance is
    // taken of the correct value's size, so a negative correct value gets a range around it too.
    void GetNumericAcceptableRanges(
        double& fullHigh, double& fullLow, double& partialHigh, double& partialLow) const;
    // The points a wrong answer adds: 0, or the quiz's deduction (negative) when it deducts and
    // the question was answered. NilObjectException without a quiz.
    double GetIncorrectPointValue(bool answered) const;
    // The correct answer as display text, optionally for one student (null for none), whose
    // record decides what an essay or a matching question says; shortForm shortens matching.
    // Leaves MSCorrectAnswers sorted ascending. A correct choice number outside 1 to 26 (a
    // damaged quiz) gives the empty text.
    QString GetCorrectAnswer(const studentRecord* student, bool shortForm);
    // Where searchText occurs in the question (ignoring case): the field or a snippet of it, in
    // a fixed order of fields; empty when nothing matches or searchText is empty.
    QString Contains(const QString& searchText) const;

    // --- Rows of a results server (QuestionRows.cpp) ---
    // The question's rows in insert order: its "questions" row (DestID the question, "results_id"
    // the quiz), then its "surveychoices", "matches", "choices", "additionaltaanswers" and
    // "selectcorrectanswers" rows, each naming the question in "question_id", and with
    // resources its attachments' rows. The question is not changed; an attachment whose row
    // cannot be made is left out. OutOfBoundsException, before any row is made, when a left
    // side of a matching pair has no right side.
    QList<std::shared_ptr<DatabaseInsertAction>> WriteToDatabase(bool withResources);
    // Fills the question from the current row of questionRows and from the rows of the other
    // tables whose "question_id" equals the row's "server_id"; an absent (null) table leaves
    // what it would fill as it is, and each given table's cursor is left at its end.
    // NilObjectException without questionRows, OutOfBoundsException for a choice number outside
    // 0 to 26 or a survey choice number outside 0 to kMaxSurveyChoiceRow, and any failure to
    // read a styled text, all raised before the question changes.
    void loadFromRecords(pgSQLRecordSet* questionRows, pgSQLRecordSet* choiceRows, pgSQLRecordSet* matchRows,
        pgSQLRecordSet* additionalAnswerRows, pgSQLRecordSet* correctChoiceRows,
        pgSQLRecordSet* surveyChoiceRows, pgSQLRecordSet* fileAttachmentRows,
        pgSQLRecordSet* textAttachmentRows);
    // The two halves of loadFromRecords, for a loader of many questions that checks every row
    // before it changes any question: reading (the cursors are not moved, apart from the
    // attachment tables' walks) and applying, which cannot fail.
    static QuestionRowValues ReadRecords(
        const pgSQLRecordSet& questionRows, const QuestionChildRows& children);
    void ApplyRecords(const QuestionRowValues& values);
    // The highest survey choice number a row may set: more than any survey shows.
    static constexpr int32_t kMaxSurveyChoiceRow = 9999;

private:
    // Appends one attachment for each row of the table whose "question_id" equals ServerID and
    // that resource::LoadFromRecord accepts, in table order.
    void LoadResourceFromRecord(pgSQLRecordSet& attachmentRows, bool isFileTable);

    // Whether every choice after position p is empty.
    bool isAllBlanksAfter(int32_t p) const;
    // Drops the entries after the last choice text, and after the last styled form.
    static void endChoiceListsAtTheLastChoice(
        QStringList& texts, QList<std::shared_ptr<FormattedText>>& styled);
    // A typed answer trimmed, without one final period, trimmed again.
    static QString TAParse(const QString& text);

    // The accepted answers as TAAnswerIsCorrect compares them (normalised, upper-cased or as
    // sound-alike keys), made once for a whole class rather than again for every student's
    // answer, and made anew when the accepted answers or the rule have changed since
    // (AnswerAcceptance.cpp).
    struct AcceptedAnswerForms;
    const AcceptedAnswerForms& acceptedForms() const;
    mutable std::shared_ptr<const AcceptedAnswerForms> myAcceptedForms;

    // Texts of the correct-answer descriptions and the search result.
    static const LocalizedText::Text kQuestionSearch_Match;
    static const LocalizedText::Text kQuestionRecord_EssayIncorrect;
    static const LocalizedText::Text kQuestionRecord_EssayCorrect;
    static const LocalizedText::Text kQuestionRecord_EssayNotGraded;
    static const LocalizedText::Text kQuestionRecord_TeacherAwardedPoints;
    static const LocalizedText::Text kQuestionRecord_ShouldHaveMatched;
    static const LocalizedText::Text kQuestionRecord_TeacherDecided;
    static const LocalizedText::Text kQuestionRecord_NumMatches;
    static const LocalizedText::Text kQuestionRecord_SurveyAnswer;
};
