/*
 * Pins down a text buffer whose length counts elements, not UTF-16 units: a character beyond the
 * basic plane takes one element, and growing the length adds elements without text. Each test
 * fills its own buffer, then checks the joined text and the element count, which can differ.
 * Suffix and equality checks ignore case, and suffix checks work on elements, so empty ones count
 * there too.
 */
#include "rtfhtml/StringBuffer.h"

#include "support/QtPrinters.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Two UTF-16 units in a QString, but one element once appended to a buffer.
const QString kBufferSmile = QStringLiteral("\U0001F600");

TEST(StringBuffer, NewBufferIsEmpty)
{
    const StringBuffer buffer;
    EXPECT_EQ(buffer.Len(), 0);
    EXPECT_EQ(buffer.ToString(), QString());
    EXPECT_TRUE(buffer.EndsWith(u""));
    EXPECT_FALSE(buffer.EndsWith(u"a"));
    EXPECT_EQ(buffer.Compare(u""), 0);
}

TEST(StringBuffer, AppendsOneElementPerCharacterAndSetsLength)
{
    StringBuffer buffer;
    buffer.Append(u"abc");
    buffer.Append(u"");
    EXPECT_EQ(buffer.Len(), 3);
    EXPECT_EQ(buffer.ToString(), QStringLiteral("abc"));
    EXPECT_EQ(QString(buffer), QStringLiteral("abc"));

    buffer += u"de";
    EXPECT_EQ(buffer.ToString(), QStringLiteral("abcde"));

    buffer.SetLength(1);
    EXPECT_EQ(buffer.ToString(), QStringLiteral("a"));
    EXPECT_EQ(buffer.Len(), 1);
    buffer.SetLength(0);
    EXPECT_EQ(buffer.ToString(), QString());
    EXPECT_EQ(buffer.Len(), 0);
}

TEST(StringBuffer, GrowingByLengthAddsElementsThatHoldNoText)
{
    StringBuffer buffer;
    buffer.Append(u"ab");
    buffer.SetLength(4);
    EXPECT_EQ(buffer.Len(), 4);
    EXPECT_EQ(buffer.ToString(), QStringLiteral("ab"));
    // The empty elements stand between "ab" and what comes next, and end the buffer meanwhile.
    EXPECT_FALSE(buffer.EndsWith(u"b"));
    buffer.Append(u"c");
    EXPECT_EQ(buffer.Len(), 5);
    EXPECT_EQ(buffer.ToString(), QStringLiteral("abc"));
    EXPECT_TRUE(buffer.EndsWith(u"c"));
    // The joined text is "abc", yet the last two elements are an empty one and "c", so "bc" does
    // not match.
    EXPECT_FALSE(buffer.EndsWith(u"bc"));
}

TEST(StringBuffer, AssigningATextReplacesTheBuffer)
{
    StringBuffer buffer;
    buffer.Append(u"abc");
    buffer = u"xyz";
    EXPECT_EQ(buffer.ToString(), QStringLiteral("xyz"));
    EXPECT_EQ(buffer.Len(), 3);
}

TEST(StringBuffer, EndsWithComparesTheLastCharactersIgnoringCase)
{
    // The rows include an end longer than the buffer, which must give false, and "]x]", where only
    // the last character matches.
    const struct
    {
        const char16_t* buffer;
        const char16_t* end;
        bool expected;
    } cases[] = {
        { u"x]]", u"]]", true },
        { u"]]", u"]]", true },
        { u"]", u"]]", false },
        { u"]x]", u"]]", false },
        { u"xab", u"ab", true },
        { u"xba", u"ab", false },
        { u"xAB", u"ab", true },
        { u"x--", u"--", true },
        { u"abc", u"", true },
    };
    for (const auto& c : cases) {
        StringBuffer buffer;
        buffer.Append(c.buffer);
        EXPECT_EQ(buffer.EndsWith(c.end), c.expected) << QString::fromUtf16(c.buffer).toStdString();
    }
}

TEST(StringBuffer, CompareIsAnEqualityTestIgnoringCase)
{
    StringBuffer buffer;
    buffer.Append(u"abc");
    EXPECT_EQ(buffer.Compare(u"ABC"), 0);
    // Every difference gives -1, whether the argument is greater, shorter or longer, so the sign
    // says nothing about order.
    EXPECT_EQ(buffer.Compare(u"abd"), -1);
    EXPECT_EQ(buffer.Compare(u"ab"), -1);
    EXPECT_EQ(buffer.Compare(u"abcd"), -1);
    EXPECT_TRUE(buffer == u"aBc");
    EXPECT_FALSE(buffer == u"ab");
}

TEST(StringBuffer, ACharacterBeyondTheBasicPlaneIsOneElementAndLoneSurrogatesSurvive)
{
    StringBuffer buffer;
    buffer.Append(QString(QStringLiteral("a") + kBufferSmile + QStringLiteral("b")));
    EXPECT_EQ(buffer.Len(), 3);
    EXPECT_TRUE(buffer.EndsWith(QString(kBufferSmile + QStringLiteral("b"))));
    // Cuts after the second element: three UTF-16 units remain, and the surrogate pair is not
    // split.
    buffer.SetLength(2);
    EXPECT_EQ(buffer.ToString(), QString(QStringLiteral("a") + kBufferSmile));

    // Unpaired surrogates are kept as they came, even when two of them end up side by side.
    StringBuffer lone;
    // Low surrogate before high is not a valid pair in UTF-16, so the two stay separate elements.
    lone.Append(QString(QChar(0xDC00)));
    lone.Append(QString(QChar(0xD83D)));
    EXPECT_EQ(lone.Len(), 2);
    EXPECT_EQ(lone.ToString(), QString(QChar(0xDC00)) + QChar(0xD83D));
}

} // namespace
