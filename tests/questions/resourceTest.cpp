#include "questions/resource.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace
{

QByteArray encodedPicture(const char* format, QColor colour)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(resource, NewAttachmentIsEmpty)
{
    resource attachment;
    EXPECT_EQ(attachment.type, 0);
    EXPECT_TRUE(attachment.myWebLink.isEmpty());
    EXPECT_TRUE(attachment.mySoundMovieDAT.isEmpty());
    EXPECT_TRUE(attachment.myTextFile.isEmpty());
    EXPECT_TRUE(attachment.name.isEmpty());
    EXPECT_TRUE(attachment.originalName.isEmpty());
    EXPECT_EQ(attachment.myTextFileStyled, nullptr);
    EXPECT_FALSE(attachment.DeleteAfterPrinting);
    EXPECT_EQ(attachment.ServerID, 0);
    EXPECT_TRUE(attachment.myPicture().isNull());

    IDable& idable = attachment;
    idable.SetServerID(7, 3);
    EXPECT_EQ(idable.GetServerID(), 7);
}

TEST(resource, PictureIsDecodedFromItsBytesOnceAndKept)
{
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        resource attachment;
        attachment.name = QStringLiteral("../../etc/passwd");
        attachment.mySoundMovieDAT = encodedPicture(format, Qt::red);
        const QImage picture = attachment.myPicture();
        ASSERT_FALSE(picture.isNull()) << format;
        EXPECT_EQ(picture.size(), QSize(7, 5)) << format;
        EXPECT_GT(qRed(picture.pixel(3, 2)), 200) << format;

        // Kept: a later change of the bytes does not refresh the picture.
        attachment.mySoundMovieDAT = encodedPicture(format, Qt::blue);
        EXPECT_EQ(attachment.myPicture().cacheKey(), picture.cacheKey()) << format;
    }
}

TEST(resource, BytesWithoutAPictureGiveNoneAndAreTriedAgain)
{
    resource attachment;
    attachment.mySoundMovieDAT = QByteArray("not a picture at all");
    EXPECT_TRUE(attachment.myPicture().isNull());
    attachment.mySoundMovieDAT = encodedPicture("PNG", Qt::green);
    EXPECT_FALSE(attachment.myPicture().isNull());
}
