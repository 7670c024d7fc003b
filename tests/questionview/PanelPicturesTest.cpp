#include "questionview/PanelPictures.h"

#include <gtest/gtest.h>

namespace {

// A picture made for a screen's scale holds as many more pixels, paints at the size asked for and
// gives that size back, at every depth and at fractional scales too.
TEST(PanelPicturesTest, PicturesAtAScreensScaleHoldItsPixelsAndPaintAtTheirOwnSize)
{
    struct Case
    {
        QSize asked;
        int32_t depth;
        double ratio;
        QSize pixels;
    };
    const Case cases[] = {
        { { 540, 20 }, 32, 1, { 540, 20 } },
        { { 540, 20 }, 32, 2, { 1080, 40 } },
        { { 13, 7 }, 16, 1.5, { 20, 11 } },
        { { 13, 13 }, 16, 1.25, { 17, 17 } },
        { { 31, 9 }, 1, 1.75, { 55, 16 } },
    };
    for (const Case& c : cases) {
        const QImage picture = PanelPictures::NewPicture(c.asked.width(), c.asked.height(), c.depth, c.ratio);
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(picture.size(), c.pixels);
        EXPECT_EQ(picture.devicePixelRatio(), c.ratio);
        EXPECT_EQ(PanelPictures::LogicalSize(picture), c.asked);
        EXPECT_EQ(PanelPictures::Depth(picture), c.depth);
        // White throughout, to its last device pixel.
        EXPECT_EQ(QColor(picture.pixel(c.pixels.width() - 1, c.pixels.height() - 1)), QColor(Qt::white));
    }
}

} // namespace
