/*
 * Checks the fixed-size Mac file records against real files in a temporary folder: their sizes,
 * their field access and their conversions to and from FolderItem. A record is built from an item
 * or from the other kind of record, and the expected path, name, volume number and folder number
 * come from the FolderItem itself, so no test depends on where the temporary folder lies. The
 * conversions go through MacFileServices, whose call log, injected failures and unresolvable
 * functions are shared static state. The fixture resets that state before and after each test, and
 * a test that switches it several times resets it in between.
 */
#include "platform/FSCatalogInfo.h"
#include "platform/FSRef.h"
#include "platform/FSSpec.h"
#include "platform/FolderItem.h"
#include "platform/GetVolParmsInfoBuffer.h"
#include "platform/HFSUniStr255.h"
#include "platform/HIOParam.h"
#include "platform/MacFileServices.h"
#include "platform/MacOSException.h"
#include "support/FileTestHelpers.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace FileTestHelpers;

namespace {

class FileSystemRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
        QDir(dir.path()).mkpath(QStringLiteral("folder/inner"));
        WriteFile(dir.filePath("folder/inner/file.qiz"), "quiz", 0644);
    }
    void TearDown() override { MacFileServices::ResetForTesting(); }

    FolderItem Item(const QString& relative) const { return FolderItem(dir.filePath(relative)); }

    QTemporaryDir dir;
};

TEST_F(FileSystemRecordsTest, RecordsHaveThePublishedSizesAndStartZero)
{
    const struct
    {
        // Holding the records as plain MemoryBlocks lets one loop check them all, since only the
        // size and the bytes matter here.
        const char* name;
        MemoryBlock block;
        int size;
    } cases[] = {
        { "FSCatalogInfo", FSCatalogInfo(), 144 },
        { "FSRef", FSRef(), 80 },
        { "FSSpec", FSSpec(), 70 },
        { "GetVolParmsInfoBuffer", GetVolParmsInfoBuffer(), 32 },
        { "HFSUniStr255", HFSUniStr255(), 512 },
        { "HIOParam", HIOParam(), 50 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.block.Size(), c.size) << c.name;
        EXPECT_TRUE(c.block.IsAllZero()) << c.name;
    }
}

TEST_F(FileSystemRecordsTest, FieldsReadBackWithTheirSignAndLength)
{
    FSSpec fileSpec;
    // Stored in 16 bits, -1 has the same bytes as 65535; the accessor has to read it back signed.
    fileSpec.SetInt16Value(FSSpec::kVRefNum, -1);
    EXPECT_EQ(fileSpec.vRefNum(), -1);

    // The name is exactly the bytes counted by the length byte, at most 63.
    fileSpec.SetStringValue(FSSpec::kName + 1, QByteArray(63, 'n'));
    // Only the length byte changes from here on, the 63 letters stay in place. A length of 3 gives
    // "nnn"; 200 is more than the field holds and gives the 63 letters, not bytes from beyond the
    // record.
    fileSpec.SetUInt8Value(FSSpec::kName, 3);
    EXPECT_EQ(fileSpec.Name(), QStringLiteral("nnn"));
    fileSpec.SetUInt8Value(FSSpec::kName, 200);
    EXPECT_EQ(fileSpec.Name(), QString(63, QLatin1Char('n')));

    HFSUniStr255 name;
    EXPECT_EQ(name.RBString(), QString());
    name.SetString(QStringLiteral("Résumé ☃.rlt"));
    EXPECT_EQ(name.RBString(), QStringLiteral("Résumé ☃.rlt"));
    name.SetUInt16Value(HFSUniStr255::kLength, 0xFFFF); // a length past the record reads as 255 units
    EXPECT_EQ(name.RBString().size(), 255);

    FSCatalogInfo info;
    // The record has 144 bytes and a 32-bit read at 142 would end at 146, two bytes past the end,
    // so it raises instead of returning part of a value.
    EXPECT_THROW(info.UInt32Value(142), OutOfBoundsException);
}

TEST_F(FileSystemRecordsTest, ReferencesAndFSSpecsNameTheirItems)
{
    // A file, a folder and the root. The root is the edge case, because a file record names an
    // item by its parent folder and the root has no parent item.
    const FolderItem cases[]
        = { Item("folder/inner/file.qiz"), Item("folder/inner"), FolderItem(QStringLiteral("/")) };
    for (const FolderItem& item : cases) {
        SCOPED_TRACE(item.AbsolutePath().toStdString());
        const FSRef ref(item);
        EXPECT_TRUE(ref.IsValid());
        EXPECT_EQ(ref.Path(), item.AbsolutePath());
        EXPECT_EQ(ref.Name(), item.Name());
        EXPECT_EQ(static_cast<FolderItem>(ref), item);

        const FSSpec fileSpec(item);
        EXPECT_EQ(fileSpec.vRefNum(), item.MacVRefNum());
        EXPECT_EQ(fileSpec.parID(), item.MacDirID());
        EXPECT_EQ(fileSpec.Name(), item.Name());
        EXPECT_EQ(static_cast<FolderItem>(fileSpec), item);

        // Between the two kinds of record.
        EXPECT_EQ(FSRef(&fileSpec).Path(), item.AbsolutePath());
        // Comparing the whole records also covers the bytes the accessors do not show, such as
        // those after the end of the name.
        EXPECT_EQ(FSSpec(&ref).Bytes(), fileSpec.Bytes());

        FSRef again;
        again.AlternateConstructor(item);
        EXPECT_EQ(again.Path(), item.AbsolutePath());
    }
    // The root of the file system is the first mounted volume.
    EXPECT_EQ(FolderItem::Volume(0), FolderItem(QStringLiteral("/")));
    // In the Mac file system 1 is the folder number that stands for the parent of a volume's root.
    EXPECT_EQ(FolderItem(QStringLiteral("/")).MacDirID(), 1);
}

TEST_F(FileSystemRecordsTest, NilItemsStandForTheProgramsFolder)
{
    // Two fallbacks are told apart here: a nil item means the folder of the running program, a
    // null record pointer the current directory, and these can be different folders.
    const FolderItem application(QCoreApplication::applicationDirPath());
    EXPECT_EQ(FSRef(FolderItem()).Path(), application.AbsolutePath());
    EXPECT_EQ(static_cast<FolderItem>(FSSpec(FolderItem())), application);
    // A nil file record or reference gives the default folder.
    EXPECT_EQ(FSRef(static_cast<const FSSpec*>(nullptr)).Path(), QDir::currentPath());
    EXPECT_EQ(
        static_cast<FolderItem>(FSSpec(static_cast<const FSRef*>(nullptr))), FolderItem(QDir::currentPath()));
}

TEST_F(FileSystemRecordsTest, AnItemThatDoesNotExistYet)
{
    // The folder exists and only the file is missing, so the file record can still be made from
    // volume, parent folder and name, whereas a reference needs an existing item.
    const FolderItem missing = Item("folder/inner/later.rlt");
    // The file record is valid and names the item; the reference fails quietly and names nothing.
    const FSSpec fileSpec(missing);
    EXPECT_EQ(static_cast<FolderItem>(fileSpec), missing);
    const FSRef ref(missing);
    EXPECT_TRUE(ref.IsAllZero());
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(ref.Path(), QString());
    EXPECT_EQ(ref.Name(), QString());
    EXPECT_TRUE(static_cast<FolderItem>(ref).IsNil());

    // A reference is not remade for a missing item: the record stays as it was.
    FSRef kept(Item("folder/inner/file.qiz"));
    // The record already names a file, so a failed remake that cleared it or wrote half of it
    // would show in the path.
    kept.AlternateConstructor(missing);
    EXPECT_EQ(kept.Path(), dir.filePath("folder/inner/file.qiz"));
    // Here a nil item changes nothing, unlike in the constructor, where it stands for the
    // program's folder.
    kept.AlternateConstructor(FolderItem());
    EXPECT_EQ(kept.Path(), dir.filePath("folder/inner/file.qiz"));
}

TEST_F(FileSystemRecordsTest, FailedCallsRaiseAndMissingServicesEndQuietly)
{
    const FolderItem file = Item("folder/inner/file.qiz");
    const FSSpec fileSpec(file);
    const FSRef ref(file);
    const struct
    {
        const char* service;
        // Each function makes its record by a way that calls the named service, so the failure set
        // for that service is the one it meets.
        std::function<MemoryBlock()> make;
    } cases[] = {
        { "FSpMakeFSRef", [&] { return FSRef(&fileSpec); } },
        { "FSMakeFSSpec", [&] { return FSSpec(file); } },
        { "FSGetCatalogInfo", [&] { return FSSpec(&ref); } },
    };
    // Each service fails in two ways. An error code from the call becomes an exception that
    // carries the service's name and the code; a service that cannot be resolved leaves a record
    // of zeros and raises nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        MacFileServices::ResetForTesting();
        MacFileServices::InjectFailure(QString::fromUtf8(c.service), MacFileServices::nsvErr);
        try {
            c.make();
            ADD_FAILURE() << "no exception";
        } catch (const MacOSException& e) {
            EXPECT_EQ(e.FunctionName(), QString::fromUtf8(c.service));
            EXPECT_EQ(e.ErrorCode(), -35);
        }

        // Clears the injected error and the log, so the second half sees only the unresolvable
        // service.
        MacFileServices::ResetForTesting();
        MacFileServices::SetUnresolvable(QString::fromUtf8(c.service));
        EXPECT_TRUE(c.make().IsAllZero());
        const QList<MacFileCall> calls = MacFileServices::Calls();
        // Fatal on purpose: last() must not be called on an empty list.
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().name, QString::fromUtf8(c.service));
        EXPECT_FALSE(calls.last().resolved);
    }

    // A name too long for the older record is refused, never cut to another file's name.
    const QString longName = QString(64, QLatin1Char('x'));
    // 64 characters are one more than the 63 a file record holds. The file is really made, so its
    // length is the only reason left for the refusal.
    WriteFile(dir.filePath(longName), "x");
    try {
        FSSpec tooLong(FolderItem(dir.filePath(longName)));
        ADD_FAILURE() << "no exception";
    } catch (const MacOSException& e) {
        EXPECT_EQ(e.FunctionName(), QStringLiteral("FSMakeFSSpec"));
        EXPECT_EQ(e.ErrorCode(), MacFileServices::bdNamErr);
    }

    // The reference's own constructors keep every failure inside.
    MacFileServices::ResetForTesting();
    MacFileServices::SetUnresolvable(QStringLiteral("FSMakeFSRefUnicode"));
    EXPECT_TRUE(FSRef(file).IsAllZero());
}

TEST_F(FileSystemRecordsTest, AFailedNameReadShowsItsMessage)
{
    QStringList shown;
    MacFileServices::SetMessageBoxHandler([&shown](const QString& text) { shown.append(text); });
    const FolderItem file = Item("folder/inner/file.qiz");
    const FSRef ref(file);

    // The log is emptied so that the successful conversion below can be counted: the number of
    // FSGetCatalogInfo calls it makes is the position of its last one.
    MacFileServices::ClearCalls();
    ASSERT_EQ(static_cast<FolderItem>(ref), file);
    // The item's own name is read last, after the folders above it.
    const int lastRead = static_cast<int>(MacFileServices::CallNames({ "FSGetCatalogInfo" }).size());
    // The position counts from this injection on. If the conversion above made 4 reads, the fourth
    // read of the next one fails, after the folders above were read successfully.
    MacFileServices::InjectFailure(QStringLiteral("FSGetCatalogInfo"), MacFileServices::fnfErr, lastRead);

    EXPECT_TRUE(static_cast<FolderItem>(ref).IsNil());
    EXPECT_EQ(shown, QStringList({ "FSGetCatalogInfo returned error -43." }));

    // A file record of a volume that is not mounted gives nil without a message.
    FSSpec unknownVolume;
    // Only the volume is wrong: the folder number set next is the one the root has.
    unknownVolume.SetInt16Value(FSSpec::kVRefNum, 5);
    unknownVolume.SetInt32Value(FSSpec::kParID, 1);
    EXPECT_TRUE(static_cast<FolderItem>(unknownVolume).IsNil());
    // Still the one message from the injected failure above.
    EXPECT_EQ(shown.size(), 1);
}

} // namespace
