/*
 * Runs the file exchange, volume query and catalog information services on real files in a
 * temporary directory. Every test starts with files a and b, which differ in contents and mode,
 * and with the services reset, because simulated volumes, overridden capabilities, injected
 * failures and the call record belong to MacFileServices as a whole and not to one test. A path
 * becomes a FolderItem, then an FSRef or FSSpec for the call; the tests check the returned code
 * against what is on disk or in the call record.
 */
#include "platform/MacFileServices.h"

#include "platform/FSCatalogInfo.h"
#include "platform/FSRef.h"
#include "platform/FSSpec.h"
#include "platform/FolderItem.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/GetVolParmsInfoBuffer.h"
#include "platform/HIOParam.h"
#include "support/FileTestHelpers.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace FileTestHelpers;

namespace {

class MacFileServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a directory.
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        // The modes differ as well as the contents, so trading contents can be told apart from
        // trading names.
        WriteFile(Path("a"), "contents of a", 0600);
        WriteFile(Path("b"), "contents of b", 0644);
    }
    // Runs even after a fatal assertion in the body, so an injected failure or a capability
    // override cannot reach the next test.
    void TearDown() override { MacFileServices::ResetForTesting(); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    FolderItem Item(const QString& name) const { return FolderItem(Path(name)); }

    QTemporaryDir dir;
};

TEST_F(MacFileServicesTest, ExchangeServicesTradeContentsButNotNames)
{
    using Exchange = std::function<OSErr(const FolderItem&, const FolderItem&)>;
    const struct
    {
        const char* service;
        Exchange exchange;
    } cases[] = {
        { "FSExchangeObjects",
            [](const FolderItem& f, const FolderItem& g) {
                return MacFileServices::FSExchangeObjects(FSRef(f), FSRef(g));
            } },
        { "FSpExchangeFiles",
            [](const FolderItem& f, const FolderItem& g) {
                return MacFileServices::FSpExchangeFiles(FSSpec(f), FSSpec(g));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        // The previous case left the two contents traded. Without a rewrite the second exchange
        // would put them back and the checks below would fail.
        WriteFile(Path("a"), "contents of a", 0600);
        WriteFile(Path("b"), "contents of b", 0644);
        MacFileServices::ClearCalls();

        EXPECT_EQ(c.exchange(Item("a"), Item("b")), MacFileServices::noErr);
        EXPECT_EQ(ReadFile(Path("a")), "contents of b");
        EXPECT_EQ(ReadFile(Path("b")), "contents of a");
        // The mode stays with the name: a keeps 0600 although its contents came from a file with
        // 0644.
        EXPECT_EQ(Mode(Path("a")), 0600);
        EXPECT_EQ(Mode(Path("b")), 0644);
        const QList<MacFileCall> calls = MacFileServices::Calls();
        // Fatal because last() must not be called on an empty list.
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().name, QString::fromUtf8(c.service));
        // The record holds plain paths in argument order, whether the service was given FSRef or
        // FSSpec values.
        EXPECT_EQ(calls.last().arguments, QStringList({ Path("a"), Path("b") }));
        EXPECT_EQ(calls.last().result, 0);
    }
}

TEST_F(MacFileServicesTest, ExchangeServicesRefuseWithoutChangingAnything)
{
    WriteFile(Path("other/c"), "contents of c", 0644);
    // The folder lies in the same temporary directory as a, so a difference of volumes has to be
    // simulated. This must come before the table below, whose initializers make the calls.
    MacFileServices::SimulateSeparateVolume(Path("other"));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    WriteFile(Path("folder/d"), "contents of d", 0644);
    const FSRef nothing;
    // The exchanges run while this array is being built, in row order. The loop afterwards only
    // compares codes, and the contents are read once all five refusals are over.
    const struct
    {
        const char* name;
        OSErr result;
        OSErr expected;
    } cases[] = {
        { "different volumes", MacFileServices::FSExchangeObjects(FSRef(Item("a")), FSRef(Item("other/c"))),
            MacFileServices::diffVolErr },
        { "reference naming nothing", MacFileServices::FSExchangeObjects(FSRef(Item("a")), nothing),
            MacFileServices::paramErr },
        { "missing file", MacFileServices::FSpExchangeFiles(FSSpec(Item("a")), FSSpec(Item("missing"))),
            MacFileServices::fnfErr },
        // Only files trade contents; a folder keeps its name.
        { "a folder second", MacFileServices::FSExchangeObjects(FSRef(Item("a")), FSRef(Item("folder"))),
            MacFileServices::notAFileErr },
        { "a folder first", MacFileServices::FSpExchangeFiles(FSSpec(Item("folder")), FSSpec(Item("b"))),
            MacFileServices::notAFileErr },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    EXPECT_EQ(ReadFile(Path("folder/d")), "contents of d");
    EXPECT_EQ(ReadFile(Path("a")), "contents of a");
    EXPECT_EQ(ReadFile(Path("b")), "contents of b");
    EXPECT_EQ(ReadFile(Path("other/c")), "contents of c");
}

TEST_F(MacFileServicesTest, VolumeQueryReportsTheExchangeServices)
{
    // The parameter block carries the buffer's raw address, so the caller's buffer must live until
    // the call returns. The count defaults to the whole buffer.
    auto ask
        = [](qint16 vRefNum, GetVolParmsInfoBuffer* buffer, quint32 count = GetVolParmsInfoBuffer::kSize) {
              HIOParam pb;
              pb.SetIoVRefNum(vRefNum);
              pb.SetIoBuffer(buffer->RawAddress());
              pb.SetIoReqCount(count);
              return MacFileServices::PBHGetVolParmsSync(pb);
          };
    const qint16 volume = Item("a").MacVRefNum();
    {
        // The real answer offers both exchanges or neither.
        GetVolParmsInfoBuffer buffer;
        ASSERT_EQ(ask(volume, &buffer), MacFileServices::noErr);
        // Both sides are reduced to true or false first, since the flags have different values:
        // 0x40 in one field and 0x08 in the other, as the table below shows.
        EXPECT_EQ((buffer.vMAttrib() & GetVolParmsInfoBuffer::bHasFileIDs) != 0,
            (buffer.vMExtendedAttributes() & GetVolParmsInfoBuffer::bSupportsFSExchangeObjects) != 0);
    }
    const struct
    {
        // The two capabilities land in separate fields: { true, false } gives 0x08 in the extended
        // attributes and leaves the plain ones 0, while { false, true } gives 0x40 in the plain
        // ones only.
        bool objectExchange;
        bool fileIDs;
        quint32 attrib;
        quint32 extended;
    } cases[] = { { false, false, 0, 0 }, { true, false, 0, 0x08 }, { false, true, 0x40, 0 },
        { true, true, 0x40, 0x08 } };
    for (const auto& c : cases) {
        MacFileServices::OverrideVolumeCapabilities(
            MacFileServices::VolumeCapabilities { c.objectExchange, c.fileIDs });
        // A new buffer for each row keeps the flags of the row before from passing as this row's
        // answer.
        GetVolParmsInfoBuffer buffer;
        ASSERT_EQ(ask(volume, &buffer), MacFileServices::noErr);
        EXPECT_EQ(buffer.vMAttrib(), c.attrib);
        EXPECT_EQ(buffer.vMExtendedAttributes(), c.extended);
    }
    // Never more bytes than asked for; an unknown volume is refused.
    GetVolParmsInfoBuffer buffer;
    // The last override, with both capabilities on, still holds, and a full request gave 0x40.
    // Reading 0 here therefore shows that two bytes stop short of that value.
    EXPECT_EQ(ask(volume, &buffer, 2), MacFileServices::noErr);
    EXPECT_EQ(buffer.vMAttrib(), 0u);
    EXPECT_EQ(ask(5, &buffer), MacFileServices::nsvErr);
}

TEST_F(MacFileServicesTest, CatalogInformationComesFromTheFilesMetadata)
{
    const FSRef ref(Item("a"));
    FSCatalogInfo info;
    // The extra 0x0C adds two bits, making 0x1F2F. The later calls that write information back use
    // 0x1F23 without them.
    ASSERT_EQ(MacFileServices::FSGetCatalogInfo(ref, 0x1F23 | 0x0C, &info, nullptr, nullptr, nullptr),
        MacFileServices::noErr);
    // The mask keeps the permission bits, so file type bits stored above them cannot upset the
    // comparison.
    EXPECT_EQ(info.UInt16Value(FSCatalogInfo::kMode) & 07777, 0600);
    EXPECT_EQ(info.UInt32Value(FSCatalogInfo::kUserID), ::getuid());
    EXPECT_EQ(info.volume(), Item("a").MacVRefNum());
    EXPECT_EQ(static_cast<qint32>(info.parentDirID()), Item("a").MacDirID());
    EXPECT_EQ(info.UInt16Value(FSCatalogInfo::kNodeFlags), 0);

    // Writing it to another file gives that file the same permissions and access date.
    SetTimes(Path("a"), 1400000000, 1400000000);
    // Read again because info still holds the access date from before SetTimes. File b starts at
    // 0644, so finding 0600 on it proves the copy.
    ASSERT_EQ(MacFileServices::FSGetCatalogInfo(ref, 0x1F23, &info, nullptr, nullptr, nullptr),
        MacFileServices::noErr);
    EXPECT_EQ(MacFileServices::FSSetCatalogInfo(FSRef(Item("b")), 0x1F23, info), MacFileServices::noErr);
    EXPECT_EQ(Mode(Path("b")), 0600);
    EXPECT_EQ(AccessTime(Path("b")), 1400000000);

    // Information that cannot be set is refused; a vanished file is not found.
    EXPECT_EQ(MacFileServices::FSSetCatalogInfo(ref, FSCatalogInfo::kFSCatInfoVolume, info),
        MacFileServices::paramErr);
    // The reference was made while the file existed; the next call shows that it does not keep the
    // file's information alive.
    QFile::remove(Path("a"));
    EXPECT_EQ(MacFileServices::FSGetCatalogInfo(ref, 0x1F23, &info, nullptr, nullptr, nullptr),
        MacFileServices::fnfErr);

    FSCatalogInfo folder;
    ASSERT_EQ(MacFileServices::FSGetCatalogInfo(FSRef(Item("other")), FSCatalogInfo::kFSCatInfoNodeFlags,
                  &folder, nullptr, nullptr, nullptr),
        MacFileServices::noErr);
    EXPECT_EQ(folder.UInt16Value(FSCatalogInfo::kNodeFlags), FSCatalogInfo::kFSNodeIsDirectoryMask);
}

TEST_F(MacFileServicesTest, TestsCanFailOrRemoveServices)
{
    const FSRef ref(Item("a"));
    FSCatalogInfo info;
    // Each read() repeats the same request, so a different outcome can come only from the state of
    // the services.
    auto read
        = [&] { return MacFileServices::FSGetCatalogInfo(ref, 0x1F23, &info, nullptr, nullptr, nullptr); };

    // Only the chosen call fails.
    MacFileServices::InjectFailure(QStringLiteral("FSGetCatalogInfo"), MacFileServices::ioErr, 2);
    EXPECT_EQ(read(), MacFileServices::noErr);
    EXPECT_EQ(read(), MacFileServices::ioErr);
    EXPECT_EQ(read(), MacFileServices::noErr);

    MacFileServices::SetUnresolvable(QStringLiteral("FSGetCatalogInfo"));
    // Drops the three earlier reads, so the single entry found below is the call that threw: it is
    // recorded even though its service was not found.
    MacFileServices::ClearCalls();
    EXPECT_THROW(read(), FunctionNotFoundException);
    const QList<MacFileCall> calls = MacFileServices::Calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().name, QStringLiteral("FSGetCatalogInfo"));
    EXPECT_EQ(calls.first().arguments, QStringList({ Path("a"), "0x1F23" }));
    EXPECT_FALSE(calls.first().resolved);

    // Linked services are always found.
    MacFileServices::SetUnresolvable(QStringLiteral("FSRefMakePath"));
    EXPECT_EQ(ref.Path(), Path("a"));

    MacFileServices::ResetForTesting();
    // Without the reset just above, this read would still throw.
    EXPECT_EQ(read(), MacFileServices::noErr);
}

} // namespace
