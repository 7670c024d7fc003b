/*
 * Checks the rectangles that RootWindowGaps::Uncovered gives for a root window and its screens,
 * using plain sizes and no display. Each case compares the covered area as a region, then looks at
 * the rectangles one by one: inside the root, off the screens and apart from each other.
 */
#include "lockdown/RootWindowGaps.h"

#include <QRegion>
#include <gtest/gtest.h>

namespace {

// A region merges what overlaps and forgets how it was cut, so two lists are equal here when they
// cover the same area. The L-shaped gap of the stacked screens may thus come back in either cut.
QRegion regionOf(const QList<QRect>& rectangles)
{
    QRegion region;
    for (const QRect& rectangle : rectangles)
        region += rectangle;
    return region;
}

// Whatever part of the root window no screen covers gets a rectangle of its own, and nothing
// else does: a classic Xinerama desktop, where Qt sees one screen of a wider root window, has the
// other monitor's part covered too.
TEST(RootWindowGapsTest, TheRectanglesCoverWhatNoScreenCovers)
{
    // Rectangles are x, y, width and height. Beside a screen 1024 high, one of 768 leaves a strip
    // 1024 - 768 = 256 high that starts at y = 768.
    const struct
    {
        const char* desktop;
        QSize root;
        QList<QRect> screens;
        QList<QRect> uncovered;
    } cases[] = {
        { "one screen filling the root", { 1280, 1024 }, { { 0, 0, 1280, 1024 } }, {} },
        { "classic Xinerama: Qt sees the first of two", { 2304, 1024 }, { { 0, 0, 1280, 1024 } },
            { { 1280, 0, 1024, 1024 } } },
        { "two screens side by side", { 2304, 1024 }, { { 0, 0, 1280, 1024 }, { 1280, 0, 1024, 1024 } }, {} },
        { "a lower screen beside a taller one", { 2304, 1024 },
            { { 0, 0, 1280, 1024 }, { 1280, 0, 1024, 768 } }, { { 1280, 768, 1024, 256 } } },
        { "screens stacked, the lower narrower", { 1280, 2048 },
            { { 0, 0, 1280, 1024 }, { 0, 1024, 1024, 768 } },
            { { 1024, 1024, 256, 768 }, { 0, 1792, 1280, 256 } } },
        { "a screen cloned onto another", { 1920, 1080 }, { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 } },
            {} },
        { "a screen reaching past the root", { 1280, 1024 }, { { -100, -100, 2000, 2000 } }, {} },
        { "the second screen in the middle of a wider root", { 3000, 1000 },
            { { 0, 0, 1000, 1000 }, { 2000, 0, 1000, 1000 } }, { { 1000, 0, 1000, 1000 } } },
        { "no screen at all", { 800, 600 }, {}, { { 0, 0, 800, 600 } } },
        { "an empty root", { 0, 0 }, { { 0, 0, 1280, 1024 } }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        const QList<QRect> got = RootWindowGaps::Uncovered(c.root, c.screens);
        // This alone would let overlapping rectangles pass, which is why the pairs are compared
        // below.
        EXPECT_EQ(regionOf(got), regionOf(c.uncovered));
        const QRect root(QPoint(0, 0), c.root);
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(root.contains(got[i])) << i;
            // Sharing an edge is no overlap: a screen 1280 wide ends at pixel 1279, and a gap may
            // start at 1280.
            for (const QRect& screen : c.screens)
                EXPECT_FALSE(screen.intersects(got[i])) << i;
            // Starting after i compares each pair once and no rectangle with itself.
            for (qsizetype j = i + 1; j < got.size(); ++j)
                EXPECT_FALSE(got[i].intersects(got[j])) << i << " and " << j;
        }
    }
}

} // namespace
