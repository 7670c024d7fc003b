/*
 * Exercises the run's private temporary folder, the names and files made in it, the pool that
 * deletes such files and the sweep that clears folders of ended runs. The tests share state that
 * lives as long as the process: the folder that Path() returns and the pool's list of entries. So
 * they remove what they leave in the folder, and compare the pool with its size beforehand. The
 * last two tests point TMPDIR at a scratch folder, because the sweep and a newly made folder both
 * follow it, and put it back at the end.
 */
#include "util/DeletePool.h"
#include "util/General.h"
#include "util/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that can't be opened reads as "<missing>", so a comparison with the expected bytes fails
// with a telling value and is not mistaken for an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from the function it stands in, which must therefore be void. A failed
    // open ends this helper with the failure recorded, while the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

TEST(TemporaryFolder, OnePrivateFolderPerRun)
{
    const QString folder = TemporaryFolder::Path();
    // Callers build paths from the folder at different times, so a second call has to give the
    // same one.
    EXPECT_EQ(TemporaryFolder::Path(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The second comparison resolves links, for a temporary path that is itself reached through
    // one, as /tmp is on macOS.
    EXPECT_TRUE(QFileInfo(folder).absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath()
        || QFileInfo(folder).canonicalPath() == QFileInfo(QDir::tempPath()).canonicalFilePath());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask keeps the setuid, setgid and sticky bits besides the nine permission bits, so the
    // mode must be exactly read, write and search for the owner.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST(TemporaryFolder, SafeNames)
{
    // Only what follows the last slash, backslash or colon is kept, then dots at either end are
    // dropped, and a name with nothing left becomes "file": "dir/" ends in an empty part, and ".."
    // is all dots. Other characters unfit for a name turn into one underscore for each UTF-16
    // unit, so the emoji, a surrogate pair, gives two. Letters beyond ASCII stay, as in
    // "Éclair-2_b.png".
    const struct
    {
        const char *name, *safe;
    } cases[] = {
        { "photo.jpg", "photo.jpg" },
        { "My Movie (1).mov", "My Movie (1).mov" },
        { "Éclair-2_b.png", "Éclair-2_b.png" },
        { "../../etc/passwd", "passwd" },
        { "VK../../x.mov", "x.mov" },
        { "/absolute/path/pic.gif", "pic.gif" },
        { "C:\\Users\\pat\\b.png", "b.png" },
        { "Macintosh HD:Pictures:cat.pict", "cat.pict" },
        { "..", "file" },
        { ".", "file" },
        { "", "file" },
        { "dir/", "file" },
        { ".bashrc", "bashrc" },
        { "x;rm -rf ~.mov", "x_rm -rf _.mov" },
        { "a*b?c|d<e>f\"g'.jpg", "a_b_c_d_e_f_g_.jpg" },
        { "😀.png", "__.png" },
        { "name.with.many.dots.tar", "name.with.many.dots.tar" },
        { "trailing dots...", "trailing dots" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemporaryFolder::SafeName(QString::fromUtf8(c.name)), QString::fromUtf8(c.safe)) << c.name;

    // The null character is joined in as a QChar, since a C string in the table above would end at
    // it.
    EXPECT_EQ(TemporaryFolder::SafeName(QStringLiteral("a") + QChar(0) + QStringLiteral("b.jpg")),
        QStringLiteral("a_b.jpg"));
    // The limit is 200 bytes with the extension kept: of 300 letters 196 stay, and ".jpg" takes
    // the other 4.
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".jpg");
    EXPECT_EQ(TemporaryFolder::SafeName(longName), QString(196, QLatin1Char('a')) + QStringLiteral(".jpg"));
    // Counting characters instead of bytes would let this name grow to almost twice the limit. At
    // two bytes each, at most 98 of these letters fit before the extension.
    const QString longWide = QString(300, QChar(0x00E9)) + QStringLiteral(".jpg"); // two bytes each
    EXPECT_LE(TemporaryFolder::SafeName(longWide).toUtf8().size(), 200);
    EXPECT_TRUE(TemporaryFolder::SafeName(longWide).endsWith(QStringLiteral(".jpg")));
}

TEST(GeneralTempFile, DigitsThenTheNameInThePrivateFolder)
{
    // One to three digits and then the name as given, for instance "417x".
    const QRegularExpression shape(QStringLiteral("^[0-9]{1,3}x$"));
    // The digits are random, so one call would show little; twenty give a wrong shape or folder
    // more chances to appear.
    for (int i = 0; i < 20; ++i) {
        const QString path = General::GetTempFile(QStringLiteral("x"));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(TemporaryFolder::Contains(path)) << path.toStdString();
        EXPECT_TRUE(shape.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)); // not created
    }
}

TEST(GeneralTempFile, HostileNamesStayInsideThePrivateFolder)
{
    const QString folder = TemporaryFolder::Path();
    const QString outside = QFileInfo(folder).absolutePath();
    // Taken before any file is made, so that entries already there are not blamed on the names
    // below.
    const QStringList before
        = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The names try to climb out with slashes, with backslashes, as a bare "..", and by way of
    // subfolders; the last is a null string, which must still give a file.
    const QStringList hostile
        = { QStringLiteral("../escape.txt"), QStringLiteral("/../../escape2.txt"), QStringLiteral(".."),
              QStringLiteral("..\\..\\escape3"), QStringLiteral("sub/dir/../../x.mov"), QString() };
    for (const QString& name : hostile) {
        const std::unique_ptr<QFile> file = General::CreateTempFile(name);
        ASSERT_NE(file, nullptr) << name.toStdString();
        EXPECT_TRUE(file->isOpen());
        EXPECT_TRUE(TemporaryFolder::Contains(file->fileName())) << file->fileName().toStdString();
        // Contains() alone would accept a file deeper down. This asks for the folder itself, so
        // "sub/dir" in a name must not lead to a subfolder.
        EXPECT_EQ(QFileInfo(file->fileName()).absolutePath(), folder);
        file->write("data");
        file->close();
        QFile::remove(file->fileName());
    }
    // The shared temporary folder changes while other test programs run, so only the names the
    // hostile paths aim at are looked for outside the private folder.
    const QStringList after = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : after) {
        if (before.contains(entry))
            continue;
        for (const char* target : { "escape", "x.mov" })
            EXPECT_FALSE(entry.contains(QLatin1String(target))) << entry.toStdString();
    }
    // The exact paths are looked up as well, whatever the first listing held.
    for (const char* target : { "escape.txt", "escape2.txt", "escape3", "x.mov" })
        EXPECT_FALSE(QFileInfo::exists(outside + QLatin1Char('/') + QLatin1String(target))) << target;
}

TEST(GeneralTempFile, NoExistingFileIsTouched)
{
    const QString folder = TemporaryFolder::Path();
    // Every name that a random prefix can give is taken.
    QStringList taken;
    // The prefixes run from 0 to 998, so the files are 0keep.dat to 998keep.dat, each with
    // contents that would show a later write.
    for (int n = 0; n < 999; ++n) {
        taken.append(folder + QLatin1Char('/') + QString::number(n) + QStringLiteral("keep.dat"));
        writeFile(taken.last(), QByteArrayLiteral("keep"));
    }
    // With all of those taken the call must still find a name, and one that is none of them.
    const QString chosen = General::GetTempFile(QStringLiteral("keep.dat"));
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_FALSE(taken.contains(chosen));
    EXPECT_TRUE(TemporaryFolder::Contains(chosen));

    const std::unique_ptr<QFile> created = General::CreateTempFile(QStringLiteral("keep.dat"));
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(taken.contains(created->fileName()));
    created->write("new");
    created->close();

    // Unchanged contents show that no file was truncated or written on the way to a free name.
    // as_const keeps the loop from detaching the list.
    for (const QString& path : std::as_const(taken)) {
        EXPECT_EQ(readAll(path), QByteArrayLiteral("keep")) << path.toStdString();
        QFile::remove(path);
    }
    QFile::remove(created->fileName());
}

TEST(GeneralTempFile, LinksAreNeverFollowed)
{
    const QString folder = TemporaryFolder::Path();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // The target is never created, so its appearance would prove that a link was followed.
    // QFileInfo::exists() is false for a dangling link, so a check by that alone would take such a
    // name for free.
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    // Dangling links under every random name: creating through one would make the victim.
    QStringList links;
    for (int n = 0; n < 999; ++n) {
        links.append(folder + QLatin1Char('/') + QString::number(n) + QStringLiteral("link.mov"));
        ASSERT_TRUE(QFile::link(target, links.last()));
    }
    const std::unique_ptr<QFile> created = General::CreateTempFile(QStringLiteral("link.mov"));
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(links.contains(created->fileName()));
    created->write("movie");
    created->close();
    EXPECT_FALSE(QFileInfo::exists(target));
    for (const QString& link : std::as_const(links))
        QFile::remove(link);
    QFile::remove(created->fileName());
}

// The pool gets one entry of each kind: nothing, a name without a file, a file of its own, a file
// outside, a path that climbs out, a link and a folder. Only the file and the link may go.
TEST(DeletePool, DeletesOnlyItsOwnFilesInsideThePrivateFolder)
{
    const QString folder = TemporaryFolder::Path();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString victim = elsewhere.filePath(QStringLiteral("document.txt"));
    writeFile(victim, QByteArrayLiteral("precious"));

    const std::unique_ptr<QFile> movie = General::CreateTempFile(QStringLiteral("VKclip.mov"));
    ASSERT_NE(movie, nullptr);
    movie->close();
    const QString gone = General::GetTempFile(QStringLiteral("never-made.mov"));
    const QString link = folder + QStringLiteral("/pool-link");
    ASSERT_TRUE(QFile::link(victim, link));
    const QString subfolder = folder + QStringLiteral("/pool-folder");
    ASSERT_TRUE(QDir().mkdir(subfolder));
    // This path begins with the private folder's own path and then climbs out through ".." to the
    // document, so comparing the beginnings of the two paths would wrongly accept it.
    const QString traversal = folder + QLatin1Char('/') + QDir(folder).relativeFilePath(victim);

    // Entries of earlier work in this process may still be listed, so the count below is relative.
    const qsizetype before = DeletePool::Entries().size();
    for (const QString& entry : { QString(), gone, movie->fileName(), victim, traversal, link, subfolder })
        DeletePool::Append(entry);
    DeletePool::DeleteAll();

    EXPECT_FALSE(QFileInfo::exists(movie->fileName()));
    // isSymLink() looks at the link itself, where exists() would answer for the document it points
    // to.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(subfolder).isDir());
    EXPECT_EQ(readAll(victim), QByteArrayLiteral("precious"));
    EXPECT_EQ(DeletePool::Entries().size(), before + 7); // the list itself is kept
    QDir().rmdir(subfolder);
}

// What the sweep at start-up may remove: only a folder a killed run of this program left, and
// everything else that looks like one stays, whatever it holds.
TEST(TemporaryFolder, OnlyWhatKilledRunsLeftBehindIsRemoved)
{
    QTemporaryDir scratch;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(scratch.isValid() && elsewhere.isValid());
    const QString outsideFile = elsewhere.filePath(QStringLiteral("document.txt"));
    writeFile(outsideFile, QByteArrayLiteral("precious"));
    const QString base = scratch.path();
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // QDir::tempPath() follows TMPDIR on Unix, so from here the sweep sees the scratch folder and
    // not the real temporary folder.
    qputenv("TMPDIR", QFile::encodeName(base));

    // A folder as a run makes it: 0700, the run's mark, what the run wrote (a link out among it).
    auto runFolder = [&](const QString& name, bool mark = true) {
        const QString path = base + QLatin1Char('/') + name;
        // mkpath() makes the run's folder along with "sub", which gives the removal a nested level
        // to go through.
        EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/sub")));
        ::chmod(QFile::encodeName(path).constData(), 0700);
        if (mark)
            writeFile(path + QStringLiteral("/.pellidor-run"), QByteArray());
        writeFile(path + QStringLiteral("/123VKmovie.mov"), QByteArrayLiteral("movie"));
        writeFile(path + QStringLiteral("/sub/file"), QByteArrayLiteral("x"));
        EXPECT_TRUE(QFile::link(outsideFile, path + QStringLiteral("/456VKlink.mov")));
        return path;
    };
    // These two meet every condition: "pellidor-" and six letters or digits, the mark, mode 0700,
    // the same owner and no lock.
    const QString killed = runFolder(QStringLiteral("pellidor-Ab3dE9"));
    const QString killedToo = runFolder(QStringLiteral("pellidor-000000"));
    // A running copy of the program holds its folder's lock.
    const QString running = runFolder(QStringLiteral("pellidor-Run123"));
    // A flock lock belongs to the open file description. Another open of the folder in this same
    // process therefore finds it locked, and one test can play both copies of the program.
    const int runningLock = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(runningLock, 0);
    ASSERT_EQ(::flock(runningLock, LOCK_EX | LOCK_NB), 0);
    // Each folder misses one condition: the mark, a length of six (seven, then three), letters and
    // digits only, the small p, the name itself, and last a free lock.
    const QStringList kept = {
        runFolder(QStringLiteral("pellidor-NoMark"), false),
        runFolder(QStringLiteral("pellidor-abcdefg")),
        runFolder(QStringLiteral("pellidor-abc")),
        runFolder(QStringLiteral("pellidor-ab_de9")),
        runFolder(QStringLiteral("Pellidor-Abcdef")),
        runFolder(QStringLiteral("other-Abcdef")),
        running,
    };
    const QString open = runFolder(QStringLiteral("pellidor-Open01"));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    // Here the name and mode fit, but the mark is a link to a regular file, which must not count
    // as a mark.
    const QString markIsALink = runFolder(QStringLiteral("pellidor-LnkMrk"), false);
    ASSERT_TRUE(QFile::link(outsideFile, markIsALink + QStringLiteral("/.pellidor-run")));
    // A link of the folders' name, to a folder that would pass.
    const QString target = runFolder(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(target, base + QStringLiteral("/pellidor-Link00")));
    // A file of the folders' name.
    writeFile(base + QStringLiteral("/pellidor-File00"), QByteArrayLiteral("not a folder"));
    // Another user's (only root can make one).
    QString others;
    if (::geteuid() == 0) {
        others = runFolder(QStringLiteral("pellidor-Other1"));
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 4242, 4242), 0);
    }

    const QStringList removed = TemporaryFolder::RemoveLeftBehind();

    // Compared as sets, because the order of removal is not part of the contract.
    EXPECT_EQ(QSet<QString>(removed.begin(), removed.end()), (QSet<QString> { killed, killedToo }));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killedToo));
    // The movie is looked for, not just the folder, so a folder left standing but emptied fails
    // too.
    for (const QString& path : kept + QStringList { open, markIsALink, target })
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/123VKmovie.mov"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/pellidor-Link00")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/pellidor-File00")));
    if (!others.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(others + QStringLiteral("/123VKmovie.mov")));
    }
    EXPECT_EQ(readAll(outsideFile), QByteArrayLiteral("precious")) << "links are removed, not followed";

    // Once the running copy has ended (its lock goes with it), its folder is one left behind.
    ::close(runningLock);
    // Closing the only descriptor released the lock. The other folders are refused as before, so
    // this one is the whole result.
    EXPECT_EQ(TemporaryFolder::RemoveLeftBehind(), QStringList { running });
    EXPECT_EQ(readAll(outsideFile), QByteArrayLiteral("precious"));

    // A null array means the variable was not set at all, which differs from set but empty, so it
    // is unset again.
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

// This run's own folder carries the mark and is locked for as long as the run lives: the sweep of
// another copy of the program (or of this one) leaves it, and it goes at the run's end.
TEST(TemporaryFolder, ARunsOwnFolderIsMarkedLockedAndKept)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    // Drops the folder made under the old TMPDIR; otherwise Path() would go on returning it and
    // nothing would be made in the scratch folder.
    TemporaryFolder::Remove();
    const QString folder = TemporaryFolder::Path();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), scratch.path());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/.pellidor-run")).isFile());
    // The folder has the name and mark of one left behind, so the lock is what holds the sweep
    // back, even within the process that owns it.
    EXPECT_TRUE(TemporaryFolder::RemoveLeftBehind().isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Done before TMPDIR is put back, so that a later Path() makes its folder in the usual place.
    TemporaryFolder::Remove();
    EXPECT_FALSE(QFileInfo::exists(folder));
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

} // namespace
