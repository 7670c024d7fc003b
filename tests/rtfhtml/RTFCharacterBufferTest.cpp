/*
 * Exercises CharacterBuffer, a forward reader over RTF text with one character of lookahead.
 * GetNext consumes, Lookahead does not, and both return kEnd once the text is used up. After an
 * opening brace has been read, GetSubSection hands out the content of that group as a buffer with
 * its own position and moves the outer one past the closing brace.
 */
#include "rtfhtml/RTFCharacterBuffer.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(CharacterBuffer, EmptyText)
{
    CharacterBuffer buffer(QString {});
    EXPECT_TRUE(buffer.IsEOF());
    EXPECT_EQ(buffer.GetNext(), CharacterBuffer::kEnd);
    EXPECT_EQ(buffer.Lookahead(), CharacterBuffer::kEnd);
    EXPECT_EQ(buffer.GetPosition(), 0);
}

TEST(CharacterBuffer, ReadsWithOneCharacterOfLookahead)
{
    CharacterBuffer buffer(QStringLiteral("ab"));
    EXPECT_EQ(buffer.Lookahead(), u'a');
    EXPECT_EQ(buffer.Lookahead(), u'a');
    EXPECT_EQ(buffer.GetPosition(), 0);
    EXPECT_EQ(buffer.GetNext(), u'a');
    EXPECT_EQ(buffer.GetPosition(), 1);
    EXPECT_FALSE(buffer.IsEOF());
    EXPECT_EQ(buffer.GetNext(), u'b');
    EXPECT_EQ(buffer.GetPosition(), 2);
    EXPECT_TRUE(buffer.IsEOF());
    // At the end nothing moves.
    EXPECT_EQ(buffer.GetNext(), CharacterBuffer::kEnd);
    EXPECT_EQ(buffer.GetPosition(), 2);
}

TEST(CharacterBuffer, RawCharactersBeyondAsciiStandForThemselves)
{
    CharacterBuffer buffer(QString::fromUtf8("é€😀"));
    // Reading goes by UTF-16 unit, so the emoji takes two calls, one for each surrogate.
    EXPECT_EQ(buffer.GetNext(), 0xE9);
    EXPECT_EQ(buffer.GetNext(), 0x20AC);
    EXPECT_EQ(buffer.GetNext(), 0xD83D);
    EXPECT_EQ(buffer.GetNext(), 0xDE00);
}

TEST(CharacterBuffer, SubSections)
{
    const struct
    {
        const char* text;
        const char* section;
        // Wider than a character, so that it can also hold kEnd.
        int32_t next; // after the section
    } cases[] = {
        { "{a{b}c}d", "a{b}c", u'd' }, { "{}x", "", u'x' },
        { "{a\\}b}x", "a\\}b", u'x' }, // an escaped closing brace does not end the group
        { "{a\\{b}x", "a\\{b", u'x' }, // nor does an escaped opening brace open one
        { "{a\\\\}x", "a\\\\", u'x' }, // an escaped backslash escapes no brace
        { "{ab", "ab", CharacterBuffer::kEnd }, // never closed: the rest of the text
        { "{", "", CharacterBuffer::kEnd },
        { "{a\\", "a\\", CharacterBuffer::kEnd }, // a backslash as the last character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CharacterBuffer buffer(QString::fromUtf8(c.text));
        ASSERT_EQ(buffer.GetNext(), u'{');
        // The opening brace must already be consumed. For "{a{b}c}d" the inner pair is counted, so
        // the section is "a{b}c" and the next character outside is "d".
        CharacterBuffer section = buffer.GetSubSection();
        EXPECT_EQ(section.Text().toString(), QString::fromUtf8(c.section));
        EXPECT_EQ(buffer.GetNext(), c.next);
        if (c.next == CharacterBuffer::kEnd) {
            EXPECT_TRUE(buffer.IsEOF());
        }
    }
}

TEST(CharacterBuffer, SectionsReadLikeBuffersOfTheirOwn)
{
    CharacterBuffer buffer(QStringLiteral("x{ab{c}}y"));
    buffer.GetNext();
    buffer.GetNext();
    CharacterBuffer section = buffer.GetSubSection();
    EXPECT_EQ(section.GetPosition(), 0);
    EXPECT_EQ(section.GetNext(), u'a');
    EXPECT_EQ(section.GetNext(), u'b');
    EXPECT_EQ(section.GetNext(), u'{');
    CharacterBuffer inner = section.GetSubSection();
    EXPECT_EQ(inner.Text().toString(), QStringLiteral("c"));
    // The inner group took the rest of the section, which now reports its own end although the
    // outer text goes on with "y".
    EXPECT_TRUE(section.IsEOF());
    EXPECT_EQ(section.GetNext(), CharacterBuffer::kEnd);
    EXPECT_EQ(section.Lookahead(), CharacterBuffer::kEnd);
    EXPECT_EQ(buffer.GetNext(), u'y');

    CharacterBuffer rest(QStringLiteral("{tail} end"));
    rest.GetNext();
    CharacterBuffer tail = rest.GetSubSection();
    tail.GetNext();
    // Only "t" has been read, so TakeRest returns "ail" and leaves the section at its end. The
    // outer buffer is unaffected and still has " end".
    EXPECT_EQ(tail.TakeRest().toString(), QStringLiteral("ail"));
    EXPECT_TRUE(tail.IsEOF());
    EXPECT_EQ(rest.Remaining().toString(), QStringLiteral(" end"));
}

} // namespace
