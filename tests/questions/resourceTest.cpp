#include "questions/resource.h"

#include "questions/Movie.h"
#include "util/DeletePool.h"
#include "util/TemporaryFolder.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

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
    for (const char* format : { "PNG", "JPEG", "BMP" }) {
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

namespace {

// Stands in for the desktop player: records what it was asked to open and refuses on request.
class RecordingOpener : public MovieOpener
{
public:
    bool refuse = false;
    QStringList opened;

    std::shared_ptr<Movie> OpenMovie(const QString& filePath, bool editable) override
    {
        opened.append(filePath);
        if (refuse)
            return nullptr;
        return std::make_shared<Movie>(filePath, editable);
    }
};

class MovieAttachment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        opener = std::make_shared<RecordingOpener>();
        MovieOpener::Install(opener);
        movie.type = resource::kSoundMovie;
        movie.originalName = QStringLiteral("clip.mov");
        movie.mySoundMovieDAT = QByteArray("\x00\x01movie\r\n\xff", 10);
        poolBefore = DeletePool::Entries().size();
    }
    void TearDown() override { MovieOpener::Install(nullptr); }

    QStringList newPoolEntries() const { return DeletePool::Entries().mid(poolBefore); }

    std::shared_ptr<RecordingOpener> opener;
    resource movie;
    qsizetype poolBefore = 0;
};

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

} // namespace

TEST_F(MovieAttachment, IsWrittenOnceInsideThePrivateFolderAndRegistered)
{
    const auto first = movie.mySoundMovie();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsEditable());
    const QFileInfo info(first->FilePath());
    EXPECT_TRUE(TemporaryFolder::Contains(first->FilePath()));
    EXPECT_EQ(info.absolutePath(), QDir(TemporaryFolder::Path()).absolutePath());
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral("VKclip.mov"))) << info.fileName().toStdString();
    EXPECT_EQ(contentsOf(first->FilePath()), movie.mySoundMovieDAT);

    EXPECT_EQ(movie.mySoundMovie(), first);
    EXPECT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(newPoolEntries(), QStringList { first->FilePath() });
}

// An attachment of hundreds of megabytes is written a few megabytes a step, the loader's turns in
// between; the movie opens once the last step has written it whole.
TEST_F(MovieAttachment, ALargePayloadIsWrittenAFewMegabytesAStep)
{
    movie.mySoundMovieDAT = QByteArray(resource::kWriteStepBytes * 5 / 2, 'm');
    movie.mySoundMovieDAT[resource::kWriteStepBytes] = 'x';
    CooperativeSteps steps = movie.loadMovieSteps();
    ASSERT_TRUE(steps.Step());
    ASSERT_EQ(newPoolEntries().size(), 1);
    const QString path = newPoolEntries().first();
    EXPECT_EQ(QFileInfo(path).size(), resource::kWriteStepBytes);
    EXPECT_TRUE(opener->opened.isEmpty());
    ASSERT_TRUE(steps.Step());
    EXPECT_EQ(QFileInfo(path).size(), 2 * resource::kWriteStepBytes);
    EXPECT_FALSE(steps.Step());
    EXPECT_EQ(opener->opened, QStringList { path });
    EXPECT_EQ(contentsOf(path), movie.mySoundMovieDAT);
    ASSERT_NE(movie.mySoundMovie(), nullptr);
    EXPECT_EQ(movie.mySoundMovie()->FilePath(), path);
    EXPECT_FALSE(movie.loadMovieSteps().Step()) << "open already: nothing is written again";
    EXPECT_EQ(newPoolEntries().size(), 1);
}

TEST_F(MovieAttachment, HostileNamesStayInsideThePrivateFolder)
{
    const QString outside = QDir(QDir::tempPath()).filePath(QStringLiteral("pellidor-outside-victim.mov"));
    {
        QFile victim(outside);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep me");
    }
    const QString names[] = {
        QStringLiteral("../../../../") + outside,
        outside,
        QStringLiteral("..\\..\\evil.mov"),
        QStringLiteral("/etc/passwd"),
        QStringLiteral(".."),
        QString(),
        QStringLiteral("a/\n\r\t:*?.mov"),
    };
    for (const QString& name : names) {
        resource attachment;
        attachment.type = resource::kSoundMovie;
        attachment.originalName = name;
        attachment.mySoundMovieDAT = QByteArray("payload");
        const auto opened = attachment.mySoundMovie();
        ASSERT_NE(opened, nullptr) << name.toStdString();
        EXPECT_TRUE(TemporaryFolder::Contains(opened->FilePath())) << name.toStdString();
        EXPECT_EQ(QFileInfo(opened->FilePath()).absolutePath(), QDir(TemporaryFolder::Path()).absolutePath());
        EXPECT_EQ(contentsOf(opened->FilePath()), QByteArray("payload"));
    }
    EXPECT_EQ(contentsOf(outside), QByteArray("keep me"));
    QFile::remove(outside);
}

TEST_F(MovieAttachment, APayloadThatOpensNoMovieIsTriedAgainWithANewFile)
{
    opener->refuse = true;
    EXPECT_EQ(movie.mySoundMovie(), nullptr);
    EXPECT_EQ(movie.mySoundMovie(), nullptr);
    const QStringList written = newPoolEntries();
    ASSERT_EQ(written.size(), 2);
    EXPECT_NE(written.at(0), written.at(1));

    opener->refuse = false;
    const auto opened = movie.mySoundMovie();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(newPoolEntries().size(), 3);
}

namespace {

// Files of this process can grow to at most `bytes` while it lives: a full disk, as far as the
// writes of the test go (the size limit binds every user, root too).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &myOld);
        myOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = myOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &myOld);
        std::signal(SIGXFSZ, myOldHandler);
    }

private:
    rlimit myOld {};
    void (*myOldHandler)(int) = nullptr;
};

// The private folder taken away while it lives: no temporary file can be made in it.
class FolderTakenAway
{
public:
    FolderTakenAway()
        : myPath(TemporaryFolder::Path())
    {
        QDir().rename(myPath, myPath + QStringLiteral(".away"));
    }
    ~FolderTakenAway() { QDir().rename(myPath + QStringLiteral(".away"), myPath); }

private:
    QString myPath;
};

} // namespace

TEST_F(MovieAttachment, NoMovieWhenNoTemporaryFileCanBeMadeOrWrittenAndTheNextCallTriesAgain)
{
    movie.mySoundMovieDAT = QByteArray(256 * 1024, 'm');
    const struct
    {
        const char* fault;
        std::function<std::shared_ptr<Movie>()> attempt;
    } cases[] = {
        { "disk full",
            [this] {
                FileSizeLimit limit(4096);
                return movie.mySoundMovie();
            } },
        { "no private folder",
            [this] {
                FolderTakenAway away;
                return movie.mySoundMovie();
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        std::shared_ptr<Movie> failed;
        EXPECT_NO_THROW(failed = c.attempt());
        EXPECT_EQ(failed, nullptr);
        EXPECT_TRUE(opener->opened.isEmpty()) << "nothing half written is opened";
    }

    const auto opened = movie.mySoundMovie();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(contentsOf(opened->FilePath()), movie.mySoundMovieDAT);
    EXPECT_EQ(opener->opened, QStringList { opened->FilePath() });
}

TEST_F(MovieAttachment, EditableMoviesAreFreshCopiesEachTime)
{
    const auto first = movie.myEditableMovie();
    const auto second = movie.myEditableMovie();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsEditable());
    EXPECT_NE(first, second);
    EXPECT_NE(first->FilePath(), second->FilePath());
    EXPECT_EQ(newPoolEntries().size(), 2);

    // The kept movie is a separate matter.
    const auto kept = movie.mySoundMovie();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, first);
    EXPECT_EQ(movie.mySoundMovie(), kept);
    EXPECT_EQ(newPoolEntries().size(), 3);
}

TEST(resource, SizesCountServerBytesByKind)
{
    resource picture;
    picture.type = resource::kPicture;
    picture.mySoundMovieDAT = encodedPicture("PNG", Qt::red);
    const int32_t size = picture.Size();
    EXPECT_GT(size, 0);
    // The server copy is a JPEG made once and kept, not the payload bytes.
    picture.mySoundMovieDAT.clear();
    EXPECT_EQ(picture.Size(), size);

    resource movie;
    movie.type = resource::kSoundMovie;
    movie.mySoundMovieDAT = QByteArray(1234, 'm');
    EXPECT_EQ(movie.Size(), 1234);

    for (int32_t kind : { 1, 3, 4, 5, -1 }) {
        resource other;
        other.type = kind;
        other.mySoundMovieDAT = QByteArray(50, 'x');
        other.myTextFile = QStringLiteral("text");
        EXPECT_EQ(other.Size(), 0) << kind;
    }

    resource broken;
    broken.type = resource::kPicture;
    broken.mySoundMovieDAT = QByteArray("no picture");
    EXPECT_EQ(broken.Size(), 0);
}

TEST(resource, SetPictureReplacesThePictureAndOptionallyBothByteForms)
{
    resource attachment;
    attachment.type = resource::kPicture;
    attachment.mySoundMovieDAT = encodedPicture("PNG", Qt::red);
    const QByteArray original = attachment.mySoundMovieDAT;
    const int32_t serverSize = attachment.Size();

    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    attachment.SetPicture(blue, false);
    EXPECT_EQ(attachment.myPicture().size(), QSize(40, 30));
    EXPECT_EQ(attachment.mySoundMovieDAT, original);
    EXPECT_EQ(attachment.Size(), serverSize);

    attachment.SetPicture(blue, true);
    EXPECT_TRUE(attachment.mySoundMovieDAT.startsWith("\xff\xd8")); // JPEG
    EXPECT_NE(attachment.Size(), serverSize);
    const QImage decoded = QImage::fromData(attachment.mySoundMovieDAT);
    EXPECT_EQ(decoded.size(), QSize(40, 30));

    // A copy made by Size after a plain SetPicture comes from the new picture.
    resource fresh;
    fresh.type = resource::kPicture;
    fresh.SetPicture(blue, false);
    EXPECT_GT(fresh.Size(), 0);
}
