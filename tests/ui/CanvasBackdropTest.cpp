/*
 * Checks how a canvas gets its backdrop: from a picture set outright, or from one deferred until
 * it is needed. A deferred backdrop is given as two functions, one that makes a picture and one
 * that paints straight onto a painter. In the first two tests the maker stands for blue and the
 * painter for red, so the colour at pixel 5, 5 tells which of them was used.
 */
#include "platform/RuntimeException.h"
#include "ui/Canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage filled(const QColor& colour)
{
    QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

} // namespace

TEST(CanvasBackdrop, ADeferredPictureIsMadeOnceWhenFirstNeeded)
{
    struct Case
    {
        const char* when;
        std::function<QImage(Canvas&)> need;
    };
    const Case cases[] = {
        { "the backdrop asked for", [](Canvas& canvas) { return canvas.Backdrop(); } },
        { "the canvas painted", [](Canvas& canvas) { return canvas.grab().toImage(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Canvas canvas;
        canvas.resize(40, 20);
        int made = 0;
        canvas.SetDeferredBackdrop(
            [&made] {
                ++made;
                return filled(Qt::blue);
            },
            [](QPainter& g) { g.fillRect(0, 0, 40, 20, Qt::red); });
        EXPECT_EQ(made, 0) << "nothing is drawn while the canvas is not needed";
        const QImage seen = c.need(canvas);
        EXPECT_EQ(QColor(seen.pixel(5, 5)), QColor(Qt::blue));
        // This grab and the Backdrop call after it would run the maker again if its picture were
        // not kept, and made would pass 1.
        canvas.grab();
        EXPECT_EQ(canvas.Backdrop().pixel(5, 5), filled(Qt::blue).pixel(5, 5));
        EXPECT_EQ(made, 1) << "made once, then kept";
    }
}

TEST(CanvasBackdrop, APictureThatCannotBeMadeIsPaintedStraightOntoTheCanvas)
{
    Canvas canvas;
    canvas.resize(40, 20);
    canvas.SetDeferredBackdrop(
        []() -> QImage { throw OutOfMemoryException(QStringLiteral("Not enough memory for a picture.")); },
        [](QPainter& g) { g.fillRect(0, 0, 40, 20, Qt::red); });
    // The exception stays inside the canvas: whoever asks for the backdrop gets a null picture
    // instead.
    EXPECT_TRUE(canvas.Backdrop().isNull());
    // Every paint shows the content, not only the first.
    for (int paint = 0; paint < 2; ++paint)
        EXPECT_EQ(QColor(canvas.grab().toImage().pixel(5, 5)), QColor(Qt::red)) << "paint " << paint;
}

TEST(CanvasBackdrop, APictureSetOutrightReplacesADeferredOne)
{
    Canvas canvas;
    canvas.resize(40, 20);
    bool made = false;
    canvas.SetDeferredBackdrop(
        [&made] {
            made = true;
            return filled(Qt::blue);
        },
        [](QPainter&) {});
    canvas.SetBackdrop(filled(Qt::green));
    EXPECT_EQ(QColor(canvas.grab().toImage().pixel(5, 5)), QColor(Qt::green));
    // The grab above needed a backdrop, yet the replaced maker did not run.
    EXPECT_FALSE(made);
}
