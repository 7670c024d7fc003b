// Everything the writers produce, read back by the record decoder: the quiz and results streams in
// the line form, plain and compressed, come back as the document that was written.
#include "RealisticQuiz.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/BoxedArrays.h"
#include "streams/Encryption.h"
#include "streams/GZip.h"
#include "streams/OneStringCopy.h"
#include "streams/SmartBS.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "support/CommaLocale.h"
#include "support/EveryQuestionType.h"
#include "support/QtPrinters.h"
#include "support/RecordingStream.h"
#include "support/ReferenceFiles.h"
#include "util/ProgramVersion.h"
#include "util/Val.h"

#include <QBuffer>
#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

std::shared_ptr<FormattedText> styled(const QString& text)
{
    return std::make_shared<FormattedText>(text, FormattedText::kPlainText);
}

// The two names differ, so a reader that mixed them up or filled one from the other would be
// noticed. The payload stays unset: the caller fills the field that belongs to the type.
std::shared_ptr<resource> attachment(int32_t type, const QString& name)
{
    auto r = std::make_shared<resource>();
    r->type = type;
    r->name = name;
    r->originalName = name + QStringLiteral(".file");
    return r;
}

// Every kind of attachment once; the payload bytes include line ends, NUL and the escape tokens.
QList<std::shared_ptr<resource>> everyAttachment(const QString& prefix)
{
    const QByteArray payload = QByteArray::fromHex("0089504e470d0a1a0a00ff") + "<13CHR>\xc2\xbf";
    auto picture = attachment(resource::kPicture, prefix + QStringLiteral(" picture"));
    picture->mySoundMovieDAT = payload;
    auto link = attachment(resource::kWebLink, prefix + QStringLiteral(" link"));
    link->myWebLink = QStringLiteral("https://example.test/\u00fcber");
    auto movie = attachment(resource::kSoundMovie, prefix + QStringLiteral(" movie"));
    // Doubling the payload makes the movie's bytes differ from the picture's, which travel in the
    // same field, so exchanged attachments would show up.
    movie->mySoundMovieDAT = payload + payload;
    auto text = attachment(resource::kTextFile, prefix + QStringLiteral(" text"));
    text->myTextFile = QStringLiteral("Line one\r\nLine two");
    auto styledText = attachment(resource::kStyledText, prefix + QStringLiteral(" styled"));
    styledText->myTextFileStyled = styled(QStringLiteral("Styled words"));
    // Both fields hold the same words, as expectSameAttachment compares the plain text and the
    // styled form separately.
    styledText->myTextFile = styledText->myTextFileStyled->Text();
    return { picture, link, movie, text, styledText };
}

// The fixture: a quiz with every question type, attachments at both levels, bands, settings,
// directory sign-in and one student's attempt with every answer kind and teacher overrides.
std::unique_ptr<Quiz> fixtureQuiz()
{
    // Apart from period and deductWrongAmount, the quiz's own plain settings are moved off the
    // values a new Quiz starts with. A setting that is lost on the way then reads back as its
    // default and fails the comparison.
    auto quiz = std::make_unique<Quiz>();
    quiz->name = QStringLiteral("Capitals of Europe");
    quiz->author = QStringLiteral("Ms. L\u00e9a");
    quiz->password = QStringLiteral("open sesame");
    quiz->timeLimit = 45;
    quiz->period = 1;
    // 306 characters with a line break inside: too long for the 255 bytes of a one-string record,
    // and holding the CR LF that also ends the lines of the line form.
    quiz->moreInfo = QString(300, QLatin1Char('i')) + QStringLiteral("\r\nEnd.");
    quiz->PointDisplayOption = 2;
    quiz->giveRandomOrder = false;
    quiz->requireToFinish = true;
    quiz->showStudentsResults = false;
    quiz->onlyShowScore = true;
    quiz->MCRandom = false;
    quiz->useWordBank = true;
    quiz->wbUseFillBlank = false;
    quiz->wbAlsoIncludeMore = true;
    quiz->wbIncludeMC = true;
    quiz->wbClicking = false;
    // "Oslo" stands here twice, so both the order and the duplicates must survive; storing the
    // words as a set would fail.
    quiz->wbAdditional = { QStringLiteral("Oslo"), QStringLiteral("Bern"), QStringLiteral("Oslo") };
    quiz->doDeductWrong = true;
    quiz->deductWrongAmount = 0.25;
    quiz->deductWrongType = 1;
    quiz->hideDesktop = false;
    quiz->Resources = everyAttachment(QStringLiteral("Quiz"));
    quiz->WindowPositionX = 10;
    quiz->WindowPositionY = 20;
    quiz->WindowPositionWidth = 640;
    quiz->WindowPositionHeight = 480;
    quiz->EvaluateByScore = true;
    quiz->EvaluateOption = 1;
    // The bands are deliberately not in order of score, and they must come back in this order.
    // They cover a whole number, a fraction that is exact in binary (90.125), a message with a
    // line break, and a zero minimum with an empty message.
    quiz->EvaluationEntries = { std::make_shared<EvaluationEntry>(50, QStringLiteral("Half way")),
        std::make_shared<EvaluationEntry>(90.125, QStringLiteral("Excellent\r\nWell done")),
        std::make_shared<EvaluationEntry>(0, QString()) };

    // Results-level settings.
    quiz->QuizType = 3;
    // This value turns on directory sign-in, without which the LDAP settings below are not
    // carried: with NameOption 2 they read back as the defaults, as
    // DirectorySettingsOnlyWithDirectorySignIn checks.
    quiz->NameOption = 4;
    quiz->LDAPInformation->ServerAddress = QStringLiteral("ldap.school.test");
    quiz->LDAPInformation->ServerPort = 636;
    quiz->LDAPInformation->SearchBase = QStringLiteral("ou=students,dc=school,dc=test");
    quiz->LDAPInformation->UseSSL = true;
    quiz->LDAPInformation->SearchScope = 1;
    quiz->LDAPInformation->NameOption = 3;
    quiz->LDAPInformation->UserIDAttribute = QStringLiteral("sAMAccountName");
    quiz->LDAPInformation->RequireAuthentication = false;
    quiz->ListPasswordOption = 2;
    quiz->EmailOnUpdate = QStringLiteral("teacher@school.test");
    quiz->ListAllowRetake = true;
    quiz->ServerID = 4321;
    quiz->ServerIDType = 1;
    quiz->SharingID = 55;
    quiz->SharingType = 2;
    quiz->SharingOnlyScores = true;
    quiz->SharingSecurityOption = 3;
    quiz->SharingUpdateTime = 15;
    quiz->SharingNumberEmails = 4;
    quiz->SharingPrivateID = 66;
    quiz->HasViewedCheatingWindow = true;
    // A new Quiz draws this number at random. Fixing it makes the written results the same on
    // every run, which the reference file needs, and shows that the number read back came from the
    // stream.
    quiz->PrivateID = 12345;
    quiz->CachedServerIP = QStringLiteral("127.0.0.1");
    quiz->ResultsWindowStudentColumnWidths = QStringLiteral("120,80");
    quiz->ResultsWindowQuestionColumnWidths = QStringLiteral("60,60,60");

    // 1 multiple choice with a gap among its choices, styled choices and a long choice.
    auto mc = quiz->AddQuestion();
    // Choice 2 is left unset. The first write of the quiz moves the later choices down, so "Paris"
    // goes from 3 to 2, the long choice from 4 to 3, and MCCorrectAnswer from 3 to 2. Whoever
    // compares against this quiz must therefore write it first.
    mc->questionType = questionRecord::kMultipleChoice;
    mc->question = QStringLiteral("Which is the capital of France?");
    mc->StyledQuestion = styled(mc->question);
    mc->SetChoice(1, QStringLiteral("Rome"));
    mc->SetChoice(3, QStringLiteral("Paris"));
    mc->SetStyledChoice(3, styled(QStringLiteral("Paris")));
    // 200 accented letters take two bytes each in UTF-8. The 400 bytes exceed a one-string record
    // although the character count does not.
    mc->SetChoice(4, QString(200, QChar(0x00e9)));
    mc->MCCorrectAnswer = 3;
    mc->wrongAnswerExplanation = QStringLiteral("Paris is on the Seine.");
    mc->pointValue = 2.5;
    mc->ServerID = 901;
    mc->resources = everyAttachment(QStringLiteral("Q1"));
    // 2 fill in the blank.
    auto fb = quiz->AddQuestion();
    fb->questionType = questionRecord::kFillInTheBlank;
    fb->question = QStringLiteral("The capital of Norway is ___.");
    fb->TACorrectAnswer = QStringLiteral("Oslo");
    fb->moreCorrectAnswers = { QStringLiteral("Christiania"), QStringLiteral("Kristiania") };
    fb->TAAnswerType = 2;
    // 300 does not fit in one byte. Together with the 2.5 of the first question and the 0.125 of
    // the fourth, the points cover large and fractional values.
    fb->pointValue = 300;
    // 3 essay, single line.
    auto essay = quiz->AddQuestion();
    essay->questionType = questionRecord::kEssay;
    essay->question = QStringLiteral("Describe Berlin.");
    essay->essayIsSingleLine = true;
    // 4 true/false.
    auto tf = quiz->AddQuestion();
    tf->questionType = questionRecord::kTrueFalse;
    tf->question = QStringLiteral("Bern is the capital of Switzerland.");
    tf->isTrue = 1;
    tf->pointValue = 0.125;
    // 5 matching.
    auto mt = quiz->AddQuestion();
    mt->questionType = questionRecord::kMatching;
    mt->question = QStringLiteral("Match the countries and capitals.");
    mt->matches = { QStringLiteral("Italy"), QStringLiteral("Spain"), QStringLiteral("Greece") };
    mt->matches2 = { QStringLiteral("Rome"), QStringLiteral("Madrid"), QStringLiteral("Athens") };
    // 6 multiple select.
    auto ms = quiz->AddQuestion();
    ms->questionType = questionRecord::kMultipleSelect;
    ms->question = QStringLiteral("Which are capitals?");
    ms->SetChoice(1, QStringLiteral("Vienna"));
    ms->SetChoice(2, QStringLiteral("Zurich"));
    ms->SetChoice(3, QStringLiteral("Prague"));
    // The answers are not in ascending order, and they must come back as 3, 1 rather than sorted.
    ms->MSCorrectAnswers = { 3, 1 };
    // 7 numeric with partial credit.
    auto nm = quiz->AddQuestion();
    nm->questionType = questionRecord::kNumeric;
    nm->question = QStringLiteral("How many EU member states are there?");
    nm->NumericCorrectAnswer = 27;
    nm->NumericCalculatorOption = 1;
    // The full and the partial allowance get different amounts, flags and range types, so a reader
    // that filled one from the other's records would fail.
    nm->NumericFullAllow = 0.5;
    nm->NumericFullAllowIsPercent = false;
    nm->NumericFullAllowRangeType = 0;
    nm->NumericPartialDoAllow = true;
    nm->NumericPartialAllow = 2.75;
    nm->NumericPartialAllowIsPercent = true;
    nm->NumericPartialAllowRangeType = 2;
    // 33.3 has no exact binary form, and the comparison allows no tolerance. The written number
    // must carry enough digits to give back the same double.
    nm->NumericPartialAwardAmt = 33.3;
    nm->NumericPartialAwardType = 0;
    // 8 survey.
    auto sv = quiz->AddQuestion();
    sv->questionType = questionRecord::kSurvey;
    sv->question = QStringLiteral("Did you like this quiz?");
    sv->SurveyChoices = { QStringLiteral("Yes"), QStringLiteral("Somewhat"), QStringLiteral("No") };

    auto student = quiz->AddStudent();
    student->Name = QStringLiteral("Zo\u00eb Example");
    student->Password = QStringLiteral("stored password");
    student->ID = QStringLiteral("S-17");
    student->Email = QStringLiteral("zoe@school.test");
    student->LDAPDistinguishedName = QStringLiteral("uid=zoe,ou=students,dc=school,dc=test");
    student->TimeTaken = QDateTime(QDate(2024, 3, 5), QTime(13, 14, 15), Qt::LocalTime);
    student->GraderNotes = styled(QStringLiteral("Good work overall."));
    student->ServerID = 77;
    student->BrowserID = QStringLiteral("browser-1");
    // A negative status checks that the sign survives; it also marks the attempt as canceled for
    // Quiz::FindCanceledStudent.
    student->CurrentStatus = -1;
    student->TimeLimitAlreadyUsed = 125;
    student->SetMCAnswerGiven(1, 3); // the third choice as the student saw it
    student->SetForceCorrect(1, 2);
    student->SetTAAnswerGiven(2, QStringLiteral("oslo"));
    // The overrides 2, -150 and 250 cover a small value, a negative one and two whose magnitude is
    // beyond 127, since magnitude and sign travel apart.
    student->SetForceCorrect(2, -150);
    // The line break inside the answer must not be taken for the end of a record in the line form.
    student->SetTGAnswerGiven(3, QStringLiteral("A city of\r\nmuseums."));
    student->SetTGPoints(3, 0.75);
    student->SetTGNotes(3, QStringLiteral("Short but right."));
    student->SetForceCorrect(3, 250);
    student->SetTrueFalseAnswer(4, 2);
    // The left items count from 0 while the questions count from 1. Item 1 gets no answer, so the
    // gap between two answered items must also come back as it was.
    student->SetMTAnswerGiven(5, 0, 0);
    student->SetMTAnswerGiven(5, 2, 1);
    auto chosen = std::make_shared<integerArray>();
    chosen->integers = { 3, 1 };
    student->SetMSAnswerGiven(6, chosen);
    student->SetNumericAnswerGiven(7, QStringLiteral("26.5"));
    student->SetSVAnswerGiven(8, 1);
    return quiz;
}

// Writes the line form, uncompressed, with the quiz before its results as readBack expects. The
// call also changes the quiz it is given: gaps among the choices are closed up. A comparison with
// the original is therefore valid only after this has run on it.
QByteArray written(Quiz& quiz)
{
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    quiz.writeResultsToStream(buffer, nullptr);
    return buffer.GetBinaryData(true);
}

// The function returns a value, so a fatal ASSERT cannot be used here. After a failed read the
// test goes on with whatever the quiz holds, and the comparisons that follow may report further
// differences.
std::unique_ptr<Quiz> readBack(const QByteArray& bytes)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(bytes);
    auto quiz = std::make_unique<Quiz>();
    EXPECT_TRUE(quiz->ReadFromBuffer(buffer, 1, 1, nullptr)) << quiz->ReadErrorMessage().toStdString();
    return quiz;
}

// A null form gets a text of its own, so an absent styled form can be compared without being
// dereferenced.
QString xmlOf(const std::shared_ptr<FormattedText>& text)
{
    return text ? text->ToXML() : QStringLiteral("<none>");
}

void expectSameAttachment(const resource& read, const resource& original, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(read.name, original.name);
    EXPECT_EQ(read.originalName, original.originalName);
    // The original's type picks the branch, so an attachment read back as the wrong kind is
    // reported by the type check instead of being compared by the wrong field.
    switch (original.type) {
    case resource::kPicture:
    case resource::kSoundMovie:
        EXPECT_EQ(read.type, original.type);
        EXPECT_EQ(read.mySoundMovieDAT, original.mySoundMovieDAT);
        break;
    case resource::kWebLink:
        EXPECT_EQ(read.type, original.type);
        EXPECT_EQ(read.myWebLink, original.myWebLink);
        break;
    default:
        // Text files come back as styled texts; the text itself is kept.
        EXPECT_EQ(read.type, resource::kStyledText);
        EXPECT_EQ(read.myTextFile, original.myTextFile);
        // Without a styled form in the original, the one read back is not looked at here. The
        // tests on text attachments below check that it stays absent.
        if (original.myTextFileStyled) {
            EXPECT_EQ(xmlOf(read.myTextFileStyled), xmlOf(original.myTextFileStyled));
        }
        break;
    }
}

// The question's records as its own writer writes them, its attachments aside (they are compared
// one by one, a text file's kind changing on the way). Compared with the original's, they check
// every field the writer writes for the question's type, one that a new type brings too, without
// a line of its own here. The question's choices are closed up already (the quiz was written).
QStringList writtenRecords(questionRecord& question)
{
    RecordingStream records;
    question.WriteToStream(records, false);
    return records.Lines();
}

// The student's records as the upload writes them: every answer of every type, by its question's.
QStringList writtenRecords(studentRecord& student)
{
    RecordingStream records;
    student.WriteToStream(records);
    return records.Lines();
}

// The question is compared twice on purpose. The records cover whatever the writer writes for the
// type, but a field the writer leaves out would be absent from both lists and pass. The direct
// comparisons of the fields catch that case.
void expectSameQuestion(questionRecord& read, questionRecord& original, int32_t n)
{
    SCOPED_TRACE("question " + std::to_string(n));
    EXPECT_EQ(writtenRecords(read), writtenRecords(original));
    EXPECT_EQ(read.question, original.question);
    EXPECT_EQ(read.questionType, original.questionType);
    EXPECT_EQ(xmlOf(read.StyledQuestion), xmlOf(original.StyledQuestion));
    EXPECT_EQ(read.MCChoices, original.MCChoices);
    for (int32_t i = 1; i <= questionRecord::kMaxChoices; ++i)
        EXPECT_EQ(xmlOf(read.StyledChoice(i)), xmlOf(original.StyledChoice(i))) << "choice " << i;
    EXPECT_EQ(read.MCCorrectAnswer, original.MCCorrectAnswer);
    EXPECT_EQ(read.TACorrectAnswer, original.TACorrectAnswer);
    EXPECT_EQ(read.moreCorrectAnswers, original.moreCorrectAnswers);
    EXPECT_EQ(read.TAAnswerType, original.TAAnswerType);
    EXPECT_EQ(read.wrongAnswerExplanation, original.wrongAnswerExplanation);
    EXPECT_EQ(read.isTrue, original.isTrue);
    EXPECT_EQ(read.pointValue, original.pointValue);
    EXPECT_EQ(read.matches, original.matches);
    EXPECT_EQ(read.matches2, original.matches2);
    EXPECT_EQ(read.essayIsSingleLine, original.essayIsSingleLine);
    EXPECT_EQ(read.ServerID, original.ServerID);
    EXPECT_EQ(read.MSCorrectAnswers, original.MSCorrectAnswers);
    EXPECT_EQ(read.SurveyChoices, original.SurveyChoices);
    // These fields belong to numeric questions, so they are expected back for that type alone.
    if (original.questionType == questionRecord::kNumeric) {
        EXPECT_EQ(read.NumericCorrectAnswer, original.NumericCorrectAnswer);
        EXPECT_EQ(read.NumericCalculatorOption, original.NumericCalculatorOption);
        EXPECT_EQ(read.NumericFullAllow, original.NumericFullAllow);
        EXPECT_EQ(read.NumericFullAllowIsPercent, original.NumericFullAllowIsPercent);
        EXPECT_EQ(read.NumericFullAllowRangeType, original.NumericFullAllowRangeType);
        EXPECT_EQ(read.NumericPartialDoAllow, original.NumericPartialDoAllow);
        EXPECT_EQ(read.NumericPartialAllow, original.NumericPartialAllow);
        EXPECT_EQ(read.NumericPartialAllowIsPercent, original.NumericPartialAllowIsPercent);
        EXPECT_EQ(read.NumericPartialAllowRangeType, original.NumericPartialAllowRangeType);
        EXPECT_EQ(read.NumericPartialAwardAmt, original.NumericPartialAwardAmt);
        EXPECT_EQ(read.NumericPartialAwardType, original.NumericPartialAwardType);
    }
    // The loop indexes both lists by the original's size, so a shorter list must stop here. ASSERT
    // leaves this function only; the caller continues with the next question.
    ASSERT_EQ(read.resources.size(), original.resources.size());
    for (qsizetype k = 0; k < original.resources.size(); ++k)
        expectSameAttachment(
            *read.resources.at(k), *original.resources.at(k), "attachment " + std::to_string(k));
}

// Each getter is called for each question, whatever the question's type. An answer that came back
// under another type's storage then shows up as a difference in both places.
void expectSameStudent(studentRecord& read, studentRecord& original, int32_t questions)
{
    EXPECT_EQ(writtenRecords(read), writtenRecords(original));
    EXPECT_EQ(read.Name, original.Name);
    EXPECT_EQ(read.Password, original.Password);
    EXPECT_EQ(read.ID, original.ID);
    EXPECT_EQ(read.Email, original.Email);
    EXPECT_EQ(read.LDAPDistinguishedName, original.LDAPDistinguishedName);
    EXPECT_EQ(read.TimeTaken, original.TimeTaken);
    EXPECT_EQ(xmlOf(read.GraderNotes), xmlOf(original.GraderNotes));
    EXPECT_EQ(read.ServerID, original.ServerID);
    EXPECT_EQ(read.BrowserID, original.BrowserID);
    EXPECT_EQ(read.CurrentStatus, original.CurrentStatus);
    EXPECT_EQ(read.TimeLimitAlreadyUsed, original.TimeLimitAlreadyUsed);
    for (int32_t q = 1; q <= questions; ++q) {
        SCOPED_TRACE("answer " + std::to_string(q));
        EXPECT_EQ(read.ForceCorrect(q), original.ForceCorrect(q));
        EXPECT_EQ(read.MCAnswerGiven(q), original.MCAnswerGiven(q));
        EXPECT_EQ(read.TAAnswerGiven(q), original.TAAnswerGiven(q));
        EXPECT_EQ(read.TGAnswerGiven(q), original.TGAnswerGiven(q));
        EXPECT_EQ(read.TGPoints(q), original.TGPoints(q));
        EXPECT_EQ(read.TGNotes(q), original.TGNotes(q));
        EXPECT_EQ(read.TrueFalseAnswer(q), original.TrueFalseAnswer(q));
        // The result is dereferenced for questions of every type, so the getter has to give a
        // list, possibly an empty one, where no such answer was given.
        EXPECT_EQ(read.MSAnswerGiven(q)->integers, original.MSAnswerGiven(q)->integers);
        EXPECT_EQ(read.NumericAnswerGiven(q), original.NumericAnswerGiven(q));
        EXPECT_EQ(read.SVAnswerGiven(q), original.SVAnswerGiven(q));
        // Three left items match the three pairs of the fixture's matching question. A fourth pair
        // there would need a higher bound here.
        for (int32_t left = 0; left < 3; ++left)
            EXPECT_EQ(read.MTAnswerGiven(q, left), original.MTAnswerGiven(q, left)) << "left " << left;
    }
}

// Compares the quiz's settings first, then the results settings, then the records. The original
// must have been written before, because writing closes up its choices. FileVersion is left out:
// reading sets it, while a quiz built in memory keeps 0.
void expectSameDocument(Quiz& read, Quiz& original)
{
    EXPECT_EQ(read.name, original.name);
    EXPECT_EQ(read.author, original.author);
    EXPECT_EQ(read.password, original.password);
    EXPECT_EQ(read.timeLimit, original.timeLimit);
    EXPECT_EQ(read.period, original.period);
    EXPECT_EQ(read.moreInfo, original.moreInfo);
    EXPECT_EQ(read.PointDisplayOption, original.PointDisplayOption);
    EXPECT_EQ(read.giveRandomOrder, original.giveRandomOrder);
    EXPECT_EQ(read.requireToFinish, original.requireToFinish);
    EXPECT_EQ(read.showStudentsResults, original.showStudentsResults);
    EXPECT_EQ(read.onlyShowScore, original.onlyShowScore);
    EXPECT_EQ(read.MCRandom, original.MCRandom);
    EXPECT_EQ(read.useWordBank, original.useWordBank);
    EXPECT_EQ(read.wbUseFillBlank, original.wbUseFillBlank);
    EXPECT_EQ(read.wbAlsoIncludeMore, original.wbAlsoIncludeMore);
    EXPECT_EQ(read.wbIncludeMC, original.wbIncludeMC);
    EXPECT_EQ(read.wbClicking, original.wbClicking);
    EXPECT_EQ(read.wbAdditional, original.wbAdditional);
    EXPECT_EQ(read.doDeductWrong, original.doDeductWrong);
    EXPECT_EQ(read.deductWrongAmount, original.deductWrongAmount);
    EXPECT_EQ(read.deductWrongType, original.deductWrongType);
    EXPECT_EQ(read.hideDesktop, original.hideDesktop);
    EXPECT_EQ(read.WindowPositionX, original.WindowPositionX);
    EXPECT_EQ(read.WindowPositionY, original.WindowPositionY);
    EXPECT_EQ(read.WindowPositionWidth, original.WindowPositionWidth);
    EXPECT_EQ(read.WindowPositionHeight, original.WindowPositionHeight);
    EXPECT_EQ(read.EvaluateByScore, original.EvaluateByScore);
    EXPECT_EQ(read.EvaluateOption, original.EvaluateOption);
    // The sizes must agree before the entries are dereferenced by index. A failure ends the whole
    // comparison, so the results settings and the records are then not looked at.
    ASSERT_EQ(read.EvaluationEntries.size(), original.EvaluationEntries.size());
    for (qsizetype k = 0; k < original.EvaluationEntries.size(); ++k) {
        EXPECT_EQ(read.EvaluationEntries[k]->MinScore, original.EvaluationEntries[k]->MinScore) << k;
        EXPECT_EQ(read.EvaluationEntries[k]->Message, original.EvaluationEntries[k]->Message) << k;
    }
    ASSERT_EQ(read.Resources.size(), original.Resources.size());
    for (qsizetype k = 0; k < original.Resources.size(); ++k)
        expectSameAttachment(
            *read.Resources.at(k), *original.Resources.at(k), "quiz attachment " + std::to_string(k));

    EXPECT_EQ(read.QuizType, original.QuizType);
    EXPECT_EQ(read.NameOption, original.NameOption);
    // The directory settings are compared through their text form, so one difference shows both
    // sets in full. A field that ToString leaves out would not be noticed here.
    EXPECT_EQ(read.LDAPInformation->ToString(), original.LDAPInformation->ToString());
    EXPECT_EQ(read.ListPasswordOption, original.ListPasswordOption);
    EXPECT_EQ(read.EmailOnUpdate, original.EmailOnUpdate);
    EXPECT_EQ(read.ListAllowRetake, original.ListAllowRetake);
    EXPECT_EQ(read.ServerID, original.ServerID);
    EXPECT_EQ(read.ServerIDType, original.ServerIDType);
    EXPECT_EQ(read.SharingID, original.SharingID);
    EXPECT_EQ(read.SharingType, original.SharingType);
    EXPECT_EQ(read.SharingOnlyScores, original.SharingOnlyScores);
    EXPECT_EQ(read.SharingSecurityOption, original.SharingSecurityOption);
    EXPECT_EQ(read.SharingUpdateTime, original.SharingUpdateTime);
    EXPECT_EQ(read.SharingNumberEmails, original.SharingNumberEmails);
    EXPECT_EQ(read.SharingPrivateID, original.SharingPrivateID);
    EXPECT_EQ(read.HasViewedCheatingWindow, original.HasViewedCheatingWindow);
    EXPECT_EQ(read.PrivateID, original.PrivateID);
    EXPECT_EQ(read.CachedServerIP, original.CachedServerIP);
    EXPECT_EQ(read.ResultsWindowStudentColumnWidths, original.ResultsWindowStudentColumnWidths);
    EXPECT_EQ(read.ResultsWindowQuestionColumnWidths, original.ResultsWindowQuestionColumnWidths);

    // Question and Student throw for a position out of range, so the counts are settled before the
    // loops, which run from 1.
    ASSERT_EQ(read.QuestionCount(), original.QuestionCount());
    for (int32_t n = 1; n <= original.QuestionCount(); ++n)
        expectSameQuestion(*read.Question(n), *original.Question(n), n);
    ASSERT_EQ(read.StudentCount(), original.StudentCount());
    for (int32_t s = 1; s <= original.StudentCount(); ++s)
        expectSameStudent(*read.Student(s), *original.Student(s), original.QuestionCount());
}

} // namespace

TEST(WriterRoundTrip, TheWholeFixtureComesBackThroughTheDecoder)
{
    const CommaLocale comma; // number texts must not follow the desktop's decimal comma
    auto original = fixtureQuiz();
    const QByteArray bytes = written(*original);
    auto read = readBack(bytes);
    expectSameDocument(*read, *original);
    // The original cannot supply the expected version, since it was never read. It comes from the
    // program's own version text, which the &h prefix marks as hexadecimal for Val.
    EXPECT_EQ(read->FileVersion, Val(QString(QStringLiteral("&h") + ProgramVersion::FileVersionText())));

    // A question's text file comes back as a styled text without a styled form, and goes out
    // under that kind's record: the first rewrite differs there. From then on a save of what was
    // read changes nothing.
    const QByteArray second = written(*read);
    EXPECT_EQ(written(*readBack(second)), second);
}

// The fixture for a reference file a reviewer reads: the attachments' payloads keep their line
// ends, high bytes and escape-like text but lose their NUL bytes, which would make the file
// binary to git.
std::unique_ptr<Quiz> readableFixtureQuiz()
{
    auto quiz = fixtureQuiz();
    // This is a copy of the list, so the additions below do not end up among the quiz's own
    // attachments. The entries are shared pointers, though, and the replacement edits the
    // fixture's attachments themselves.
    QList<std::shared_ptr<resource>> attachments = quiz->Resources;
    for (int32_t n = 1; n <= quiz->QuestionCount(); ++n)
        attachments += quiz->Question(n)->resources;
    // The constant view keeps the loop from detaching the Qt list; the attachments behind the
    // pointers can still be changed.
    for (const auto& attachment : std::as_const(attachments))
        attachment->mySoundMovieDAT.replace('\0', QByteArrayLiteral("NUL"));
    return quiz;
}

// The line form of the whole fixture, as a peer receives it, is checked in: the quiz in one
// reference file, the results (settings and the student's record) in another.
TEST(ReferenceFiles, AWholeQuizIsWrittenAsItsReferenceAndReadBack)
{
    // The comparison is byte for byte, so 2.5, 0.125 and 33.3 must be written with a point even
    // under a locale that uses a comma.
    const CommaLocale comma;
    auto original = readableFixtureQuiz();
    SmartWriteBuffer buffer;
    original->writeQuizToStream(buffer, true, nullptr);
    ReferenceFiles::ExpectMatches(QStringLiteral("whole-quiz.lines"), buffer.GetBinaryData(true));

    // The reader gets the stored reference, not the bytes just written. A change made to writer
    // and reader alike would still round-trip, but it would no longer read this file.
    SmartReadBuffer reference;
    reference.SetBinaryData(ReferenceFiles::Read(QStringLiteral("whole-quiz.lines")));
    Quiz read;
    ASSERT_TRUE(read.ReadFromBuffer(reference, 1, 1, nullptr)) << read.ReadErrorMessage().toStdString();
    EXPECT_EQ(read.name, original->name);
    EXPECT_EQ(read.moreInfo, original->moreInfo);
    EXPECT_EQ(read.wbAdditional, original->wbAdditional);
    EXPECT_EQ(read.deductWrongAmount, original->deductWrongAmount);
    ASSERT_EQ(read.Resources.size(), original->Resources.size());
    for (qsizetype k = 0; k < original->Resources.size(); ++k)
        expectSameAttachment(
            *read.Resources.at(k), *original->Resources.at(k), "quiz attachment " + std::to_string(k));
    ASSERT_EQ(read.QuestionCount(), original->QuestionCount());
    for (int32_t n = 1; n <= original->QuestionCount(); ++n)
        expectSameQuestion(*read.Question(n), *original->Question(n), n);
    // The results were not written to this reference, so the fixture's student must not appear.
    EXPECT_EQ(read.StudentCount(), 0);
}

TEST(ReferenceFiles, AWholeResultsRecordIsWrittenAsItsReferenceAndReadBack)
{
    const CommaLocale comma;
    auto original = readableFixtureQuiz();
    // The quiz is written first, as in a results file: writing it closes up the gaps among its
    // choices, which the student's answers then follow.
    SmartWriteBuffer quizPart;
    original->writeQuizToStream(quizPart, true, nullptr);
    SmartWriteBuffer resultsPart;
    original->writeResultsToStream(resultsPart, nullptr);
    // Only the results part is compared, with the quiz part kept in a buffer of its own. The fixed
    // PrivateID of the fixture matters here, since this part carries it.
    ReferenceFiles::ExpectMatches(QStringLiteral("whole-results.lines"), resultsPart.GetBinaryData(true));

    // A results file holds the quiz, then its results: both references read as the whole document.
    auto read = readBack(ReferenceFiles::Read(QStringLiteral("whole-quiz.lines"))
        + ReferenceFiles::Read(QStringLiteral("whole-results.lines")));
    expectSameDocument(*read, *original);
}

TEST(WriterRoundTrip, LongTextsFitTheBinaryFormAndComeBackWhole)
{
    // The instructions, a question's text and a choice are longer than a one-string record of a
    // file holds; the file keeps their beginnings there and the whole texts in their long records.
    auto original = fixtureQuiz();
    // 260 euro signs are 780 bytes in UTF-8. With the 400 bytes of the explanation, the 400 of the
    // long choice and the 306 of the instructions, each of these texts exceeds the 255 bytes of a
    // one-string record.
    original->Question(2)->question = QString(260, QChar(0x20AC));
    original->Question(2)->wrongAnswerExplanation = QString(400, QLatin1Char('w'));
    auto device = std::make_shared<QBuffer>();
    device->open(QIODevice::ReadWrite);
    SmartBS file;
    file.setBS(device);
    original->writeQuizToStream(file, true, nullptr);
    original->writeResultsToStream(file, nullptr);

    // Writing leaves the position at the end of the device. Without going back to the start, the
    // reader would find nothing.
    device->seek(0);
    Quiz read;
    ASSERT_TRUE(read.ReadFromBuffer(file, 1, 1, nullptr)) << read.ReadErrorMessage().toStdString();
    expectSameDocument(read, *original);
}

TEST(OneStringCopy, CutsOnlyForBinaryStreamsAtACharacterBoundary)
{
    SmartWriteBuffer lineForm;
    SmartBS plainFile;
    SmartBS encipheredFile;
    // Enciphering can lengthen a text, so the limit applies to the enciphered bytes and the plain
    // text may have to be cut sooner.
    encipheredFile.isEncrypted(true);
    const QString euros(100, QChar(0x20AC)); // 300 bytes of UTF-8, three per character
    // The line form has no length limit, so all 300 bytes pass.
    EXPECT_EQ(OneStringCopy(lineForm, euros), euros.toUtf8());
    EXPECT_EQ(OneStringCopy(plainFile, euros), QString(85, QChar(0x20AC)).toUtf8()); // 255 bytes
    // The edge of the limit: 255 bytes pass whole, and of 256 the last one is dropped.
    EXPECT_EQ(OneStringCopy(plainFile, QString(255, QLatin1Char('a'))), QByteArray(255, 'a'));
    EXPECT_EQ(OneStringCopy(plainFile, QString(256, QLatin1Char('a'))), QByteArray(255, 'a'));
    const QByteArray cut = OneStringCopy(encipheredFile, euros);
    // These three checks say that the cut is the longest possible one. Its enciphered form fits in
    // 255 bytes, one more euro sign would exceed them, and a length divisible by 3 means that no
    // character was split.
    EXPECT_LE(Encryption::Encrypt(cut).size(), 255);
    EXPECT_GT(Encryption::Encrypt(euros.left(cut.size() / 3 + 1).toUtf8()).size(), 255);
    EXPECT_EQ(cut.size() % 3, 0);
}

TEST(WriterRoundTrip, ChoicesWithGapsAreClosedUpOnWritingAndComeBackClosed)
{
    auto original = fixtureQuiz();
    // Called for its effect on the quiz; the bytes are not used. The checks below look at the
    // original itself, not at a copy read back.
    written(*original);
    const auto mc = original->Question(1);
    EXPECT_EQ(mc->Choice(1), QStringLiteral("Rome"));
    EXPECT_EQ(mc->Choice(2), QStringLiteral("Paris"));
    EXPECT_EQ(mc->Choice(3), QString(200, QChar(0x00e9)));
    EXPECT_TRUE(mc->Choice(4).isEmpty());
    // The styled form has to move together with its choice: it was set for choice 3 and must now
    // stand at 2.
    EXPECT_TRUE(mc->StyledChoice(2));
    EXPECT_EQ(mc->MCCorrectAnswer, 2);
    // Question 6 has no gap, so its answer numbers stay as they were, in their order.
    EXPECT_EQ(original->Question(6)->MSCorrectAnswers, QList<int32_t>({ 3, 1 }));

    // A second fixture goes through the stream, and its choices are compared with those closed up
    // in memory above.
    auto read = readBack(written(*fixtureQuiz()));
    EXPECT_EQ(read->Question(1)->MCChoices, mc->MCChoices);
    EXPECT_EQ(read->Question(1)->MCCorrectAnswer, 2);
}

// Amounts that a file spells too large for a double read as infinities; written again they must
// read back as the same infinities, not as 0 (a band no score reaches would take every score).
TEST(WriterRoundTrip, InfiniteAmountsComeBackInfinite)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* amount;
        double value;
        // Each row brings its own setter and getter, so one loop can test fields that lie in
        // different objects.
        std::function<void(Quiz&, double)> set;
        std::function<double(Quiz&)> get;
    } cases[] = {
        { "band minimum", kInf,
            [](Quiz& quiz, double v) {
                quiz.EvaluationEntries = { std::make_shared<EvaluationEntry>(v, QString()) };
            },
            [](Quiz& quiz) {
                // QList::value gives a null pointer for an empty list. A lost band then reads as 0
                // and fails the comparison instead of crashing the test.
                return quiz.EvaluationEntries.value(0) ? quiz.EvaluationEntries[0]->MinScore : 0.0;
            } },
        { "negative band minimum", -kInf,
            [](Quiz& quiz, double v) {
                quiz.EvaluationEntries = { std::make_shared<EvaluationEntry>(v, QString()) };
            },
            [](Quiz& quiz) {
                return quiz.EvaluationEntries.value(0) ? quiz.EvaluationEntries[0]->MinScore : 0.0;
            } },
        { "question points", kInf, [](Quiz& quiz, double v) { quiz.Question(1)->pointValue = v; },
            [](Quiz& quiz) { return quiz.Question(1)->pointValue; } },
        { "deduction for a wrong answer", -kInf, [](Quiz& quiz, double v) { quiz.deductWrongAmount = v; },
            [](Quiz& quiz) { return quiz.deductWrongAmount; } },
        { "numeric answer", kInf, [](Quiz& quiz, double v) { quiz.Question(1)->NumericCorrectAnswer = v; },
            [](Quiz& quiz) { return quiz.Question(1)->NumericCorrectAnswer; } },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        // The type is set before the value, because the numeric answer is a field of numeric
        // questions. The other rows work with the same one-question quiz.
        quiz.AddQuestion()->questionType = questionRecord::kNumeric;
        c.set(quiz, c.value);
        auto read = readBack(written(quiz));
        ASSERT_EQ(read->QuestionCount(), 1) << c.amount;
        // Equal infinities compare equal, and the sign counts: a lost minus would turn the
        // negative rows into positive infinity and fail.
        EXPECT_EQ(c.get(*read), c.value) << c.amount;
    }
}

// A text attachment that comes without its styled form reads as its plain text alone, whatever
// line ends it has, and is saved as it came.
TEST(WriterRoundTrip, APlainTextAttachmentReadsTheSameAfterItsFirstSave)
{
    const struct
    {
        const char* shape;
        QString text;
    } cases[] = {
        { "LF", QStringLiteral("one\ntwo\n") },
        { "CR", QStringLiteral("one\rtwo") },
        { "CR LF", QStringLiteral("one\r\ntwo") },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        // The attachment already has the kind that text attachments come back as, and its styled
        // form stays null. No record has to change on the first save.
        auto plain = attachment(resource::kStyledText, QStringLiteral("notes"));
        plain->myTextFile = c.text;
        quiz.Resources = { plain };
        auto first = readBack(written(quiz));
        ASSERT_EQ(first->Resources.size(), 1) << c.shape;
        auto second = readBack(written(*first));
        ASSERT_EQ(second->Resources.size(), 1) << c.shape;
        EXPECT_EQ(first->Resources[0]->myTextFile, c.text) << c.shape;
        EXPECT_EQ(first->Resources[0]->myTextFile, second->Resources[0]->myTextFile) << c.shape;
        EXPECT_EQ(xmlOf(first->Resources[0]->myTextFileStyled), xmlOf(second->Resources[0]->myTextFileStyled))
            << c.shape;
        // Whole documents can be compared as bytes because the results part carries the PrivateID.
        // The quizzes read back hold the number drawn by the first one, not their own.
        EXPECT_EQ(written(*first), written(*second)) << c.shape;
        EXPECT_EQ(written(*first), written(quiz)) << c.shape;
    }
}

TEST(WriterRoundTrip, TheSerialisedQuizDecodesCompressedAndPlain)
{
    auto original = fixtureQuiz();
    SmartReadBuffer compressed;
    // Compressed bytes are handed over together with a length, plain bytes without one. Both ways
    // must lead to the same document.
    compressed.SetBinaryData(original->GetBinaryData(false), original->GetBinaryDataLength(false));
    Quiz fromCompressed;
    ASSERT_TRUE(fromCompressed.ReadFromBuffer(compressed, 1, 1, nullptr));
    SmartReadBuffer plain;
    plain.SetBinaryData(original->GetBinaryData(true));
    Quiz fromPlain;
    ASSERT_TRUE(fromPlain.ReadFromBuffer(plain, 1, 1, nullptr));

    // The fixture holds a question of every type.
    EXPECT_EQ(TypesWithoutACase(original->Questions.mid(1),
                  [](const std::shared_ptr<questionRecord>& q) { return q->questionType; }),
        QList<int32_t> {});
    // The serialised quiz holds the quiz only: no results settings, no students.
    for (Quiz* quiz : { &fromCompressed, &fromPlain }) {
        EXPECT_EQ(quiz->name, original->name);
        ASSERT_EQ(quiz->QuestionCount(), original->QuestionCount());
        for (int32_t n = 1; n <= original->QuestionCount(); ++n)
            expectSameQuestion(*quiz->Question(n), *original->Question(n), n);
        // For the quiz's own attachments and its bands the counts are enough here; their contents
        // are compared in the tests that use expectSameDocument.
        EXPECT_EQ(quiz->Resources.size(), original->Resources.size());
        EXPECT_EQ(quiz->EvaluationEntries.size(), 3);
        // The original has one student and ServerID 4321. Both belong to the results, so the
        // quizzes read here must keep the 0 a new Quiz starts with.
        EXPECT_EQ(quiz->StudentCount(), 0);
        EXPECT_EQ(quiz->ServerID, 0);
    }
}

TEST(WriterRoundTrip, TheUploadedStudentRecordComesBackIntoItsPlace)
{
    auto original = fixtureQuiz();
    auto student = original->Student(1);
    SmartWriteBuffer upload;
    student->WriteToStream(upload);

    // The teacher's side holds the quiz and reads the upload into the student's position.
    SmartWriteBuffer quizOnly;
    original->writeQuizToStream(quizOnly, true, nullptr);
    SmartReadBuffer quizBuffer;
    quizBuffer.SetBinaryData(quizOnly.GetBinaryData(true));
    Quiz teacher;
    ASSERT_TRUE(teacher.ReadFromBuffer(quizBuffer, 1, 1, nullptr));
    // The upload fills a record that already exists, so the place must be made first. The
    // questions were read before it, as the answers are stored by question.
    teacher.AddStudent();
    SmartReadBuffer uploadBuffer;
    uploadBuffer.SetBinaryData(upload.GetBinaryData(false), upload.GetBinaryDataLength());
    ASSERT_TRUE(teacher.ReadStudentFromBuffer(uploadBuffer, *teacher.Student(1)));
    // Only the student travelled in this upload. The number of questions comes from the original
    // and sets how many answers are compared.
    expectSameStudent(*teacher.Student(1), *student, original->QuestionCount());
}

// A whole-number override travels as its magnitude and a sign flag. Every Int32 comes back, the
// lowest too, whose magnitude is one beyond the highest Int32: in the upload's line form and in a
// results file.
TEST(WriterRoundTrip, EveryWholeOverrideComesBackInTheUploadAndInAResultsFile)
{
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    // The values lie on both sides of the limits where a narrower field would fail: the ends of a
    // signed byte, the top of an unsigned one, and both ends of Int32.
    const int32_t overrides[]
        = { kLowest, kLowest + 1, -129, -128, -1, 0, 1, 127, 128, 255, kHighest - 1, kHighest };
    for (const int32_t force : overrides) {
        SCOPED_TRACE("override " + std::to_string(force));
        Quiz quiz;
        quiz.AddQuestion()->questionType = questionRecord::kMultipleChoice;
        quiz.AddStudent()->SetForceCorrect(1, force);

        SmartWriteBuffer upload;
        quiz.Student(1)->WriteToStream(upload);
        SmartReadBuffer uploadBuffer;
        uploadBuffer.SetBinaryData(upload.GetBinaryData(true));
        // The receiving quiz is built by hand. A question of the same type and an empty student
        // record are all that the upload needs to find its place.
        Quiz teacher;
        teacher.AddQuestion()->questionType = questionRecord::kMultipleChoice;
        teacher.AddStudent();
        ASSERT_TRUE(teacher.ReadStudentFromBuffer(uploadBuffer, *teacher.Student(1)));
        EXPECT_EQ(teacher.Student(1)->ForceCorrect(1), force) << "upload";

        auto device = std::make_shared<QBuffer>();
        device->open(QIODevice::ReadWrite);
        SmartBS file;
        file.setBS(device);
        // A results file opens with this marker, ahead of the quiz and its results, and
        // readFromStream starts at it. The tests that use ReadFromBuffer pass the records alone
        // and write no marker.
        file.writePString(QByteArrayLiteral("Brelvox2ResultsFile"));
        quiz.writeQuizToStream(file, true, nullptr);
        quiz.writeResultsToStream(file, nullptr);
        // The marker must be the first thing read, so the position goes back to the very start of
        // the device.
        device->seek(0);
        Quiz opened;
        // This is the path of opening a file, while the upload above goes through
        // ReadStudentFromBuffer. Both readers must join magnitude and sign in the same way.
        ASSERT_TRUE(opened.readFromStream(&file, false, nullptr, nullptr))
            << opened.ReadErrorMessage().toStdString();
        ASSERT_EQ(opened.StudentCount(), 1);
        EXPECT_EQ(opened.Student(1)->ForceCorrect(1), force) << "results file";
    }
}

TEST(WriterRoundTrip, AQuestionsTextFileBecomesAStyledTextWithoutAStyledForm)
{
    Quiz quiz;
    auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kEssay;
    auto text = attachment(resource::kTextFile, QStringLiteral("notes"));
    text->myTextFile = QStringLiteral("plain notes");
    question->resources = { text };

    // The first pass changes the attachment's kind, the second one starts from the changed kind.
    // The expectations are the same for both, so nothing may drift after the first save.
    auto once = readBack(written(quiz));
    auto twice = readBack(written(*once));
    for (Quiz* read : { once.get(), twice.get() }) {
        const auto attachment = read->Question(1)->resources.at(0);
        EXPECT_EQ(attachment->type, resource::kStyledText);
        EXPECT_EQ(attachment->myTextFile, QStringLiteral("plain notes"));
        EXPECT_FALSE(attachment->myTextFileStyled);
    }
}

// A question's text attachment keeps its text through every save, its line ends included; one
// without a styled form reads back without one, and a text with its styled form never changes.
// Only a text file changes its record once: it comes back as a styled text.
TEST(WriterRoundTrip, AQuestionsTextAttachmentSettlesAfterOneSave)
{
    const struct
    {
        const char* name;
        int32_t type;
        QString text;
        std::shared_ptr<FormattedText> styledForm;
    } cases[] = {
        { "text file", resource::kTextFile, QStringLiteral("plain notes"), nullptr },
        { "text file with LF line ends", resource::kTextFile, QStringLiteral("one\ntwo\n"), nullptr },
        { "styled text without a styled form", resource::kStyledText, QStringLiteral("one\r\ntwo"), nullptr },
        { "styled text with LF line ends without a styled form", resource::kStyledText,
            QStringLiteral("one\ntwo"), nullptr },
        { "styled text with its styled form", resource::kStyledText, QStringLiteral("Styled words"),
            styled(QStringLiteral("Styled words")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quiz quiz;
        auto question = quiz.AddQuestion();
        question->questionType = questionRecord::kEssay;
        auto text = attachment(c.type, QStringLiteral("notes"));
        text->myTextFile = c.text;
        // The form is null in every row but the last, and xmlOf turns null into a text of its own.
        // One comparison below therefore covers both "still absent" and "unchanged".
        text->myTextFileStyled = c.styledForm;
        question->resources = { text };

        auto once = readBack(written(quiz));
        auto twice = readBack(written(*once));
        for (Quiz* read : { once.get(), twice.get() }) {
            ASSERT_EQ(read->QuestionCount(), 1);
            ASSERT_EQ(read->Question(1)->resources.size(), 1);
            EXPECT_EQ(read->Question(1)->resources.at(0)->myTextFile, c.text);
            EXPECT_EQ(xmlOf(read->Question(1)->resources.at(0)->myTextFileStyled), xmlOf(c.styledForm));
        }
        // The first save is not part of this comparison, because a text file changes its kind's
        // record there. From the first quiz read back onward the bytes must stay the same.
        EXPECT_EQ(written(*twice), written(*once));
        // A styled text keeps its kind from the start, so for it even the very first write must
        // equal the later ones.
        if (c.type == resource::kStyledText) {
            EXPECT_EQ(written(*once), written(quiz));
        }
    }
}

// A save of a quiz read from a file the program wrote gives that file's bytes again, in both
// forms, whatever its text attachments hold: none, an empty text, a text without a styled form,
// NUL characters (which the XML form carries apart), a styled form of one empty run, a styled form.
TEST(WriterRoundTrip, ASecondSaveOfAQuizReadFromItsFileChangesNothing)
{
    const auto plainAttachment = [](int32_t type, const QString& text) {
        auto plain = attachment(type, QStringLiteral("notes"));
        plain->myTextFile = text;
        return plain;
    };
    const auto styledAttachment = [](const std::shared_ptr<FormattedText>& form) {
        auto withForm = attachment(resource::kStyledText, QStringLiteral("styled"));
        withForm->myTextFileStyled = form;
        // The plain text is taken from the form, so the two agree as they do in everyAttachment.
        withForm->myTextFile = form->Text();
        return withForm;
    };
    // A text of length 2, not an empty one: the characters must be counted, not taken as the end
    // of the string.
    const QString nuls(2, QChar(0));
    const struct
    {
        const char* name;
        std::shared_ptr<resource> attachment;
    } cases[] = {
        { "empty text file", plainAttachment(resource::kTextFile, QString()) },
        { "text file of NUL characters", plainAttachment(resource::kTextFile, nuls) },
        { "empty styled text without a form", plainAttachment(resource::kStyledText, QString()) },
        { "styled text without a form, LF line ends",
            plainAttachment(resource::kStyledText, QStringLiteral("one\ntwo\n")) },
        { "styled text without a form, NUL characters", plainAttachment(resource::kStyledText, nuls) },
        { "styled form of one empty run", styledAttachment(styled(QString())) },
        { "styled form of NUL characters", styledAttachment(styled(nuls)) },
        { "styled form", styledAttachment(styled(QStringLiteral("one\r\ntwo"))) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The quiz and its questions keep their attachments in separate lists, so each shape is
        // tried in both places.
        for (const bool quizLevel : { false, true }) {
            SCOPED_TRACE(quizLevel ? "the quiz's attachment" : "a question's attachment");
            Quiz quiz;
            auto question = quiz.AddQuestion();
            question->questionType = questionRecord::kEssay;
            if (quizLevel)
                quiz.Resources = { c.attachment };
            else
                question->resources = { c.attachment };

            // The line form.
            const auto fromLines = readBack(written(quiz));
            // The bytes to match come from a quiz that was read, not from the one built by hand. A
            // text file changes its kind on the first read, so the hand-made quiz may be written
            // differently.
            const QByteArray lines = written(*fromLines);
            auto linesAgain = readBack(lines);
            // Both quizzes get the same private number, so any difference in the bytes must come
            // from the other records.
            linesAgain->PrivateID = fromLines->PrivateID;
            EXPECT_EQ(written(*linesAgain), lines) << "line form";

            // A results file.
            const auto save = [](Quiz& saved) {
                auto device = std::make_shared<QBuffer>();
                device->open(QIODevice::ReadWrite);
                SmartBS file;
                file.setBS(device);
                file.writePString(QByteArrayLiteral("Brelvox2ResultsFile"));
                saved.writeQuizToStream(file, true, nullptr);
                saved.writeResultsToStream(file, nullptr);
                return device->data();
            };
            const auto open = [](const QByteArray& bytes) {
                auto device = std::make_shared<QBuffer>();
                // QBuffer::setData does nothing on an open device, so the bytes go in before it is
                // opened. Opening also puts the position at the start, and no seek is needed.
                device->setData(bytes);
                device->open(QIODevice::ReadOnly);
                SmartBS file;
                file.setBS(device);
                auto opened = std::make_unique<Quiz>();
                EXPECT_TRUE(opened->readFromStream(&file, false, nullptr, nullptr))
                    << opened->ReadErrorMessage().toStdString();
                return opened;
            };
            const auto fromFile = open(save(quiz));
            // As in the line form, the first file only serves to get a quiz that was read; its own
            // save is the reference for the next one.
            const QByteArray file = save(*fromFile);
            auto fileAgain = open(file);
            fileAgain->PrivateID = fromFile->PrivateID;
            EXPECT_EQ(save(*fileAgain), file) << "results file";
        }
    }
}

TEST(WriterRoundTrip, DirectorySettingsOnlyWithDirectorySignIn)
{
    auto original = fixtureQuiz();
    original->NameOption = 2;
    auto read = readBack(written(*original));
    // The original still holds the address, port 636 and the rest. The quiz read back must equal a
    // newly made LDAPInfo, which shows that the settings were not written, or not taken over, for
    // this NameOption.
    EXPECT_EQ(read->LDAPInformation->ToString(), LDAPInfo().ToString());
    EXPECT_EQ(read->NameOption, 2);
}

namespace {

// The download's decoder fed the block whole (pieceSize 0) or in pieces of pieceSize bytes;
// the reason of a refused block or record in `error`.
std::shared_ptr<Quiz> decodedAsItArrives(
    const QByteArray& block, qint64 uncompressedSize, bool compressed, qsizetype pieceSize, QString& error)
{
    // A refusal can come in two ways: Decode returns false and the quiz holds the message, or a
    // RuntimeException is thrown. Both end as a null result with the reason in error, so callers
    // can compare them alike.
    try {
        QuizBlockDecoder decoder(block.size(), uncompressedSize, compressed);
        qsizetype given = 0;
        if (pieceSize > 0) {
            // The strict comparison keeps the last piece for Complete. With 10 bytes in pieces of
            // 4, Receive gets 4 and 4 and Complete the last 2. With 8 bytes, Receive gets 4 and
            // Complete the other 4.
            for (; given + pieceSize < block.size(); given += pieceSize)
                decoder.Receive(QByteArrayView(block).sliced(given, pieceSize));
        }
        // With pieceSize 0 nothing has been given yet, so the whole block goes in here.
        decoder.Complete(QByteArrayView(block).sliced(given));
        if (!decoder.Decode(nullptr)) {
            error = decoder.TheQuiz()->ReadErrorMessage();
            return nullptr;
        }
        return decoder.TheQuiz();
    } catch (const RuntimeException& e) {
        error = e.Message();
        return nullptr;
    }
}

// The same records through the reader of a whole inflated block, as quizzes were read before.
std::shared_ptr<Quiz> readBack(const QByteArray& records, QString& error)
{
    auto quiz = std::make_shared<Quiz>();
    SmartReadBuffer buffer;
    buffer.SetBinaryData(records);
    // Unlike the other readBack, this one raises no test failure on a refused record, because some
    // callers expect the refusal and compare its message.
    if (!quiz->ReadFromBuffer(buffer, 1, 1, nullptr)) {
        error = quiz->ReadErrorMessage();
        return nullptr;
    }
    return quiz;
}

// The whole document compared, but for the quiz's private number: every new quiz draws one at
// random, and the records of a quiz for download do not carry it.
void expectSameDownloadedDocument(Quiz& read, Quiz& original)
{
    // Changes the quiz that was read, not the original, so one expected quiz can serve for many
    // comparisons.
    read.PrivateID = original.PrivateID;
    expectSameDocument(read, original);
}

} // namespace

TEST(WriterRoundTrip, ARealisticQuizDecodedAsItArrivesIsTheQuizWrittenAndReadBack)
{
    // Varied text of every question type, 30% styled (some with styled choices), line breaks,
    // accented letters and pictures: decoded whole and in pieces of every awkward size, from one
    // byte (every CR LF split) to more than the decoder's window.
    RealisticQuiz::Shape shape;
    shape.questions = 300;
    shape.pictures = 3;
    shape.pictureBytes = 100 * 1024; // more than the decoder's window takes at a time
    auto original = RealisticQuiz::Make(shape);
    // Writing the records comes before the comparison with the original, as with every quiz whose
    // choices may still be closed up on writing.
    const QByteArray records = RealisticQuiz::Records(*original);
    const QByteArray compressed = GZip::Compress(records, 1);

    QString error;
    const auto expected = readBack(records, error);
    ASSERT_TRUE(expected) << error.toStdString();
    // The reader of whole blocks is checked against the original first. From here on its result is
    // what each piecewise decoding must match.
    expectSameDownloadedDocument(*expected, *original);

    for (const qsizetype piece :
        { qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(4096), qsizetype(100000) }) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const auto inflatedAsItArrives = decodedAsItArrives(compressed, records.size(), true, piece, error);
        ASSERT_TRUE(inflatedAsItArrives) << error.toStdString();
        expectSameDownloadedDocument(*inflatedAsItArrives, *expected);
        // The plain records take the same path with the same pieces. A failure in the compressed
        // run alone points to the inflating, one in both to the reading of records.
        const auto plainAsItArrives = decodedAsItArrives(records, records.size(), false, piece, error);
        ASSERT_TRUE(plainAsItArrives) << error.toStdString();
        expectSameDownloadedDocument(*plainAsItArrives, *expected);
    }
}

TEST(WriterRoundTrip, ABlockDecodedAsItArrivesFailsAsTheWholeBlockFails)
{
    RealisticQuiz::Shape shape;
    shape.questions = 60;
    shape.pictures = 0;
    auto original = RealisticQuiz::Make(shape);
    QByteArray records = RealisticQuiz::Records(*original);
    // A record the decoder refuses (an answer before any student) in the middle of the block.
    const qsizetype middle = records.indexOf("\r\n100\r\n", records.size() / 2) + 2;
    QByteArray refused = records;
    // The extra record goes in between two complete ones, so the lines around it stay intact and
    // the block is refused for what this record says, not for a broken layout.
    refused.insert(middle, QByteArray("201\r\n1\r\n2\r\n"));
    const QByteArray compressed = GZip::Compress(records, 1);
    QByteArray damaged = compressed;
    // The exclusive-or with a nonzero value is certain to change the byte. The result of ^ is an
    // int, hence the cast.
    damaged[damaged.size() / 2] = static_cast<char>(damaged.at(damaged.size() / 2) ^ 0x55);

    struct Case
    {
        const char* what;
        QByteArray block;
        qint64 announced;
        bool compressed;
    };
    // A gzip stream ends in an 8-byte trailer. Cutting 40 bytes reaches into the compressed data,
    // while cutting 2 leaves that data whole and only the trailer incomplete. The announced sizes
    // miss the true one by a single byte, so a rough comparison would not notice.
    const Case cases[] = {
        { "a record that cannot be applied", GZip::Compress(refused, 1), refused.size(), true },
        { "the same, not compressed", refused, refused.size(), false },
        { "damaged data", damaged, records.size(), true },
        { "a stream cut short", compressed.left(compressed.size() - 40), records.size(), true },
        { "the checksum cut off", compressed.left(compressed.size() - 2), records.size(), true },
        { "more than announced", compressed, records.size() - 1, true },
        { "fewer than announced", compressed, records.size() + 1, true },
        { "garbage after the stream", compressed + "garbage", records.size(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole block as it was read before: inflated, then read through the reader.
        QString wholeError;
        std::shared_ptr<Quiz> whole;
        // Inflating may throw before any record is read. The quiz then stays null and the
        // exception's message becomes the one to match.
        try {
            whole = readBack(c.compressed ? GZip::Uncompress(c.block, c.announced) : c.block, wholeError);
        } catch (const RuntimeException& e) {
            wholeError = e.Message();
        }
        // A block can break inside a piece, at its edge or in the last one, so each case runs
        // whole, byte by byte and in pieces of 1000.
        for (const qsizetype piece : { qsizetype(0), qsizetype(1), qsizetype(1000) }) {
            SCOPED_TRACE("pieces of " + std::to_string(piece));
            QString error;
            const auto decoded = decodedAsItArrives(c.block, c.announced, c.compressed, piece, error);
            // The table does not say which cases fail. The outcome for the whole block is the
            // measure: the decoder must accept or refuse just as that did, whatever the size of
            // the pieces.
            EXPECT_EQ(decoded != nullptr, whole != nullptr);
            // The messages must be equal too, so a user sees the same reason on both paths. When
            // both succeed, both texts are still empty.
            EXPECT_EQ(error, wholeError);
            // If both paths accept a block, the documents must agree as well; after a refusal
            // there is nothing to compare.
            if (decoded && whole)
                expectSameDownloadedDocument(*decoded, *whole);
        }
    }
}
