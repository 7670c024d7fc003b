// The picture target's check (PictureChecks.h) passes the program's decoding and picture panel on
// pictures of every format the platform reads, wide and narrow, and catches the faults planted in
// the panel and in the program's picture reader.
#include "PictureChecks.h"
#include "platform/PlantedFaults.h"
#include "support/FuzzTargetRuns.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// A picture of the size in the format, as the target's input: the name's number (the target's
// list), then the bytes.
QByteArray pictureInput(const char* format, int nameNumber, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(picture)) << format;
    return QByteArray(1, static_cast<char>(nameNumber)) + bytes;
}

struct Picture
{
    const char* format;
    int nameNumber;
    int width;
    int height;
};

// Narrow, wide, so wide that the narrowed height would be below a pixel, and named without a
// format.
const Picture kPictures[] = {
    { "png", 1, 7, 5 },
    { "png", 0, 1200, 300 },
    { "png", 15, 2000, 1 },
    { "jpeg", 2, 900, 60 },
    { "bmp", 5, 4, 4 },
    { "ico", 6, 16, 16 },
    { "ppm", 10, 600, 2 },
    { "xpm", 12, 4, 4 },
};

PictureChecks::Outcome check(const QByteArray& input)
{
    return PictureChecks::Check(
        reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
}

} // namespace

TEST(PictureFuzzTarget, TheProgramsPicturesPass)
{
    for (const Picture& p : kPictures) {
        const PictureChecks::Outcome outcome = check(pictureInput(p.format, p.nameNumber, p.width, p.height));
        EXPECT_TRUE(outcome.compared) << p.format << ' ' << p.width << 'x' << p.height;
        EXPECT_EQ(outcome.fault, QString()) << p.format << ' ' << p.width << 'x' << p.height;
    }
    EXPECT_EQ(check(QByteArray("\x01no picture")).fault, QString());
}

// A picture narrowed to the panel without its height; a reader that swaps a picture's width and
// height, which every decode through the program's own code agrees with.
TEST(PictureFuzzTarget, FaultsPlantedInThePanelAndTheReaderAreCaught)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const struct
    {
        PlantedFaults::Fault fault;
        Picture picture;
    } cases[] = {
        { PlantedFaults::Fault::PictureNarrowedKeepsItsHeight, { "png", 0, 1200, 300 } },
        { PlantedFaults::Fault::PictureWidthAndHeightSwapped, { "png", 1, 7, 5 } },
        { PlantedFaults::Fault::PictureWidthAndHeightSwapped, { "jpeg", 2, 900, 60 } },
    };
    for (const auto& c : cases) {
        const Picture& p = c.picture;
        const FuzzTargetRuns::PlantedFault planted(c.fault);
        const PictureChecks::Outcome outcome = check(pictureInput(p.format, p.nameNumber, p.width, p.height));
        EXPECT_NE(outcome.fault, QString()) << qPrintable(PlantedFaults::Name(c.fault)) << " passed "
                                            << p.format << ' ' << p.width << 'x' << p.height;
    }
}
