/*
 * Moves a question between memory and its database tables. Writing builds a list of insert
 * actions, the question's row first and then the choice, pair and answer rows, which name the
 * question by object rather than by number. Reading runs in two steps: ReadRecords gathers the
 * matching rows into a separate bundle of values, and ApplyRecords then copies that bundle into
 * the question, so an exception while reading leaves the question as it was. Child groups are
 * optional in the bundle: one whose table was not given keeps its present content, while a table
 * without matching rows empties it.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "rtfhtml/FormattedTextForms.h"
#include "server/DatabaseAction.h"
#include "server/QuestionRowValues.h"
#include "server/RowReading.h"
#include "server/pgSQLRecordSet.h"
#include "styledtext/FormattedText.h"

namespace {

// The column through which child tables, attachments included, name their question; reading and
// writing both use it.
const QString kQuestionRowsParent = QStringLiteral("question_id");

[[noreturn]] void throwRowOutOfRange(const char* what, int32_t value, int32_t last)
{
    throw OutOfBoundsException(
        QStringLiteral("questionRecord.loadFromRecords: a %1 row's \"idx\" %2 is outside 0 to %3.")
            .arg(QString::fromUtf8(what))
            .arg(value)
            .arg(last));
}

} // namespace

QList<std::shared_ptr<DatabaseInsertAction>> questionRecord::WriteToDatabase(bool withResources)
{
    // Checked before any action is made, because the loop over the pairs reads matches2 at every
    // index of matches. With three left sides and two right ones the message names pair 2, the
    // first index without a partner. Surplus right sides are not written.
    if (matches2.size() < matches.size()) {
        throw OutOfBoundsException(
            QStringLiteral("questionRecord.WriteToDatabase: matching pair %1 has no right side.")
                .arg(matches2.size()));
    }
    IDable* self = this;
    QList<std::shared_ptr<DatabaseInsertAction>> actions;

    auto questionRow = DatabaseInsertAction::Make(QStringLiteral("questions"), self);
    RowData& row = *questionRow->Data;
    row.Set(QStringLiteral("essay_is_single_line"), essayIsSingleLine);
    row.Set(QStringLiteral("true_false_answer"), isTrue);
    row.Set(QStringLiteral("mc_correct_answer"), MCCorrectAnswer);
    row.Set(QStringLiteral("point_value"), pointValue);
    row.Set(QStringLiteral("question"), question);
    row.Set(QStringLiteral("question_type"), questionType);
    if (StyledQuestion)
        row.Set(QStringLiteral("styled_question"), FormattedTextForms::ToHTML(*StyledQuestion));
    row.Set(QStringLiteral("ta_correct_answer"), TACorrectAnswer);
    row.Set(QStringLiteral("ta_answer_type"), TAAnswerType);
    row.Set(QStringLiteral("nm_correct_answer"), NumericCorrectAnswer);
    row.Set(QStringLiteral("nm_calculator_type"), NumericCalculatorOption);
    row.Set(QStringLiteral("nm_full_allow"), NumericFullAllow);
    row.Set(QStringLiteral("nm_full_allow_is_percent"), NumericFullAllowIsPercent);
    row.Set(QStringLiteral("nm_full_allow_range_type"), NumericFullAllowRangeType);
    row.Set(QStringLiteral("nm_partial_do_allow"), NumericPartialDoAllow);
    // The five partial credit columns are set only when partial credit is on, just as the stream
    // writer stops after this flag.
    if (NumericPartialDoAllow) {
        row.Set(QStringLiteral("nm_partial_award_amt"), NumericPartialAwardAmt);
        row.Set(QStringLiteral("nm_partial_award_type"), NumericPartialAwardType);
        row.Set(QStringLiteral("nm_partial_allow"), NumericPartialAllow);
        row.Set(QStringLiteral("nm_partial_allow_is_percent"), NumericPartialAllowIsPercent);
        row.Set(QStringLiteral("nm_partial_allow_range_type"), NumericPartialAllowRangeType);
    }
    row.Set(QStringLiteral("wrong_answer_explanation"), wrongAnswerExplanation);
    row.Set(QStringLiteral("results_id"), static_cast<IDable*>(parent));
    row.Set(QStringLiteral("idx"), QString::number(index));
    actions.append(questionRow);

    // Survey choices are numbered from 0, unlike the choices below, which start at 1; ReadRecords
    // uses the number as the list index.
    for (qsizetype i = 0; i < SurveyChoices.size(); ++i) {
        auto action = DatabaseInsertAction::Make(QStringLiteral("surveychoices"));
        action->Data->Set(QStringLiteral("idx"), QString::number(i));
        action->Data->Set(kQuestionRowsParent, self);
        action->Data->Set(QStringLiteral("choice_text"), SurveyChoices.at(i));
        actions.append(action);
    }
    for (qsizetype i = 0; i < matches.size(); ++i) {
        auto action = DatabaseInsertAction::Make(QStringLiteral("matches"));
        action->Data->Set(QStringLiteral("idx"), static_cast<int32_t>(i));
        action->Data->Set(kQuestionRowsParent, self);
        action->Data->Set(QStringLiteral("match1_text"), matches.at(i));
        action->Data->Set(QStringLiteral("match2_text"), matches2.at(i));
        actions.append(action);
    }
    // One row per choice that holds text, under its own number: a gap among the choices (which
    // only the file writer closes) must not cost a later choice its row while the correct answer
    // still names it. Without a gap these are the rows 1 to the number of choices.
    for (int32_t i = 1; i <= kMaxChoices; ++i) {
        // The plain text decides: a styled form on an empty choice gets no row. With choices 1 and
        // 3 filled, the rows carry idx 1 and 3.
        if (Choice(i).isEmpty())
            continue;
        auto action = DatabaseInsertAction::Make(QStringLiteral("choices"));
        action->Data->Set(QStringLiteral("idx"), QString::number(i));
        action->Data->Set(kQuestionRowsParent, self);
        action->Data->Set(QStringLiteral("choice_text"), Choice(i));
        if (const auto& styled = StyledChoice(i))
            action->Data->Set(QStringLiteral("styled_choice_text"), FormattedTextForms::ToHTML(*styled));
        actions.append(action);
    }
    for (const QString& answer : std::as_const(moreCorrectAnswers)) {
        auto action = DatabaseInsertAction::Make(QStringLiteral("additionaltaanswers"));
        action->Data->Set(kQuestionRowsParent, self);
        action->Data->Set(QStringLiteral("additional_answer"), answer);
        actions.append(action);
    }
    // correct_index holds the choice's own number, the same one the choices rows store in idx, so
    // neither may be renumbered alone.
    for (const int32_t choice : std::as_const(MSCorrectAnswers)) {
        auto action = DatabaseInsertAction::Make(QStringLiteral("selectcorrectanswers"));
        action->Data->Set(kQuestionRowsParent, self);
        action->Data->Set(QStringLiteral("correct_index"), choice);
        actions.append(action);
    }
    if (withResources) {
        for (const auto& attachment : std::as_const(resources)) {
            // One attachment that cannot be written costs its own row only.
            if (!attachment)
                continue;
            try {
                // The append happens only after the attachment has produced its action, so a
                // RuntimeException leaves the list as it was. Other exception types pass on to the
                // caller.
                actions.append(attachment->WriteToDatabase(*this));
            } catch (const RuntimeException&) { }
        }
    }
    return actions;
}

// Appends to resources and never clears it, so the file table and the text table can be read one
// after the other into the same question; reading one table twice would double its attachments.
// ServerID must be set beforehand, since it picks the rows.
void questionRecord::LoadResourceFromRecord(pgSQLRecordSet& attachmentRows, bool isFileTable)
{
    // Starts from the top on each call, as an earlier scan for another question leaves the table
    // at its end.
    attachmentRows.MoveFirst();
    while (!attachmentRows.IsEOF()) {
        if (RowReading::Number(attachmentRows.Field(kQuestionRowsParent)) == ServerID) {
            auto attachment = std::make_shared<resource>();
            if (attachment->LoadFromRecord(attachmentRows, isFileTable))
                resources.append(attachment);
        }
        attachmentRows.MoveNext();
    }
}

// Reads the question row the cursor stands on, without moving it, and collects the child rows
// whose parent is that row's server_id. Each child group is filled only if its table is present,
// which lets ApplyRecords tell "not given" from "given but empty".
QuestionRowValues questionRecord::ReadRecords(
    const pgSQLRecordSet& questionRows, const QuestionChildRows& children)
{
    using namespace RowReading;
    const auto field
        = [&questionRows](const char* column) { return questionRows.Field(QString::fromUtf8(column)); };
    QuestionRowValues values;
    values.essayIsSingleLine = Flag(field("essay_is_single_line"));
    values.isTrue = Whole(field("true_false_answer"));
    values.MCCorrectAnswer = Whole(field("mc_correct_answer"));
    values.pointValue = Number(field("point_value"));
    values.question = field("question");
    values.questionType = Whole(field("question_type"));
    const QString styled = field("styled_question");
    // An empty column leaves the pointer null, which ApplyRecords takes as a sign to keep the
    // styled text already there.
    if (!styled.isEmpty())
        values.StyledQuestion
            = std::make_shared<FormattedText>(FormattedTextForms::Read(styled, FormattedText::kHTML));
    values.TACorrectAnswer = field("ta_correct_answer");
    values.TAAnswerType = Whole(field("ta_answer_type"));
    values.wrongAnswerExplanation = field("wrong_answer_explanation");
    values.NumericCorrectAnswer = Number(field("nm_correct_answer"));
    values.NumericCalculatorOption = Whole(field("nm_calculator_type"));
    values.NumericFullAllow = Number(field("nm_full_allow"));
    values.NumericFullAllowIsPercent = Flag(field("nm_full_allow_is_percent"));
    values.NumericFullAllowRangeType = Whole(field("nm_full_allow_range_type"));
    values.NumericPartialDoAllow = Flag(field("nm_partial_do_allow"));
    values.NumericPartialAwardAmt = Number(field("nm_partial_award_amt"));
    values.NumericPartialAwardType = Whole(field("nm_partial_award_type"));
    values.NumericPartialAllow = Number(field("nm_partial_allow"));
    values.NumericPartialAllowIsPercent = Flag(field("nm_partial_allow_is_percent"));
    values.NumericPartialAllowRangeType = Whole(field("nm_partial_allow_range_type"));
    values.ServerID = Whole(field("server_id"));
    // Every 32-bit whole number fits a double exactly, so the lookup by id loses nothing.
    const double id = values.ServerID;

    if (children.choices.IsPresent()) {
        const pgSQLRecordSet& table = *children.choices.Table();
        const bool hasStyled = table.HasField(QStringLiteral("styled_choice_text"));
        QuestionRowValues::Choices choices;
        for (const int32_t row : children.choices.RowsOf(id)) {
            const int32_t i = Whole(table.FieldAt(row, QStringLiteral("idx")));
            // Must come before the resizing below, which takes the number as it is. 0 passes
            // because entry 0 exists in the list, though no choice uses it.
            if (i < 0 || i > kMaxChoices)
                throwRowOutOfRange("choices", i, kMaxChoices);
            // Rows may come in any order. For idx 3 and an empty list the size becomes 4, leaving
            // 0 to 2 empty until their own rows arrive; a repeated idx overwrites the earlier
            // text.
            if (i >= choices.texts.size())
                choices.texts.resize(i + 1);
            choices.texts[i] = table.FieldAt(row, QStringLiteral("choice_text"));
            if (hasStyled) {
                if (i >= choices.styled.size())
                    choices.styled.resize(i + 1);
                choices.styled[i] = std::make_shared<FormattedText>(FormattedTextForms::Read(
                    table.FieldAt(row, QStringLiteral("styled_choice_text")), FormattedText::kHTML));
            }
        }
        // Rows of empty texts leave the lists as long as their highest choice, as a question
        // keeps them.
        endChoiceListsAtTheLastChoice(choices.texts, choices.styled);
        values.choices = std::move(choices);
    }
    if (children.matches.IsPresent()) {
        const pgSQLRecordSet& table = *children.matches.Table();
        std::pair<QStringList, QStringList> pairs;
        // Pairs are appended in the order in which the rows are delivered; idx is not consulted
        // here. Adding both sides per row keeps the two lists equally long.
        for (const int32_t row : children.matches.RowsOf(id)) {
            pairs.first.append(table.FieldAt(row, QStringLiteral("match1_text")));
            pairs.second.append(table.FieldAt(row, QStringLiteral("match2_text")));
        }
        values.matches = std::move(pairs);
    }
    if (children.additionalAnswers.IsPresent()) {
        const pgSQLRecordSet& table = *children.additionalAnswers.Table();
        QStringList answers;
        for (const int32_t row : children.additionalAnswers.RowsOf(id)) {
            const QString answer = table.FieldAt(row, QStringLiteral("additional_answer"));
            // Repeats that differ only in case are dropped and the first spelling stays: "Paris"
            // followed by "paris" gives one answer. The comparison covers this table's rows, not
            // TACorrectAnswer.
            if (!answers.contains(answer, Qt::CaseInsensitive))
                answers.append(answer);
        }
        values.moreCorrectAnswers = std::move(answers);
    }
    if (children.correctChoices.IsPresent()) {
        const pgSQLRecordSet& table = *children.correctChoices.Table();
        QList<int32_t> correct;
        for (const int32_t row : children.correctChoices.RowsOf(id)) {
            const int32_t choice = Whole(table.FieldAt(row, QStringLiteral("correct_index")));
            if (!correct.contains(choice))
                correct.append(choice);
        }
        values.MSCorrectAnswers = std::move(correct);
    }
    if (children.surveyChoices.IsPresent()) {
        const pgSQLRecordSet& table = *children.surveyChoices.Table();
        QStringList survey;
        for (const int32_t row : children.surveyChoices.RowsOf(id)) {
            const int32_t i = Whole(table.FieldAt(row, QStringLiteral("idx")));
            // The list grows to the number a row names: a cap keeps a damaged number from
            // asking for billions of entries.
            if (i < 0 || i > kMaxSurveyChoiceRow)
                throwRowOutOfRange("surveychoices", i, kMaxSurveyChoiceRow);
            // Indexes count from 0, so idx 4 in an empty list makes five entries, with those
            // before it empty until a row fills them.
            if (survey.size() <= i)
                survey.resize(qsizetype(i) + 1);
            survey[i] = table.FieldAt(row, QStringLiteral("choice_text"));
        }
        values.SurveyChoices = std::move(survey);
    }
    // Comes last, so a number out of range in the tables above throws before the cursors of the
    // attachment tables move.
    if (children.fileAttachments || children.textAttachments) {
        // The attachments are read into a question of their own, so this one stays as it is
        // until every row has been read.
        questionRecord reader;
        // The loader compares rows with ServerID, so a reader without it would pick the wrong
        // rows.
        reader.ServerID = values.ServerID;
        if (children.fileAttachments)
            reader.LoadResourceFromRecord(*children.fileAttachments, true);
        if (children.textAttachments)
            reader.LoadResourceFromRecord(*children.textAttachments, false);
        // Set even when no row matched, so an empty list then replaces the question's attachments.
        // Giving just one of the two tables still replaces the whole list.
        values.resources = reader.resources;
    }
    return values;
}

// The plain values are overwritten each time, ServerID included; the optional groups only when
// present, so members whose table was not given keep their content.
void questionRecord::ApplyRecords(const QuestionRowValues& values)
{
    essayIsSingleLine = values.essayIsSingleLine;
    isTrue = values.isTrue;
    MCCorrectAnswer = values.MCCorrectAnswer;
    pointValue = values.pointValue;
    question = values.question;
    questionType = values.questionType;
    if (values.StyledQuestion)
        StyledQuestion = values.StyledQuestion;
    TACorrectAnswer = values.TACorrectAnswer;
    TAAnswerType = values.TAAnswerType;
    wrongAnswerExplanation = values.wrongAnswerExplanation;
    NumericCorrectAnswer = values.NumericCorrectAnswer;
    NumericCalculatorOption = values.NumericCalculatorOption;
    NumericFullAllow = values.NumericFullAllow;
    NumericFullAllowIsPercent = values.NumericFullAllowIsPercent;
    NumericFullAllowRangeType = values.NumericFullAllowRangeType;
    NumericPartialDoAllow = values.NumericPartialDoAllow;
    NumericPartialAwardAmt = values.NumericPartialAwardAmt;
    NumericPartialAwardType = values.NumericPartialAwardType;
    NumericPartialAllow = values.NumericPartialAllow;
    NumericPartialAllowIsPercent = values.NumericPartialAllowIsPercent;
    NumericPartialAllowRangeType = values.NumericPartialAllowRangeType;
    ServerID = values.ServerID;
    // Both lists are replaced together, so a choice's plain text cannot end up beside an older
    // styled form.
    if (values.choices) {
        MCChoices = values.choices->texts;
        StyledMCChoices = values.choices->styled;
    }
    if (values.matches) {
        matches = values.matches->first;
        matches2 = values.matches->second;
    }
    if (values.moreCorrectAnswers)
        moreCorrectAnswers = *values.moreCorrectAnswers;
    if (values.MSCorrectAnswers)
        MSCorrectAnswers = *values.MSCorrectAnswers;
    if (values.SurveyChoices)
        SurveyChoices = *values.SurveyChoices;
    if (values.resources)
        resources = *values.resources;
}

// Only questionRows is required; a null child table leaves its part of the question alone. The
// question row must already be the current one, as nothing here moves that cursor.
void questionRecord::loadFromRecords(pgSQLRecordSet* questionRows, pgSQLRecordSet* choiceRows,
    pgSQLRecordSet* matchRows, pgSQLRecordSet* additionalAnswerRows, pgSQLRecordSet* correctChoiceRows,
    pgSQLRecordSet* surveyChoiceRows, pgSQLRecordSet* fileAttachmentRows, pgSQLRecordSet* textAttachmentRows)
{
    if (!questionRows)
        throw NilObjectException(QStringLiteral("questionRecord.loadFromRecords: questionRows is nil."));
    QuestionChildRows children;
    children.choices = ChildRows(choiceRows, kQuestionRowsParent);
    children.matches = ChildRows(matchRows, kQuestionRowsParent);
    children.additionalAnswers = ChildRows(additionalAnswerRows, kQuestionRowsParent);
    children.correctChoices = ChildRows(correctChoiceRows, kQuestionRowsParent);
    children.surveyChoices = ChildRows(surveyChoiceRows, kQuestionRowsParent);
    children.fileAttachments = fileAttachmentRows;
    children.textAttachments = textAttachmentRows;
    const QuestionRowValues values = ReadRecords(*questionRows, children);
    ApplyRecords(values);
    // Each given table has been read to its end.
    for (pgSQLRecordSet* table :
        { choiceRows, matchRows, additionalAnswerRows, correctChoiceRows, surveyChoiceRows }) {
        // The attachment tables are absent from this list because LoadResourceFromRecord has
        // already run them to their end.
        if (table)
            table->MoveToEnd();
    }
}
