/*
 * Runs a table of searches through Contains of questionRecord, which returns the text to show for
 * the first match, or an empty string when there is none. Each row shapes a new question, and the
 * one loop at the end searches it and compares the result. Together the rows fix the order of the
 * search, from the point value through the question's own texts to the attachments, and the form
 * in which each kind of match is shown. Upper and lower case are treated alike.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "styledtext/FormattedText.h"
#include "support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Whatever is not a web link gets its text in myTextFile, even a picture or a movie. The rows
// about skipped kinds need this, since there has to be text that could be found by mistake.
std::shared_ptr<resource> attachment(
    int32_t type, const QString& text, std::shared_ptr<FormattedText> styled = nullptr)
{
    auto r = std::make_shared<resource>();
    r->type = type;
    if (type == resource::kWebLink)
        r->myWebLink = text;
    else
        r->myTextFile = text;
    r->myTextFileStyled = std::move(styled);
    return r;
}

// 49 characters, the word, then 45 more: the word starts at character 50.
QString longTextWith(const QString& word)
{
    QString before, after;
    // The filler runs through the alphabet in order, lower case before the word and upper case
    // after it, so the word cannot occur in it a second time and the cut positions are easy to
    // recognise.
    for (int i = 0; i < 49; ++i)
        before += QChar(u'a' + i % 26);
    for (int i = 0; i < 45; ++i)
        after += QChar(u'A' + i % 26);
    return before + word + after;
}

// An empty expected text means that nothing may be found. The name is printed on failure to tell
// the rows apart.
struct SearchCase
{
    const char* name;
    std::function<void(questionRecord&)> shape;
    QString search;
    QString expected;
};

} // namespace

TEST(QuestionSearch, FieldsInTheirOrder)
{
    // The word starts at index 49. A snippet takes up to 10 characters on each side of the match,
    // so the expected part is text.mid(39, 26): 10 before, 6 for the word and 10 after.
    const QString text = longTextWith(QStringLiteral("needle"));
    const SearchCase cases[] = {
        { "question text first",
            [](questionRecord& q) {
                q.questionType = 2;
                // Both the question and the answer contain the searched word, so the result shows
                // which of them is looked at first.
                q.question = QStringLiteral("Where is the Louvre?");
                q.TACorrectAnswer = QStringLiteral("Paris, by the Louvre");
            },
            QStringLiteral("louvre"), QStringLiteral("Where is the Louvre?") },
        { "the point value before everything else",
            [](questionRecord& q) {
                q.questionType = 7;
                // The digit 1 also occurs in the explanation and as the numeric answer, yet the
                // default point value of 1 wins with its text "1 points".
                q.wrongAnswerExplanation = QStringLiteral("1 is wrong");
                q.NumericCorrectAnswer = 1;
            },
            QStringLiteral("1"), QStringLiteral("1 points") },
        { "the point value with decimals", [](questionRecord& q) { q.pointValue = 2.5; },
            QStringLiteral("2.5"), QStringLiteral("2.5 points") },
        { "explanation",
            [](questionRecord& q) { q.wrongAnswerExplanation = QStringLiteral("Think of rivers."); },
            QStringLiteral("RIVER"), QStringLiteral("Think of rivers.") },
        { "fill in: a later answer",
            [](questionRecord& q) {
                q.questionType = 2;
                // The first answer does not match, so the search has to go on through
                // moreCorrectAnswers and return the one that does.
                q.TACorrectAnswer = QStringLiteral("one");
                q.moreCorrectAnswers = { QStringLiteral("two"), QStringLiteral("Lutetia") };
            },
            QStringLiteral("tet"), QStringLiteral("Lutetia") },
        { "true or false: the search text holds the word", [](questionRecord& q) { q.questionType = 4; },
            QStringLiteral("TRUE"), QStringLiteral("True") },
        { "true or false: a sentence with the word false", [](questionRecord& q) { q.questionType = 4; },
            QStringLiteral("is it false"), QStringLiteral("False") },
        { "true or false: part of a word finds nothing", [](questionRecord& q) { q.questionType = 4; },
            QStringLiteral("tru"), QString() },
        { "true or false: a letter goes on to the attachments",
            [](questionRecord& q) {
                // For true or false the test is turned round: the search text must contain the
                // whole word. A single e is part of both words but contains neither, so the search
                // continues with the attachments, where the link is returned whole and without
                // dots.
                q.questionType = 4;
                q.resources = { attachment(resource::kWebLink, QStringLiteral("http://example.test/e")) };
            },
            QStringLiteral("e"), QStringLiteral("http://example.test/e") },
        { "matching: the third right item",
            [](questionRecord& q) {
                q.questionType = 5;
                q.matches = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
                // A match on either side is shown as the complete pair, so finding the third right
                // item also brings up the left item at the same index.
                q.matches2 = { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("zebra") };
            },
            QStringLiteral("ZEB"), QStringLiteral("\"c\" matches to \"zebra\"") },
        { "matching: an item holding a placeholder stays as written",
            [](questionRecord& q) {
                q.questionType = 5;
                // The percent sign must come through unchanged when the two items are put into the
                // sentence.
                q.matches = { QStringLiteral("50%y") };
                q.matches2 = { QStringLiteral("half") };
            },
            QStringLiteral("half"), QStringLiteral("\"50%y\" matches to \"half\"") },
        { "multiple choice: only choices 1 to numChoices",
            [](questionRecord& q) {
                q.questionType = 1;
                q.SetChoice(1, QStringLiteral("alpha"));
                // Slot 2 is empty, which leaves this choice outside the searched range; the search
                // does not close the gap first.
                q.SetChoice(3, QStringLiteral("gamma"));
            },
            QStringLiteral("gamma"), QString() },
        { "multiple select: a choice",
            [](questionRecord& q) {
                q.questionType = 6;
                q.SetChoice(1, QStringLiteral("alpha"));
                q.SetChoice(2, QStringLiteral("beta"));
            },
            QStringLiteral("ETA"), QStringLiteral("beta") },
        { "numeric",
            [](questionRecord& q) {
                q.questionType = 7;
                // The number is searched as text, so 3.2 matches the beginning of 3.25, and the
                // whole number is returned.
                q.NumericCorrectAnswer = 3.25;
            },
            QStringLiteral("3.2"), QStringLiteral("3.25") },
        { "survey",
            [](questionRecord& q) {
                q.questionType = 8;
                q.SurveyChoices = { QStringLiteral("Never"), QStringLiteral("Often") };
            },
            QStringLiteral("ften"), QStringLiteral("Often") },
        { "essay answers are not searched", [](questionRecord& q) { q.questionType = 3; },
            QStringLiteral("essay"), QString() },
        { "text attachment snippet",
            [text](questionRecord& q) { q.resources = { attachment(resource::kTextFile, text) }; },
            QStringLiteral("NEEDLE"), QStringLiteral("...") + text.mid(39, 26) + QStringLiteral("...") },
        { "match near the start shows what is before it",
            [](questionRecord& q) {
                // Only 3 characters precede the match, so the snippet starts at the beginning of
                // the text. The dots are added on both sides even where nothing was cut off.
                q.resources
                    = { attachment(resource::kTextFile, QStringLiteral("abcNEEDLEdefghijklmnopqrstuvwxyz")) };
            },
            QStringLiteral("needle"), QStringLiteral("...abcNEEDLEdefghijklm...") },
        { "match near the end stops at the end",
            [](questionRecord& q) {
                // Of the 16 characters before the match the last 10 are kept, and after it only
                // the one that is left.
                q.resources = { attachment(resource::kTextFile, QStringLiteral("0123456789abcdefNEEDLE!")) };
            },
            QStringLiteral("needle"), QStringLiteral("...6789abcdefNEEDLE!...") },
        { "styled attachment's plain text",
            [](questionRecord& q) {
                // The searched word is only in the styled form, so the match proves that its plain
                // text is read and not just myTextFile.
                q.resources = { attachment(resource::kStyledText, QStringLiteral("plain"),
                    std::make_shared<FormattedText>(
                        QStringLiteral("styled words"), FormattedText::kPlainText)) };
            },
            QStringLiteral("words"), QStringLiteral("...styled words...") },
        { "a styled attachment without styled text is passed over",
            [](questionRecord& q) {
                // The missing styled form must not end the search or raise an error; the link
                // after it still has to be reached.
                q.resources = { attachment(resource::kStyledText, QStringLiteral("plain")),
                    attachment(resource::kWebLink, QStringLiteral("http://x.test/words")) };
            },
            QStringLiteral("words"), QStringLiteral("http://x.test/words") },
        { "a styled text that fails is passed over",
            [](questionRecord& q) {
                auto broken = std::make_shared<FormattedText>();
                // The null run makes the styled text fail when it is read. The failure has to stay
                // inside the search, which then finds the word in the second attachment.
                broken->StyleRuns().append(nullptr);
                q.resources = { attachment(resource::kStyledText, QString(), broken),
                    attachment(resource::kTextFile, QStringLiteral("words")) };
            },
            QStringLiteral("words"), QStringLiteral("...words...") },
        { "pictures and movies are skipped",
            [](questionRecord& q) {
                // Both carry the searched word in myTextFile, so the empty result comes from their
                // kind and not from a lack of text.
                auto picture = attachment(resource::kPicture, QStringLiteral("words"));
                auto movie = attachment(resource::kSoundMovie, QStringLiteral("words"));
                q.resources = { picture, movie };
            },
            QStringLiteral("words"), QString() },
        { "nothing matches", [](questionRecord& q) { q.question = QStringLiteral("abc"); },
            QStringLiteral("xyz"), QString() },
        { "an empty search finds nothing", [](questionRecord& q) { q.question = QStringLiteral("abc"); },
            QString(), QString() },
    };
    for (const SearchCase& c : cases) {
        // A new question for each row keeps fields from leaking into the next. Its point value is
        // 1 unless the row changes it, and "1 points" is searched before the rest, so a search
        // text for a new row must not occur in it by accident.
        questionRecord q;
        c.shape(q);
        EXPECT_EQ(q.Contains(c.search), c.expected) << c.name;
    }
}
