/*
 * Draws a quiz document of plain values from fuzz input, makes the program's Quiz of it, and later
 * checks a quiz that was read back against the same values. Data runs one way: Generator consumes
 * the input and fills a Document, Built and the Fill overloads copy that into a Quiz, the caller
 * writes and reads it, and Difference walks the Document again and collects mismatches in a
 * Comparison. Expected values are computed from the Document, never from the Quiz that was built,
 * so the Document must stay unchanged until Difference has run. Generator and Difference must be
 * given the same Form, since the first keeps values within its limits and the second predicts with
 * them.
 */
#pragma once

// A quiz document built from a fuzz target's input as plain values (a model): the quiz's settings,
// attachments, evaluation bands and directory settings, questions of every type with the answer
// data of their type, and students with every field and an answer to every question, overrides
// at the Int32 limits included. Build makes the program's Quiz of it; Difference compares a quiz
// read back from what was written with the model, field by field, so that a reader that drops a
// field, or a writer that leaves one out, shows at the first write: a loss the same on every
// save shows too, which comparing one write with the next cannot see.
//
// What the record forms do to a value on its way is predicted here from the model alone, as the
// forms define it:
// - a file keeps a byte record as a signed byte and a one-string record in 255 bytes: the model
//   of a file keeps to those limits (the line form has none);
// - the quiz's identifiers, a student's server identifier, password, identifier, e-mail and
//   browser identifier travel only when set (a positive number, a text); sharing settings travel
//   only with a sharing identifier; directory settings only when students sign in through the
//   directory;
// - amounts in thousandths (points, the deduction, band minimums) come back as the value times
//   1000 divided by 1000;
// - choices lose their NUL characters;
// - the first accepted answer of a fill-in question fills an empty first answer wherever it comes;
// - a text file, and a styled text whose XML form gives no runs, come back as a styled text with
//   only its plain text, as it went; styled texts come back as their XML form gives them
//   (StyledTextModel.h);
// - a multiple-select answer keeps each choice once, at its first place.
// Values the forms cannot carry are left out of the model: NaN, survey choices holding the
// list's separator "~`~" (its "~") or a list of one empty choice, gaps among the choices,
// dates and sharing times that are not whole seconds.
#include "ModelValues.h"
#include "StyledTextModel.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "util/DateSeconds.h"
#include "util/ProgramVersion.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace QuizModel {

using StyledTextModel::Runs;

// The form the model is written in: its limits bound the model's values.
enum class Form
{
    File, // the binary form of quiz and results files
    Lines, // the line form of downloads and uploads
};

// How the written records are read: all of them, or as a reader of the family's older programs
// reads them, which knows neither the whole texts after their one-string copies, nor the exact
// point value, override and essay points after their byte copies and grading codes.
enum class Reading
{
    Whole,
    AsAnOlderReader,
};

// Generator fills just one of data, webLink, textFile and styled, chosen by kind. The others stay
// empty, and CompareAttachment checks them too, so content that turns up under the wrong kind is
// noticed.
struct Attachment
{
    int32_t kind = resource::kPicture;
    QString name;
    QString originalName;
    QByteArray data; // a picture, a sound or a movie
    QString webLink;
    QString textFile; // a text file, or a styled text's plain text when it has no styled form
    // While this is set the generator leaves textFile empty; Built takes the plain text from the
    // runs instead.
    std::optional<Runs> styled;
};

// One struct serves all types. OneQuestion fills the answer fields of the drawn type and leaves
// the others at the defaults given here, yet CompareQuestion compares them all. Each default must
// therefore equal what a questionRecord holds when nothing was read for that field; a differing
// default would be reported for every question of another type.
struct Question
{
    int32_t type = questionRecord::kMultipleChoice;
    QString text;
    std::optional<Runs> styled;
    QString explanation;
    double points = 1.0;
    int32_t serverID = 0;
    QStringList choices;
    // Must be at least as long as choices, because Fill looks up the styled form at each choice's
    // index. An entry without a value is expected back as a text without runs.
    QList<std::optional<Runs>> styledChoices; // beside choices, one for each
    int32_t mcCorrect = 0;
    // May hold repeats and numbers beyond the choices. The list is expected back exactly as it
    // stands, order and repeats included, unlike a student's chosen list in Answer, which loses
    // its repeats.
    QList<int32_t> msCorrect;
    QString taCorrect;
    QStringList moreCorrect;
    int32_t taAnswerType = 0;
    bool essaySingleLine = false;
    int32_t isTrue = 0;
    QStringList matches;
    QStringList matches2;
    QStringList surveyChoices;
    double numericCorrect = 0;
    int32_t numericCalculator = 0;
    double fullAllow = 0;
    bool fullIsPercent = false;
    int32_t fullRangeType = 0;
    bool partialDoAllow = false;
    double partialAwardAmount = 0;
    int32_t partialAwardType = 0;
    double partialAllow = 0;
    bool partialIsPercent = false;
    int32_t partialRangeType = 0;
    QList<Attachment> attachments;
};

// A student's answer to one question, and the teacher's override and notes.
struct Answer
{
    // Drawn for questions left unanswered as well, so an override without any answer beside it is
    // covered.
    int32_t force = 0;
    // 0 stands for no choice given, and Fill then does not call the setter at all.
    int32_t mc = 0;
    QString ta;
    QString tg;
    QString tgNotes;
    // -1 stands for not graded, so that 0 remains a real grade of no points.
    double tgPoints = -1;
    int32_t tf = 0;
    QList<int32_t> ms;
    QList<int32_t> mt; // the right item chosen for each left item
    QString numeric;
    // -1 and not 0 stands for no choice: a 0 is handed to the record as an answer like any other
    // number.
    int32_t sv = -1;
};

struct Student
{
    QString name;
    QString password;
    QString id;
    QString email;
    QString distinguishedName;
    // Without a value the student is expected back with a time of 0 seconds.
    std::optional<double> timeTaken; // whole seconds since the origin of the record dates
    std::optional<Runs> graderNotes;
    int32_t serverID = 0;
    QString browserID;
    int32_t status = 0;
    int32_t timeUsed = 0;
    // The position ties an answer to its question: index 0 belongs to question 1. CompareStudent
    // looks up the question at the same index, so there may not be more answers than questions.
    QList<Answer> answers; // one for each question
};

struct Band
{
    double minScore = 0;
    QString message;
};

// These defaults are expected values as well. Unless students sign in through the directory,
// Difference compares a default Directory with the LDAPInfo that was read, so a default changed
// here without its counterpart there is reported for every such quiz.
struct Directory
{
    QString address;
    int32_t port = 389;
    QString searchBase;
    bool ssl = false;
    int32_t scope = 2;
    int32_t nameOption = 0;
    QString userIDAttribute = QStringLiteral("uid");
    bool authentication = true;
};

// A new field needs a line in QuizDocument, Built and Difference alike. Left out of Difference it
// is never checked; left out of Built, the written quiz holds the program's own default while
// Difference expects the drawn value; left out of QuizDocument, it is tried with a single value
// only.
struct Document
{
    QString name;
    QString author;
    QString password;
    int32_t timeLimit = 0;
    int32_t period = 1;
    QString moreInfo;
    int32_t pointDisplayOption = 0;
    bool giveRandomOrder = true;
    bool requireToFinish = false;
    bool showStudentsResults = true;
    bool onlyShowScore = false;
    bool mcRandom = true;
    bool useWordBank = false;
    bool wbUseFillBlank = true;
    bool wbAlsoIncludeMore = false;
    bool wbIncludeMC = false;
    bool wbClicking = true;
    QStringList wbAdditional;
    bool doDeductWrong = false;
    double deductWrongAmount = 0.25;
    int32_t deductWrongType = 0;
    bool hideDesktop = true;
    QList<Attachment> attachments;
    int32_t windowX = 0;
    int32_t windowY = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    bool evaluateByScore = false;
    int32_t evaluateOption = 0;
    QList<Band> bands;
    int32_t quizType = 0;
    int32_t nameOption = 0;
    Directory directory;
    int32_t listPasswordOption = 0;
    QString emailOnUpdate;
    bool listAllowRetake = false;
    int32_t serverID = 0;
    int32_t serverIDType = 0;
    // Decides over the sharing fields that follow: at 0 or below, Difference expects all of them
    // back at their defaults, whatever was drawn for them.
    int32_t sharingID = 0;
    int32_t sharingType = 0;
    bool sharingOnlyScores = false;
    int32_t sharingSecurityOption = 1;
    double sharingUpdateTime = 0;
    int32_t sharingNumberEmails = 0;
    int32_t sharingPrivateID = 0;
    bool hasViewedCheatingWindow = false;
    // 0 stands for no private number, and Difference then leaves the number of the quiz read
    // unchecked.
    int32_t privateID = 0;
    QString cachedServerIP;
    QString studentColumnWidths;
    QString questionColumnWidths;
    QList<Question> questions;
    QList<Student> students;
};

// Students sign in through the school directory: the directory settings travel with the results.
inline constexpr int32_t kNameOptionDirectory = 4;

// ---- Building the model from the input --------------------------------------------------------

class Generator
{
public:
    // Keeps a reference to the input, so the provider must outlive the generator. The form decides
    // only how far byte() and shortText() may go.
    Generator(FuzzedDataProvider& in, Form form)
        : myIn(in)
        , myForm(form)
    { }

    // The order of the draws gives an input its meaning: a draw added, moved or removed changes
    // the document that the same bytes produce from there on. Once the input is used up, the
    // provider returns the lowest value of each range, so flags come out false, counts 0, and the
    // loops end.
    Document QuizDocument(bool withStudents)
    {
        Document d;
        d.name = shortText();
        d.author = shortText();
        d.password = shortText(8);
        d.timeLimit = byte();
        d.period = byte();
        d.moreInfo = ModelValues::Text(myIn, 40);
        d.pointDisplayOption = byte();
        // One bit for each flag, in the order of this list. A flag missing here would keep its
        // default in every document, and its other value would never be tried.
        for (bool* flag : { &d.giveRandomOrder, &d.requireToFinish, &d.showStudentsResults, &d.onlyShowScore,
                 &d.mcRandom, &d.useWordBank, &d.wbUseFillBlank, &d.wbAlsoIncludeMore, &d.wbIncludeMC,
                 &d.wbClicking, &d.doDeductWrong, &d.hideDesktop, &d.evaluateByScore, &d.listAllowRetake,
                 &d.sharingOnlyScores, &d.hasViewedCheatingWindow })
            *flag = myIn.ConsumeBool();
        for (int n = count(3); n > 0; --n)
            d.wbAdditional.append(shortText(10));
        d.deductWrongAmount = ModelValues::Double(myIn);
        d.deductWrongType = byte();
        for (int n = count(3); n > 0; --n)
            d.attachments.append(attachment());
        d.windowX = ModelValues::Int32(myIn);
        d.windowY = ModelValues::Int32(myIn);
        d.windowWidth = ModelValues::Int32(myIn);
        d.windowHeight = ModelValues::Int32(myIn);
        d.evaluateOption = byte();
        // Braces evaluate their parts from left to right, so the score is always drawn before the
        // message. Function arguments in parentheses carry no such promise, and the same input
        // could then give different bands with different compilers.
        for (int n = count(3); n > 0; --n)
            d.bands.append(Band { ModelValues::Double(myIn), ModelValues::Text(myIn, 20) });
        d.quizType = byte();
        // Half the documents get directory sign-in outright. It is the one value for which the
        // directory settings are expected back, and a drawn byte alone would seldom hit it.
        d.nameOption = myIn.ConsumeBool() ? kNameOptionDirectory : byte();
        // The settings are drawn for every kind of sign-in. With another kind Difference expects
        // the defaults, so settings that travel when they should not are noticed as well.
        d.directory.address = shortText();
        d.directory.port = ModelValues::Int32(myIn);
        d.directory.searchBase = shortText();
        d.directory.ssl = myIn.ConsumeBool();
        d.directory.scope = byte();
        d.directory.nameOption = byte();
        d.directory.userIDAttribute = shortText(6);
        d.directory.authentication = myIn.ConsumeBool();
        d.listPasswordOption = byte();
        d.emailOnUpdate = shortText();
        // Any sign is possible. A number of 0 or below counts as not set, and then neither it nor
        // the type drawn after it is expected back.
        d.serverID = ModelValues::Int32(myIn);
        d.serverIDType = byte();
        d.sharingID = ModelValues::Int32(myIn);
        d.sharingType = byte();
        d.sharingSecurityOption = byte();
        // Whole seconds up to 2 to the 53rd in either direction: within that range a double holds
        // every whole number exactly, so the cast loses nothing and the comparison can ask for
        // equality.
        d.sharingUpdateTime = static_cast<double>(
            myIn.ConsumeIntegralInRange<int64_t>(-(int64_t(1) << 53), int64_t(1) << 53));
        d.sharingNumberEmails = byte();
        d.sharingPrivateID = ModelValues::Int32(myIn);
        d.privateID = ModelValues::Int32(myIn);
        d.cachedServerIP = shortText(15);
        d.studentColumnWidths = shortText(12);
        d.questionColumnWidths = shortText(12);
        // The questions must be complete before the first student is drawn, because each answer is
        // drawn to suit the type and the left sides of its question.
        d.questions = Questions();
        if (withStudents) {
            for (int n = count(3); n > 0; --n)
                d.students.append(OneStudent(d.questions));
        }
        return d;
    }

    // Public beside QuizDocument so that a list of questions can be drawn without a document
    // around it, as BuiltQuestions takes it. The list may be empty.
    QList<Question> Questions()
    {
        QList<Question> questions;
        for (int n = count(9); n > 0; --n)
            questions.append(OneQuestion());
        return questions;
    }

    // The type is drawn first and decides which further draws follow, so two inputs that differ
    // only in the type byte can differ in everything after it.
    Question OneQuestion()
    {
        // Every type twice, then three numbers the program does not know: none yet, the one past
        // the last type, and a negative one.
        static constexpr auto kTypes = [] {
            // The size fits only while kTypeCount equals the number of values from kFirstType to
            // kLastType. With eight types there are 19 places: the two rounds fill 0 to 15 and the
            // unknown numbers 16 to 18. Were there more types than counted, at() would run past
            // the end and the constant would not compile; were there fewer, zeros would be left at
            // the end.
            std::array<int32_t, 2 * questionRecord::kTypeCount + 3> types {};
            size_t i = 0;
            for (int round = 0; round < 2; ++round) {
                for (int32_t type = questionRecord::kFirstType; type <= questionRecord::kLastType; ++type)
                    types.at(i++) = type;
            }
            types.at(i++) = 0;
            types.at(i++) = questionRecord::kLastType + 1;
            types.at(i) = -1;
            return types;
        }();
        Question q;
        // One value in sixteen leads to any byte as the type, the others to the table, so known
        // types stay frequent while unknown ones still occur.
        q.type = myIn.ConsumeIntegralInRange<int>(0, 15) == 0 ? byte() : myIn.PickValueInArray(kTypes);
        // One text in ten may grow to a limit of 300 instead of 30. Such a text can pass the 255
        // bytes of a file's one-string copy, and only then do the whole text and the copy that
        // OneStringCopy predicts differ.
        q.text = ModelValues::Text(myIn, myIn.ConsumeIntegralInRange<int>(0, 9) == 0 ? 300 : 30);
        // The runs are drawn independently of the plain text, so the two usually disagree. That is
        // intended to be legal here: they are compared separately, and a reader that derives one
        // from the other shows up.
        if (myIn.ConsumeBool())
            q.styled = StyledTextModel::Text(myIn);
        q.explanation = ModelValues::Text(myIn, 20);
        q.points = ModelValues::Double(myIn);
        q.serverID = ModelValues::Int32(myIn);
        // A type without a case draws no answer data. Its fields keep their defaults, and
        // CompareQuestion expects just those back.
        switch (static_cast<questionRecord::QuestionType>(q.type)) {
        case questionRecord::kMultipleChoice:
        case questionRecord::kMultipleSelect:
            // One question in ten gets 26 choices, the others up to five. The larger number may
            // not exceed questionRecord::kMaxChoices, the last position CompareQuestion reads
            // back.
            for (int n = myIn.ConsumeIntegralInRange<int>(0, 9) == 0 ? 26 : count(5); n > 0; --n) {
                QString choice
                    = ModelValues::Text(myIn, myIn.ConsumeIntegralInRange<int>(0, 12) == 0 ? 300 : 12);
                // A choice of NUL characters alone would be no choice once read.
                if (QString(choice).remove(QChar(0)).isEmpty())
                    choice += u'c';
                // By now the choice has at least one character other than NUL, an empty draw
                // having become "c". The positions therefore have no gaps, and the list that
                // CompareQuestion gathers from the non-empty choices can be compared place by
                // place.
                q.choices.append(choice);
                // An entry is added even when no styled form is drawn, which keeps both lists at
                // the same length and index.
                q.styledChoices.append(
                    myIn.ConsumeBool() ? std::optional<Runs>(StyledTextModel::Text(myIn, 3)) : std::nullopt);
            }
            if (q.type == questionRecord::kMultipleChoice) {
                q.mcCorrect = byte();
            } else {
                // Half the numbers lie from 1 to 26, the rest come from the wider Int32 draw.
                // Numbers without a choice behind them must survive the trip as they are.
                for (int n = count(5); n > 0; --n)
                    q.msCorrect.append(myIn.ConsumeBool() ? myIn.ConsumeIntegralInRange<int32_t>(1, 26)
                                                          : ModelValues::Int32(myIn));
            }
            break;
        case questionRecord::kFillInTheBlank:
            // Any of the accepted answers may come out empty; AcceptedAnswers works out which of
            // them then moves to the first place.
            q.taCorrect = shortText(10);
            for (int n = count(3); n > 0; --n)
                q.moreCorrect.append(shortText(10));
            q.taAnswerType = byte();
            break;
        case questionRecord::kEssay:
            q.essaySingleLine = myIn.ConsumeBool();
            break;
        case questionRecord::kTrueFalse:
            q.isTrue = byte();
            break;
        case questionRecord::kMatching:
            // Left and right sides are added in pairs, so both lists have the same length. The
            // length of the left list later sets how many matches a student's answer holds.
            for (int n = count(6); n > 0; --n) {
                q.matches.append(ModelValues::Text(myIn, 12));
                q.matches2.append(ModelValues::Text(myIn, 12));
            }
            break;
        case questionRecord::kNumeric:
            q.numericCorrect = ModelValues::Double(myIn);
            q.numericCalculator = byte();
            q.fullAllow = ModelValues::Double(myIn);
            q.fullIsPercent = myIn.ConsumeBool();
            q.fullRangeType = byte();
            q.partialDoAllow = myIn.ConsumeBool();
            // Amount, allowance and their kinds are drawn only with partial credit on. With it off
            // they keep their defaults, and CompareQuestion expects those defaults back.
            if (q.partialDoAllow) {
                q.partialAwardAmount = ModelValues::Double(myIn);
                q.partialAwardType = byte();
                q.partialAllow = ModelValues::Double(myIn);
                q.partialIsPercent = myIn.ConsumeBool();
                q.partialRangeType = byte();
            }
            break;
        case questionRecord::kSurvey:
            for (int n = count(5); n > 0; --n)
                q.surveyChoices.append(
                    ModelValues::Text(myIn, 10, ModelValues::Alphabet { QStringLiteral("~") }));
            // Joined by a separator, a list of one empty choice gives the same empty text as a
            // list without choices, so no reader could tell the two apart. Putting "s" in its
            // place keeps the list one that can come back.
            if (q.surveyChoices == QStringList { QString() })
                q.surveyChoices.first() = QStringLiteral("s");
            break;
        }
        for (int n = count(2); n > 0; --n)
            q.attachments.append(attachment());
        return q;
    }

    // The questions must be the ones the document holds, in their order: the answers carry no
    // question number of their own and are matched by position from here on.
    Student OneStudent(const QList<Question>& questions)
    {
        Student s;
        s.name = shortText();
        s.password = optionalText();
        s.id = optionalText();
        s.email = optionalText();
        s.distinguishedName = myIn.ConsumeBool() ? ModelValues::Text(myIn, 30) : QString();
        // Half the students have no time. Of the others, half lie between 2,900,000,000 and
        // 4,000,000,000 seconds and half within 2 to the 40th seconds on either side of the
        // origin, so dates before it occur too. A double holds all these whole numbers exactly.
        if (myIn.ConsumeBool())
            s.timeTaken = myIn.ConsumeBool()
                ? static_cast<double>(myIn.ConsumeIntegralInRange<int64_t>(2'900'000'000, 4'000'000'000))
                : static_cast<double>(
                    myIn.ConsumeIntegralInRange<int64_t>(-(int64_t(1) << 40), int64_t(1) << 40));
        if (myIn.ConsumeBool())
            s.graderNotes = StyledTextModel::Text(myIn, 3);
        s.serverID = ModelValues::Int32(myIn);
        s.browserID = optionalText();
        s.status = byte();
        s.timeUsed = ModelValues::Int32(myIn);
        for (const Question& q : questions)
            s.answers.append(answer(q));
        return s;
    }

private:
    // Both ends are included: count(3) gives 0, 1, 2 or 3.
    int count(int most) { return myIn.ConsumeIntegralInRange<int>(0, most); }

    // In the file form the value is drawn so that it fits a signed byte. That is why Difference
    // can compare most of these fields directly, without passing them through KeptInByte.
    int32_t byte() { return ModelValues::Byte(myIn, myForm == Form::File); }

    // A text that a one-string record of a file holds.
    QString shortText(int most = 16)
    {
        // The line form has no length limit of its own, hence the largest qsizetype there; `most`
        // bounds the text in both forms.
        return ModelValues::Text(
            myIn, most, {}, myForm == Form::File ? 255 : std::numeric_limits<qsizetype>::max());
    }

    // Empty half the time, which stands for a value that is not set and so does not travel.
    QString optionalText() { return myIn.ConsumeBool() ? shortText(12) : QString(); }

    Attachment attachment()
    {
        Attachment a;
        // Draws every number from the first kind to the last, so all kinds must lie between these
        // two. kStyledText has no case of its own below and is handled by the default branch.
        a.kind = myIn.ConsumeIntegralInRange<int32_t>(resource::kPicture, resource::kStyledText);
        a.name = shortText(10);
        a.originalName = shortText(10);
        switch (a.kind) {
        case resource::kPicture:
        case resource::kSoundMovie:
            a.data = ModelValues::Bytes(myIn);
            break;
        case resource::kWebLink:
            a.webLink = ModelValues::Text(myIn, 20);
            break;
        case resource::kTextFile:
            a.textFile = ModelValues::Text(myIn, 30);
            break;
        default:
            if (myIn.ConsumeBool())
                a.styled = StyledTextModel::Text(myIn, 3);
            else
                a.textFile = ModelValues::Text(myIn, 30);
            break;
        }
        return a;
    }

    Answer answer(const Question& q)
    {
        // Besides common values and the Int32 limits, the table holds numbers that a byte copy
        // changes. In a file KeptInByte makes -1 of 255, 127 of -129, 0 of the lowest Int32 and 1
        // of the one above it, so a reader that takes the byte copy for the exact override is
        // noticed.
        static constexpr int32_t kOverrides[] = { 0, 0, 0, 1, -1, 2, std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() + 1, 255, -129 };
        // 0 and 1 are the two grades an older reader can tell. 0.5 and 2 need the exact value:
        // CompareStudent expects such a reader to see them as not graded.
        static constexpr double kPoints[] = { -1, -1, 0, 1, 0.5, 2 };
        Answer a;
        // Drawn before the way out below, so an unanswered question can still carry an override.
        a.force = myIn.ConsumeBool() ? myIn.PickValueInArray(kOverrides) : ModelValues::Int32(myIn);
        if (myIn.ConsumeIntegralInRange<int>(0, 4) == 0)
            return a; // not answered
        switch (static_cast<questionRecord::QuestionType>(q.type)) {
        case questionRecord::kMultipleChoice:
            a.mc = byte();
            break;
        case questionRecord::kFillInTheBlank:
            a.ta = ModelValues::Text(myIn, 16);
            break;
        case questionRecord::kEssay:
            a.tg = ModelValues::Text(myIn, 40);
            a.tgNotes = ModelValues::Text(myIn, 16);
            a.tgPoints = myIn.ConsumeBool() ? myIn.PickValueInArray(kPoints) : ModelValues::Double(myIn);
            break;
        case questionRecord::kTrueFalse:
            a.tf = byte();
            break;
        case questionRecord::kMatching:
            // One entry for each left side, so the list is either empty, when the question was not
            // answered, or as long as the left list. Half the entries stay between -1 and the
            // number of right sides, both included; the others come from the wider Int32 draw.
            for (qsizetype left = 0; left < q.matches.size(); ++left)
                a.mt.append(myIn.ConsumeBool()
                        ? myIn.ConsumeIntegralInRange<int32_t>(-1, static_cast<int32_t>(q.matches.size()))
                        : ModelValues::Int32(myIn));
            break;
        case questionRecord::kMultipleSelect:
            // Half the answers mark three to seven choices and half none to two. Small numbers
            // from 1 to 6 repeat readily, which is what puts the removal of repeats to the test.
            for (int n = myIn.ConsumeBool() ? 3 + count(4) : count(2); n > 0; --n)
                a.ms.append(myIn.ConsumeBool() ? myIn.ConsumeIntegralInRange<int32_t>(1, 6)
                                               : ModelValues::Int32(myIn));
            break;
        case questionRecord::kNumeric:
            a.numeric = ModelValues::Text(myIn, 12);
            break;
        case questionRecord::kSurvey:
            a.sv = byte();
            break;
        }
        return a;
    }

    FuzzedDataProvider& myIn;
    Form myForm;
};

// ---- Building the program's quiz of the model -------------------------------------------------

inline std::shared_ptr<resource> Built(const Attachment& a)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = a.kind;
    attachment->name = a.name;
    attachment->originalName = a.originalName;
    attachment->mySoundMovieDAT = a.data;
    attachment->myWebLink = a.webLink;
    attachment->myTextFile = a.textFile;
    // The styled form and its plain text are set together, and the text replaces the empty one
    // copied above. AfterTheTrip relies on this: where the XML form yields no runs, it expects the
    // joined text of the original runs.
    if (a.styled) {
        attachment->myTextFileStyled = StyledTextModel::Made(*a.styled);
        attachment->myTextFile = StyledTextModel::Joined(*a.styled);
    }
    return attachment;
}

// Expects a newly added record: values absent from the model are skipped, not cleared, and
// attachments are appended to whatever is there.
inline void Fill(questionRecord& q, const Question& m)
{
    q.questionType = m.type;
    q.question = m.text;
    if (m.styled)
        q.StyledQuestion = StyledTextModel::Made(*m.styled);
    q.wrongAnswerExplanation = m.explanation;
    q.pointValue = m.points;
    q.ServerID = m.serverID;
    // The model counts choices from 0 and the record from 1, so the choice at index 0 becomes
    // choice 1.
    for (qsizetype i = 0; i < m.choices.size(); ++i) {
        q.SetChoice(i + 1, m.choices.at(i));
        if (m.styledChoices.at(i))
            q.SetStyledChoice(i + 1, StyledTextModel::Made(*m.styledChoices.at(i)));
    }
    // The answer data of all types is copied whatever the question's type. The unused fields thus
    // hold the model's defaults, not whatever a new record starts with.
    q.MCCorrectAnswer = m.mcCorrect;
    q.MSCorrectAnswers = m.msCorrect;
    q.TACorrectAnswer = m.taCorrect;
    q.moreCorrectAnswers = m.moreCorrect;
    q.TAAnswerType = m.taAnswerType;
    q.essayIsSingleLine = m.essaySingleLine;
    q.isTrue = m.isTrue;
    q.matches = m.matches;
    q.matches2 = m.matches2;
    q.SurveyChoices = m.surveyChoices;
    q.NumericCorrectAnswer = m.numericCorrect;
    q.NumericCalculatorOption = m.numericCalculator;
    q.NumericFullAllow = m.fullAllow;
    q.NumericFullAllowIsPercent = m.fullIsPercent;
    q.NumericFullAllowRangeType = m.fullRangeType;
    q.NumericPartialDoAllow = m.partialDoAllow;
    q.NumericPartialAwardAmt = m.partialAwardAmount;
    q.NumericPartialAwardType = m.partialAwardType;
    q.NumericPartialAllow = m.partialAllow;
    q.NumericPartialAllowIsPercent = m.partialIsPercent;
    q.NumericPartialAllowRangeType = m.partialRangeType;
    for (const Attachment& a : m.attachments)
        q.resources.append(Built(a));
}

// Expects a student just added to the quiz, because values missing from the model leave the record
// as it was.
inline void Fill(studentRecord& s, const Student& m)
{
    s.Name = m.name;
    s.Password = m.password;
    s.ID = m.id;
    s.Email = m.email;
    s.LDAPDistinguishedName = m.distinguishedName;
    if (m.timeTaken)
        s.TimeTaken = General::DateFromTotalSeconds(*m.timeTaken);
    if (m.graderNotes)
        s.GraderNotes = StyledTextModel::Made(*m.graderNotes);
    s.ServerID = m.serverID;
    s.BrowserID = m.browserID;
    s.CurrentStatus = m.status;
    s.TimeLimitAlreadyUsed = m.timeUsed;
    for (qsizetype i = 0; i < m.answers.size(); ++i) {
        const int32_t q = static_cast<int32_t>(i + 1);
        const Answer& a = m.answers.at(i);
        // Set for each question, a 0 included. Most of the setters that follow are called only for
        // a value other than the default, which leaves the record of an unanswered question
        // untouched.
        s.SetForceCorrect(q, a.force);
        if (a.mc != 0)
            s.SetMCAnswerGiven(q, a.mc);
        if (!a.ta.isEmpty())
            s.SetTAAnswerGiven(q, a.ta);
        if (!a.tg.isEmpty())
            s.SetTGAnswerGiven(q, a.tg);
        if (!a.tgNotes.isEmpty())
            s.SetTGNotes(q, a.tgNotes);
        if (a.tgPoints != -1)
            s.SetTGPoints(q, a.tgPoints);
        if (a.tf != 0)
            s.SetTrueFalseAnswer(q, a.tf);
        // The two counts differ: questions are numbered from 1, left sides from 0. An unanswered
        // question has an empty list and sets nothing.
        for (qsizetype left = 0; left < a.mt.size(); ++left)
            s.SetMTAnswerGiven(q, static_cast<int32_t>(left), a.mt.at(left));
        if (!a.ms.isEmpty()) {
            // Each answer gets a list of its own, since the record is handed a shared pointer and
            // not a copy. Repeats are kept here; their removal is expected of the trip, not done
            // beforehand.
            auto chosen = std::make_shared<integerArray>();
            chosen->integers = a.ms;
            s.SetMSAnswerGiven(q, chosen);
        }
        // Unlike the setters above, this one is called for an empty text too, and for questions of
        // every type. CompareStudent expects an empty number back in those cases.
        s.SetNumericAnswerGiven(q, a.numeric);
        if (a.sv != -1)
            s.SetSVAnswerGiven(q, a.sv);
    }
}

// The quiz's questions alone, as a teacher's quiz that reads an upload has them.
inline std::unique_ptr<::Quiz> BuiltQuestions(const QList<Question>& questions)
{
    auto quiz = std::make_unique<::Quiz>();
    // Added in the model's order, so the question at index 0 becomes number 1. The students'
    // answers depend on this numbering.
    for (const Question& m : questions)
        Fill(*quiz->AddQuestion(), m);
    return quiz;
}

// Copies the document without changing it and hands the new quiz to the caller. Settings are
// copied even where the form will not carry them, such as directory settings under another
// sign-in; Difference decides what may come back.
inline std::unique_ptr<::Quiz> Built(const Document& d)
{
    auto quiz = BuiltQuestions(d.questions);
    quiz->name = d.name;
    quiz->author = d.author;
    quiz->password = d.password;
    quiz->timeLimit = d.timeLimit;
    quiz->period = d.period;
    quiz->moreInfo = d.moreInfo;
    quiz->PointDisplayOption = d.pointDisplayOption;
    quiz->giveRandomOrder = d.giveRandomOrder;
    quiz->requireToFinish = d.requireToFinish;
    quiz->showStudentsResults = d.showStudentsResults;
    quiz->onlyShowScore = d.onlyShowScore;
    quiz->MCRandom = d.mcRandom;
    quiz->useWordBank = d.useWordBank;
    quiz->wbUseFillBlank = d.wbUseFillBlank;
    quiz->wbAlsoIncludeMore = d.wbAlsoIncludeMore;
    quiz->wbIncludeMC = d.wbIncludeMC;
    quiz->wbClicking = d.wbClicking;
    quiz->wbAdditional = d.wbAdditional;
    quiz->doDeductWrong = d.doDeductWrong;
    quiz->deductWrongAmount = d.deductWrongAmount;
    quiz->deductWrongType = d.deductWrongType;
    quiz->hideDesktop = d.hideDesktop;
    for (const Attachment& a : d.attachments)
        quiz->Resources.append(Built(a));
    quiz->WindowPositionX = d.windowX;
    quiz->WindowPositionY = d.windowY;
    quiz->WindowPositionWidth = d.windowWidth;
    quiz->WindowPositionHeight = d.windowHeight;
    quiz->EvaluateByScore = d.evaluateByScore;
    quiz->EvaluateOption = d.evaluateOption;
    for (const Band& band : d.bands)
        quiz->EvaluationEntries.append(std::make_shared<EvaluationEntry>(band.minScore, band.message));
    quiz->QuizType = d.quizType;
    quiz->NameOption = d.nameOption;
    // A new Quiz must already own its LDAPInfo: the settings go into that object, and none is
    // created here.
    LDAPInfo& directory = *quiz->LDAPInformation;
    directory.ServerAddress = d.directory.address;
    directory.ServerPort = d.directory.port;
    directory.SearchBase = d.directory.searchBase;
    directory.UseSSL = d.directory.ssl;
    directory.SearchScope = d.directory.scope;
    directory.NameOption = d.directory.nameOption;
    directory.UserIDAttribute = d.directory.userIDAttribute;
    directory.RequireAuthentication = d.directory.authentication;
    quiz->ListPasswordOption = d.listPasswordOption;
    quiz->EmailOnUpdate = d.emailOnUpdate;
    quiz->ListAllowRetake = d.listAllowRetake;
    quiz->ServerID = d.serverID;
    quiz->ServerIDType = d.serverIDType;
    quiz->SharingID = d.sharingID;
    quiz->SharingType = d.sharingType;
    quiz->SharingOnlyScores = d.sharingOnlyScores;
    quiz->SharingSecurityOption = d.sharingSecurityOption;
    quiz->SharingUpdateTime = d.sharingUpdateTime;
    quiz->SharingNumberEmails = d.sharingNumberEmails;
    quiz->SharingPrivateID = d.sharingPrivateID;
    quiz->HasViewedCheatingWindow = d.hasViewedCheatingWindow;
    // Replaces the private number that a new quiz draws for itself, also when the model's number
    // is 0.
    quiz->PrivateID = d.privateID;
    quiz->CachedServerIP = d.cachedServerIP;
    quiz->ResultsWindowStudentColumnWidths = d.studentColumnWidths;
    quiz->ResultsWindowQuestionColumnWidths = d.questionColumnWidths;
    // Students come last, when the questions their answers refer to by number are in place.
    for (const Student& m : d.students)
        Fill(*quiz->AddStudent(), m);
    return quiz;
}

// ---- What comes back ----------------------------------------------------------------------------

// Collects the differences between expected and read values, by the names of the fields.
class Comparison
{
public:
    // Both sides must have the same type, as one template parameter covers them; callers therefore
    // cast list sizes to int32_t before comparing them with a count. Equality is exact, also for
    // doubles. Written as a negated ==, the test reports a NaN on either side as a difference.
    template <typename Value> void Field(const QString& field, const Value& expected, const Value& read)
    {
        if (!(expected == read))
            note(field + QStringLiteral(": %1 expected, %2 read").arg(shown(expected), shown(read)));
    }
    void Styled(const QString& field, const Runs& expected, const std::shared_ptr<FormattedText>& read)
    {
        if (QString difference = StyledTextModel::Difference(expected, read); !difference.isEmpty())
            note(field + QStringLiteral(": ") + difference);
    }
    // A styled text that may be missing altogether: none expected and none read agree, and so do
    // none and a text without runs.
    void Styled(
        const QString& field, const std::optional<Runs>& expected, const std::shared_ptr<FormattedText>& read)
    {
        Styled(field, expected.value_or(Runs()), read);
    }
    void Note(const QString& difference) { note(difference); }
    // One difference to a line, in the order they were found, and empty when there is none. At
    // most eight are kept, so a long list of failures shows just its beginning.
    QString Result() const { return myDifferences.join(u'\n'); }

private:
    void note(const QString& difference)
    {
        // The first few are enough to go on.
        if (myDifferences.size() < 8)
            myDifferences.append(difference);
    }
    static QString shown(const QString& text)
    {
        QString shown;
        for (const QChar c : text)
            shown += c.unicode() < 0x20 || c.unicode() > 0x7E
                ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                : QString(c);
        return u'"' + shown + u'"';
    }
    static QString shown(const QStringList& list)
    {
        QStringList items;
        for (const QString& item : list)
            items.append(shown(item));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    static QString shown(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }
    static QString shown(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString shown(int32_t value) { return QString::number(value); }
    // 17 significant digits are enough to tell any two doubles apart. With fewer, a difference in
    // the last bit could print as two equal numbers; the price is that 0.1 appears as
    // 0.10000000000000001.
    static QString shown(double value) { return QString::number(value, 'g', 17); }
    static QString shown(const QList<int32_t>& list)
    {
        QStringList items;
        for (const int32_t n : list)
            items.append(QString::number(n));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }

    QStringList myDifferences;
};

// Every CR LF, lone CR and lone LF as CR LF.
inline QString WithCrLf(const QString& text)
{
    return StyledTextModel::WithCrLf(text);
}

// An amount that travels in thousandths.
inline double InThousandths(double value)
{
    // May not be shortened to the value itself. The product is rounded before the division, so the
    // result can differ from the value in its last bits, and a value near the top of the double
    // range overflows to infinity and stays there. An ordinary value such as 0.5 goes through 500
    // and returns as 0.5.
    return value * 1000 / 1000;
}

// A number stored into an Int32: the fraction dropped, the limits held, NaN as 0.
inline int32_t SaturatedInt32(double value)
{
    // NaN must be sorted out first: it compares false with both limits and would reach the cast.
    // Casting NaN or a number outside the Int32 range is undefined in C++, so the cast may run
    // only after all three tests. 2.7 gives 2, -2.7 gives -2, and 3000000000 gives 2147483647.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A value in a byte record as the form keeps it.
inline int32_t KeptInByte(int32_t value, Form form)
{
    // A file keeps the low eight bits and reads them as signed: 200 comes back as -56 and 300 as
    // 44. The line form keeps both as they are.
    return form == Form::File ? static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)) : value;
}

// The one-string copy of a text, as an older reader gets it: in a file, the longest beginning
// of whole characters that fits 255 bytes.
inline QString OneStringCopy(const QString& text, Form form)
{
    if (form == Form::Lines)
        return text;
    QString copy;
    qsizetype bytes = 0;
    // Walks whole code points, so a surrogate pair is never cut in two.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        bytes += character.toUtf8().size();
        // The size is tested before the character is added, and the first one that does not fit
        // ends the copy. After 254 ASCII letters a character of two bytes would make 256, so the
        // copy ends at 254 bytes, even if a one-byte character follows.
        if (bytes > 255)
            break;
        copy += character;
    }
    return copy;
}

// Holds just the parts that the trip may change. Names, data and web link are expected unchanged
// and are compared straight from the model.
struct ExpectedAttachment
{
    int32_t kind = 0;
    QString textFile;
    std::optional<Runs> styled;
};

// What an attachment comes back as: `quizLevel` for the quiz's own, whose text files travel as
// styled texts.
inline ExpectedAttachment AfterTheTrip(const Attachment& a, bool quizLevel)
{
    ExpectedAttachment e { a.kind, a.textFile, std::nullopt };
    // A question's text file comes back under another kind with its plain text intact, and no
    // styled form is expected for it.
    if (a.kind == resource::kTextFile && !quizLevel) {
        e.kind = resource::kStyledText;
        return e;
    }
    // Pictures, sounds, movies and web links keep their kind, and no text is expected with them
    // beyond what the model holds.
    if (a.kind != resource::kTextFile && a.kind != resource::kStyledText)
        return e;
    e.kind = resource::kStyledText;
    if (a.styled) {
        const Runs back = StyledTextModel::AfterXml(*a.styled);
        if (!back.isEmpty()) {
            e.styled = back;
            // The plain text is taken from the runs as they come back, not from those sent, so
            // that text and runs of the expected attachment agree even where the XML form alters
            // the runs.
            e.textFile = StyledTextModel::Joined(back);
            return e;
        }
        e.textFile = StyledTextModel::Joined(*a.styled);
    }
    // Without runs, the plain text comes back alone, as it went.
    return e;
}

inline void CompareAttachment(
    Comparison& c, const QString& field, const Attachment& a, bool quizLevel, const resource& read)
{
    const ExpectedAttachment e = AfterTheTrip(a, quizLevel);
    c.Field(field + QStringLiteral(" kind"), e.kind, read.type);
    c.Field(field + QStringLiteral(" name"), a.name, read.name);
    c.Field(field + QStringLiteral(" original name"), a.originalName, read.originalName);
    c.Field(field + QStringLiteral(" data"), a.data, read.mySoundMovieDAT);
    c.Field(field + QStringLiteral(" web link"), a.webLink, read.myWebLink);
    c.Field(field + QStringLiteral(" text"), e.textFile, read.myTextFile);
    c.Styled(field + QStringLiteral(" styled text"), e.styled, read.myTextFileStyled);
    // Needed beside the comparison above, which treats a missing styled text and one without runs
    // as equal. Here the styled form must be absent altogether.
    if (!e.styled && read.myTextFileStyled)
        c.Note(field + QStringLiteral(": no styled form expected, one read"));
}

// The accepted answers of a fill-in question: the first fills an empty first answer wherever
// it comes.
inline std::pair<QString, QStringList> AcceptedAnswers(const Question& m)
{
    // With an empty first answer and further answers "", "a" and "b", the result is "a" as the
    // first and "b" as the only further one. Empty answers after the first place is filled are
    // kept: "x" followed by "" and "b" gives "x" with "" and "b". For questions of other types
    // both parts are empty.
    QString first;
    QStringList more;
    for (const QString& answer : QStringList { m.taCorrect } + m.moreCorrect) {
        if (first.isEmpty())
            first = answer;
        else
            more.append(answer);
    }
    return { first, more };
}

inline void CompareQuestion(
    Comparison& c, int32_t number, const Question& m, const questionRecord& q, Form form, Reading reading)
{
    // Only texts, choices and points depend on this. An older reader's points pass through
    // rounding, the Int32 limits and, in a file, the signed byte: 2.5 is expected as 3, and 200 in
    // a file as -56.
    const bool older = reading == Reading::AsAnOlderReader;
    const QString at = QStringLiteral("question %1 ").arg(number);
    c.Field(at + QStringLiteral("type"), m.type, q.questionType);
    c.Field(at + QStringLiteral("text"), older ? OneStringCopy(m.text, form) : m.text, q.question);
    c.Styled(at + QStringLiteral("styled text"), m.styled ? StyledTextModel::AfterXml(*m.styled) : Runs(),
        q.StyledQuestion);
    c.Field(at + QStringLiteral("explanation"), older ? OneStringCopy(m.explanation, form) : m.explanation,
        q.wrongAnswerExplanation);
    // An older reader has the rounded point value's byte copy alone.
    c.Field(at + QStringLiteral("points"),
        older ? static_cast<double>(KeptInByte(SaturatedInt32(std::round(m.points)), form))
              : InThousandths(m.points),
        q.pointValue);
    c.Field(at + QStringLiteral("server identifier"), m.serverID > 0 ? m.serverID : 0, q.ServerID);
    QStringList choices;
    for (const QString& choice : m.choices) {
        // The copy is cut before the NUL characters are removed, because they count towards the
        // 255 bytes. In a file, 10 NULs followed by 250 ASCII letters leave an older reader 245
        // letters, not 250.
        const QString read = older ? OneStringCopy(choice, form) : choice;
        choices.append(QString(read).remove(QChar(0)));
    }
    QStringList readChoices;
    // Looks at every position a question can have and not just at the model's, so a choice too
    // many is noticed. Skipping empty ones hides no shift, as the model has no gaps.
    for (int32_t n = 1; n <= questionRecord::kMaxChoices; ++n) {
        if (!q.Choice(n).isEmpty())
            readChoices.append(q.Choice(n));
    }
    c.Field(at + QStringLiteral("choices"), choices, readChoices);
    for (qsizetype i = 0; i < m.styledChoices.size(); ++i) {
        const std::optional<Runs>& styled = m.styledChoices.at(i);
        c.Styled(at + QStringLiteral("styled choice %1").arg(i + 1),
            styled ? StyledTextModel::AfterXml(*styled) : Runs(), q.StyledChoice(i + 1));
    }
    // From here on the answer data of all types is compared for each question, so data read into a
    // question of another type is reported as well.
    c.Field(at + QStringLiteral("correct choice"), m.mcCorrect, q.MCCorrectAnswer);
    c.Field(at + QStringLiteral("correct choices"), m.msCorrect, q.MSCorrectAnswers);
    const auto [first, more] = AcceptedAnswers(m);
    c.Field(at + QStringLiteral("first accepted answer"), first, q.TACorrectAnswer);
    c.Field(at + QStringLiteral("further accepted answers"), more, q.moreCorrectAnswers);
    c.Field(at + QStringLiteral("answer rule"), m.taAnswerType, q.TAAnswerType);
    c.Field(at + QStringLiteral("single line"), m.essaySingleLine, q.essayIsSingleLine);
    c.Field(at + QStringLiteral("true or false"), m.isTrue, q.isTrue);
    c.Field(at + QStringLiteral("left sides"), m.matches, q.matches);
    c.Field(at + QStringLiteral("right sides"), m.matches2, q.matches2);
    c.Field(at + QStringLiteral("survey choices"), m.surveyChoices, q.SurveyChoices);
    c.Field(at + QStringLiteral("numeric answer"), m.numericCorrect, q.NumericCorrectAnswer);
    c.Field(at + QStringLiteral("calculator"), m.numericCalculator, q.NumericCalculatorOption);
    c.Field(at + QStringLiteral("full allowance"), m.fullAllow, q.NumericFullAllow);
    c.Field(at + QStringLiteral("full allowance in percent"), m.fullIsPercent, q.NumericFullAllowIsPercent);
    c.Field(at + QStringLiteral("full range"), m.fullRangeType, q.NumericFullAllowRangeType);
    c.Field(at + QStringLiteral("partial credit"), m.partialDoAllow, q.NumericPartialDoAllow);
    c.Field(at + QStringLiteral("partial award"), m.partialAwardAmount, q.NumericPartialAwardAmt);
    c.Field(at + QStringLiteral("partial award type"), m.partialAwardType, q.NumericPartialAwardType);
    c.Field(at + QStringLiteral("partial allowance"), m.partialAllow, q.NumericPartialAllow);
    c.Field(at + QStringLiteral("partial allowance in percent"), m.partialIsPercent,
        q.NumericPartialAllowIsPercent);
    c.Field(at + QStringLiteral("partial range"), m.partialRangeType, q.NumericPartialAllowRangeType);
    c.Field(at + QStringLiteral("attachments"), static_cast<int32_t>(m.attachments.size()),
        static_cast<int32_t>(q.resources.size()));
    // Compares the attachments that both sides have, which keeps the index within both lists. A
    // missing or surplus one has already been reported by the count.
    for (qsizetype k = 0; k < std::min(m.attachments.size(), q.resources.size()); ++k)
        CompareAttachment(c, at + QStringLiteral("attachment %1").arg(k + 1), m.attachments.at(k), false,
            *q.resources.at(k));
}

// Whether a question of this type keeps an answer of that kind.
inline bool Answers(const Question& m, int32_t type)
{
    // False for every kind when the question's type is unknown; CompareStudent then expects
    // nothing but empty answers.
    return m.type == type;
}

inline void CompareStudent(Comparison& c, const QString& at, const Student& m,
    const QList<Question>& questions, studentRecord& s, Form form, Reading reading)
{
    const bool older = reading == Reading::AsAnOlderReader;
    c.Field(at + QStringLiteral("name"), m.name, s.Name);
    c.Field(at + QStringLiteral("password"), m.password, s.Password);
    c.Field(at + QStringLiteral("identifier"), m.id, s.ID);
    c.Field(at + QStringLiteral("e-mail"), m.email, s.Email);
    c.Field(at + QStringLiteral("directory name"), m.distinguishedName, s.LDAPDistinguishedName);
    // The expected time takes the same way through a date and back as the time read, so whatever
    // the conversion itself does to a value appears on both sides and is not reported.
    const double timeTaken
        = m.timeTaken ? General::TotalSecondsOfDate(General::DateFromTotalSeconds(*m.timeTaken)) : 0;
    c.Field(at + QStringLiteral("time taken"), timeTaken, General::TotalSecondsOfDate(s.TimeTaken));
    // Notes whose runs hold no text at all are expected back as no notes, whatever their styling.
    Runs notes;
    if (m.graderNotes && !StyledTextModel::Joined(*m.graderNotes).isEmpty())
        notes = StyledTextModel::AfterXml(*m.graderNotes);
    c.Styled(at + QStringLiteral("grader notes"), notes, s.GraderNotes);
    c.Field(at + QStringLiteral("server identifier"), m.serverID > 0 ? m.serverID : 0, s.ServerID);
    c.Field(at + QStringLiteral("browser identifier"), m.browserID, s.BrowserID);
    c.Field(at + QStringLiteral("status"), m.status, s.CurrentStatus);
    c.Field(at + QStringLiteral("time used"), m.timeUsed, s.TimeLimitAlreadyUsed);
    for (qsizetype i = 0; i < m.answers.size(); ++i) {
        const int32_t q = static_cast<int32_t>(i + 1);
        const Answer& a = m.answers.at(i);
        const Question& question = questions.at(i);
        const QString on = at + QStringLiteral("question %1 ").arg(q);
        // For an older reader of a file the lowest Int32 is expected as 0 and the highest as -1,
        // the values of their low bytes. In the line form the override is expected unchanged.
        c.Field(
            on + QStringLiteral("override"), older ? KeptInByte(a.force, form) : a.force, s.ForceCorrect(q));
        c.Field(on + QStringLiteral("choice"), Answers(question, questionRecord::kMultipleChoice) ? a.mc : 0,
            s.MCAnswerGiven(q));
        c.Field(on + QStringLiteral("typed answer"),
            Answers(question, questionRecord::kFillInTheBlank) ? a.ta : QString(), s.TAAnswerGiven(q));
        const bool essay = Answers(question, questionRecord::kEssay);
        c.Field(on + QStringLiteral("essay"), essay ? a.tg : QString(), s.TGAnswerGiven(q));
        c.Field(on + QStringLiteral("essay notes"), essay ? a.tgNotes : QString(), s.TGNotes(q));
        // A question that is no essay is expected to be not graded, the same -1 that an ungraded
        // essay has.
        double points = essay ? a.tgPoints : -1;
        // An older reader has the grading code alone: full points, none, or not graded.
        if (older && points != 1 && points != 0)
            points = -1;
        c.Field(on + QStringLiteral("essay points"), points, s.TGPoints(q));
        c.Field(on + QStringLiteral("true or false"),
            Answers(question, questionRecord::kTrueFalse) ? a.tf : 0, s.TrueFalseAnswer(q));
        QList<int32_t> chosen;
        if (Answers(question, questionRecord::kMultipleSelect)) {
            // The set remembers which numbers have occurred while the list keeps their order: 3,
            // 1, 3, 2 is expected back as 3, 1, 2.
            QSet<int32_t> seen;
            for (const int32_t choice : a.ms) {
                if (!seen.contains(choice)) {
                    seen.insert(choice);
                    chosen.append(choice);
                }
            }
        }
        // The record has to return a list for unanswered questions too, since the result is used
        // without a test for null.
        c.Field(on + QStringLiteral("choices"), chosen, s.MSAnswerGiven(q)->integers);
        const bool matching = Answers(question, questionRecord::kMatching);
        // Runs one position past the last left side, where -1 must be read, so a match stored
        // beyond the end is noticed. A question of another type has no left sides and is checked
        // at position 0 alone.
        for (qsizetype left = 0; left <= question.matches.size(); ++left) {
            const int32_t expected = matching && left < a.mt.size() ? a.mt.at(left) : -1;
            c.Field(on + QStringLiteral("match of left side %1").arg(left), expected,
                s.MTAnswerGiven(q, static_cast<int32_t>(left)));
        }
        c.Field(on + QStringLiteral("number"),
            Answers(question, questionRecord::kNumeric) ? a.numeric : QString(), s.NumericAnswerGiven(q));
        c.Field(on + QStringLiteral("survey choice"), Answers(question, questionRecord::kSurvey) ? a.sv : -1,
            s.SVAnswerGiven(q));
    }
}

// What tells the quiz read back from the model; empty when nothing does. `students` says how
// often the model's students were read (a results file appended to itself brings them twice).
inline QString Difference(const Document& d, ::Quiz& quiz, Form form, Reading reading, int students = 1)
{
    // This affects the instructions here and is passed on to questions and students by way of
    // `reading`; the other settings are expected in full from an older reader too.
    const bool older = reading == Reading::AsAnOlderReader;
    Comparison c;
    c.Field(QStringLiteral("quiz name"), d.name, quiz.name);
    c.Field(QStringLiteral("author"), d.author, quiz.author);
    c.Field(QStringLiteral("quiz password"), d.password, quiz.password);
    c.Field(QStringLiteral("time limit"), d.timeLimit, quiz.timeLimit);
    c.Field(QStringLiteral("period"), d.period, quiz.period);
    c.Field(
        QStringLiteral("instructions"), older ? OneStringCopy(d.moreInfo, form) : d.moreInfo, quiz.moreInfo);
    c.Field(QStringLiteral("point display"), d.pointDisplayOption, quiz.PointDisplayOption);
    c.Field(QStringLiteral("random order"), d.giveRandomOrder, quiz.giveRandomOrder);
    c.Field(QStringLiteral("require to finish"), d.requireToFinish, quiz.requireToFinish);
    c.Field(QStringLiteral("show results"), d.showStudentsResults, quiz.showStudentsResults);
    c.Field(QStringLiteral("only the score"), d.onlyShowScore, quiz.onlyShowScore);
    c.Field(QStringLiteral("random choices"), d.mcRandom, quiz.MCRandom);
    c.Field(QStringLiteral("word bank"), d.useWordBank, quiz.useWordBank);
    c.Field(QStringLiteral("word bank of fill-ins"), d.wbUseFillBlank, quiz.wbUseFillBlank);
    c.Field(QStringLiteral("word bank of further answers"), d.wbAlsoIncludeMore, quiz.wbAlsoIncludeMore);
    c.Field(QStringLiteral("word bank of choices"), d.wbIncludeMC, quiz.wbIncludeMC);
    c.Field(QStringLiteral("word bank clicking"), d.wbClicking, quiz.wbClicking);
    c.Field(QStringLiteral("word bank words"), d.wbAdditional, quiz.wbAdditional);
    c.Field(QStringLiteral("deduction"), d.doDeductWrong, quiz.doDeductWrong);
    c.Field(QStringLiteral("deduction amount"), InThousandths(d.deductWrongAmount), quiz.deductWrongAmount);
    c.Field(QStringLiteral("deduction type"), d.deductWrongType, quiz.deductWrongType);
    c.Field(QStringLiteral("lock-down"), d.hideDesktop, quiz.hideDesktop);
    // Every quiz written names the version of the program that wrote it.
    c.Field(QStringLiteral("file version"),
        ProgramVersion::Major() * 256 + ProgramVersion::Minor() * 16 + ProgramVersion::Third(),
        quiz.FileVersion);
    c.Field(QStringLiteral("attachments"), static_cast<int32_t>(d.attachments.size()),
        static_cast<int32_t>(quiz.Resources.size()));
    for (qsizetype k = 0; k < std::min(d.attachments.size(), quiz.Resources.size()); ++k)
        CompareAttachment(c, QStringLiteral("quiz attachment %1").arg(k + 1), d.attachments.at(k), true,
            *quiz.Resources.at(k));
    c.Field(QStringLiteral("window left"), d.windowX, quiz.WindowPositionX);
    c.Field(QStringLiteral("window top"), d.windowY, quiz.WindowPositionY);
    c.Field(QStringLiteral("window width"), d.windowWidth, quiz.WindowPositionWidth);
    c.Field(QStringLiteral("window height"), d.windowHeight, quiz.WindowPositionHeight);
    c.Field(QStringLiteral("evaluation by score"), d.evaluateByScore, quiz.EvaluateByScore);
    c.Field(QStringLiteral("evaluation option"), d.evaluateOption, quiz.EvaluateOption);
    c.Field(QStringLiteral("evaluation bands"), static_cast<int32_t>(d.bands.size()),
        static_cast<int32_t>(quiz.EvaluationEntries.size()));
    for (qsizetype k = 0; k < std::min(d.bands.size(), quiz.EvaluationEntries.size()); ++k) {
        // The minimum travels in thousandths and is therefore expected after the same
        // multiplication and division, compared exactly.
        c.Field(QStringLiteral("band %1 minimum").arg(k + 1), InThousandths(d.bands.at(k).minScore),
            quiz.EvaluationEntries.at(k)->MinScore);
        c.Field(QStringLiteral("band %1 message").arg(k + 1), d.bands.at(k).message,
            quiz.EvaluationEntries.at(k)->Message);
    }
    c.Field(QStringLiteral("quiz type"), d.quizType, quiz.QuizType);
    c.Field(QStringLiteral("sign-in"), d.nameOption, quiz.NameOption);
    // Under any other sign-in the drawn settings are set aside and the defaults of Directory are
    // expected instead.
    const Directory directory = d.nameOption == kNameOptionDirectory ? d.directory : Directory();
    const LDAPInfo& read = *quiz.LDAPInformation;
    c.Field(QStringLiteral("directory address"), directory.address, read.ServerAddress);
    c.Field(QStringLiteral("directory port"), directory.port, read.ServerPort);
    c.Field(QStringLiteral("directory search base"), directory.searchBase, read.SearchBase);
    c.Field(QStringLiteral("directory SSL"), directory.ssl, read.UseSSL);
    c.Field(QStringLiteral("directory scope"), directory.scope, read.SearchScope);
    c.Field(QStringLiteral("directory name option"), directory.nameOption, read.NameOption);
    c.Field(QStringLiteral("directory user attribute"), directory.userIDAttribute, read.UserIDAttribute);
    c.Field(QStringLiteral("directory authentication"), directory.authentication, read.RequireAuthentication);
    c.Field(QStringLiteral("list password"), d.listPasswordOption, quiz.ListPasswordOption);
    c.Field(QStringLiteral("e-mail on update"), d.emailOnUpdate, quiz.EmailOnUpdate);
    c.Field(QStringLiteral("retake"), d.listAllowRetake, quiz.ListAllowRetake);
    // The type has no meaning without a positive identifier: -5 with type 3 is expected back as 0
    // and 0.
    const bool onServer = d.serverID > 0;
    c.Field(QStringLiteral("server identifier"), onServer ? d.serverID : 0, quiz.ServerID);
    c.Field(QStringLiteral("server identifier type"), onServer ? d.serverIDType : 0, quiz.ServerIDType);
    // Where nothing is shared, each of the sharing fields is expected at its default. For the
    // security setting that is 1, not 0.
    const bool shared = d.sharingID > 0;
    c.Field(QStringLiteral("sharing identifier"), shared ? d.sharingID : 0, quiz.SharingID);
    c.Field(QStringLiteral("sharing type"), shared ? d.sharingType : 0, quiz.SharingType);
    c.Field(QStringLiteral("sharing only scores"), shared && d.sharingOnlyScores, quiz.SharingOnlyScores);
    c.Field(
        QStringLiteral("sharing security"), shared ? d.sharingSecurityOption : 1, quiz.SharingSecurityOption);
    c.Field(
        QStringLiteral("sharing update time"), shared ? d.sharingUpdateTime : 0.0, quiz.SharingUpdateTime);
    c.Field(QStringLiteral("sharing e-mails"), shared ? d.sharingNumberEmails : 0, quiz.SharingNumberEmails);
    c.Field(
        QStringLiteral("sharing private identifier"), shared ? d.sharingPrivateID : 0, quiz.SharingPrivateID);
    c.Field(QStringLiteral("cheating window seen"), d.hasViewedCheatingWindow, quiz.HasViewedCheatingWindow);
    // Without one written, the quiz read keeps the private number it drew.
    if (d.privateID != 0)
        c.Field(QStringLiteral("private identifier"), d.privateID, quiz.PrivateID);
    c.Field(QStringLiteral("server address"), d.cachedServerIP, quiz.CachedServerIP);
    c.Field(QStringLiteral("student column widths"), d.studentColumnWidths,
        quiz.ResultsWindowStudentColumnWidths);
    c.Field(QStringLiteral("question column widths"), d.questionColumnWidths,
        quiz.ResultsWindowQuestionColumnWidths);

    c.Field(QStringLiteral("questions"), static_cast<int32_t>(d.questions.size()), quiz.QuestionCount());
    // Numbers run from 1 in the quiz and from 0 in the model. The smaller of the two counts bounds
    // the loop, so a lost question is reported by the count above and is not looked up.
    for (int32_t i = 1; i <= std::min(static_cast<int32_t>(d.questions.size()), quiz.QuestionCount()); ++i)
        CompareQuestion(c, i, d.questions.at(i - 1), *quiz.Question(i), form, reading);
    const int32_t expectedStudents = static_cast<int32_t>(d.students.size()) * students;
    c.Field(QStringLiteral("students"), expectedStudents, quiz.StudentCount());
    // With a different number of questions the answers could not be lined up with the model, and
    // each student would add misleading differences. The count already reported has to be enough
    // then.
    if (d.questions.size() == quiz.QuestionCount()) {
        // The model's students repeat in turn: two students read twice make four, and students 3
        // and 4 are compared with the first and second again. With no students in the model the
        // expected number is 0, so the loop does not run and the remainder is never taken by zero.
        for (int32_t i = 1; i <= std::min(expectedStudents, quiz.StudentCount()); ++i)
            CompareStudent(c, QStringLiteral("student %1 ").arg(i),
                d.students.at((i - 1) % d.students.size()), d.questions, *quiz.Student(i), form, reading);
    }
    return c.Result();
}

} // namespace QuizModel
