// A whole quiz download written by hand in the line form, and the reader's own rules: start
// positions, the end of the stream, refusals and progress.
#include "RecordTestHelpers.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartReadBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "support/RecordingProgress.h"
#include "util/DateSeconds.h"
#include "util/ProgressSink.h"

#include <gtest/gtest.h>
#include <memory>

using namespace records;

namespace {

// Styled text as the records carry it: one XML document in which each SectionText is a run with
// its own font, size, RRGGBB colour and flags. This one has two runs, so the test can tell that
// runs keep their order and that attributes do not leak from one to the next. It opens with an XML
// declaration while the other constants here do not, so both openings have to parse.
const QByteArray kStyledTitle
    = R"(<?xml version="1.0" encoding="UTF-8"?><StyledQuestion><SectionText Font="Times" Size="14" Color="CC0000" Bold="true" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[Capital of ]]></SectionText><SectionText Font="Times" Size="14" Color="000000" Bold="false" Italic="true" Underline="false" Superscript="false" Subscript="false"><![CDATA[France?]]></SectionText></StyledQuestion>)";
// Sent in record 327, which styles choice 2 of the first question. Blue and underlined are unlike
// the title's runs, so a mix-up between question and choice styling would show.
const QByteArray kStyledLondon
    = R"(<StyledQuestion><SectionText Font="Helvetica" Size="12" Color="0000FF" Bold="false" Italic="false" Underline="true" Superscript="false" Subscript="false"><![CDATA[London]]></SectionText></StyledQuestion>)";
// Fourth string of record 63. The same words also travel unstyled in the third string, and the
// test checks both copies.
const QByteArray kStyledNotes
    = R"(<StyledQuestion><SectionText Font="Geneva" Size="10" Color="000000" Bold="false" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[Rivers of Europe]]></SectionText></StyledQuestion>)";
// Fourth string of record 167, the counterpart of record 63 on a single question rather than on
// the whole quiz.
const QByteArray kStyledLegend
    = R"(<StyledQuestion><SectionText Font="Geneva" Size="9" Color="008000" Bold="true" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[Blue: rivers]]></SectionText></StyledQuestion>)";
// Sent in record 224. The test compares only the plain text that comes out of it, not its run.
const QByteArray kStyledGraderNotes
    = R"(<StyledQuestion><SectionText Font="Arial" Size="12" Color="000000" Bold="false" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[See me about question 3.]]></SectionText></StyledQuestion>)";

// One record per source line: code, type, then its value lines.
QByteArray HandWrittenQuiz()
{
    // clang-format off
    return Lines({
        // Quiz settings.
        "0", "2", "World Geography",
        "1", "2", "Ms. Ortega",
        "2", "1", "30",
        "3", "1", "1",
        "4", "2", "Read each question.",
        "21", "3", "", "", "Read each question carefully.<13CHR><10CHR>Good luck!", "",
        "5", "0", "0",
        "6", "0", "1",
        "7", "0", "1",
        "8", "0", "0",
        "9", "0", "0",
        "10", "0", "1",
        "11", "0", "1",
        "12", "0", "1",
        "13", "0", "1",
        "14", "0", "0",
        "15", "2", "Danube",
        "15", "2", "Volga",
        "20", "2", "quiz-password",
        "22", "0", "1",
        "23", "2", "500",
        "24", "1", "1",
        "25", "0", "0",
        "26", "3", "", "", "4711", "",
        "27", "1", "0",
        "41", "3", "", "", "1234", "",
        "43", "2", "312",
        "50", "1", "6",
        "51", "1", "2",
        "52", "1", "1",
        "54", "0", "1",
        "55", "1", "1",
        // Evaluation bands, in thousandths.
        "56", "3", "", "", "90000", "",
        "57", "3", "", "", "Excellent", "",
        "56", "3", "", "", "50000", "",
        "57", "3", "", "", "Keep practising", "",
        "58", "1", "2",
        // Quiz-level attachments: picture bytes with escaped line ends, a link, a styled text.
        "60", "3", "Map", "europe.png", "\x89PNG<13CHR><10CHR>\x1a<10CHR>", "",
        "61", "3", "Atlas", "", "https://atlas.example.test/europe", "",
        "63", "3", "Notes", "notes.rtf", "Rivers of Europe", kStyledNotes,
        "64", "3", "", "", "10,20,640,480", "",
        // A class roster.
        "36", "3", "", "", "Period 1", "",
        "37", "3", "", "", "Ann Lee", "",
        "38", "3", "", "", "S-1", "",
        "39", "3", "", "", "ann@school.test", "",
        "40", "3", "", "", "roster-pw", "",
        "37", "3", "", "", "Bo Chen", "",
        // Directory settings.
        "70", "3", "ldap.school.test", "", "", "",
        "71", "3", "636", "", "", "",
        "72", "3", "dc=school,dc=test", "", "", "",
        "73", "0", "1",
        "74", "1", "1",
        "75", "1", "3",
        "76", "3", "sAMAccountName", "", "", "",
        "77", "0", "0",
        "78", "0", "1",

        // 1: multiple choice, with a styled text, a styled choice and a picture.
        "100", "2", "Capital of France?",
        "171", "3", "", "", "Capital of France?", "",
        "176", "3", "", "", kStyledTitle, "",
        "107", "1", "1",
        "108", "2", "Paris",
        "109", "2", "London",
        "110", "2", "Berlin",
        "327", "3", "", "", kStyledLondon, "",
        "159", "1", "1",
        "170", "1", "2",
        "173", "2", "2000",
        "163", "3", "Flag", "fr.png", "PNGDATA", "",
        // 2: fill in the blank, with an explanation in short and long form.
        "100", "2", "Capital of Italy?",
        "171", "3", "", "", "Capital of Italy?", "",
        "107", "1", "2",
        "160", "2", "Rome",
        "160", "2", "Roma",
        "179", "1", "101",
        "162", "2", "Rome is on the",
        "172", "3", "", "", "Rome is on the Tiber.", "",
        "170", "1", "1",
        "173", "2", "1500",
        // 3: essay, single line, with a text-file attachment.
        "100", "2", "Describe the Alps.",
        "171", "3", "", "", "Describe the Alps.", "",
        "107", "1", "3",
        "177", "0", "1",
        "170", "1", "5",
        "173", "2", "5000",
        "166", "3", "Reading", "alps.txt", "The Alps are high.", "",
        // 4: true/false, with a web link.
        "100", "2", "Spain is in Europe.",
        "171", "3", "", "", "Spain is in Europe.", "",
        "107", "1", "4",
        "161", "1", "1",
        "170", "1", "1",
        "173", "2", "1000",
        "164", "3", "Wiki", "", "https://wiki.example.test/Spain", "",
        // 5: matching; the third left side arrives split over three strings.
        "100", "2", "Match the capitals.",
        "171", "3", "", "", "Match the capitals.", "",
        "107", "1", "5",
        "174", "3", "", "", "France", "Paris",
        "174", "3", "", "", "Spain", "Madrid",
        "174", "3", "It", "a", "ly", "Rome",
        "170", "1", "3",
        "173", "2", "3000",
        "165", "3", "Anthem", "anthem.mp3", "ID3<191CHR>DATA", "",
        // 6: multiple select; choice 2 arrives again in its long form.
        "100", "2", "Which rivers flow into the Black Sea?",
        "171", "3", "", "", "Which rivers flow into the Black Sea?", "",
        "107", "1", "6",
        "108", "2", "Danube",
        "109", "2", "Dniester (short)",
        "301", "3", "", "", "Dniester, the long form of this choice", "",
        "110", "2", "Thames",
        "178", "3", "", "", "1,2", "",
        "170", "1", "2",
        "173", "2", "2000",
        "167", "3", "Legend", "legend.xml", "Blue: rivers", kStyledLegend,
        // 7: numeric with partial credit, and a server identifier.
        "100", "2", "Value of pi?",
        "171", "3", "", "", "Value of pi?", "",
        "107", "1", "7",
        "181", "3", "", "", "3.14159", "",
        "182", "1", "1",
        "183", "3", "", "", "0.01", "",
        "184", "0", "0",
        "185", "1", "0",
        "186", "0", "1",
        "187", "3", "", "", "50", "",
        "188", "1", "0",
        "189", "3", "", "", "0.1", "",
        "190", "0", "1",
        "191", "1", "2",
        "170", "1", "1",
        "173", "2", "1000",
        "180", "3", "", "", "99", "",
        // 8: survey, worth nothing.
        "100", "2", "Did you enjoy this quiz?",
        "171", "3", "", "", "Did you enjoy this quiz?", "",
        "107", "1", "8",
        "192", "3", "", "", "Yes~`~No~`~Maybe", "",
        "170", "1", "0",
        "173", "2", "0",

        // The student's stopped attempt, to be resumed.
        "200", "2", "Ann Lee",
        "220", "2", "student-pw",
        "221", "2", "S-1",
        "222", "2", "ann@school.test",
        "229", "3", "", "", "cn=Ann Lee,dc=school,dc=test", "",
        "223", "3", "", "", "3800000000", "",
        "224", "3", "", "", kStyledGraderNotes, "",
        "225", "3", "", "", "77", "",
        "226", "3", "", "", "browser-1", "",
        "227", "1", "-1",
        "228", "3", "", "", "600", "",
        "210", "1", "0", "211", "3", "0", "", "", "", "201", "1", "1",
        "210", "1", "0", "211", "3", "0", "", "", "", "202", "2", "rome",
        "210", "1", "0", "211", "3", "0", "", "", "",
        "213", "3", "", "", "Good start", "",
        "203", "3", "", "0", "-1", "My essay<13CHR><10CHR>second line",
        "210", "1", "250", "211", "3", "250", "", "", "", "204", "1", "2",
        "210", "1", "0", "211", "3", "350", "1", "", "", "205", "3", "", "0,0;1,2;2,1", "", "",
        "210", "1", "0", "211", "3", "0", "", "", "", "206", "3", "", "", "1,2,1", "",
        "210", "1", "0", "211", "3", "0", "", "", "", "207", "3", "", "", "3.14", "",
        "210", "1", "0", "211", "3", "0", "", "", "", "208", "1", "2",
    });
    // clang-format on
}

// Checks one style run field by field. It returns void because the fatal ASSERT macros need that,
// and a fatal failure ends only this helper: the calling test carries on. Callers therefore assert
// the size of the run list themselves before indexing into it.
void ExpectRun(const std::shared_ptr<FormattedTextRun>& run, const QString& text, const QString& font,
    int32_t size, const QColor& color, bool bold, bool italic, bool underline)
{
    // Must come first, since the checks below dereference the pointer.
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Text, text);
    EXPECT_EQ(run->TextFont, font);
    EXPECT_EQ(run->TextSize, size);
    EXPECT_EQ(run->TextColor, color);
    EXPECT_EQ(run->Bold, bold);
    EXPECT_EQ(run->Italic, italic);
    EXPECT_EQ(run->Underline, underline);
}

} // namespace

// Decodes the hand-written stream once and checks the result section by section. The sizes and
// pointers that later lines index or dereference are mostly checked with ASSERT, so a short list
// ends the test instead of crashing it. When a record is added to the stream, its expected value
// belongs in the matching section here.
TEST(QuizDownload, HandWrittenQuizDecodesToTheExpectedDocument)
{
    SmartReadBuffer buffer;
    // In this line form a record is its code, its type and its values: types 0, 1 and 2 are
    // followed by one value line, type 3 by four. Dropping one of the empty strings of a type 3
    // record would shift the records after it.
    buffer.SetBinaryData(HandWrittenQuiz());
    Quiz quiz;
    // Both start positions are 1, the first place in an empty quiz, and no progress sink is
    // passed. The reader's own message is printed on failure because it names the record that was
    // refused.
    ASSERT_TRUE(quiz.ReadFromBuffer(buffer, 1, 1, nullptr)) << quiz.ReadErrorMessage().toStdString();
    EXPECT_TRUE(quiz.ReadErrorMessage().isEmpty());

    // Settings.
    EXPECT_EQ(quiz.name, "World Geography");
    EXPECT_EQ(quiz.author, "Ms. Ortega");
    EXPECT_EQ(quiz.timeLimit, 30);
    EXPECT_EQ(quiz.period, 1);
    // Two records feed this field: 4 brings the short "Read each question." and 21 the long text.
    // The later, longer one wins. The <13CHR> and <10CHR> escapes become a carriage return and a
    // line feed, which could not stand as they are in a form that uses lines as separators.
    EXPECT_EQ(quiz.moreInfo, "Read each question carefully.\r\nGood luck!");
    EXPECT_FALSE(quiz.giveRandomOrder);
    EXPECT_TRUE(quiz.requireToFinish);
    EXPECT_TRUE(quiz.showStudentsResults);
    EXPECT_FALSE(quiz.onlyShowScore);
    EXPECT_FALSE(quiz.MCRandom);
    EXPECT_TRUE(quiz.useWordBank);
    EXPECT_TRUE(quiz.wbUseFillBlank);
    EXPECT_TRUE(quiz.wbAlsoIncludeMore);
    EXPECT_TRUE(quiz.wbIncludeMC);
    EXPECT_FALSE(quiz.wbClicking);
    // Record 15 appears twice and adds a word each time instead of replacing the earlier one.
    EXPECT_EQ(quiz.wbAdditional, QStringList({ "Danube", "Volga" }));
    EXPECT_EQ(quiz.password, "quiz-password");
    EXPECT_TRUE(quiz.doDeductWrong);
    // Record 23 counts in thousandths, so its 500 becomes 0.5.
    EXPECT_DOUBLE_EQ(quiz.deductWrongAmount, 0.5);
    EXPECT_EQ(quiz.deductWrongType, 1);
    EXPECT_FALSE(quiz.hideDesktop);
    // Sent as text in the third string of record 26 and converted to a number.
    EXPECT_EQ(quiz.ServerID, 4711);
    EXPECT_EQ(quiz.ServerIDType, 0);
    EXPECT_EQ(quiz.PrivateID, 1234);
    // The digits of record 43 are read as hexadecimal: the text "312" gives 0x312, which is 786 in
    // decimal, not 312.
    EXPECT_EQ(quiz.FileVersion, 0x312);
    EXPECT_EQ(quiz.QuizType, 6);
    EXPECT_EQ(quiz.CurrentStatus(), 0); // type 6 sets the status from -1 to 0
    EXPECT_EQ(quiz.NameOption, 2);
    EXPECT_EQ(quiz.ListPasswordOption, 1);
    EXPECT_TRUE(quiz.EvaluateByScore);
    EXPECT_EQ(quiz.EvaluateOption, 1);
    EXPECT_EQ(quiz.PointDisplayOption, 2);
    EXPECT_TRUE(quiz.ListAllowRetake);
    // Record 64 holds the window rectangle as one comma-separated text, "10,20,640,480", split in
    // the order x, y, width, height.
    EXPECT_EQ(quiz.WindowPositionX, 10);
    EXPECT_EQ(quiz.WindowPositionY, 20);
    EXPECT_EQ(quiz.WindowPositionWidth, 640);
    EXPECT_EQ(quiz.WindowPositionHeight, 480);

    // Evaluation bands.
    ASSERT_EQ(quiz.EvaluationEntries.size(), 2);
    // Records 56 and 57 come in pairs, a threshold and then its message. 90000 thousandths become
    // 90 and 50000 become 50, and the bands stay in stream order.
    EXPECT_DOUBLE_EQ(quiz.EvaluationEntries[0]->MinScore, 90);
    EXPECT_EQ(quiz.EvaluationEntries[0]->Message, "Excellent");
    EXPECT_DOUBLE_EQ(quiz.EvaluationEntries[1]->MinScore, 50);
    EXPECT_EQ(quiz.EvaluationEntries[1]->Message, "Keep practising");

    // Quiz-level attachments.
    ASSERT_EQ(quiz.Resources.size(), 3);
    // The record code decides the attachment type: 60 gives a picture, 61 a web link and 63 a
    // styled text. The first string is the name and the second the original file name.
    EXPECT_EQ(quiz.Resources[0]->type, resource::kPicture);
    EXPECT_EQ(quiz.Resources[0]->name, "Map");
    EXPECT_EQ(quiz.Resources[0]->originalName, "europe.png");
    // The raw byte 0x89 has to survive unchanged, as it is not valid UTF-8 on its own; a trip
    // through a text type would damage it. The escaped line ends inside the picture data are
    // turned back into real bytes.
    EXPECT_EQ(quiz.Resources[0]->mySoundMovieDAT, QByteArray("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(quiz.Resources[1]->type, resource::kWebLink);
    EXPECT_EQ(quiz.Resources[1]->name, "Atlas");
    EXPECT_EQ(quiz.Resources[1]->myWebLink, "https://atlas.example.test/europe");
    // A link's address goes to myWebLink, so the binary field has to stay empty even though both
    // values arrive in the third string.
    EXPECT_TRUE(quiz.Resources[1]->mySoundMovieDAT.isEmpty());
    EXPECT_EQ(quiz.Resources[2]->type, resource::kStyledText);
    EXPECT_EQ(quiz.Resources[2]->name, "Notes");
    EXPECT_EQ(quiz.Resources[2]->originalName, "notes.rtf");
    EXPECT_EQ(quiz.Resources[2]->myTextFile, "Rivers of Europe");
    // Filled from the fourth string. The plain text above is kept beside it rather than replaced
    // by it.
    ASSERT_TRUE(quiz.Resources[2]->myTextFileStyled);
    ASSERT_EQ(quiz.Resources[2]->myTextFileStyled->StyleRuns().size(), 1);
    ExpectRun(quiz.Resources[2]->myTextFileStyled->StyleRuns()[0], "Rivers of Europe", "Geneva", 10,
        QColor(0, 0, 0), false, false, false);

    // Roster; the cursors are released at the end of the stream.
    ASSERT_EQ(quiz.ListOfNames.size(), 1);
    // Record 36 opens a list, record 37 adds a student to it, and records 38 to 40 fill in the
    // student added last. The order of these records is therefore what ties a value to its owner.
    EXPECT_EQ(quiz.ListOfNames[0]->Name, "Period 1");
    ASSERT_EQ(quiz.ListOfNames[0]->Students.size(), 2);
    const auto& ann = quiz.ListOfNames[0]->Students[0];
    EXPECT_EQ(ann->Name, "Ann Lee");
    EXPECT_EQ(ann->ID, "S-1");
    EXPECT_EQ(ann->Email, "ann@school.test");
    EXPECT_EQ(ann->Password, "roster-pw");
    // Only record 37 was sent for this student. Empty fields show that the values sent earlier
    // stayed with the first student and were not carried over.
    const auto& bo = quiz.ListOfNames[0]->Students[1];
    EXPECT_EQ(bo->Name, "Bo Chen");
    EXPECT_TRUE(bo->ID.isEmpty());
    EXPECT_TRUE(bo->Email.isEmpty());
    EXPECT_TRUE(bo->Password.isEmpty());
    EXPECT_FALSE(QuizDecoderTestAccess::currList(quiz));
    EXPECT_FALSE(QuizDecoderTestAccess::currStud(quiz));

    // Directory settings.
    ASSERT_TRUE(quiz.LDAPInformation);
    EXPECT_EQ(quiz.LDAPInformation->ServerAddress, "ldap.school.test");
    // The port comes as the text "636" in the first string, unlike many other values, which sit in
    // the third.
    EXPECT_EQ(quiz.LDAPInformation->ServerPort, 636);
    EXPECT_EQ(quiz.LDAPInformation->SearchBase, "dc=school,dc=test");
    EXPECT_TRUE(quiz.LDAPInformation->UseSSL);
    EXPECT_EQ(quiz.LDAPInformation->SearchScope, 1);
    EXPECT_EQ(quiz.LDAPInformation->NameOption, 3);
    EXPECT_EQ(quiz.LDAPInformation->UserIDAttribute, "sAMAccountName");
    EXPECT_FALSE(quiz.LDAPInformation->RequireAuthentication);

    // Questions: positions, owners and the fields of each type, one question of every type in
    // the types' order.
    ASSERT_EQ(quiz.QuestionCount(), questionRecord::kTypeCount);
    for (int32_t i = 1; i <= questionRecord::kTypeCount; ++i) {
        // Positions are 1-based, and index has to agree with the position used for the lookup. The
        // parent pointer must refer to this very quiz object.
        EXPECT_EQ(quiz.Question(i)->index, i);
        EXPECT_EQ(quiz.Question(i)->parent, &quiz);
        // Question i carries the value i in record 107, so the types run upwards from kFirstType.
        // A new question type needs a new question in the stream, or the count check above fails.
        EXPECT_EQ(quiz.Question(i)->questionType, questionRecord::kFirstType + i - 1);
    }

    const auto mc = quiz.Question(1);
    EXPECT_EQ(mc->question, "Capital of France?");
    ASSERT_TRUE(mc->StyledQuestion);
    ASSERT_EQ(mc->StyledQuestion->StyleRuns().size(), 2);
    // The trailing space in "Capital of " is part of the run. Trimming it would join the two runs
    // into "Capital ofFrance?".
    ExpectRun(mc->StyledQuestion->StyleRuns()[0], "Capital of ", "Times", 14, QColor(0xCC, 0, 0), true, false,
        false);
    ExpectRun(
        mc->StyledQuestion->StyleRuns()[1], "France?", "Times", 14, QColor(0, 0, 0), false, true, false);
    EXPECT_EQ(mc->Choice(1), "Paris");
    // The choice number is the record code minus 107 for the short form, so record 109 is choice
    // 2.
    EXPECT_EQ(mc->Choice(2), "London");
    EXPECT_EQ(mc->Choice(3), "Berlin");
    EXPECT_EQ(mc->numChoices(), 3);
    // No styling record was sent for this choice, so the pointer stays null; choice 2 alone has
    // one.
    EXPECT_FALSE(mc->StyledChoice(1));
    ASSERT_TRUE(mc->StyledChoice(2));
    ASSERT_EQ(mc->StyledChoice(2)->StyleRuns().size(), 1);
    // 0000FF in the XML is pure blue, the last of the three colour components.
    ExpectRun(mc->StyledChoice(2)->StyleRuns()[0], "London", "Helvetica", 12, QColor(0, 0, 0xFF), false,
        false, true);
    EXPECT_EQ(mc->MCCorrectAnswer, 1);
    // Record 173 gives the points in thousandths: 2000 becomes 2.0.
    EXPECT_DOUBLE_EQ(mc->pointValue, 2.0);
    ASSERT_EQ(mc->resources.size(), 1);
    EXPECT_EQ(mc->resources[0]->type, resource::kPicture);
    EXPECT_EQ(mc->resources[0]->name, "Flag");
    EXPECT_EQ(mc->resources[0]->originalName, "fr.png");
    EXPECT_EQ(mc->resources[0]->mySoundMovieDAT, QByteArray("PNGDATA"));

    const auto fill = quiz.Question(2);
    EXPECT_EQ(fill->question, "Capital of Italy?");
    // Record 171 brings plain text only. Without a record 176 the question has no styled version.
    EXPECT_FALSE(fill->StyledQuestion);
    // The first record 160 sets the main answer, and the second goes to the list of further
    // accepted answers. Swapping the two records would swap these results.
    EXPECT_EQ(fill->TACorrectAnswer, "Rome");
    EXPECT_EQ(fill->moreCorrectAnswers, QStringList({ "Roma" }));
    EXPECT_EQ(fill->TAAnswerType, 101);
    // The long form in record 172 replaces the cut-off "Rome is on the" from record 162, which
    // comes before it.
    EXPECT_EQ(fill->wrongAnswerExplanation, "Rome is on the Tiber.");
    // Record 170 says 1 and record 173 says 1500. The value in thousandths wins, which is how
    // fractions of a point come through.
    EXPECT_DOUBLE_EQ(fill->pointValue, 1.5);
    EXPECT_TRUE(fill->resources.isEmpty());

    const auto essay = quiz.Question(3);
    EXPECT_TRUE(essay->essayIsSingleLine);
    EXPECT_DOUBLE_EQ(essay->pointValue, 5.0);
    ASSERT_EQ(essay->resources.size(), 1);
    // Record 166 gives the same resource type as a styled text, but its fourth string is empty, so
    // only the plain text is filled and the styled pointer below stays null.
    EXPECT_EQ(essay->resources[0]->type, resource::kStyledText);
    EXPECT_EQ(essay->resources[0]->name, "Reading");
    EXPECT_EQ(essay->resources[0]->originalName, "alps.txt");
    EXPECT_EQ(essay->resources[0]->myTextFile, "The Alps are high.");
    EXPECT_FALSE(essay->resources[0]->myTextFileStyled);

    const auto trueFalse = quiz.Question(4);
    // Compared as a number, not as a bool: the field takes the value of record 161 as it is.
    EXPECT_EQ(trueFalse->isTrue, 1);
    EXPECT_DOUBLE_EQ(trueFalse->pointValue, 1.0);
    ASSERT_EQ(trueFalse->resources.size(), 1);
    EXPECT_EQ(trueFalse->resources[0]->type, resource::kWebLink);
    EXPECT_EQ(trueFalse->resources[0]->myWebLink, "https://wiki.example.test/Spain");

    const auto matching = quiz.Question(5);
    // The first three strings of record 174 are joined to form the left side: "It", "a" and "ly"
    // give "Italy". The fourth string is the right side. The two lists run in parallel, so an
    // entry in one belongs to the entry at the same place in the other.
    EXPECT_EQ(matching->matches, QStringList({ "France", "Spain", "Italy" }));
    EXPECT_EQ(matching->matches2, QStringList({ "Paris", "Madrid", "Rome" }));
    EXPECT_DOUBLE_EQ(matching->pointValue, 3.0);
    ASSERT_EQ(matching->resources.size(), 1);
    EXPECT_EQ(matching->resources[0]->type, resource::kSoundMovie);
    EXPECT_EQ(matching->resources[0]->originalName, "anthem.mp3");
    // The escape <191CHR> stands for character U+00BF, which takes two bytes in UTF-8, C2 BF. That
    // differs from the picture's 0x89, which was sent as a raw byte. The literal is split because
    // D and A are hexadecimal digits and would otherwise be read as part of the \xBF escape.
    EXPECT_EQ(matching->resources[0]->mySoundMovieDAT,
        QByteArray("ID3\xC2\xBF"
                   "DATA"));

    const auto multiSelect = quiz.Question(6);
    EXPECT_EQ(multiSelect->Choice(1), "Danube");
    // The short text from record 109 is replaced by the long one from record 301. Long forms count
    // from 299, so 301 is choice 2 again and no fourth choice appears.
    EXPECT_EQ(multiSelect->Choice(2), "Dniester, the long form of this choice");
    // These choices stay out of the word bank checked at the end of the test: "Thames" is absent
    // there, and "Danube" is also an extra word from record 15.
    EXPECT_EQ(multiSelect->Choice(3), "Thames");
    // The text "1,2" of record 178 is split into choice numbers, which are 1-based.
    EXPECT_EQ(multiSelect->MSCorrectAnswers, QList<int32_t>({ 1, 2 }));
    EXPECT_DOUBLE_EQ(multiSelect->pointValue, 2.0);
    ASSERT_EQ(multiSelect->resources.size(), 1);
    EXPECT_EQ(multiSelect->resources[0]->type, resource::kStyledText);
    EXPECT_EQ(multiSelect->resources[0]->myTextFile, "Blue: rivers");
    ASSERT_TRUE(multiSelect->resources[0]->myTextFileStyled);
    ASSERT_EQ(multiSelect->resources[0]->myTextFileStyled->StyleRuns().size(), 1);
    ExpectRun(multiSelect->resources[0]->myTextFileStyled->StyleRuns()[0], "Blue: rivers", "Geneva", 9,
        QColor(0, 0x80, 0), true, false, false);

    const auto numeric = quiz.Question(7);
    // Decimal values travel as text and are parsed, so 3.14159 does not have to be scaled to
    // thousandths as points are.
    EXPECT_DOUBLE_EQ(numeric->NumericCorrectAnswer, 3.14159);
    EXPECT_EQ(numeric->NumericCalculatorOption, 1);
    EXPECT_DOUBLE_EQ(numeric->NumericFullAllow, 0.01);
    EXPECT_FALSE(numeric->NumericFullAllowIsPercent);
    EXPECT_EQ(numeric->NumericFullAllowRangeType, 0);
    EXPECT_TRUE(numeric->NumericPartialDoAllow);
    // The full and partial settings have separate records, 183 to 185 and 186 to 191. Different
    // values in each group reveal a field filled from the wrong record.
    EXPECT_DOUBLE_EQ(numeric->NumericPartialAwardAmt, 50);
    EXPECT_EQ(numeric->NumericPartialAwardType, 0);
    EXPECT_DOUBLE_EQ(numeric->NumericPartialAllow, 0.1);
    EXPECT_TRUE(numeric->NumericPartialAllowIsPercent);
    EXPECT_EQ(numeric->NumericPartialAllowRangeType, 2);
    // This belongs to the question, through record 180. The quiz's own identifier, 4711, came from
    // record 26 and has to stay apart from it.
    EXPECT_EQ(numeric->ServerID, 99);

    const auto survey = quiz.Question(8);
    // One text holds all the choices, separated by the three characters ~`~.
    EXPECT_EQ(survey->SurveyChoices, QStringList({ "Yes", "No", "Maybe" }));
    EXPECT_DOUBLE_EQ(survey->pointValue, 0.0);

    // The resumed student.
    ASSERT_EQ(quiz.StudentCount(), 1);
    const auto student = quiz.Student(1);
    EXPECT_EQ(student->index, 1);
    EXPECT_EQ(student->parent, &quiz);
    EXPECT_EQ(student->Name, "Ann Lee");
    EXPECT_EQ(student->Password, "student-pw");
    EXPECT_EQ(student->ID, "S-1");
    EXPECT_EQ(student->Email, "ann@school.test");
    EXPECT_EQ(student->LDAPDistinguishedName, "cn=Ann Lee,dc=school,dc=test");
    ASSERT_TRUE(student->TimeTaken.isValid());
    // 3800000000 is above the largest signed 32-bit value, 2147483647, so the conversion to a date
    // and back has to use a wider type throughout.
    EXPECT_EQ(General::TotalSecondsOfDate(student->TimeTaken), 3800000000);
    ASSERT_TRUE(student->GraderNotes);
    EXPECT_EQ(student->GraderNotes->Text(), "See me about question 3.");
    EXPECT_EQ(student->ServerID, 77);
    EXPECT_EQ(student->BrowserID, "browser-1");
    EXPECT_EQ(student->CurrentStatus, -1);
    EXPECT_EQ(student->TimeLimitAlreadyUsed, 600);

    // Answer records carry no question number. They are matched to questions by their order, so
    // the eight answers 201 to 208 land on questions 1 to 8.
    EXPECT_EQ(student->MCAnswerGiven(1), 1);
    EXPECT_EQ(student->TAAnswerGiven(2), "rome");
    EXPECT_EQ(student->TGAnswerGiven(3), "My essay\r\nsecond line");
    // Record 203 holds the points in its third string and the answer itself in the fourth. Here -1
    // comes back unscaled.
    EXPECT_EQ(student->TGPoints(3), -1.0);
    // The note in record 213 arrives before the answer in record 203, yet belongs to the same
    // question.
    EXPECT_EQ(student->TGNotes(3), "Good start");
    EXPECT_EQ(student->TrueFalseAnswer(4), 2);
    // Records 210 and 211 come before the answer they apply to, so their 250 belongs to question 4
    // and not to question 3.
    EXPECT_EQ(student->ForceCorrect(4), 250);
    // The pairs in "0,0;1,2;2,1" are a left index and the answer chosen for it. Both indexes start
    // at 0, unlike question numbers.
    EXPECT_EQ(student->MTAnswerGiven(5, 0), 0);
    EXPECT_EQ(student->MTAnswerGiven(5, 1), 2);
    EXPECT_EQ(student->MTAnswerGiven(5, 2), 1);
    // Record 210 says 0, but record 211 follows with 350 and a second string of "1", which makes
    // the value negative: -350.
    EXPECT_EQ(student->ForceCorrect(5), -350);
    // The stream says "1,2,1". A choice number given twice is kept once.
    EXPECT_EQ(student->MSAnswerGiven(6)->integers, QList<int32_t>({ 1, 2 }));
    EXPECT_EQ(student->NumericAnswerGiven(7), "3.14");
    EXPECT_EQ(student->SVAnswerGiven(8), 2);
    // These are the questions whose records 210 and 211 held 0. Questions 4 and 5 are left out
    // because they were checked above with other values.
    for (int32_t q : { 1, 2, 3, 6, 7, 8 })
        EXPECT_EQ(student->ForceCorrect(q), 0) << "question " << q;
    // Nothing went to a question number the quiz does not have.
    for (const auto map : { studentRecord::AnswerMap::MCAnswerGiven, studentRecord::AnswerMap::TAAnswerGiven,
             studentRecord::AnswerMap::TGAnswerGiven, studentRecord::AnswerMap::TrueFalseAnswer,
             studentRecord::AnswerMap::MTAnswersGiven, studentRecord::AnswerMap::MSAnswersGiven,
             studentRecord::AnswerMap::NMAnswerGiven, studentRecord::AnswerMap::SVAnswerGiven }) {
        // The answer kinds are walked one by one because each has its own store; an answer filed
        // one place too far would turn up in just one of them.
        for (const int32_t q : student->StoredQuestions(map))
            EXPECT_LE(q, quiz.QuestionCount());
    }

    // The word bank of this quiz: choices, accepted answers and extra words, once each, sorted.
    EXPECT_EQ(quiz.ReturnWordBank(),
        QStringList({ "Berlin", "Danube", "London", "Paris", "Roma", "Rome", "Volga" }));
}

TEST(QuizDownload, QuestionsAndStudentsLandAtTheGivenPositions)
{
    // Three questions of different types and then one student with an answer for each. The answer
    // codes follow the types, but their places follow the order: 204 is the second answer and so
    // goes to question 2, not 4.
    const QList<BSpacket> stream = {
        Str(100, "one"),
        Byte(107, 1),
        Str(100, "two"),
        Byte(107, 4),
        Str(100, "three"),
        Byte(107, 8),
        Str(200, "Ann"),
        Byte(201, 2),
        Byte(204, 1),
        Byte(208, 0),
    };

    // Read with the default start positions, which put the first question and the first student at
    // place 1.
    Quiz fresh;
    ASSERT_TRUE(ReadRecords(fresh, stream));
    ASSERT_EQ(fresh.QuestionCount(), 3);
    EXPECT_EQ(fresh.Question(3)->question, "three");
    ASSERT_EQ(fresh.StudentCount(), 1);
    EXPECT_EQ(fresh.Student(1)->MCAnswerGiven(1), 2);
    EXPECT_EQ(fresh.Student(1)->TrueFalseAnswer(2), 1);
    EXPECT_EQ(fresh.Student(1)->SVAnswerGiven(3), 0);

    // Appended after two questions already held.
    Quiz holding;
    holding.AddQuestion()->question = "old 1";
    holding.AddQuestion()->question = "old 2";
    // The last argument is the place of the first question and the one before it that of the first
    // student. With two questions held, 3 is the next free place, so the stream's three questions
    // become 3 to 5.
    ASSERT_TRUE(ReadRecords(holding, stream, 1, 3));
    ASSERT_EQ(holding.QuestionCount(), 5);
    EXPECT_EQ(holding.Question(2)->question, "old 2");
    EXPECT_EQ(holding.Question(3)->question, "one");
    EXPECT_EQ(holding.Question(5)->question, "three");
    EXPECT_EQ(holding.Question(5)->index, 5);

    // A start more than one past the end: one question is appended, then the record is refused.
    Quiz gap;
    // Place 3 in an empty quiz needs two questions before it. One is appended, the count is then
    // 1, place 3 still does not exist, and the record is refused.
    EXPECT_FALSE(ReadRecords(gap, stream, 1, 3));
    // The question appended on the way stays. A failed read does not restore the quiz to its
    // earlier state.
    EXPECT_EQ(gap.QuestionCount(), 1);
    EXPECT_TRUE(gap.Question(1)->question.isEmpty());
    EXPECT_FALSE(gap.ReadErrorMessage().isEmpty());

    // The same holds for students.
    Quiz studentGap;
    // Student place 3 with none held: again one is appended before the refusal, and it remains.
    EXPECT_FALSE(ReadRecords(studentGap, { Str(200, "Ann") }, 3, 1));
    EXPECT_EQ(studentGap.StudentCount(), 1);
}

TEST(QuizDownload, OneStudentIsReadBackIntoItsOwnPlace)
{
    Quiz quiz;
    quiz.AddStudent()->Name = "First";
    const auto second = quiz.AddStudent();
    second->Name = "Second";
    // Two answers set beforehand: the stream replaces the one for question 1 and does not mention
    // the one for question 2.
    second->SetMCAnswerGiven(1, 4);
    second->SetTAAnswerGiven(2, "kept");

    SmartReadBuffer buffer;
    buffer.SetBinaryData(LineForm({ Str(200, "Second again"), Byte(201, 3) }));
    // The student passed in tells the reader which place to fill, here 2.
    ASSERT_TRUE(quiz.ReadStudentFromBuffer(buffer, *second));
    ASSERT_EQ(quiz.StudentCount(), 2);
    // Comparing the pointers shows that the existing object was updated in place, so references
    // held elsewhere remain valid.
    EXPECT_EQ(quiz.Student(2), second);
    EXPECT_EQ(second->Name, "Second again");
    EXPECT_EQ(second->MCAnswerGiven(1), 3);
    // Reading merges into the student and does not clear it first: an answer without a record
    // keeps its old value.
    EXPECT_EQ(second->TAAnswerGiven(2), "kept");
    EXPECT_EQ(quiz.Student(1)->Name, "First");

    // A student record one past the end appends one student.
    studentRecord outsider(&quiz, 3);
    // The same buffer is used again; new data has to be set because the earlier stream has been
    // read to its end.
    buffer.SetBinaryData(LineForm({ Str(200, "Third") }));
    ASSERT_TRUE(quiz.ReadStudentFromBuffer(buffer, outsider));
    ASSERT_EQ(quiz.StudentCount(), 3);
    EXPECT_EQ(quiz.Student(3)->Name, "Third");
    // The quiz appends a record of its own and does not adopt the one passed in. That one lives on
    // the stack, so shared ownership of it would end in a second destruction.
    EXPECT_NE(quiz.Student(3).get(), &outsider);
}

TEST(QuizDownload, AnEmptyDownloadIsAFailedRead)
{
    Quiz quiz;
    SmartReadBuffer buffer;
    // An empty array still counts as data having been set. That separates this case, a false
    // result with a message, from a buffer that was never given data, which throws.
    buffer.SetBinaryData(QByteArray());
    EXPECT_FALSE(quiz.ReadFromBuffer(buffer, 1, 1, nullptr));
    EXPECT_EQ(quiz.ReadErrorMessage(), "The quiz holds no records.");
    EXPECT_EQ(quiz.QuestionCount(), 0);
    EXPECT_EQ(quiz.StudentCount(), 0);
}

TEST(QuizDownload, AStreamsOwnFailurePassesToTheCaller)
{
    Quiz quiz;
    SmartReadBuffer empty; // holds no data at all
    // ReadFromBuffer lets this exception through instead of turning it into a false result, so
    // callers have to handle both kinds of failure.
    EXPECT_THROW(quiz.ReadFromBuffer(empty, 1, 1, nullptr), NilObjectException);
}

TEST(QuizDownload, ARefusedRecordStopsTheReadAndKeepsWhatCameBefore)
{
    Quiz quiz;
    // Record 134 gives choice 134 - 107 = 27, one above the limit of 26. Records stand on both
    // sides of it to show which were applied.
    EXPECT_FALSE(ReadRecords(quiz,
        {
            Str(0, "Before"),
            Third(36, "Roster"),
            Third(37, "Entry"),
            Str(100, "Q1"),
            Byte(107, 1),
            Byte(134, 0), // choice 27
            Str(1, "After"),
            Str(100, "Q2"),
        }));
    EXPECT_EQ(quiz.name, "Before");
    // Record 1 comes after the refused one, so the author is never set.
    EXPECT_TRUE(quiz.author.isEmpty());
    // "Q1" was added before the refusal and stays; "Q2" comes later and is not read.
    EXPECT_EQ(quiz.QuestionCount(), 1);
    EXPECT_EQ(quiz.Question(1)->questionType, 1);
    // The message names the record code and the reason, so the exact text is part of what is
    // checked.
    EXPECT_EQ(quiz.ReadErrorMessage(), "Record 134 could not be applied: choice number 27 is above 26.");
    // The roster cursors are released only at the end of a stream.
    ASSERT_TRUE(QuizDecoderTestAccess::currList(quiz));
    EXPECT_EQ(QuizDecoderTestAccess::currList(quiz)->Name, "Roster");
    ASSERT_TRUE(QuizDecoderTestAccess::currStud(quiz));
    EXPECT_EQ(QuizDecoderTestAccess::currStud(quiz)->Name, "Entry");

    // A good read afterwards starts with a clean error state.
    EXPECT_TRUE(ReadRecords(quiz, { Str(1, "After") }));
    // Had the old message stayed, callers that look at the text would take the good read for a
    // failed one.
    EXPECT_TRUE(quiz.ReadErrorMessage().isEmpty());
}

namespace {

// A stream of fixed records that reports a given position after each one.
class ScriptedStream : public SmartStream
{
public:
    // The number of positions also sets the number of records, since the stream ends when they are
    // used up.
    ScriptedStream(QList<qint64> positions, qint64 length)
        : myPositions(std::move(positions))
        , myLength(length)
    { }

    // Counts the record before returning it, because getPosition looks up the place of the record
    // read last.
    BSpacket readPacket() override
    {
        ++myRead;
        return BSpacket(16, BSpacket::kBoolean); // a code without a meaning: passed over
    }
    // Writing does nothing: the reader is the only user of this stream.
    void writePacket(const BSpacket&) override { }
    void writePString(const QByteArray&) override { }
    QByteArray readPString() override { return {}; }
    bool eof() override { return myRead >= myPositions.size(); }
    void close() override { }
    bool isEncrypted() const override { return false; }
    void isEncrypted(bool) override { }
    // Valid only after at least one readPacket. Before that the index would be -1, which QList::at
    // does not accept.
    qint64 getPosition() override { return myPositions.at(myRead - 1); }
    qint64 getLength() override { return myLength; }

private:
    QList<qint64> myPositions;
    qint64 myLength;
    // Number of records handed out so far. It drives both the end of the stream and the position
    // lookup.
    qsizetype myRead = 0;
};

} // namespace

TEST(QuizDownload, ProgressMovesForwardInStepsOfMoreThanOne)
{
    // One row of the table: the script for the stream, where the bar stands at the start, and the
    // settings it should receive.
    struct Case
    {
        // Printed with a failure, as the rows share the same checks.
        const char* what;
        QList<qint64> positions;
        qint64 length;
        int startValue;
        // The exact settings in order. An empty list means that the bar must not be touched at
        // all.
        QList<int> expectedSettings;
    };
    // Progress is a percentage of the length. In the first row, position 10 of 1000 is 1 percent,
    // only 1 above the bar, so nothing is set; the bar later moves to 2 and, at position 40, to 4.
    // In the second row 10, 20 and 30 percent all lie below the 50 already shown. In the last row
    // a length of 0 leaves nothing to divide by.
    const QList<Case> cases = {
        { "rises of 1 wait, rises of 2 show", { 10, 15, 25, 26, 40 }, 1000, 0, { 2, 4 } },
        { "a bar already ahead is left alone", { 100, 200, 300 }, 1000, 50, {} },
        { "the whole read", { 250, 500, 750, 1000 }, 1000, 0, { 25, 50, 75, 100 } },
        { "a stream of length 0 reports nothing", { 0, 0 }, 0, 0, {} },
    };
    for (const Case& c : cases) {
        // Stream, progress and quiz are made anew for each row, so neither the read count nor
        // recorded values carry over.
        ScriptedStream stream(c.positions, c.length);
        RecordingProgress progress(c.startValue);
        Quiz quiz;
        // The read succeeds although the records have no meaning to the quiz: at least one was
        // read, so the stream does not count as empty.
        EXPECT_TRUE(quiz.ReadFromBuffer(stream, 1, 1, &progress)) << c.what;
        EXPECT_EQ(progress.values, c.expectedSettings) << c.what;
    }
}
