/*
 * Checks the defaults of the RTFAttributes formatting state, that MakeCopy yields an independent
 * value, and that the two clearing methods reset different parts of it. ClearCharacter takes an
 * RTFDoc because the font goes back to the default of that document, not to zero.
 */
#include "rtfhtml/RTFAttributes.h"

#include "rtfhtml/RTFDoc.h"

#include <gtest/gtest.h>

namespace {

TEST(RTFAttributes, NewState)
{
    const RTFAttributes state;
    EXPECT_EQ(state.TextSize, 12);
    EXPECT_EQ(state.FontID, 0);
    EXPECT_EQ(state.ColorID, 0);
    EXPECT_EQ(state.UnicodeByteLength, 0);
    EXPECT_EQ(state.PAlignment, 0);
    EXPECT_EQ(state.LastFontDefNumber, 0);
    EXPECT_EQ(state.LastColorDefNumber, 0);
    EXPECT_FALSE(state.Bold || state.Italic || state.Underline || state.IsFontTable || state.IsColorTable
        || state.Ignore || state.Subscript || state.Superscript);
}

TEST(RTFAttributes, CopiesAreIndependent)
{
    RTFAttributes source;
    source.Bold = true;
    source.FontID = 4;
    source.ColorID = 3;
    source.TextSize = 9;
    source.Subscript = true;
    source.Ignore = true;
    source.UnicodeByteLength = 1;
    source.IsColorTable = true;
    source.LastColorDefNumber = 2;

    RTFAttributes copy = source.MakeCopy();
    EXPECT_TRUE(copy.Bold);
    EXPECT_EQ(copy.FontID, 4);
    EXPECT_EQ(copy.ColorID, 3);
    EXPECT_EQ(copy.TextSize, 9);
    EXPECT_TRUE(copy.Subscript);
    EXPECT_TRUE(copy.Ignore);
    EXPECT_EQ(copy.UnicodeByteLength, 1);
    EXPECT_TRUE(copy.IsColorTable);
    EXPECT_EQ(copy.LastColorDefNumber, 2);

    // Changes are made on both sides after the copy, so shared storage would show up in either
    // direction.
    copy.Bold = false;
    copy.TextSize = 30;
    EXPECT_TRUE(source.Bold);
    EXPECT_EQ(source.TextSize, 9);
    source.FontID = 7;
    EXPECT_EQ(copy.FontID, 4);
}

TEST(RTFAttributes, ClearCharacterAndParagraph)
{
    const RTFDoc doc(QStringLiteral("\\deff3"));
    ASSERT_EQ(doc.DefaultFontID, 3);
    RTFAttributes state;
    state.Bold = state.Italic = state.Underline = state.Superscript = true;
    state.FontID = 5;
    state.ColorID = 2;
    state.TextSize = 18;
    state.PAlignment = 1;
    // FontID goes from 5 to 3, the number given by \deff3, and the colour goes to 0. Superscript,
    // text size and alignment are set beforehand to show that they survive.
    state.ClearCharacter(doc);
    EXPECT_FALSE(state.Bold || state.Italic || state.Underline);
    EXPECT_EQ(state.FontID, 3);
    EXPECT_EQ(state.ColorID, 0);
    EXPECT_TRUE(state.Superscript);
    EXPECT_EQ(state.TextSize, 18);
    EXPECT_EQ(state.PAlignment, 1);

    // Set again because ClearCharacter has just turned it off; ClearParagraph must leave it alone.
    state.Bold = true;
    state.ClearParagraph();
    EXPECT_EQ(state.PAlignment, 0);
    EXPECT_TRUE(state.Bold);
}

} // namespace
