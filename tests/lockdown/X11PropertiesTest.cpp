#include "lockdown/X11Properties.h"

#include "lockdown/X11Stacking.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using X11Properties::Piece;

// A window property of 32-bit items as the X server answers reads of it: from the offset asked for,
// at most the length asked for and at most `served` items at once, and how many bytes follow.
struct FakeProperty
{
    std::vector<uint32_t> items;
    uint32_t served = 1u << 30;
    int reads = 0;

    Piece operator()(uint32_t offset, uint32_t length)
    {
        ++reads;
        Piece piece;
        piece.found = true;
        const size_t from = std::min<size_t>(offset, items.size());
        const size_t to = std::min<size_t>({ items.size(), from + length, from + served });
        piece.items.assign(items.cbegin() + static_cast<std::ptrdiff_t>(from),
            items.cbegin() + static_cast<std::ptrdiff_t>(to));
        piece.bytesAfter = static_cast<uint32_t>((items.size() - to) * 4);
        return piece;
    }
};

// The window manager's stacking list of a desktop with this many windows, bottom first.
std::vector<uint32_t> stackingOf(size_t windows)
{
    std::vector<uint32_t> stacking(windows);
    std::iota(stacking.begin(), stacking.end(), 0x400000u);
    return stacking;
}

// A busy desktop's stacking list is longer than one read brings: a shield above the quiz window at
// its top (the last windows of the list) is seen only when the list is read to its end.
TEST(X11PropertiesTest, TheStackingListIsReadToItsEndHoweverLong)
{
    const struct
    {
        size_t windows;
        uint32_t piece;
        uint32_t served;
    } cases[] = {
        { 0, 1024, 1u << 30 },
        { 1, 1024, 1u << 30 },
        { 64, 64, 1u << 30 },
        { 65, 64, 1u << 30 },
        { 200, 64, 1u << 30 },
        { 200, 1024, 50 }, // a server that answers less than asked
        { 5000, 1024, 1u << 30 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.windows << " windows, pieces of " << c.piece << ", served " << c.served);
        FakeProperty property { stackingOf(c.windows), c.served };
        const std::vector<uint32_t> read = X11Properties::ReadWholeList(std::ref(property), c.piece);
        EXPECT_EQ(read, property.items);
        if (c.windows < 2)
            continue;
        const uint32_t quiz = property.items[c.windows - 2];
        const uint32_t shield = property.items.back();
        EXPECT_TRUE(X11Stacking::StackedAbove(read, shield, quiz));
        EXPECT_FALSE(X11Stacking::StackedAbove(read, quiz, shield));
    }
}

TEST(X11PropertiesTest, AReadThatBringsNothingMoreEndsTheList)
{
    // The property went away between two reads: what was read is kept.
    FakeProperty shrinking { stackingOf(300), 64 };
    const std::vector<uint32_t> read = X11Properties::ReadWholeList(
        [&](uint32_t offset, uint32_t length) {
            Piece piece = shrinking(offset, length);
            piece.found = offset == 0;
            return piece;
        },
        64);
    EXPECT_EQ(read, std::vector<uint32_t>(shrinking.items.cbegin(), shrinking.items.cbegin() + 64));

    // A server that says more follows but brings none: no endless reading.
    int reads = 0;
    const std::vector<uint32_t> stuck = X11Properties::ReadWholeList([&](uint32_t, uint32_t) {
        ++reads;
        return Piece { true, {}, 400 };
    });
    EXPECT_TRUE(stuck.empty());
    EXPECT_EQ(reads, 1);

    // A missing property is an empty list.
    EXPECT_TRUE(X11Properties::ReadWholeList([](uint32_t, uint32_t) { return Piece(); }).empty());
}

TEST(X11PropertiesTest, AWindowNotInTheStackingIsAboveNothing)
{
    const std::vector<uint32_t> stacking = stackingOf(3);
    EXPECT_FALSE(X11Stacking::StackedAbove(stacking, 0x999, stacking[0]));
    EXPECT_FALSE(X11Stacking::StackedAbove(stacking, stacking[2], 0x999));
    EXPECT_FALSE(X11Stacking::StackedAbove({}, 1, 2));
}

} // namespace
