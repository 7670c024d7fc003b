// The installed fonts as the program's text takes them: which characters Qt finds no font for is
// read from fontconfig's list, without Qt searching.
#include "fonts/TextFonts.h"

#include "styledtext/UnfoundCharacters.h"
#include "support/FontSearches.h"

#include <gtest/gtest.h>

namespace {

const char32_t kUnassigned = 0x7E70E;
const char32_t kThaana = 0x078B;

// Which characters they are is read from the installed fonts' list and their own tables: learning
// it makes Qt search nothing, not even once in the run.
TEST(TextFonts, UnfoundCharactersAreLearnedWithoutQtSearchingTheFonts)
{
    TextFonts::ForgetForTesting();
    LogCapture log;
    const struct
    {
        const char* name;
        char32_t character;
        bool unfound;
    } cases[] = {
        { "Thaana, which no installed font names for shaping", kThaana, true },
        { "an unassigned character", kUnassigned, true },
        { "a private-use character", 0xE000, true },
        { "Devanagari, which Noto Sans Devanagari names", 0x0939, false },
        { "N'Ko, which DejaVu Sans names", 0x07CA, false },
        { "Cyrillic", 0x0416, false },
        { "Latin", U'e', false },
    };
    for (const auto& each : cases)
        EXPECT_EQ(UnfoundCharacters::IsUnfound(each.character), each.unfound) << each.name;
    EXPECT_EQ(FontsTriedForAScript(log), 0);
}

} // namespace
