/*
 * Tests exchanging the contents of two files and making temporary files, on real files in a
 * temporary directory with a simulated layer of file services. Exchange first checks its
 * arguments, then tries an object exchange, then a file exchange, and falls back to a swap by
 * three moves through a temporary name. The simulated services record calls and can be told to
 * fail, to be missing or to report other volume capabilities, which selects the path under test.
 * That state and the source of temp numbers outlast a single test, so the fixture resets both
 * before and after each one.
 */
#include "util/FileManager.h"

#include "platform/FolderItem.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/MacFileServices.h"
#include "platform/MacOSException.h"
#include "support/FileTestHelpers.h"
#include "support/Outcome.h"
#include "support/QtPrinters.h"
#include "util/InvalidParameterException.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

using namespace FileTestHelpers;

namespace {

using Capabilities = MacFileServices::VolumeCapabilities;

// The calls that show which means an exchange took.
const QStringList kDecidingCalls = {
    QStringLiteral("PBHGetVolParmsSync"),
    QStringLiteral("FSExchangeObjects"),
    QStringLiteral("FSpExchangeFiles"),
    QStringLiteral("FSGetCatalogInfo"),
    QStringLiteral("FSSetCatalogInfo"),
    QStringLiteral("MoveFileTo"),
};

class FileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
        FileManager::SetTempNumberSource({});
        // f is the freshly written document, g the file it replaces.
        WriteFile(Path("new.rlt"), "new contents", 0600);
        WriteFile(Path("target.rlt"), "old contents", 0644);
    }
    void TearDown() override
    {
        MacFileServices::ResetForTesting();
        // Some tests install a number source that refers to a local list; it has to go before the
        // next test can draw from it.
        FileManager::SetTempNumberSource({});
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    FolderItem Item(const QString& name) const { return FolderItem(Path(name)); }
    FolderItem F() const { return Item(QStringLiteral("new.rlt")); }
    FolderItem G() const { return Item(QStringLiteral("target.rlt")); }

    // The listing matters as much as the contents: a temp file left behind by a failed exchange
    // would show up here.
    void ExpectUntouched() const
    {
        EXPECT_EQ(ReadFile(Path("new.rlt")), "new contents");
        EXPECT_EQ(ReadFile(Path("target.rlt")), "old contents");
        EXPECT_EQ(Mode(Path("new.rlt")), 0600);
        EXPECT_EQ(Mode(Path("target.rlt")), 0644);
        EXPECT_EQ(EntryNames(dir.path()), QStringList({ "new.rlt", "target.rlt" }));
    }
    void ExpectExchanged() const
    {
        EXPECT_EQ(ReadFile(Path("new.rlt")), "old contents");
        EXPECT_EQ(ReadFile(Path("target.rlt")), "new contents");
        // Permissions stay with the names: the target keeps its mode.
        EXPECT_EQ(Mode(Path("new.rlt")), 0600);
        EXPECT_EQ(Mode(Path("target.rlt")), 0644);
    }

    QTemporaryDir dir;
};

// f is checked completely before g, so a missing f is reported even when g is nil. The arguments
// are refused before a file service is called, which the empty call log proves.
TEST_F(FileManagerTest, ExchangeRefusesNilOrMissingFiles)
{
    const FolderItem nil;
    const FolderItem missing = Item(QStringLiteral("missing.rlt"));
    const struct
    {
        FolderItem f;
        FolderItem g;
        const char* expected;
    } cases[] = {
        { nil, nil, "FileManager.Exchange: f cannot be nil." },
        { nil, G(), "FileManager.Exchange: f cannot be nil." },
        { missing, nil, "FileManager.Exchange: f must exist." },
        { F(), nil, "FileManager.Exchange: g cannot be nil." },
        { F(), missing, "FileManager.Exchange: g must exist." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome([&] { FileManager::Exchange(c.f, c.g); }),
            QStringLiteral("InvalidParameterException ") + QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(MacFileServices::CallNames().isEmpty());
    ExpectUntouched();
}

TEST_F(FileManagerTest, ExchangeTakesTheStrongestMeansAvailable)
{
    const QString pb = QStringLiteral("PBHGetVolParmsSync");
    // The swap's calls: the information of both files is read before anything moves, three moves
    // rotate the two files through a temp name, and the information is written back last.
    const QStringList swap = { "FSGetCatalogInfo", "FSGetCatalogInfo", "MoveFileTo", "MoveFileTo",
        "MoveFileTo", "FSSetCatalogInfo", "FSSetCatalogInfo" };
    const struct
    {
        const char* name;
        // No value leaves the simulated volume as it is, which reports both kinds of exchange. The
        // first flag stands for object exchange, the second for file exchange.
        std::optional<Capabilities> capabilities;
        QStringList unresolvable;
        int failingVolumeQueries;
        bool separateVolumes;
        // One volume query precedes each kind of exchange, hence pb twice when the first is turned
        // down. A failed query counts as no support, and a service that cannot be found passes on
        // to the next means. On different volumes the swap is chosen without a query.
        QStringList expected;
    } cases[] = {
        { "object exchange", std::nullopt, {}, 0, false, { pb, "FSExchangeObjects" } },
        { "file exchange", Capabilities { false, true }, {}, 0, false, { pb, pb, "FSpExchangeFiles" } },
        { "neither", Capabilities { false, false }, {}, 0, false, QStringList { pb, pb } + swap },
        { "volume query fails", std::nullopt, {}, 2, false, QStringList { pb, pb } + swap },
        { "object exchange missing", std::nullopt, { "FSExchangeObjects" }, 0, false,
            { pb, "FSExchangeObjects", pb, "FSpExchangeFiles" } },
        { "both exchanges missing", std::nullopt, { "FSExchangeObjects", "FSpExchangeFiles" }, 0, false,
            QStringList { pb, "FSExchangeObjects", pb, "FSpExchangeFiles" } + swap },
        { "different volumes", std::nullopt, {}, 0, true, swap },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call log has to start empty, as the whole list is compared below. The folder is
        // rebuilt too, because a case may put the target in another place.
        MacFileServices::ResetForTesting();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        const QString gName
            = c.separateVolumes ? QStringLiteral("other/target.rlt") : QStringLiteral("target.rlt");
        WriteFile(Path("new.rlt"), "new contents", 0600);
        WriteFile(Path(gName), "old contents", 0644);
        if (c.separateVolumes)
            MacFileServices::SimulateSeparateVolume(Path("other"));
        MacFileServices::OverrideVolumeCapabilities(c.capabilities);
        for (const QString& service : c.unresolvable)
            MacFileServices::SetUnresolvable(service);
        for (int i = 1; i <= c.failingVolumeQueries; ++i)
            MacFileServices::InjectFailure(pb, MacFileServices::nsvErr, i);

        EXPECT_EQ(Outcome([&] { FileManager::Exchange(F(), Item(gName)); }), QStringLiteral("ok"));
        EXPECT_EQ(MacFileServices::CallNames(kDecidingCalls), c.expected);
        EXPECT_EQ(ReadFile(Path("new.rlt")), "old contents");
        EXPECT_EQ(ReadFile(Path(gName)), "new contents");
        EXPECT_EQ(Mode(Path("new.rlt")), 0600);
        EXPECT_EQ(Mode(Path(gName)), 0644);
        EXPECT_EQ(EntryNames(dir.path()),
            QStringList({ "new.rlt", "other" })
                + (c.separateVolumes ? QStringList() : QStringList { "target.rlt" }));
    }
}

TEST_F(FileManagerTest, NamesKeepTheirInformationWhileTheContentsMove)
{
    const time_t day = 24 * 3600;
    const time_t base = 1500000000;
    for (const bool exchangeServices : { true, false }) {
        SCOPED_TRACE(exchangeServices ? "exchange" : "swap");
        WriteFile(Path("new.rlt"), "new contents", 0640);
        WriteFile(Path("target.rlt"), "old contents", 0604);
        // Four different days tell apart which date went where. Afterwards new.rlt has its own
        // access time, day 1, but the modification time of the contents it received, day 4.
        SetTimes(Path("new.rlt"), base + 1 * day, base + 2 * day);
        SetTimes(Path("target.rlt"), base + 3 * day, base + 4 * day);
        // Both flags on leads to the exchange services, both off to the swap; the visible result
        // has to be the same.
        MacFileServices::OverrideVolumeCapabilities(Capabilities { exchangeServices, exchangeServices });

        FileManager::Exchange(F(), G());

        EXPECT_EQ(Mode(Path("new.rlt")), 0640);
        EXPECT_EQ(Mode(Path("target.rlt")), 0604);
        EXPECT_EQ(AccessTime(Path("new.rlt")), base + 1 * day);
        EXPECT_EQ(AccessTime(Path("target.rlt")), base + 3 * day);
        // The content-modification date travels with the contents.
        EXPECT_EQ(ModificationTime(Path("new.rlt")), base + 4 * day);
        EXPECT_EQ(ModificationTime(Path("target.rlt")), base + 2 * day);
        EXPECT_EQ(ReadFile(Path("new.rlt")), "old contents");
        EXPECT_EQ(ReadFile(Path("target.rlt")), "new contents");
        EXPECT_EQ(EntryNames(dir.path()), QStringList({ "new.rlt", "target.rlt" }));
    }
}

// Breaks the swap at each of its calls in turn. A failure at the third move comes with two moves
// already made, and one at the second FSSetCatalogInfo with the contents fully exchanged, so the
// swap has to undo what it did before it lets the exception out.
TEST_F(FileManagerTest, AFailedSwapPutsBothFilesBack)
{
    const struct
    {
        const char* service;
        int occurrence; // 0: the service cannot be found
        int result;
        const char* expected;
    } cases[] = {
        { "FSGetCatalogInfo", 1, -36, "MacOSException FSGetCatalogInfo -36" },
        { "FSGetCatalogInfo", 2, -43, "MacOSException FSGetCatalogInfo -43" },
        { "MoveFileTo", 1, EACCES, "RuntimeException FolderItem.MoveFileTo failed." },
        { "MoveFileTo", 2, EACCES, "RuntimeException FolderItem.MoveFileTo failed." },
        { "MoveFileTo", 3, EACCES, "RuntimeException FolderItem.MoveFileTo failed." },
        { "FSSetCatalogInfo", 1, -54, "MacOSException FSSetCatalogInfo -54" },
        { "FSSetCatalogInfo", 2, -54, "MacOSException FSSetCatalogInfo -54" },
        { "FSGetCatalogInfo", 0, 0, "FunctionNotFoundException FSGetCatalogInfo" },
        { "FSSetCatalogInfo", 0, 0, "FunctionNotFoundException FSSetCatalogInfo" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 #%2").arg(QString::fromUtf8(c.service)).arg(c.occurrence).toStdString());
        MacFileServices::ResetForTesting();
        MacFileServices::OverrideVolumeCapabilities(Capabilities { false, false });
        if (c.occurrence == 0)
            MacFileServices::SetUnresolvable(QString::fromUtf8(c.service));
        else
            MacFileServices::InjectFailure(QString::fromUtf8(c.service), c.result, c.occurrence);

        EXPECT_EQ(Outcome([&] { FileManager::Exchange(F(), G()); }), QString::fromUtf8(c.expected));
        // The next case starts from these same files without writing them again, so each failure
        // must leave them as they were.
        ExpectUntouched();
    }
}

// A service that is missing leads to the next means, but one that was found and fails ends the
// exchange: with both kinds available, a failed FSExchangeObjects is reported instead of falling
// back to FSpExchangeFiles. The -36 in the texts is the injected ioErr.
TEST_F(FileManagerTest, AFailedExchangeServiceChangesNothing)
{
    const struct
    {
        Capabilities capabilities;
        const char* service;
        const char* expected;
    } cases[] = {
        { { true, true }, "FSExchangeObjects", "MacOSException FSExchangeObjects -36" },
        { { false, true }, "FSpExchangeFiles", "MacOSException FSpExchangeFiles -36" },
    };
    for (const auto& c : cases) {
        MacFileServices::ResetForTesting();
        MacFileServices::OverrideVolumeCapabilities(c.capabilities);
        MacFileServices::InjectFailure(QString::fromUtf8(c.service), MacFileServices::ioErr);
        EXPECT_EQ(Outcome([&] { FileManager::Exchange(F(), G()); }), QString::fromUtf8(c.expected));
        ExpectUntouched();
    }
}

// Called directly, these report nil with NilObjectException, where Exchange uses
// InvalidParameterException with a text. The trailing space in the expected strings is the gap
// Outcome leaves before an empty message.
TEST_F(FileManagerTest, NilArgumentsOfTheLowerOperations)
{
    const FolderItem nil;
    EXPECT_EQ(Outcome([&] { FileManager::VolumeSupportsFSExchangeObjects(nil); }),
        QStringLiteral("NilObjectException "));
    EXPECT_EQ(Outcome([&] { FileManager::VolumeSupportsFSpExchangeFiles(nil); }),
        QStringLiteral("NilObjectException "));
    EXPECT_EQ(
        Outcome([&] { FileManager::ExchangeObjects(F(), nil); }), QStringLiteral("NilObjectException "));
    EXPECT_EQ(Outcome([&] { FileManager::ExchangeFiles(nil, G()); }), QStringLiteral("NilObjectException "));
    EXPECT_EQ(Outcome([&] { FileManager::Swap(nil, nil); }), QStringLiteral("NilObjectException "));
    ExpectUntouched();
}

// Once the file is parked under a temp name, nothing is left at the name that stands for both f
// and g, so the swap cannot go on and has to put the file back.
TEST_F(FileManagerTest, ExchangingAFileWithItselfBySwapFailsAndKeepsIt)
{
    MacFileServices::OverrideVolumeCapabilities(Capabilities { false, false });
    EXPECT_EQ(Outcome([&] { FileManager::Exchange(G(), G()); }),
        QStringLiteral("RuntimeException FolderItem.MoveFileTo failed."));
    ExpectUntouched();
}

TEST_F(FileManagerTest, TempFileNames)
{
    // A temp name needs an existing folder; nil, a plain file and a missing folder give nil, not
    // an exception.
    EXPECT_TRUE(FileManager::GetTempFile(FolderItem()).IsNil());
    EXPECT_TRUE(FileManager::GetTempFile(G()).IsNil());
    EXPECT_TRUE(FileManager::GetTempFile(Item(QStringLiteral("no such folder"))).IsNil());

    const FolderItem drawn = FileManager::GetTempFile(FolderItem(dir.path()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Temp[0-9]{12}$")).match(drawn.Name()).hasMatch())
        << qPrintable(drawn.Name());
    EXPECT_EQ(drawn.Parent(), FolderItem(dir.path()));
    EXPECT_FALSE(drawn.Exists());

    // The number is padded with zeros to twelve digits: 42 becomes Temp000000000042, and
    // 999999999999 is the largest that fits.
    FileManager::SetTempNumberSource([] { return quint64(42); });
    EXPECT_EQ(FileManager::GetTempFile(FolderItem(dir.path())).Name(), QStringLiteral("Temp000000000042"));
    FileManager::SetTempNumberSource([] { return quint64(999999999999); });
    EXPECT_EQ(FileManager::GetTempFile(FolderItem(dir.path())).Name(), QStringLiteral("Temp999999999999"));
}

TEST_F(FileManagerTest, SwapSkipsTakenTempNames)
{
    WriteFile(Path("Temp000000000001"), "someone else's file", 0644);
    QList<quint64> draws = { 1, 1, 2 };
    // 1 is drawn twice and refused twice because its file exists, then 2 is free. The 3 only keeps
    // takeFirst from running on an empty list.
    FileManager::SetTempNumberSource([&draws] { return draws.isEmpty() ? quint64(3) : draws.takeFirst(); });
    MacFileServices::OverrideVolumeCapabilities(Capabilities { false, false });

    FileManager::Exchange(F(), G());

    ExpectExchanged();
    EXPECT_EQ(ReadFile(Path("Temp000000000001")), "someone else's file");
    const QList<MacFileCall> calls = MacFileServices::Calls();
    // The first move parks f, so its second argument is the temp name the swap settled on.
    const auto firstMove = std::find_if(
        calls.begin(), calls.end(), [](const MacFileCall& call) { return call.name == "MoveFileTo"; });
    ASSERT_NE(firstMove, calls.end());
    EXPECT_EQ(firstMove->arguments, QStringList({ Path("new.rlt"), Path("Temp000000000002") }));
}

TEST_F(FileManagerTest, SwapGivesUpWhenNoTempNameIsFree)
{
    WriteFile(Path("Temp000000000007"), "someone else's file", 0644);
    // The same taken number comes up on each draw, so this ends only if the number of tries is
    // limited.
    FileManager::SetTempNumberSource([] { return quint64(7); });
    MacFileServices::OverrideVolumeCapabilities(Capabilities { false, false });

    EXPECT_EQ(Outcome([&] { FileManager::Exchange(F(), G()); }),
        QStringLiteral("RuntimeException Unable to create temp file (parent folder ") + dir.path() + ")");
    EXPECT_TRUE(MacFileServices::CallNames({ "MoveFileTo" }).isEmpty());
    EXPECT_EQ(ReadFile(Path("Temp000000000007")), "someone else's file");
    // ExpectUntouched compares the full folder listing, so the extra file has to go first.
    QFile::remove(Path("Temp000000000007"));
    ExpectUntouched();
}

TEST_F(FileManagerTest, CreateTempFileNeverTakesAnExistingName)
{
    WriteFile(Path("Temp000000000005"), "keep me", 0644);
    QList<quint64> draws = { 5, 6 };
    // 5 is taken, so the file is made as 6. From then on only 5 is drawn, which sets up the check
    // for no free name.
    FileManager::SetTempNumberSource([&draws] { return draws.isEmpty() ? quint64(5) : draws.takeFirst(); });

    const FolderItem made = FileManager::CreateTempFile(FolderItem(dir.path()));
    EXPECT_EQ(made.Name(), QStringLiteral("Temp000000000006"));
    EXPECT_TRUE(made.Exists());
    EXPECT_EQ(Mode(made.AbsolutePath()), 0600);
    EXPECT_EQ(ReadFile(made.AbsolutePath()), "");
    EXPECT_EQ(ReadFile(Path("Temp000000000005")), "keep me");

    // Only taken names left: no file, and the existing one untouched.
    EXPECT_TRUE(FileManager::CreateTempFile(FolderItem(dir.path())).IsNil());
    EXPECT_EQ(ReadFile(Path("Temp000000000005")), "keep me");
    EXPECT_TRUE(FileManager::CreateTempFile(FolderItem()).IsNil());
    EXPECT_TRUE(FileManager::CreateTempFile(G()).IsNil());
}

// The way a save uses the module: the new document ends under the target's name, with the target's
// permissions when it replaces a file and private permissions when it is new.
TEST_F(FileManagerTest, SaveThroughATempFile)
{
    for (const bool targetExists : { true, false }) {
        SCOPED_TRACE(targetExists ? "replacing" : "new");
        const FolderItem target = Item(QStringLiteral("class.rlt"));
        // Clears away the result of the round before, as a new target must not exist.
        QFile::remove(target.AbsolutePath());
        if (targetExists)
            WriteFile(target.AbsolutePath(), "previous results", 0664);

        FolderItem temp = FileManager::CreateTempFile(target.Parent());
        ASSERT_FALSE(temp.IsNil());
        QFile file(temp.AbsolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("saved results");
        file.close();

        if (target.Exists()) {
            FileManager::Exchange(temp, target);
            EXPECT_EQ(ReadFile(temp.AbsolutePath()), "previous results");
            // After the exchange the temp name holds the previous document, so deleting it
            // discards the old contents and not the new.
            temp.Delete();
            EXPECT_EQ(temp.LastErrorCode(), 0);
        } else {
            temp.MoveFileTo(target);
            EXPECT_EQ(temp.LastErrorCode(), 0);
        }
        EXPECT_EQ(ReadFile(target.AbsolutePath()), "saved results");
        // An exchange keeps the target's 0664; a plain move brings along the 0600 that
        // CreateTempFile gave.
        EXPECT_EQ(Mode(target.AbsolutePath()), targetExists ? 0664 : 0600);
        EXPECT_EQ(EntryNames(dir.path()), QStringList({ "class.rlt", "new.rlt", "target.rlt" }));
    }
}

} // namespace
