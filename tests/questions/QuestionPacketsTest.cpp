/*
 * Checks which numbered records WriteToStream of a questionRecord produces, in what order and with
 * what content. Apart from the closing test, which compares raw bytes from a SmartWriteBuffer, the
 * tests build a question in memory, write it to a RecordingStream and look at the recorded lines,
 * codes or packets. linesOf turns a question into lines, and withHead builds the expected lines by
 * placing a type's own records between the common opening and closing ones. Writing also closes
 * gaps between choices in the question itself, so a question that has been written may differ from
 * the one that was set up.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "streams/Encryption.h"
#include "streams/SmartWriteBuffer.h"
#include "styledtext/FormattedText.h"
#include "support/CommaLocale.h"
#include "support/EveryQuestionType.h"
#include "support/RecordingStream.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The question is taken by non-const reference because writing may renumber its choices and
// correct answers. A new stream is used for each call, so the lines of two calls on the same
// question never mix.
QStringList linesOf(questionRecord& question, bool withResources = true)
{
    RecordingStream stream;
    question.WriteToStream(stream, withResources);
    return stream.Lines();
}

std::shared_ptr<FormattedText> styled(const QString& text)
{
    return std::make_shared<FormattedText>(text, FormattedText::kPlainText);
}

// The accented caption takes one byte more in UTF-8 than it has characters, so a name written in
// another encoding or cut by character count would not compare equal.
std::shared_ptr<resource> attachment(int32_t type)
{
    auto r = std::make_shared<resource>();
    r->type = type;
    r->name = QStringLiteral("Caption \u00e9");
    r->originalName = QStringLiteral("file.bin");
    return r;
}

// The records every question ends with for the default point value and no explanation.
const QStringList kDefaultTail = { QStringLiteral("170 y:1"), QStringLiteral("173 s:1000") };

// The question text is expected twice, as the plain string 100 and as the third of the four
// strings of 171, followed by the type in 107. In the bracketed form the bars separate the four
// strings, so [||cat|meow] has two empty ones, then cat, then meow.
QStringList withHead(
    const QString& text, int32_t type, const QStringList& body, const QStringList& tail = kDefaultTail)
{
    QStringList lines = { QStringLiteral("100 s:") + text, QStringLiteral("171 [||%1|]").arg(text),
        QStringLiteral("107 y:%1").arg(type) };
    return lines + body + tail;
}

} // namespace

// Each row gives only the records between 107 and the closing 170 and 173, so a record that is
// added, lost or moved makes the whole list differ. A type beyond kLastType is expected to write
// the common records and nothing of its own.
TEST(QuestionPackets, EachTypeWritesItsAnswerRecordsInOrder)
{
    struct Case
    {
        // The label is printed on failure, as the rows share one assertion and could not be told
        // apart otherwise.
        const char* label;
        std::function<void(questionRecord&)> fill;
        int32_t type;
        QStringList body;
    };
    const Case cases[] = {
        { "multiple choice, no choices", [](questionRecord&) {}, 1, { QStringLiteral("159 y:0") } },
        { "multiple choice, a gap is closed",
            [](questionRecord& q) {
                // Slot 2 stays empty, so C moves from slot 3 to slot 2 and is written as 109
                // instead of 110. The correct answer has to follow its choice, which turns 3 into
                // 2 in record 159.
                q.SetChoice(1, QStringLiteral("A"));
                q.SetChoice(3, QStringLiteral("C"));
                q.MCCorrectAnswer = 3;
            },
            1, { QStringLiteral("108 s:A"), QStringLiteral("109 s:C"), QStringLiteral("159 y:2") } },
        { "fill in the blank, empty first answer still written",
            [](questionRecord& q) {
                // The first answer lives in TACorrectAnswer, which is left empty here. It still
                // takes the first 160 record, so the further answers X and Y keep their places as
                // second and third.
                q.moreCorrectAnswers = { QStringLiteral("X"), QStringLiteral("Y") };
                q.TAAnswerType = 101;
            },
            2,
            { QStringLiteral("160 s:"), QStringLiteral("160 s:X"), QStringLiteral("160 s:Y"),
                QStringLiteral("179 y:101") } },
        { "essay, single line", [](questionRecord& q) { q.essayIsSingleLine = true; }, 3,
            { QStringLiteral("177 b:1") } },
        { "true/false", [](questionRecord& q) { q.isTrue = 2; }, 4, { QStringLiteral("161 y:2") } },
        { "matching",
            [](questionRecord& q) {
                // Items at the same index of the two lists form one 174 record, the left item in
                // the third string and the right item in the fourth.
                q.matches = { QStringLiteral("cat"), QStringLiteral("dog") };
                q.matches2 = { QStringLiteral("meow"), QStringLiteral("woof") };
            },
            5, { QStringLiteral("174 [||cat|meow]"), QStringLiteral("174 [||dog|woof]") } },
        { "matching without pairs", [](questionRecord&) {}, 5, {} },
        { "multiple select",
            [](questionRecord& q) {
                q.SetChoice(1, QStringLiteral("A"));
                q.SetChoice(2, QStringLiteral("B"));
                q.SetChoice(3, QStringLiteral("C"));
                // There is no gap, so the numbers stay as they are, and 3,1 shows that the correct
                // choices are written in stored order and not sorted.
                q.MSCorrectAnswers = { 3, 1 };
            },
            6,
            { QStringLiteral("108 s:A"), QStringLiteral("109 s:B"), QStringLiteral("110 s:C"),
                QStringLiteral("178 [||3,1|]") } },
        { "multiple select without correct choices", [](questionRecord&) {}, 6,
            { QStringLiteral("178 [|||]") } },
        { "numeric without partial credit",
            [](questionRecord& q) {
                // With NumericPartialDoAllow left off, 186 is written as 0 and ends the numeric
                // records; 187 to 191 are left out altogether instead of being written with
                // default values.
                q.NumericCorrectAnswer = 3.25;
                q.NumericCalculatorOption = 2;
                q.NumericFullAllow = 0.5;
                q.NumericFullAllowIsPercent = true;
                q.NumericFullAllowRangeType = 1;
                q.NumericPartialAllow = 9; // not written while partial credit is off
            },
            7,
            { QStringLiteral("181 [||3.25|]"), QStringLiteral("182 y:2"), QStringLiteral("183 [||0.5|]"),
                QStringLiteral("184 b:1"), QStringLiteral("185 y:1"), QStringLiteral("186 b:0") } },
        { "numeric with partial credit",
            [](questionRecord& q) {
                q.NumericCorrectAnswer = -40;
                // Turning this on makes 186 a 1 and adds 187 to 191: the award and its type, then
                // the allowance, its percent flag and its range type. The full allowance keeps its
                // defaults and is still written as 183 to 185.
                q.NumericPartialDoAllow = true;
                q.NumericPartialAwardAmt = 50;
                q.NumericPartialAwardType = 1;
                q.NumericPartialAllow = 2.5;
                q.NumericPartialAllowIsPercent = true;
                q.NumericPartialAllowRangeType = 2;
            },
            7,
            { QStringLiteral("181 [||-40|]"), QStringLiteral("182 y:0"), QStringLiteral("183 [||0|]"),
                QStringLiteral("184 b:0"), QStringLiteral("185 y:0"), QStringLiteral("186 b:1"),
                QStringLiteral("187 [||50|]"), QStringLiteral("188 y:1"), QStringLiteral("189 [||2.5|]"),
                QStringLiteral("190 b:1"), QStringLiteral("191 y:2") } },
        { "survey, separator not escaped",
            [](questionRecord& q) {
                // The choices are joined into one string with the separator between them. The
                // separator at the end of the expected text comes from the empty third choice, and
                // the one inside the second choice is written like any other text.
                q.SurveyChoices = { QStringLiteral("Agree"), QStringLiteral("a~`~b"), QString() };
            },
            8, { QStringLiteral("192 [||Agree~`~a~`~b~`~|]") } },
        { "unknown type", [](questionRecord&) {}, questionRecord::kLastType + 1, {} },
    };
    for (const auto& c : cases) {
        questionRecord question;
        question.question = QStringLiteral("Q");
        question.questionType = c.type;
        // The type is set before the row's function runs, and that function changes only the
        // fields its type needs; the rest keep the defaults that the expected lines count on.
        c.fill(question);
        EXPECT_EQ(linesOf(question), withHead(QStringLiteral("Q"), c.type, c.body)) << c.label;
    }
    // The helper gets the whole table and a way to read a row's type, and it has to return an
    // empty list.
    EXPECT_EQ(TypesWithoutACase(cases, [](const Case& c) { return c.type; }), QList<int32_t> {});
}

// Choices 2 and 5 move to slots 1 and 2 during the write, and the checks after it show that the
// question keeps the new numbering, not just the stream.
TEST(QuestionPackets, CompactionOnWritingChangesTheQuestionInMemory)
{
    questionRecord question;
    question.questionType = questionRecord::kMultipleSelect;
    question.SetChoice(2, QStringLiteral("B"));
    question.SetChoice(5, QStringLiteral("E"));
    question.SetStyledChoice(5, styled(QStringLiteral("E")));
    // The order is kept while the numbers are mapped: 5 becomes 2 and 2 becomes 1, so the result
    // is 2,1 both in record 178 and in the list.
    question.MSCorrectAnswers = { 5, 2 };
    const QStringList lines = linesOf(question);
    EXPECT_TRUE(lines.contains(QStringLiteral("108 s:B")));
    EXPECT_TRUE(lines.contains(QStringLiteral("109 s:E")));
    EXPECT_TRUE(lines.contains(QStringLiteral("178 [||2,1|]")));
    EXPECT_EQ(question.Choice(1), QStringLiteral("B"));
    EXPECT_EQ(question.Choice(2), QStringLiteral("E"));
    // The old slot has to be emptied by the move, otherwise E would exist twice and be written
    // again next time.
    EXPECT_TRUE(question.Choice(5).isEmpty());
    // The styled form was set on slot 5 and has to travel with its plain text to slot 2.
    EXPECT_TRUE(question.StyledChoice(2));
    EXPECT_EQ(question.MSCorrectAnswers, QList<int32_t>({ 2, 1 }));
}

TEST(QuestionPackets, ExplanationPointsAndServerID)
{
    // Stays alive until the test ends, so every write below happens under it. The expected texts
    // such as 12.5 must still have a decimal point.
    const CommaLocale comma;
    struct Case
    {
        const char* label;
        QString explanation;
        double points;
        int32_t serverID;
        QStringList tail;
    };
    // Record 170 holds the points rounded to a whole number and 173 holds them times 1000 as text:
    // 1.5 gives 2 and 1500, 0.0125 gives 0 and 12.5, and -2.5 gives -3 and -2500. The explanation
    // is written twice, as 162 and 172. Record 180 appears for the server ID 42 but not for 0 or
    // -3.
    const Case cases[] = {
        { "nothing extra", QString(), 1, 0, { QStringLiteral("170 y:1"), QStringLiteral("173 s:1000") } },
        { "one and a half points", QString(), 1.5, -3,
            { QStringLiteral("170 y:2"), QStringLiteral("173 s:1500") } },
        { "above a byte", QString(), 300, 0,
            { QStringLiteral("170 y:300"), QStringLiteral("173 s:300000") } },
        { "fraction of a thousandth", QString(), 0.0125, 0,
            { QStringLiteral("170 y:0"), QStringLiteral("173 s:12.5") } },
        { "negative half rounds away from zero", QString(), -2.5, 0,
            { QStringLiteral("170 y:-3"), QStringLiteral("173 s:-2500") } },
        { "explanation and server row", QStringLiteral("Because."), 2, 42,
            { QStringLiteral("162 s:Because."), QStringLiteral("172 [||Because.|]"),
                QStringLiteral("170 y:2"), QStringLiteral("173 s:2000"), QStringLiteral("180 [||42|]") } },
    };
    for (const auto& c : cases) {
        questionRecord question;
        question.question = QStringLiteral("Q");
        // An essay adds a single record, 177, which keeps the expected body the same for all rows.
        question.questionType = questionRecord::kEssay;
        question.wrongAnswerExplanation = c.explanation;
        question.pointValue = c.points;
        question.ServerID = c.serverID;
        EXPECT_EQ(linesOf(question), withHead(QStringLiteral("Q"), 3, { QStringLiteral("177 b:0") }, c.tail))
            << c.label;
    }
}

TEST(QuestionPackets, StyledQuestionOnlyWhenItsXmlIsNotEmpty)
{
    questionRecord question;
    question.question = QStringLiteral("Plain");
    question.questionType = questionRecord::kTrueFalse;
    // The styled object exists but its text is empty, so no 176 record may appear between 171 and
    // 107.
    question.StyledQuestion = styled(QString());
    EXPECT_EQ(linesOf(question), withHead(QStringLiteral("Plain"), 4, { QStringLiteral("161 y:0") }));

    question.StyledQuestion = styled(QStringLiteral("Styled"));
    const QString xml = question.StyledQuestion->ToXML();
    ASSERT_FALSE(xml.isEmpty());
    const QStringList lines = linesOf(question);
    // Stops the test before at(2) and at(3) could read past the end of a short list.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(2), QStringLiteral("176 [||%1|]").arg(xml));
    EXPECT_EQ(lines.at(3), QStringLiteral("107 y:4"));
}

TEST(QuestionPackets, ChoiceRangesForAllTwentySixChoices)
{
    questionRecord question;
    question.questionType = questionRecord::kMultipleChoice;
    // With 200 characters each choice is long enough to be written a second time in full, so all
    // three code ranges are filled for every choice.
    const QString longText(200, QLatin1Char('x'));
    for (int32_t i = 1; i <= 26; ++i) {
        question.SetChoice(i, longText + QString::number(i));
        question.SetStyledChoice(i, styled(QString())); // an empty styled form is still written
    }
    RecordingStream stream;
    question.WriteToStream(stream, true);
    QList<int32_t> expected = { 100, 171, 107 };
    // Choice i uses 107+i for its text, 299+i for the full repeat and 325+i for the styled form:
    // 108, 300 and 326 for the first, 133, 325 and 351 for the last. The three records of one
    // choice stand together before the next choice begins.
    for (int32_t i = 1; i <= 26; ++i)
        expected << 107 + i << 299 + i << 325 + i;
    expected << 159 << 170 << 173;
    EXPECT_EQ(stream.Codes(), expected);
    // Packets 0 to 2 are 100, 171 and 107, so the first choice starts at index 3.
    EXPECT_EQ(RecordingStream::Describe(stream.packets.at(3)),
        QStringLiteral("108 s:") + longText + QStringLiteral("1"));
    EXPECT_EQ(RecordingStream::Describe(stream.packets.at(4)),
        QStringLiteral("300 [||%1|]").arg(longText + QStringLiteral("1")));
    EXPECT_EQ(RecordingStream::Describe(stream.packets.at(5)), QStringLiteral("326 [|||]"));
}

TEST(QuestionPackets, ChoiceIsRepeatedWholeWhenItsEncipheredFormIsLong)
{
    // The enciphered form is two hexadecimal digits per character of the Base64 text, whose
    // lines of 76 are joined by CR LF: 90 ASCII bytes give 244 digits, 91 give 252.
    const QString ninety(90, QLatin1Char('a'));
    const QString ninetyOne(91, QLatin1Char('a'));
    // Fewer characters than the ninety that are not repeated, but twice as many bytes: what counts
    // is the length of the enciphered UTF-8 text, not the number of characters.
    const QString sixtyEuros(60, QChar(0x20AC)); // 60 characters, 180 UTF-8 bytes
    // Fixes the lengths the table below relies on. If the enciphering changed its output size, the
    // test would stop here instead of reporting a wrong repeat.
    ASSERT_EQ(Encryption::Encrypt(ninety).size(), 244);
    ASSERT_EQ(Encryption::Encrypt(ninetyOne).size(), 252);
    ASSERT_GT(Encryption::Encrypt(sixtyEuros).size(), 250);

    const struct
    {
        QString choice;
        bool repeated;
    } cases[] = { { ninety, false }, { ninetyOne, true }, { sixtyEuros, true },
        { QString(250, QLatin1Char('b')), true } };
    for (const auto& c : cases) {
        questionRecord question;
        question.questionType = questionRecord::kMultipleChoice;
        question.SetChoice(1, c.choice);
        RecordingStream stream;
        question.WriteToStream(stream, false);
        EXPECT_EQ(stream.Codes().contains(300), c.repeated) << c.choice.size();
        if (c.repeated) {
            // The repeat follows directly after record 108 at index 3 and carries the complete
            // choice as UTF-8 in its third string.
            EXPECT_EQ(stream.packets.at(4).bString3, c.choice.toUtf8());
        }
    }
}

TEST(QuestionPackets, EmptyChoiceWritesNothingWhateverItsStyledForm)
{
    questionRecord question;
    question.questionType = questionRecord::kMultipleChoice;
    // The plain text decides whether a choice counts. A styled form without it produces neither
    // 108 nor 326, whereas a plain choice with an empty styled form does write its 326 record.
    question.SetStyledChoice(1, styled(QStringLiteral("styled only")));
    EXPECT_EQ(linesOf(question), withHead(QString(), 1, { QStringLiteral("159 y:0") }));
}

TEST(QuestionPackets, AttachmentsByKindOnlyWithResources)
{
    // Pictures and movies have to deliver these bytes unchanged in the third string.
    const QByteArray payload = QByteArray::fromHex("00ff0d0a0c3c31334348523ec2bf");
    auto picture = attachment(resource::kPicture);
    picture->mySoundMovieDAT = payload;
    auto link = attachment(resource::kWebLink);
    link->myWebLink = QStringLiteral("https://example.test/\u00fc");
    auto movie = attachment(resource::kSoundMovie);
    movie->mySoundMovieDAT = payload;
    auto text = attachment(resource::kTextFile);
    text->myTextFile = QStringLiteral("plain");
    text->myTextFileStyled = styled(QStringLiteral("ignored for a text file"));
    auto styledText = attachment(resource::kStyledText);
    // When a styled form is present, its own plain text goes into the third string and its XML
    // into the fourth, so this older text must not appear. Without a styled form, as in the next
    // attachment, myTextFile is used and the fourth string stays empty.
    styledText->myTextFile = QStringLiteral("stale");
    styledText->myTextFileStyled = styled(QStringLiteral("fresh"));
    auto styledWithoutForm = attachment(resource::kStyledText);
    styledWithoutForm->myTextFile = QStringLiteral("only plain");
    // A kind without a case of its own still writes a packet with its two names under code 170,
    // but with empty third and fourth strings, so this text is dropped.
    auto unknown = attachment(7);
    unknown->myTextFile = QStringLiteral("not written");

    questionRecord question;
    question.questionType = questionRecord::kEssay;
    question.resources = { picture, link, movie, text, styledText, styledWithoutForm, unknown };

    RecordingStream without;
    question.WriteToStream(without, false);
    EXPECT_EQ(without.Codes(), QList<int32_t>({ 100, 171, 107, 177, 170, 173 }));

    RecordingStream with;
    question.WriteToStream(with, true);
    // Six records of the question plus one for each of the seven attachments; the loop below
    // indexes up to 12 and needs them all.
    ASSERT_EQ(with.packets.size(), 13);
    const QByteArray name = QStringLiteral("Caption \u00e9").toUtf8();
    const struct
    {
        int32_t code;
        QByteArray third;
        QByteArray fourth;
    } expected[] = {
        { 163, payload, {} },
        { 164, QStringLiteral("https://example.test/\u00fc").toUtf8(), {} },
        { 165, payload, {} },
        { 166, "plain", {} },
        { 167, "fresh", styledText->myTextFileStyled->ToXML().toUtf8() },
        { 167, "only plain", {} },
        { 170, {}, {} },
    };
    for (int k = 0; k < 7; ++k) {
        // Attachments come after the closing point records, in the order of the resources list, so
        // the first one is at index 6.
        const BSpacket& p = with.packets.at(6 + k);
        EXPECT_EQ(p.code, expected[k].code) << k;
        EXPECT_EQ(p.type, BSpacket::kFourStrings) << k;
        EXPECT_EQ(p.bString, name) << k;
        EXPECT_EQ(p.bString2, QByteArray("file.bin")) << k;
        EXPECT_EQ(p.bString3, expected[k].third) << k;
        EXPECT_EQ(p.bString4, expected[k].fourth) << k;
    }
}

TEST(QuestionPackets, MissingAttachmentAndUnequalPairsAreErrors)
{
    questionRecord question;
    question.questionType = questionRecord::kEssay;
    // The null entry is only reached after the question's own records are out, which is why all
    // six codes are still in the stream after the exception.
    question.resources = { nullptr };
    RecordingStream stream;
    EXPECT_THROW(question.WriteToStream(stream, true), NilObjectException);
    // The records before the failure stay written.
    EXPECT_EQ(stream.Codes(), QList<int32_t>({ 100, 171, 107, 177, 170, 173 }));

    questionRecord matching;
    matching.questionType = questionRecord::kMatching;
    // matches2 stays empty, so the left item at index 0 has no partner and writing it throws.
    matching.matches = { QStringLiteral("left") };
    RecordingStream other;
    EXPECT_THROW(matching.WriteToStream(other, true), OutOfBoundsException);
}

TEST(QuestionPackets, LineFormHasExactBytes)
{
    questionRecord question;
    question.question = QStringLiteral("2+2?");
    question.questionType = questionRecord::kTrueFalse;
    question.isTrue = 1;
    SmartWriteBuffer buffer;
    question.WriteToStream(buffer, true);
    // Each record is its code, a number for its packet form and its values, every one on a line
    // ended by CR LF. Form 1 is followed by a whole number, 2 by one string and 3 by four strings,
    // so 171 has two empty lines, the text and another empty line. Empty strings keep their line,
    // which holds the positions of the others.
    EXPECT_EQ(buffer.GetBinaryData(true),
        QByteArray("100\r\n2\r\n2+2?\r\n"
                   "171\r\n3\r\n\r\n\r\n2+2?\r\n\r\n"
                   "107\r\n1\r\n4\r\n"
                   "161\r\n1\r\n1\r\n"
                   "170\r\n1\r\n1\r\n"
                   "173\r\n2\r\n1000\r\n"));
}
