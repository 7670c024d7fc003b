/*
 * Converts a small drawn picture to JPEG bytes and back, and feeds the decoder other formats and
 * damaged data. Because JPEG loses detail, colours are compared with a tolerance, while sizes must
 * match exactly. A listing of the temporary folder before and after shows whether the conversion
 * left anything behind.
 */
#include "util/General.h"
#include "util/TemporaryFolder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Red fills the top left quarter and blue the bottom right; the other two stay white. The flat
// areas give sample points well away from any edge.
QImage testPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 32, 24, QColor(200, 30, 30));
    painter.fillRect(32, 24, 32, 24, QColor(20, 40, 210));
    return picture;
}

bool near(QRgb a, QColor b)
{
    // Each colour channel may be off by up to 23.
    return std::abs(qRed(a) - b.red()) < 24 && std::abs(qGreen(a) - b.green()) < 24
        && std::abs(qBlue(a) - b.blue()) < 24;
}

QStringList folderEntries()
{
    // Hidden entries are listed too, so a leftover dot file would also be noticed.
    return QDir(TemporaryFolder::Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

TEST(PictureBytes, JpegAndBack)
{
    const QStringList before = folderEntries();
    const QImage original = testPicture();
    for (const int32_t quality : { 1023, 768, 0 }) {
        const QByteArray jpeg = General::PictureToString(original, quality);
        ASSERT_GE(jpeg.size(), 4) << quality;
        // JPEG data starts with these three bytes.
        EXPECT_TRUE(jpeg.startsWith(QByteArray("\xFF\xD8\xFF", 3))) << quality;

        // The name only hints at the format: a wrong extension still decodes.
        for (const char* name : { "photo.jpg", "photo.gif", "", "../../photo" }) {
            const QImage back = General::StringToPicture(jpeg, QString::fromUtf8(name));
            ASSERT_FALSE(back.isNull()) << quality << " " << name;
            EXPECT_EQ(back.size(), original.size());
            // At quality 0 the colours may drift too far, so only the size is checked there.
            if (quality >= 768) {
                EXPECT_TRUE(near(back.pixel(8, 8), QColor(200, 30, 30))) << quality;
                EXPECT_TRUE(near(back.pixel(56, 40), QColor(20, 40, 210))) << quality;
                EXPECT_TRUE(near(back.pixel(56, 8), Qt::white)) << quality;
            }
        }
    }
    EXPECT_GT(General::PictureToString(original, 1023).size(), General::PictureToString(original, 0).size());
    EXPECT_EQ(folderEntries(), before); // converted in memory, nothing on disk
}

TEST(PictureBytes, OtherFormatsAndNonPictures)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(testPicture().save(&buffer, "PNG"));
    EXPECT_EQ(General::StringToPicture(png, QStringLiteral("picture.png")).size(), QSize(64, 48));

    EXPECT_TRUE(
        General::StringToPicture(QByteArrayLiteral("no picture here"), QStringLiteral("x.jpg")).isNull());
    EXPECT_TRUE(General::StringToPicture(QByteArray(), QStringLiteral("x.jpg")).isNull());
    // Twenty bytes hold the PNG signature but end inside the header chunk, so the format is
    // recognisable and the picture still cannot be read.
    EXPECT_TRUE(General::StringToPicture(png.left(20), QStringLiteral("cut.png")).isNull());
    EXPECT_TRUE(General::PictureToString(QImage(), 1023).isEmpty());
}

} // namespace
