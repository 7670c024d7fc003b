/*
 * Builds a quiz model in memory, sends it as insert actions to a SQLite database behind
 * ResultsDatabase, reads the rows back into a second model and compares the two. The quiz's own
 * row goes in first, because the rows that follow refer to the identifier it receives. Executing
 * the actions also writes the new server identifiers into the original objects, so the comparisons
 * cover identifiers as well as content. What the update tables do not bring, such as attachments,
 * rosters, score bands and directory settings, is queried and checked separately. Two smaller
 * tests cover a roster without a quiz and the refusal of rows whose parent is absent.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "rtfhtml/FormattedTextForms.h"
#include "server/DatabaseAction.h"
#include "server/ResultsDatabase.h"
#include "server/RowTestHelpers.h"
#include "server/pgSQLRecordSet.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "support/EveryQuestionType.h"
#include "support/RecordingStream.h"

#include <QColor>
#include <QImage>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using RowTests::Names;
using RowTests::Raised;
using RowTests::ResultsDatabase;

namespace {

// For a text that is not empty, callers count on at least one run in the result: wholeQuiz
// recolours run 0 of the styled "Jupiter" directly.
std::shared_ptr<FormattedText> styled(const QString& text)
{
    return std::make_shared<FormattedText>(text, FormattedText::kPlainText);
}

// A styled text with every attribute the rows keep: bold, italic, underline, superscript,
// subscript, a font, a size that is not a default one and a colour, and characters that travel
// as references.
std::shared_ptr<FormattedText> richlyStyled(const QString& words)
{
    // The text opens with a run that gets no attributes, so a reader that let bold or colour
    // spread to the neighbouring run would be noticed.
    auto text = styled(QStringLiteral("Which "));
    auto run = std::make_shared<FormattedTextRun>(words);
    run->Bold = true;
    run->Italic = true;
    run->TextFont = QStringLiteral("Georgia");
    run->TextSize = 18;
    run->TextColor = QColor(200, 16, 64);
    text->StyleRuns().append(run);
    // The angle brackets, quotes and ampersand are markup characters in HTML and have to be
    // escaped there. The euro sign lies outside Latin-1, and the last symbol lies outside the
    // 16-bit range, so QString holds it as two code units that must stay together.
    auto marks = std::make_shared<FormattedTextRun>(QStringLiteral(" <is> \"largest\" & \u20ac\U0001F600?"));
    marks->Underline = true;
    // Superscript and subscript are set on the same run, so the two flags must be kept
    // independently; storing them as one either-or value would lose one.
    marks->Superscript = true;
    marks->Subscript = true;
    text->StyleRuns().append(marks);
    return text;
}

// Sets just the kind and the name. The caller then fills the member that belongs to the kind:
// myWebLink, myTextFile, mySoundMovieDAT, or the picture through SetPicture.
std::shared_ptr<resource> newAttachment(int32_t kind, const QString& name)
{
    auto made = std::make_shared<resource>();
    made->type = kind;
    made->name = name;
    return made;
}

// A quiz that uses every part of the model the rows carry: every question type with their
// answer data and attachments, two students who answered everything, rosters, bands, directory
// settings and words, and styled texts in every column that holds one.
std::unique_ptr<Quiz> wholeQuiz()
{
    auto quiz = std::make_unique<Quiz>();
    // Accented letters and a symbol that takes two UTF-16 units show whether the text keeps its
    // encoding on the way to the column and back.
    quiz->name = QStringLiteral("Round trip \u00e9t\u00e9 \U0001F600");
    // Both kinds of quote, and below them a line break, semicolon and SQL comment mark, would
    // break a statement that had the values pasted into its text. They must come back as ordinary
    // characters.
    quiz->author = QStringLiteral("O'Brien \"the\" teacher");
    quiz->moreInfo = QStringLiteral("Line one\r\nLine two; DROP TABLE questions; --");
    quiz->PointDisplayOption = 2;
    // 0.3 has no exact binary form, and the test compares it with plain equality, so the column
    // has to return the very same double and not a rounded one.
    quiz->deductWrongAmount = 0.3;
    quiz->deductWrongType = 1;
    quiz->doDeductWrong = true;
    quiz->giveRandomOrder = false;
    quiz->hideDesktop = false;
    quiz->MCRandom = false;
    quiz->onlyShowScore = true;
    quiz->period = 2;
    quiz->timeLimit = 900;
    quiz->requireToFinish = true;
    quiz->showStudentsResults = false;
    quiz->useWordBank = true;
    quiz->wbAlsoIncludeMore = true;
    quiz->wbClicking = false;
    quiz->wbIncludeMC = true;
    quiz->wbUseFillBlank = false;
    quiz->listName = QStringLiteral("Class 4b");
    quiz->QuizType = 6;
    quiz->SetCurrentStatus(2);
    quiz->ListPasswordOption = 1;
    quiz->EmailOnUpdate = QStringLiteral("teacher@school.test");
    quiz->CreationDate = QStringLiteral("2024-02-03 04:05:06");
    quiz->CreatorUserID = QStringLiteral("creator-9");
    // The test loads into a quiz that already holds "BETA", so these two words show both outcomes
    // of the merge: one is already there in another case, the other is new.
    quiz->wbAdditional = Names({ "alpha", "beta" });

    auto link = newAttachment(resource::kWebLink, QStringLiteral("Course page"));
    link->myWebLink = QStringLiteral("https://school.test/course");
    quiz->Resources = { link };
    quiz->EvaluationEntries = { std::make_shared<EvaluationEntry>(90, QStringLiteral("Excellent")),
        std::make_shared<EvaluationEntry>(50.5, QStringLiteral("Passed")) };
    quiz->LDAPInformation->ServerAddress = QStringLiteral("ldap.school.test");
    quiz->LDAPInformation->ServerPort = 636;
    quiz->LDAPInformation->UseSSL = true;
    auto roster = std::make_shared<StudentList>();
    roster->Name = QStringLiteral("Class 4b");
    for (const char* name : { "Ada", "Bea" }) {
        auto entry = std::make_shared<StudentEntry>();
        entry->Name = QString::fromUtf8(name);
        // The e-mail and password below are built from the ID, so it has to be set before them.
        // "Ada" gives the ID "ada".
        entry->ID = entry->Name.toLower();
        entry->Email = entry->ID + QStringLiteral("@school.test");
        entry->Password = QStringLiteral("roster-") + entry->ID;
        roster->Students.append(entry);
    }
    quiz->ListOfNames = { roster };

    // The order of the AddQuestion calls fixes the question numbers, counted from 1, that the
    // student answers below and expectSameAnswers use as literals: 1 multiple choice, 2 fill in
    // the blank, 3 essay, 4 true or false, 5 matching, 6 multiple select, 7 numeric, 8 survey.
    // Insert a new type at the end, or renumber those uses too.
    const auto choice = quiz->AddQuestion();
    choice->questionType = questionRecord::kMultipleChoice;
    choice->question = QStringLiteral("Which planet is largest?");
    choice->SetChoice(1, QStringLiteral("Mars"));
    choice->SetChoice(2, QStringLiteral("Jupiter"));
    choice->SetChoice(3, QStringLiteral("Venus"));
    choice->SetChoice(5, QStringLiteral("Saturn")); // after a gap, under its own number
    // Refers to the choice by its own number, so 2 is "Jupiter". If loading closed the gap at 4,
    // "Saturn" would move from 5 to 4, and the comparison of the choices would fail.
    choice->MCCorrectAnswer = 2;
    choice->pointValue = 2;
    choice->wrongAnswerExplanation = QStringLiteral("It is Jupiter.");
    auto picture = newAttachment(resource::kPicture, QStringLiteral("Planets"));
    picture->originalName = QStringLiteral("planets.png");
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 200));
    picture->SetPicture(image, true);
    auto sound = newAttachment(resource::kSoundMovie, QStringLiteral("Hum"));
    sound->originalName = QStringLiteral("hum.wav");
    // The length is given because the data contains a zero byte: without it the constructor would
    // stop after "RIFF" and keep 4 bytes. The test later expects the stored size to be 8.
    sound->mySoundMovieDAT = QByteArray("RIFF\x00\x01\x02\xff", 8);
    choice->resources = { picture, sound };
    choice->StyledQuestion = richlyStyled(QStringLiteral("planet"));
    // Choice 2 gets a styled text here while 1, 3 and 5 are given plain text alone, so
    // expectSameQuestion meets choices of both sorts.
    choice->SetStyledChoice(2, styled(QStringLiteral("Jupiter")));
    choice->StyledChoice(2)->StyleRuns().at(0)->TextColor = QColor(0, 0, 128);

    const auto blank = quiz->AddQuestion();
    blank->questionType = questionRecord::kFillInTheBlank;
    blank->question = QStringLiteral("The capital of France?");
    blank->TACorrectAnswer = QStringLiteral("Paris");
    blank->moreCorrectAnswers = Names({ "Lutetia", "Paree" });
    blank->TAAnswerType = 2;
    auto notes = newAttachment(resource::kTextFile, QStringLiteral("Hint"));
    notes->myTextFile = QStringLiteral("Think of the Seine.");
    blank->resources = { notes };

    const auto essay = quiz->AddQuestion();
    essay->questionType = questionRecord::kEssay;
    essay->question = QStringLiteral("Describe a storm.");
    essay->essayIsSingleLine = true;
    essay->pointValue = 10;

    const auto trueFalse = quiz->AddQuestion();
    trueFalse->questionType = questionRecord::kTrueFalse;
    trueFalse->question = QStringLiteral("Water boils at 100 \u00b0C at sea level.");
    trueFalse->isTrue = 1;

    const auto matching = quiz->AddQuestion();
    matching->questionType = questionRecord::kMatching;
    matching->question = QStringLiteral("Match the capitals.");
    matching->matches = Names({ "Paris", "Rome", "Oslo" });
    // Pairs are matched by position: "Paris" at 0 belongs to "France" at 0, and so on. The two
    // lists must keep the same length and order.
    matching->matches2 = Names({ "France", "Italy", "Norway" });

    const auto select = quiz->AddQuestion();
    select->questionType = questionRecord::kMultipleSelect;
    select->question = QStringLiteral("Which are prime?");
    // Choice i carries the text i + 1, so choices 1 to 4 read "2", "3", "4" and "5". The primes
    // among them are choices 1, 2 and 4, which is the list of correct answers below.
    for (int i = 1; i <= 4; ++i)
        select->SetChoice(i, QString::number(i + 1));
    select->MSCorrectAnswers = { 1, 2, 4 };

    const auto numeric = quiz->AddQuestion();
    numeric->questionType = questionRecord::kNumeric;
    numeric->question = QStringLiteral("g in m/s\u00b2?");
    // The student answers are chosen around this value. "9.8" is 0.01 away, less than the full
    // allowance of 0.1. "10" is 0.19 away, more than that allowance but less than 5 percent of
    // 9.81, which is 0.4905.
    numeric->NumericCorrectAnswer = 9.81;
    numeric->NumericCalculatorOption = 1;
    numeric->NumericFullAllow = 0.1;
    numeric->NumericFullAllowRangeType = 0;
    numeric->NumericPartialDoAllow = true;
    numeric->NumericPartialAllow = 5;
    numeric->NumericPartialAllowIsPercent = true;
    numeric->NumericPartialAllowRangeType = 2;
    numeric->NumericPartialAwardAmt = 50;
    numeric->NumericPartialAwardType = 0;

    const auto survey = quiz->AddQuestion();
    survey->questionType = questionRecord::kSurvey;
    survey->question = QStringLiteral("How was it?");
    survey->SurveyChoices = Names({ "Good", "Fair", "Poor" });
    survey->pointValue = 0;

    const QString studentNames[] = { QStringLiteral("Ada Lovelace"), QStringLiteral("Bea O'Neil") };
    // The index s makes the two students differ in nearly every answer, so rows credited to the
    // wrong student would show up as differences.
    for (int s = 0; s < 2; ++s) {
        const auto student = quiz->AddStudent();
        student->Name = studentNames[s];
        student->ID = QStringLiteral("id-%1").arg(s);
        student->Email = QStringLiteral("s%1@school.test").arg(s);
        // The apostrophe, double quote and SQL comment mark must reach the column as data, just as
        // in the quiz's own texts.
        student->Password = QStringLiteral("pw'%1\"; --").arg(s);
        student->LDAPDistinguishedName = QStringLiteral("uid=s%1,dc=school,dc=test").arg(s);
        student->TimeTaken = QDateTime(QDate(2024, 3, 31), QTime(1 + s, 30, 15)); // across a change of time
        // Gives choice 2, the correct one, to the first student and choice 3 to the second.
        student->SetMCAnswerGiven(1, 2 + s);
        // Both times above are local. Where the clocks go forward that night, one of them may name
        // an hour that does not exist, and the value must still come back as the same moment.
        student->SetTAAnswerGiven(2, s ? QStringLiteral("Lyon") : QStringLiteral("Paris"));
        student->SetTGAnswerGiven(3, QStringLiteral("It rained, and rained.\r\nThen it stopped."));
        // The second student's notes are a null string. QString treats null and empty as equal, so
        // an empty value read from the row still matches.
        student->SetTGNotes(3, s ? QString() : QStringLiteral("Vivid"));
        // The second student's essay is left without points, so the model's value for an essay
        // that has not been graded has to survive the rows too.
        if (s == 0)
            student->SetTGPoints(3, 7.5);
        student->SetTrueFalseAnswer(4, 1 + s);
        student->SetMTAnswerGiven(5, 0, 0);
        // The first student matches 0, 1, 2, all in place. The second gives 0, 2 and -1: one
        // right, one wrong, and one value that is no position in the list of three.
        student->SetMTAnswerGiven(5, 1, s ? 2 : 1);
        student->SetMTAnswerGiven(5, 2, s ? -1 : 2);
        // The first student's selections are deliberately out of numeric order. The lists are
        // compared element by element, so 4, 1 must not come back sorted as 1, 4.
        student->MSAnswerGiven(6)->integers = s ? QList<int32_t>({ 3 }) : QList<int32_t>({ 4, 1 });
        student->SetNumericAnswerGiven(7, s ? QStringLiteral("10") : QStringLiteral("9.8"));
        student->SetSVAnswerGiven(8, s);
        student->SetForceCorrect(2, s ? 1 : 0);
        // An override larger than 1 shows that the column carries a number and not a mere yes or
        // no.
        student->SetForceCorrect(7, 175);
        student->GraderNotes = richlyStyled(QStringLiteral("notes on ") + student->Name);
    }
    return quiz;
}

// Every insert action of the quiz, parents first; the quiz's own row and its words are the
// server's and are inserted before these.
DatabaseInsertActions wholeQuizActions(Quiz& quiz)
{
    // Nothing is sent while the list is being built. References to parent rows are filled in as
    // Database.Execute works through it, so the list's order is the insertion order, and a child
    // placed before its parent would be refused.
    DatabaseInsertActions actions;
    for (const auto& attachment : std::as_const(quiz.Resources))
        actions.append(attachment->WriteToDatabase(quiz));
    for (const auto& band : std::as_const(quiz.EvaluationEntries))
        actions.append(band->WriteToDatabase(quiz));
    actions.append(quiz.LDAPInformation->WriteToDatabase(quiz));
    for (const auto& roster : std::as_const(quiz.ListOfNames))
        actions.append(roster->WriteToDatabase(quiz));
    // Questions and students are numbered from 1 up to and including the count, unlike the
    // zero-based lists looped over above.
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i)
        actions.append(quiz.Question(i)->WriteToDatabase(true));
    for (int32_t i = 1; i <= quiz.StudentCount(); ++i)
        actions.append(quiz.Student(i)->WriteToDatabase());
    return actions;
}

// The tables of a full update, as the server answers the quiz's queries.
QList<std::shared_ptr<pgSQLRecordSet>> updateTables(ResultsDatabase& database, int32_t quizID)
{
    // These tables are reached through their question, so the join with "questions" narrows them
    // to one quiz. Selecting c.* keeps the question's own "server_id" from clashing with the
    // child's. The table name is put into the text because SQL cannot bind identifiers; the quiz
    // identifier is bound.
    const auto ofQuestions = [&](const char* table) {
        return database.Query(
            QStringLiteral(R"(SELECT c.* FROM "%1" c JOIN "questions" q ON c."question_id" = )"
                           R"(q."server_id" WHERE q."results_id" = ? ORDER BY c."server_id")")
                .arg(QString::fromUtf8(table)),
            { quizID });
    };
    // The same approach for the tables that hang from a student, joined through "resultsstudents".
    // Sorting by "server_id" gives the rows in the order they were inserted.
    const auto ofStudents = [&](const char* table) {
        return database.Query(
            QStringLiteral(R"(SELECT c.* FROM "%1" c JOIN "resultsstudents" s ON c."student_id" = )"
                           R"(s."server_id" WHERE s."results_id" = ? ORDER BY c."server_id")")
                .arg(QString::fromUtf8(table)),
            { quizID });
    };
    // Eleven record sets, with the quiz row first and each parent table ahead of the tables that
    // hang from it. "fileresources" and "textresources" are not among them, which is why the
    // updated questions have no attachments until their own loader runs.
    return {
        database.Query(QStringLiteral(R"(SELECT * FROM "results" WHERE "server_id" = ?)"), { quizID }),
        database.Query(
            QStringLiteral(R"(SELECT * FROM "wordbank" WHERE "results_id" = ? ORDER BY "server_id")"),
            { quizID }),
        database.Query(
            QStringLiteral(R"(SELECT * FROM "questions" WHERE "results_id" = ? ORDER BY "server_id")"),
            { quizID }),
        ofQuestions("choices"),
        ofQuestions("matches"),
        ofQuestions("additionaltaanswers"),
        ofQuestions("selectcorrectanswers"),
        ofQuestions("surveychoices"),
        database.Query(
            QStringLiteral(R"(SELECT * FROM "resultsstudents" WHERE "results_id" = ? ORDER BY "server_id")"),
            { quizID }),
        ofStudents("answergiven"),
        ofStudents("forcecorrect"),
    };
}

// A styled text as its HTML form, or "(none)".
QString htmlOf(const std::shared_ptr<FormattedText>& text)
{
    // The marker makes a missing text differ from an empty one and gives a readable failure
    // message, with no null pointer followed.
    return text ? FormattedTextForms::ToHTML(*text) : QStringLiteral("(none)");
}

// The styled text read back has the runs that were written, attribute for attribute.
void expectSameStyledText(const std::shared_ptr<FormattedText>& loaded,
    const std::shared_ptr<FormattedText>& original, const std::string& at)
{
    EXPECT_EQ(htmlOf(loaded), htmlOf(original)) << at;
    // If just one of the two is missing, the HTML comparison above has already failed. This guard
    // keeps the checks inside from following a null pointer; two missing texts count as equal.
    if (loaded && original) {
        EXPECT_TRUE(loaded->IsEqual(original)) << at;
        EXPECT_EQ(loaded->Text(), original->Text()) << at;
    }
}

// The question's records as the file writer writes them (of a copy: writing closes the gaps among
// the choices), without its attachments, which an update does not bring, and without the styled
// forms of its choices, which the rows give every choice (compared below). Compared with the
// original's, they check every field the writer writes for the question's type, a new type's
// too, without a line of their own here.
QStringList writtenRecords(const questionRecord& question)
{
    questionRecord copy = question;
    RecordingStream records;
    copy.WriteToStream(records, false);
    QStringList lines;
    // Drops the kMaxChoices codes directly above kStyledChoiceBase. The base code itself, and
    // codes beyond the range, are kept.
    for (const BSpacket& record : std::as_const(records.packets)) {
        if (record.code <= RecordCode::kStyledChoiceBase
            || record.code > RecordCode::kStyledChoiceBase + questionRecord::kMaxChoices)
            lines.append(RecordingStream::Describe(record));
    }
    return lines;
}

// The student's answer records as the upload writes them, one or two for each question by its
// type; the overrides are compared on their own.
QStringList writtenAnswers(const studentRecord& student)
{
    // The parameter is const, so the records are written from a copy and the caller's student is
    // left as it was.
    studentRecord copy = student;
    RecordingStream records;
    copy.WriteToStream(records);
    QStringList lines;
    // Keeps the codes from kMCAnswer to kLastAnswerCode, both ends included, and the essay notes,
    // whose code is tested separately. Records with other codes are skipped; the name, ID, e-mail
    // and similar fields are compared directly in expectSameAnswers.
    for (const BSpacket& record : std::as_const(records.packets)) {
        if ((record.code >= RecordCode::kMCAnswer && record.code <= RecordCode::kLastAnswerCode)
            || record.code == RecordCode::kEssayNotes)
            lines.append(RecordingStream::Describe(record));
    }
    return lines;
}

// Compares the written records first, then single fields. The records follow the question's type;
// the single fields are checked whatever the type, so a value that strayed into a question of
// another type is caught, and the failure names the field. Server identifiers match only after the
// original's actions have been executed.
void expectSameQuestion(const questionRecord& original, const questionRecord& loaded)
{
    const std::string at = "question " + std::to_string(original.index);
    EXPECT_EQ(writtenRecords(loaded), writtenRecords(original)) << at;
    EXPECT_EQ(loaded.ServerID, original.ServerID) << at;
    EXPECT_EQ(loaded.questionType, original.questionType) << at;
    EXPECT_EQ(loaded.question, original.question) << at;
    EXPECT_EQ(loaded.MCChoices, original.MCChoices) << at;
    EXPECT_EQ(loaded.MCCorrectAnswer, original.MCCorrectAnswer) << at;
    EXPECT_EQ(loaded.TACorrectAnswer, original.TACorrectAnswer) << at;
    EXPECT_EQ(loaded.TAAnswerType, original.TAAnswerType) << at;
    EXPECT_EQ(loaded.moreCorrectAnswers, original.moreCorrectAnswers) << at;
    EXPECT_EQ(loaded.wrongAnswerExplanation, original.wrongAnswerExplanation) << at;
    EXPECT_EQ(loaded.isTrue, original.isTrue) << at;
    EXPECT_EQ(loaded.pointValue, original.pointValue) << at;
    EXPECT_EQ(loaded.matches, original.matches) << at;
    EXPECT_EQ(loaded.matches2, original.matches2) << at;
    EXPECT_EQ(loaded.essayIsSingleLine, original.essayIsSingleLine) << at;
    EXPECT_EQ(loaded.MSCorrectAnswers, original.MSCorrectAnswers) << at;
    EXPECT_EQ(loaded.SurveyChoices, original.SurveyChoices) << at;
    EXPECT_EQ(loaded.NumericCorrectAnswer, original.NumericCorrectAnswer) << at;
    EXPECT_EQ(loaded.NumericCalculatorOption, original.NumericCalculatorOption) << at;
    EXPECT_EQ(loaded.NumericFullAllow, original.NumericFullAllow) << at;
    EXPECT_EQ(loaded.NumericFullAllowIsPercent, original.NumericFullAllowIsPercent) << at;
    EXPECT_EQ(loaded.NumericFullAllowRangeType, original.NumericFullAllowRangeType) << at;
    EXPECT_EQ(loaded.NumericPartialDoAllow, original.NumericPartialDoAllow) << at;
    EXPECT_EQ(loaded.NumericPartialAllow, original.NumericPartialAllow) << at;
    EXPECT_EQ(loaded.NumericPartialAllowIsPercent, original.NumericPartialAllowIsPercent) << at;
    EXPECT_EQ(loaded.NumericPartialAllowRangeType, original.NumericPartialAllowRangeType) << at;
    EXPECT_EQ(loaded.NumericPartialAwardAmt, original.NumericPartialAwardAmt) << at;
    EXPECT_EQ(loaded.NumericPartialAwardType, original.NumericPartialAwardType) << at;
    expectSameStyledText(loaded.StyledQuestion, original.StyledQuestion, at);
    for (int n = 1; n <= questionRecord::kMaxChoices; ++n) {
        // A choice that has a row comes back with a styled text, an empty one when it had none.
        const auto& before = original.StyledChoice(n);
        const auto& after = loaded.StyledChoice(n);
        // A choice counts as having a row when its text is not empty. For the multiple choice
        // question that means 1, 2, 3 and 5; choice 4 and those after 5 must have no styled text
        // at all.
        if (!original.Choice(n).isEmpty()) {
            expectSameStyledText(after, before ? before : std::make_shared<FormattedText>(),
                at + " choice " + std::to_string(n));
        } else {
            EXPECT_EQ(after, nullptr) << at << " choice " << n;
        }
    }
}

// Relies on the question numbers set up in wholeQuiz, so it suits students of that quiz and no
// other. The quiz parameter serves to give the number of questions for the override check. Both
// students are taken as non-const references, while the comparison itself assigns nothing to them.
void expectSameAnswers(const Quiz& quiz, studentRecord& original, studentRecord& loaded)
{
    const std::string at = "student " + original.Name.toStdString();
    EXPECT_EQ(writtenAnswers(loaded), writtenAnswers(original)) << at;
    EXPECT_EQ(loaded.ServerID, original.ServerID) << at;
    EXPECT_EQ(loaded.Name, original.Name) << at;
    EXPECT_EQ(loaded.ID, original.ID) << at;
    EXPECT_EQ(loaded.Email, original.Email) << at;
    // Uses EXPECT_TRUE so that a failure reports that the passwords differ without printing either
    // of them, as EXPECT_EQ would.
    EXPECT_TRUE(loaded.Password == original.Password) << at << ": the password differs";
    EXPECT_EQ(loaded.LDAPDistinguishedName, original.LDAPDistinguishedName) << at;
    EXPECT_EQ(loaded.CurrentStatus, original.CurrentStatus) << at;
    EXPECT_EQ(loaded.TimeTaken, original.TimeTaken) << at;
    // The server's table has the notes column, so notes come back, empty where there were none.
    expectSameStyledText(loaded.GraderNotes,
        original.GraderNotes ? original.GraderNotes : std::make_shared<FormattedText>(), at);
    // Each question's answer of its own type; a row sets the other kinds to their empty values.
    EXPECT_EQ(loaded.MCAnswerGiven(1), original.MCAnswerGiven(1)) << at;
    EXPECT_EQ(loaded.TAAnswerGiven(2), original.TAAnswerGiven(2)) << at;
    EXPECT_EQ(loaded.TGAnswerGiven(3), original.TGAnswerGiven(3)) << at;
    EXPECT_EQ(loaded.TGNotes(3), original.TGNotes(3)) << at;
    EXPECT_EQ(loaded.TGPoints(3), original.TGPoints(3)) << at;
    EXPECT_EQ(loaded.TrueFalseAnswer(4), original.TrueFalseAnswer(4)) << at;
    // The matching question has three left-hand items, numbered 0 to 2. The second student's -1 at
    // item 2 must come back as -1, not as 0, which would be a real answer.
    for (int left = 0; left < 3; ++left)
        EXPECT_EQ(loaded.MTAnswerGiven(5, left), original.MTAnswerGiven(5, left)) << at << " left " << left;
    EXPECT_EQ(loaded.MSAnswerGiven(6)->integers, original.MSAnswerGiven(6)->integers) << at;
    EXPECT_EQ(loaded.NumericAnswerGiven(7), original.NumericAnswerGiven(7)) << at;
    EXPECT_EQ(loaded.SVAnswerGiven(8), original.SVAnswerGiven(8)) << at;
    // Runs over all the questions, not just 2 and 7, so an override that appears where none was
    // set is found as well as one that was lost.
    for (int32_t q = 1; q <= quiz.QuestionCount(); ++q)
        EXPECT_EQ(loaded.ForceCorrect(q), original.ForceCorrect(q)) << at << " question " << q;
    // The grades come out the same.
    EXPECT_EQ(loaded.PointsEarned(), original.PointsEarned()) << at;
}

} // namespace

// The steps depend on each other: quiz row, words, remaining actions, then the update into an
// empty quiz. The later checks read the database again and use the server identifiers that these
// steps left in the original.
TEST(DatabaseRoundTrip, AWholeQuizGoesThroughARealDatabaseAndComesBackTheSame)
{
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    ResultsDatabase database;
    // SQLite does not enforce foreign keys unless the connection turns them on. Without them, rows
    // that refer to missing parents would be accepted, and the insertion order would go unchecked.
    ASSERT_TRUE(database.ForeignKeysEnforced());

    const auto original = wholeQuiz();
    // Has to come before the words and the actions, since both need the quiz's identifier. The
    // assertion below stops the test if none was assigned.
    database.InsertQuizRow(*original);
    ASSERT_GT(original->ServerID, 0);
    for (const QString& word : std::as_const(original->wbAdditional))
        database.InsertWord(*original, word);
    const DatabaseInsertActions actions = wholeQuizActions(*original);
    // Raised gives "ok" when the call throws nothing, and otherwise a text with the exception's
    // type and message, so a failure here shows the cause.
    ASSERT_EQ(Raised([&] { database.Execute(actions); }), QStringLiteral("ok"));
    // The list is kept in a variable so that the actions can be examined after they have run: none
    // may still have an empty reference to a parent.
    for (const auto& action : actions)
        EXPECT_FALSE(action->HasBlankIDField()) << action->TableName.toStdString();
    // Confirms that the identifiers reached the question objects. Without this, two zeros would
    // pass as equal in the later comparison of ServerID.
    for (int32_t i = 1; i <= original->QuestionCount(); ++i)
        EXPECT_GT(original->Question(i)->ServerID, 0);

    Quiz loaded;
    // Differs from the stored "beta" in case alone. The merged list is expected to keep "BETA" as
    // it was, add no second copy, and put "alpha" after it.
    loaded.wbAdditional = Names({ "BETA" });
    ASSERT_TRUE(loaded.DoUpdateBasedOnRecords(updateTables(database, original->ServerID)));

    EXPECT_EQ(loaded.name, original->name);
    EXPECT_EQ(loaded.author, original->author);
    EXPECT_EQ(loaded.moreInfo, original->moreInfo);
    EXPECT_EQ(loaded.PointDisplayOption, original->PointDisplayOption);
    EXPECT_EQ(loaded.deductWrongAmount, original->deductWrongAmount);
    EXPECT_EQ(loaded.deductWrongType, original->deductWrongType);
    EXPECT_EQ(loaded.doDeductWrong, original->doDeductWrong);
    EXPECT_EQ(loaded.giveRandomOrder, original->giveRandomOrder);
    EXPECT_EQ(loaded.hideDesktop, original->hideDesktop);
    EXPECT_EQ(loaded.MCRandom, original->MCRandom);
    EXPECT_EQ(loaded.onlyShowScore, original->onlyShowScore);
    EXPECT_EQ(loaded.period, original->period);
    EXPECT_EQ(loaded.timeLimit, original->timeLimit);
    EXPECT_EQ(loaded.requireToFinish, original->requireToFinish);
    EXPECT_EQ(loaded.showStudentsResults, original->showStudentsResults);
    EXPECT_EQ(loaded.useWordBank, original->useWordBank);
    EXPECT_EQ(loaded.wbAlsoIncludeMore, original->wbAlsoIncludeMore);
    EXPECT_EQ(loaded.wbClicking, original->wbClicking);
    EXPECT_EQ(loaded.wbIncludeMC, original->wbIncludeMC);
    EXPECT_EQ(loaded.wbUseFillBlank, original->wbUseFillBlank);
    EXPECT_EQ(loaded.listName, original->listName);
    EXPECT_EQ(loaded.QuizType, original->QuizType);
    EXPECT_EQ(loaded.CurrentStatus(), original->CurrentStatus());
    EXPECT_EQ(loaded.ListPasswordOption, original->ListPasswordOption);
    EXPECT_EQ(loaded.EmailOnUpdate, original->EmailOnUpdate);
    EXPECT_EQ(loaded.CreationDate, original->CreationDate);
    EXPECT_EQ(loaded.CreatorUserID, original->CreatorUserID);
    EXPECT_EQ(loaded.wbAdditional, Names({ "BETA", "alpha" }));

    // A question of every type goes through the rows.
    EXPECT_EQ(TypesWithoutACase(original->Questions.mid(1), [](const auto& q) { return q->questionType; }),
        QList<int32_t> {});
    // Stops the test on a different count, because the loop below follows the pointers for all the
    // original's question numbers.
    ASSERT_EQ(loaded.QuestionCount(), original->QuestionCount());
    for (int32_t i = 1; i <= original->QuestionCount(); ++i)
        expectSameQuestion(*original->Question(i), *loaded.Question(i));
    ASSERT_EQ(loaded.StudentCount(), original->StudentCount());
    for (int32_t i = 1; i <= original->StudentCount(); ++i)
        expectSameAnswers(*original, *original->Student(i), *loaded.Student(i));

    // An update never brings attachments; each question's own loader does, from both tables.
    const auto questions = database.Query(
        QStringLiteral(R"(SELECT * FROM "questions" WHERE "results_id" = ? ORDER BY "server_id")"),
        { original->ServerID });
    // Neither attachment query filters by question. "textresources" also holds the quiz's own web
    // link, so the loader has to pick the rows of its question; a stray row would upset the size
    // check below.
    const auto files
        = database.Query(QStringLiteral(R"(SELECT * FROM "fileresources" ORDER BY "server_id")"));
    const auto texts
        = database.Query(QStringLiteral(R"(SELECT * FROM "textresources" ORDER BY "server_id")"));
    // The question rows are ordered by identifier and advance together with i, so the current row
    // must belong to question i when the loader reads it. Dropping the MoveNext would load every
    // question from the first row.
    for (int32_t i = 1; i <= loaded.QuestionCount(); ++i, questions->MoveNext()) {
        const auto question = loaded.Question(i);
        EXPECT_TRUE(question->resources.isEmpty());
        question->loadFromRecords(
            questions.get(), nullptr, nullptr, nullptr, nullptr, nullptr, files.get(), texts.get());
        const auto& before = original->Question(i)->resources;
        // Must be an assertion that stops the test, as the loop indexes both lists up to this
        // size. For questions without attachments it checks that none turned up.
        ASSERT_EQ(question->resources.size(), before.size()) << i;
        for (qsizetype k = 0; k < before.size(); ++k) {
            const resource& a = *before.at(k);
            const resource& b = *question->resources.at(k);
            EXPECT_EQ(b.ServerID, a.ServerID);
            EXPECT_EQ(b.type, a.type);
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.originalName, a.originalName);
            EXPECT_EQ(b.myTextFile, a.myTextFile);
        }
    }
    // The server holds the picture's smaller copy and the sound's own bytes.
    const auto stored = database.Query(QStringLiteral(R"(SELECT "rtype", length("filedata") AS "size" FROM )"
                                                      R"("fileresources" ORDER BY "server_id")"));
    // The picture was attached before the sound, so it has the lower identifier and comes first.
    // Its stored length must equal the size the original reports.
    EXPECT_EQ(stored->Field(QStringLiteral("size")).toInt(), original->Question(1)->resources.at(0)->Size());
    stored->MoveNext();
    // For a blob, SQLite's length counts all the bytes, zero bytes included; for text it stops at
    // the first zero character. So "8" also shows that the sound was stored as binary data and was
    // not cut after "RIFF".
    EXPECT_EQ(stored->Field(QStringLiteral("size")), QStringLiteral("8"));
    const auto quizLink = database.Query(
        QStringLiteral(R"(SELECT * FROM "textresources" WHERE "results_id" = ?)"), { original->ServerID });
    resource link;
    EXPECT_TRUE(link.LoadFromRecord(*quizLink, false));
    EXPECT_EQ(link.myWebLink, original->Resources.at(0)->myWebLink);
    EXPECT_EQ(link.ServerID, original->Resources.at(0)->ServerID);

    // The roster comes back entry by entry, its server identifiers those its rows got.
    const auto entries
        = database.Query(QStringLiteral(R"(SELECT * FROM "liststudents" ORDER BY "server_id")"));
    // Rows in identifier order follow the order of the roster's entries. Reading an entry leaves
    // the record set where it is, so MoveNext at the end of the loop moves on to the next one.
    for (const auto& entry : std::as_const(original->ListOfNames.at(0)->Students)) {
        StudentEntry read;
        read.readFromRecordSet(*entries);
        EXPECT_EQ(read.ServerID, entry->ServerID);
        EXPECT_GT(read.ServerID, 0);
        EXPECT_EQ(read.Name, entry->Name);
        EXPECT_EQ(read.Email, entry->Email);
        EXPECT_TRUE(read.Password == entry->Password) << "a roster password differs";
        entries->MoveNext();
    }
    // Bands and directory settings have no reader: their rows hold the values as written.
    const auto bands = database.Query(
        QStringLiteral(
            R"(SELECT "min_score", "message" FROM "evaluationentry" WHERE "results_id" = ? ORDER BY "server_id")"),
        { original->ServerID });
    // Checks order and number format together: the score 90 reads back as "90" with no decimals,
    // while 50.5 keeps its fraction.
    EXPECT_EQ(bands->Data, QList<QStringList>({ Names({ "90", "Excellent" }), Names({ "50.5", "Passed" }) }));
    const auto directory
        = database.Query(QStringLiteral(R"(SELECT "server_address", "server_port", "use_ssl", )"
                                        R"("require_authentication", "user_id_attribute" FROM "ldapinfo")"));
    // The address, port and first "1" come from values set in wholeQuiz. The second "1" and "uid"
    // were not set there, so they show that the defaults of the directory settings are written
    // too.
    EXPECT_EQ(directory->Data, QList<QStringList>({ Names({ "ldap.school.test", "636", "1", "1", "uid" }) }));
}

// A roster written without a quiz goes to other tables: its entries land in "serverliststudents",
// where a quiz's roster uses "liststudents". Each entry row needs the identifier of the list's
// row, so that row must be inserted first.
TEST(DatabaseRoundTrip, AStandAloneRosterGoesListFirstAndItsEntriesReferToIt)
{
    ResultsDatabase database;
    StudentList roster;
    roster.Name = QStringLiteral("Chess club");
    for (const char* name : { "Cy", "Di" }) {
        auto entry = std::make_shared<StudentEntry>();
        entry->Name = QString::fromUtf8(name);
        entry->Password = QStringLiteral("secret");
        roster.Students.append(entry);
    }
    ASSERT_EQ(Raised([&] { database.Execute(roster.WriteToDatabase()); }), QStringLiteral("ok"));
    // The identifier is written back into the roster itself, although the actions were a temporary
    // that is gone by now. The expected "list_id" values below are taken from it.
    EXPECT_GT(roster.GetServerID(), 0);
    const auto rows = database.Query(
        QStringLiteral(R"(SELECT "list_id", "name" FROM "serverliststudents" ORDER BY "server_id")"));
    const QString list = QString::number(roster.GetServerID());
    EXPECT_EQ(rows->Data,
        QList<QStringList>(
            { QStringList({ list, QStringLiteral("Cy") }), QStringList({ list, QStringLiteral("Di") }) }));
}

// Covers two different refusals: a parent with no identifier yet, stopped before the row is sent,
// and a parent identifier that the database does not know, stopped by the foreign key.
TEST(DatabaseRoundTrip, RowsOutOfOrderOrForParentsTheServerLacksAreRefused)
{
    ResultsDatabase database;
    Quiz quiz;
    // The question's row takes "results_id" from the quiz it was added to, so changing the quiz's
    // identifier further down is enough to change the outcome.
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kFillInTheBlank;
    question->moreCorrectAnswers = Names({ "x" });
    // Without the quiz's row the question's row names no parent yet: nothing is sent for it.
    EXPECT_EQ(Raised([&] { database.Execute(question->WriteToDatabase(false)); }),
        QStringLiteral(
            "RuntimeException PrepareInsert: the questions row's column results_id refers to a row that "
            "has not been sent yet."));
    // A parent identifier the server does not know breaks the foreign key.
    quiz.SetServerID(999, 0);
    // The actions are built again after the quiz got the identifier 999. That value is no longer
    // blank, so the row passes the earlier check and reaches the database, which has no such quiz.
    const QString outcome = Raised([&] { database.Execute(question->WriteToDatabase(false)); });
    // Compares just the start of the message, since more text may follow it.
    EXPECT_TRUE(
        outcome.startsWith(QStringLiteral("RuntimeException questions: FOREIGN KEY constraint failed")))
        << outcome.toStdString();
    // A refused insert must leave the question without an identifier, or it would look as if it
    // had been stored. The count below confirms that neither attempt left a row behind.
    EXPECT_EQ(question->ServerID, 0);
    EXPECT_EQ(database.Query(QStringLiteral(R"(SELECT count(*) FROM "questions")"))->IdxField(0),
        QStringLiteral("0"));
}
