// Record streams on files: a stream for writing that starts empty, a stream for reading that
// falls back to reading only, and the message when a file opens neither way.
#include "streams/GeneralFileStreams.h"

#include "platform/FolderItem.h"
#include "platform/MacFileServices.h"
#include "platform/RuntimeException.h"
#include "streams/SmartBS.h"
#include "support/FileTestHelpers.h"
#include "support/QtPrinters.h"
#include "support/ScriptedReporter.h"
#include "util/General.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileTestHelpers;

namespace {

// Gives each test an own temporary directory, a cleared record of file calls and a fixed umask, so
// that permissions and recorded calls can be compared exactly. The umask and the recordings belong
// to the whole process, which is why both are put back afterwards.
class GeneralFileStreamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MacFileServices::ResetForTesting();
        // With 022 a file asked for with 0666 ends up as 0644, while 0600 stays 0600. The expected
        // modes in the tests rest on this, whatever umask the test runner was started with.
        savedUmask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(savedUmask);
        // Reset again, so that an injected failure a test did not use up cannot hit the next test.
        MacFileServices::ResetForTesting();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    FolderItem Item(const QString& name) const { return FolderItem(Path(name)); }

    // The recorded calls of one name, as "argument|argument|...".
    static QStringList CallsOf(const QString& name)
    {
        // The calls stay in the order they were made, and a call that never happened gives an
        // empty list.
        QStringList found;
        for (const MacFileCall& call : MacFileServices::Calls()) {
            if (call.name == name)
                found.append(call.arguments.join(QLatin1Char('|')));
        }
        return found;
    }

    QTemporaryDir dir;
    mode_t savedUmask = 0;
};

TEST_F(GeneralFileStreamsTest, CreateFileStreamEmptiesAnExistingFileAndKeepsItsPermissions)
{
    // 0640 is neither the 0644 nor the 0600 that a new file gets in these tests, so a file deleted
    // and created anew would be noticed by its mode.
    WriteFile(Path("old.qiz"), "the previous quiz, long enough to notice", 0640);

    const auto stream = General::CreateFileStream(Item("old.qiz"));
    ASSERT_NE(stream, nullptr);
    // Emptied as soon as the stream is there, before anything is written.
    EXPECT_EQ(stream->getLength(), 0);
    EXPECT_EQ(QFileInfo(Path("old.qiz")).size(), 0);
    stream->writePString("Brelvox2FileFormat");
    stream->close();

    // The first byte is the length: 0x12 is 18, the number of characters in the text. The literal
    // is split because the B that follows would otherwise be read as a further hexadecimal digit.
    EXPECT_EQ(ReadFile(Path("old.qiz")), QByteArray("\x12") + "Brelvox2FileFormat");
    EXPECT_EQ(Mode(Path("old.qiz")), 0640);
    // An existing file keeps its kind: no type is given to it.
    EXPECT_TRUE(CallsOf("MacType").isEmpty());
}

TEST_F(GeneralFileStreamsTest, ANewFileGetsTheTypeOfItsLastFourCharactersAndPrivateResults)
{
    const struct
    {
        const char* name;
        const char* type;
        const char* macType;
        // The permissions found on disk, after the umask. The mode asked for at creation is
        // checked separately: 0644 here goes with a request for 0666.
        int mode;
    } cases[] = {
        { "class.rlt", "Brelvox Results File", "RSLT", 0600 },
        { "CLASS2.RLT", "Brelvox Results File", "RSLT", 0600 },
        // Only the last four characters choose the type; the contents still are results.
        { "class3.xrlt", "Brelvox Quiz", "QUIZ", 0600 },
        { "algebra.qiz", "Brelvox Quiz", "QUIZ", 0644 },
        { "no extension", "Brelvox Quiz", "QUIZ", 0644 },
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        // Each case compares the full list of calls, so those of the case before must be gone.
        MacFileServices::ClearCalls();

        const auto stream = General::CreateFileStream(Item(name));
        ASSERT_NE(stream, nullptr);
        stream->writePString("x");
        stream->close();

        EXPECT_EQ(ReadFile(Path(name)), QByteArray("\x01x"));
        EXPECT_EQ(Mode(Path(name)), c.mode);
        EXPECT_EQ(CallsOf("CreateAsBinaryFile"),
            QStringList({ Path(name) + "|" + c.type + "|" + (c.mode == 0600 ? "0600" : "0666") }));
        EXPECT_EQ(CallsOf("MacType"), QStringList({ Path(name) + "|" + c.macType }));
        EXPECT_EQ(CallsOf("MacCreator"), QStringList({ Path(name) + "|vKmo" }));
    }
}

TEST_F(GeneralFileStreamsTest, CreateFileStreamGivesNoneWhereNoFileCanBeWritten)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // The target is never created, so the link dangles. A stream that followed it would create
    // elsewhere.qiz, which the last check of the test looks for.
    ASSERT_EQ(::symlink(QFile::encodeName(Path("elsewhere.qiz")).constData(),
                  QFile::encodeName(Path("link.qiz")).constData()),
        0);
    const struct
    {
        const char* what;
        FolderItem item;
        // Null where the item itself is the reason for the failure and nothing needs to be
        // injected.
        const char* injected; // an operation made to fail
    } cases[] = {
        { "nil item", FolderItem(), nullptr },
        { "a folder", Item("folder"), nullptr },
        { "a missing folder", Item("missing/new.qiz"), nullptr },
        { "a dangling link", Item("link.qiz"), nullptr },
        { "a refused creation", Item("new.qiz"), "CreateAsBinaryFile" },
        { "a refused open", Item("folder/../existing.qiz"), "OpenAsBinaryFile" },
    };
    // Has to exist before the loop: the last case needs an existing file whose opening is refused.
    WriteFile(Path("existing.qiz"), "keep", 0644);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.injected != nullptr)
            MacFileServices::InjectFailure(QString::fromUtf8(c.injected), EACCES);
        EXPECT_EQ(General::CreateFileStream(c.item), nullptr);
    }
    // The refused creation must leave no new.qiz behind, and the missing folder must not be made
    // on the way.
    EXPECT_EQ(EntryNames(dir.path()), QStringList({ "existing.qiz", "folder", "link.qiz" }));
    // A refused open must leave the old contents, so the file may be emptied only once it has been
    // opened.
    EXPECT_EQ(ReadFile(Path("existing.qiz")), "keep");
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere.qiz")));
}

TEST_F(GeneralFileStreamsTest, OpenFileStreamFallsBackToReadingAndTellsWhenNeitherWorks)
{
    WriteFile(Path("quiz.qiz"), QByteArray("\x05") + "hello", 0644);
    QDir(dir.path()).mkdir(QStringLiteral("folder.qiz"));
    const QString rw = QStringLiteral("read and write");
    const QString ro = QStringLiteral("read");
    const struct
    {
        const char* what;
        FolderItem item;
        // 0 leaves the opens to the real file, 1 refuses only the open for reading and writing,
        // and 2 refuses the fallback as well. The folder needs no injection, as neither open works
        // on it.
        int failedOpens; // the first n opens are made to fail
        bool expectStream;
        bool expectWritable;
        // Empty for a missing file and a nil item: these give no stream without an open being
        // tried and without a message.
        QStringList expectedOpens; // the mode of each open asked for
        bool expectMessage;
    } cases[] = {
        { "readable and writable", Item("quiz.qiz"), 0, true, true, { rw }, false },
        { "readable only", Item("quiz.qiz"), 1, true, false, { rw, ro }, false },
        { "unreadable", Item("quiz.qiz"), 2, false, false, { rw, ro }, true },
        { "a folder", Item("folder.qiz"), 0, false, false, { rw, ro }, true },
        { "missing", Item("missing.qiz"), 0, false, false, {}, false },
        { "nil", FolderItem(), 0, false, false, {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears both the recorded calls and the injected failures, so that the count of opens
        // starts at 1 for each case.
        MacFileServices::ResetForTesting();
        ScriptedReporter reporter;
        // The last argument tells which open fails, counted from 1. For 2 failed opens the loop
        // marks the first and the second.
        for (int i = 1; i <= c.failedOpens; ++i)
            MacFileServices::InjectFailure(QStringLiteral("OpenAsBinaryFile"), EACCES, i);

        const auto stream = General::OpenFileStream(c.item);

        QStringList modes;
        for (const MacFileCall& call : MacFileServices::Calls()) {
            // The second recorded argument is the mode. A call recorded without one would add an
            // empty string and fail the comparison rather than read past the end.
            if (call.name == QLatin1String("OpenAsBinaryFile"))
                modes.append(call.arguments.value(1));
        }
        EXPECT_EQ(modes, c.expectedOpens);
        ASSERT_EQ(stream != nullptr, c.expectStream);
        if (stream) {
            EXPECT_EQ(stream->getPosition(), 0);
            // Reading from position 0 takes the length byte 5 and then the five characters.
            EXPECT_EQ(stream->readPString(), "hello");
            EXPECT_EQ(stream->myBS->isWritable(), c.expectWritable);
        }
        if (c.expectMessage) {
            // Stops the test unless there is exactly one message, since the lines below index the
            // first one.
            ASSERT_EQ(reporter.calls.size(), 1);
            EXPECT_FALSE(reporter.calls[0].question);
            EXPECT_EQ(reporter.calls[0].message, "An unexpected error occurred.");
            EXPECT_EQ(reporter.calls[0].explanation,
                "Brelvox was unable to open this file. Try restarting your computer and opening it again.");
            EXPECT_EQ(reporter.calls[0].window, nullptr);
        } else {
            EXPECT_TRUE(reporter.calls.isEmpty());
        }
    }
    EXPECT_EQ(ReadFile(Path("quiz.qiz")), QByteArray("\x05") + "hello");
}

// The same fallback on a locked file whose opening for writing is refused. The file stand-ins
// refuse it as the system refuses a file without write permission to anyone but root, so the test
// runs the same for every user: the stream reads, cannot write, and the file stays as it was.
TEST_F(GeneralFileStreamsTest, OpenFileStreamReadsAFileThatCannotBeOpenedForWriting)
{
    const QByteArray contents = QByteArray("\x02") + "ok";
    WriteFile(Path("locked.qiz"), contents, 0444);
    MacFileServices::InjectFailure(QStringLiteral("OpenAsBinaryFile"), EACCES);
    ScriptedReporter reporter;

    const auto stream = General::OpenFileStream(Item("locked.qiz"));

    ASSERT_NE(stream, nullptr);
    // Two opens: the refused one for reading and writing, then the one for reading only that gives
    // the stream.
    EXPECT_EQ(MacFileServices::CallNames({ QStringLiteral("OpenAsBinaryFile") }).size(), 2);
    EXPECT_FALSE(stream->myBS->isWritable());
    EXPECT_EQ(stream->readPString(), "ok");
    // Writing has to fail loudly. If it were dropped in silence, a caller would take the record as
    // saved.
    EXPECT_THROW(stream->writePacket(BSpacket(1, BSpacket::kBoolean)), RuntimeException);
    stream->close();
    EXPECT_EQ(ReadFile(Path("locked.qiz")), contents);
    EXPECT_TRUE(reporter.calls.isEmpty());
}

} // namespace
