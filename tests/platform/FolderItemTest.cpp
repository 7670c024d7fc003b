/*
 * Checks how FolderItem names, numbers, moves and deletes entries, using two small files in a
 * fresh temporary folder. Moves and deletions report through LastErrorCode on the item they were
 * called on, as errno values with 0 for success. The tests therefore look at both the code and the
 * disk (contents, modes, directory listing), since either could be wrong alone. MacFileServices
 * keeps the log of moves and the simulated volumes as static state, so the fixture resets it
 * around each test.
 */
#include "platform/FolderItem.h"

#include "platform/MacFileServices.h"
#include "support/FileTestHelpers.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FileTestHelpers;

namespace {

class FolderItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
        // The two modes differ so that a moved a.qiz can be recognised by its 0640.
        WriteFile(dir.filePath("a.qiz"), "a", 0640);
        WriteFile(dir.filePath("b.qiz"), "b", 0644);
    }
    void TearDown() override { MacFileServices::ResetForTesting(); }

    FolderItem Item(const QString& name) const { return FolderItem(dir.filePath(name)); }

    QTemporaryDir dir;
};

TEST_F(FolderItemTest, NamesParentsAndChildren)
{
    const FolderItem folder(dir.path());
    EXPECT_EQ(Item("a.qiz").Name(), QStringLiteral("a.qiz"));
    EXPECT_EQ(Item("a.qiz").Parent(), folder);
    EXPECT_EQ(folder.Child(QStringLiteral("a.qiz")), Item("a.qiz"));
    // There is no folder "x", so the path has to be simplified as text; asking the file system to
    // resolve it would fail.
    EXPECT_EQ(FolderItem(dir.path() + "/./x/../a.qiz"), Item("a.qiz"));
    EXPECT_TRUE(FolderItem(QStringLiteral("/")).Parent().IsNil());
    // The root's path already ends in a slash, and joining must not give "//tmp".
    EXPECT_EQ(
        FolderItem(QStringLiteral("/")).Child(QStringLiteral("tmp")).AbsolutePath(), QStringLiteral("/tmp"));
    EXPECT_TRUE(FolderItem(QString()).IsNil());
    EXPECT_TRUE(FolderItem().Parent().IsNil());
    EXPECT_FALSE(FolderItem().Exists());

    // A child is a name inside the folder, never a path that leaves it.
    for (const char* name : { "", ".", "..", "a/b", "../a.qiz" })
        EXPECT_TRUE(folder.Child(QString::fromUtf8(name)).IsNil()) << name;
    // System calls take the name as a C string, which would end at the null character and name "a"
    // instead.
    EXPECT_TRUE(folder.Child(QStringLiteral("a") + QChar(u'\0')).IsNil());
    EXPECT_TRUE(FolderItem().Child(QStringLiteral("a")).IsNil());

    EXPECT_TRUE(folder.Directory());
    EXPECT_FALSE(Item("a.qiz").Directory());
    EXPECT_FALSE(Item("missing").Exists());
}

TEST_F(FolderItemTest, VolumeAndFolderNumbers)
{
    EXPECT_LT(Item("a.qiz").MacVRefNum(), 0);
    EXPECT_EQ(Item("a.qiz").MacVRefNum(), Item("b.qiz").MacVRefNum());
    // An item not made yet lies on the volume of its folder.
    EXPECT_EQ(Item("later/deeper.rlt").MacVRefNum(), Item("a.qiz").MacVRefNum());
    EXPECT_EQ(Item("a.qiz").MacDirID(), Item("b.qiz").MacDirID());
    // MacDirID is the number of the folder that holds the item. The two files share it, while the
    // folder itself gives its own parent's number.
    EXPECT_NE(Item("a.qiz").MacDirID(), FolderItem(dir.path()).MacDirID());

    QDir(dir.path()).mkdir(QStringLiteral("stick"));
    MacFileServices::SimulateSeparateVolume(dir.filePath("stick"));
    // The file c.qiz is never made; it gets its volume from the folder "stick", which now counts
    // as a volume of its own.
    EXPECT_NE(Item("stick/c.qiz").MacVRefNum(), Item("a.qiz").MacVRefNum());
}

TEST_F(FolderItemTest, MovesNeverReplaceAnExistingEntry)
{
    // The order matters: the refused move of a.qiz comes first, while the file is still there, and
    // the last row takes it away.
    const struct
    {
        const char* from;
        const char* to;
        int error;
    } cases[] = {
        { "a.qiz", "b.qiz", EEXIST },
        { "missing", "c.qiz", ENOENT },
        { "a.qiz", "c.qiz", 0 },
    };
    for (const auto& c : cases) {
        FolderItem item = Item(c.from);
        item.MoveFileTo(Item(c.to));
        EXPECT_EQ(item.LastErrorCode(), c.error) << c.from << " to " << c.to;
    }
    EXPECT_EQ(ReadFile(dir.filePath("b.qiz")), "b");
    EXPECT_EQ(ReadFile(dir.filePath("c.qiz")), "a");
    EXPECT_EQ(Mode(dir.filePath("c.qiz")), 0640);
    EXPECT_EQ(EntryNames(dir.path()), QStringList({ "b.qiz", "c.qiz" }));
    // Refused moves are logged as well, so three attempts give three entries.
    EXPECT_EQ(MacFileServices::CallNames(), QStringList({ "MoveFileTo", "MoveFileTo", "MoveFileTo" }));
}

TEST_F(FolderItemTest, MovesToAnotherDeviceCopyThenRemove)
{
    // /dev/shm is a memory file system on Linux, normally another device than the temporary folder.
    QTemporaryDir other(QStringLiteral("/dev/shm/pellidor-test-XXXXXX"));
    // Differing st_dev values prove that the two folders lie on different devices, where a plain
    // rename cannot work. Without such a pair the test is skipped, as it would only repeat the
    // ordinary move.
    struct stat here = {};
    struct stat there = {};
    if (!other.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second device to move to";

    WriteFile(other.filePath("taken.qiz"), "taken", 0644);
    FolderItem item = Item("a.qiz");
    item.MoveFileTo(FolderItem(other.filePath("taken.qiz")));
    EXPECT_EQ(item.LastErrorCode(), EEXIST);
    EXPECT_EQ(ReadFile(other.filePath("taken.qiz")), "taken");
    EXPECT_EQ(ReadFile(dir.filePath("a.qiz")), "a");

    // An old time is set first: a copy that did not carry it over would show the present time.
    SetTimes(dir.filePath("a.qiz"), 1300000000, 1300000000);
    item.MoveFileTo(FolderItem(other.filePath("moved.qiz")));
    EXPECT_EQ(item.LastErrorCode(), 0);
    // The item goes on naming its old path after the move, so it no longer exists.
    EXPECT_FALSE(item.Exists());
    EXPECT_EQ(Mode(other.filePath("moved.qiz")), 0640);
    EXPECT_EQ(ModificationTime(other.filePath("moved.qiz")), 1300000000);
    EXPECT_EQ(ReadFile(other.filePath("moved.qiz")), "a");
}

TEST_F(FolderItemTest, Delete)
{
    QDir(dir.path()).mkpath(QStringLiteral("full/inside"));
    const struct
    {
        const char* name;
        // The third row depends on the second, which has just removed the same folder.
        int error;
    } cases[] = { { "a.qiz", 0 }, { "full/inside", 0 }, { "full/inside", ENOENT }, { "missing", ENOENT } };
    for (const auto& c : cases) {
        FolderItem item = Item(c.name);
        item.Delete();
        EXPECT_EQ(item.LastErrorCode(), c.error) << c.name;
    }
    // A folder that still holds something stays.
    WriteFile(dir.filePath("full/kept"), "kept");
    FolderItem full = Item("full");
    full.Delete();
    // Only a nonzero code is asked for, because POSIX lets rmdir report a folder that is not empty
    // as either ENOTEMPTY or EEXIST.
    EXPECT_NE(full.LastErrorCode(), 0);
    EXPECT_EQ(ReadFile(dir.filePath("full/kept")), "kept");
}

} // namespace
