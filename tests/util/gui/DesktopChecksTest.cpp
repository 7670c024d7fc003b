/*
 * Tests the desktop checks made around a test: the one before empties the clipboard and lists the
 * desktop's items, the one after empties it again and deletes screenshots that are new. The list
 * from SecurityPreTest is handed to SecurityPostTest, which spares the names in it. The fixture
 * directs both to a temporary folder through PELLIDOR_DESKTOP_FOLDER. Decisions are read from the
 * log, so a LogCapture has to exist before the call whose lines are wanted.
 */
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "util/gui/GeneralDesktopChecks.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The checks' own log lines, without their category.
QStringList checkLines(const LogCapture& log)
{
    QStringList lines;
    // The space at the end belongs to the prefix, so that mid() leaves the bare message.
    const QString category = QStringLiteral("pellidor.desktopchecks ");
    for (const QString& line : log.Lines())
        if (line.startsWith(category))
            lines.append(line.mid(category.size()));
    return lines;
}

// A desktop of its own for each test, never the user's.
class DesktopChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(myDesktop.isValid());
        qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(myDesktop.path()));
        // With text on the clipboard beforehand, an empty one later shows that the check cleared
        // it.
        QGuiApplication::clipboard()->setText(QStringLiteral("an answer copied during the test"));
    }
    // Also drops the values that a test set in place of the fixture's.
    void TearDown() override { qunsetenv("PELLIDOR_DESKTOP_FOLDER"); }

    QString Path(const QString& name) const { return QDir(myDesktop.path()).filePath(name); }
    void Touch(const QString& name)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("screen");
    }
    QStringList Remaining() const
    {
        // Hidden and System are included so that nothing left in the folder goes unseen, a broken
        // link among them.
        return QDir(myDesktop.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // GoogleTest builds a new fixture for each test, so each gets an empty folder, deleted with
    // its contents when the fixture goes.
    QTemporaryDir myDesktop;
};

TEST_F(DesktopChecksTest, BeforeTheTestTheClipboardIsEmptiedAndTheItemsListed)
{
    Touch(QStringLiteral("b notes.txt"));
    Touch(QStringLiteral("Picture 3.png"));
    ASSERT_TRUE(QDir(myDesktop.path()).mkdir(QStringLiteral("A folder")));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("b notes.txt")), Path(QStringLiteral("c link"))));

    LogCapture log;
    const QStringList names = General::SecurityPreTest();
    // The order ignores case: by character codes "Picture 3.png" would come before "b notes.txt".
    // Folders and links are listed along with files.
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("A folder"), QStringLiteral("b notes.txt"), QStringLiteral("c link"),
            QStringLiteral("Picture 3.png") }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(checkLines(log),
        QStringList { QStringLiteral(
            "Before the test, starting files are A folder $$$ b notes.txt $$$ c link $$$ Picture 3.png") });
    // The check before the test only lists: two files, a folder and a link are all still there.
    EXPECT_EQ(Remaining().size(), 4);
}

TEST_F(DesktopChecksTest, NewScreenshotsAreDeletedAndEverythingElseStays)
{
    // Both names have the form of a screenshot, so only their place in the starting list can save
    // them.
    Touch(QStringLiteral("Picture 3.png"));
    Touch(QStringLiteral("Screen shot 2010-05-01 at 09.00.00 AM.png"));
    const QStringList starting = General::SecurityPreTest();

    // To be deleted, a new file needs a pdf, png or tiff extension and a name of "Picture" and a
    // number, or one that starts with "Screen shot" and goes on after it, all without regard to
    // case. "Picture 3 copy.png" fails since "3 copy" is no number, and "Picture .png" since
    // nothing is left to be one. "Screen shot.png", with nothing after the words, counts as not
    // starting with them.
    const struct
    {
        const char* name;
        bool deleted;
        const char* decision; // the log line after "Evaluating <name>..."
    } files[] = {
        { "Picture 1.png", true, "success: DELETING Picture 1.png" },
        { "picture 7.PNG", true, "success: DELETING picture 7.PNG" },
        { "Picture 12.pdf", true, "success: DELETING Picture 12.pdf" },
        { "Picture 2.TIFF", true, "success: DELETING Picture 2.TIFF" },
        { "Screen shot 2010-05-04 at 10.15.32 AM.png", true,
            "success: DELETING Screen shot 2010-05-04 at 10.15.32 AM.png" },
        { "SCREEN SHOT of the quiz.tiff", true, "success: DELETING SCREEN SHOT of the quiz.tiff" },
        { "Picture 3 copy.png", false,
            "Name starts with Picture, but remainder (minus extension) isn't numeric. Not deleting." },
        { "Picture .png", false,
            "Name starts with Picture, but remainder (minus extension) isn't numeric. Not deleting." },
        { "Picture 2.jpg", false, "Extension isn't pdf, png, or tiff, so not deleting." },
        { "Picture 4", false, "Extension isn't pdf, png, or tiff, so not deleting." },
        { "Screen shot.png", false, "Name doesn't start with Picture or Screen shot, so not deleting." },
        { "Answers.png", false, "Name doesn't start with Picture or Screen shot, so not deleting." },
    };
    for (const auto& file : files)
        Touch(QString::fromUtf8(file.name));
    // Folders and links, however named, are passed over without a word.
    ASSERT_TRUE(QDir(myDesktop.path()).mkdir(QStringLiteral("Picture 1")));
    // A folder with a full screenshot name shows that the kind of item is checked and not only its
    // name.
    ASSERT_TRUE(QDir(myDesktop.path()).mkdir(QStringLiteral("Picture 5.png")));
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("kept.png"));
    // Opening for writing creates the target, so the link below is not a dangling one.
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, Path(QStringLiteral("Picture 6.png"))));
    // The first check emptied the clipboard, so it is filled again for the second to clear.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied"));

    // Started after SecurityPreTest, so the captured lines come from the second check alone.
    LogCapture log;
    General::SecurityPostTest(starting);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());

    const QStringList remaining = Remaining();
    QStringList expectedLines { QStringLiteral("After the test, starting files are Picture 3.png $$$ "
                                               "Screen shot 2010-05-01 at 09.00.00 AM.png") };
    for (const auto& file : files) {
        const QString name = QString::fromUtf8(file.name);
        EXPECT_EQ(!remaining.contains(name), file.deleted) << file.name;
    }
    // The files that were there at the start stay, with their line.
    EXPECT_TRUE(remaining.contains(QStringLiteral("Picture 3.png")));
    EXPECT_TRUE(remaining.contains(QStringLiteral("Screen shot 2010-05-01 at 09.00.00 AM.png")));
    EXPECT_TRUE(remaining.contains(QStringLiteral("Picture 1")));
    EXPECT_TRUE(remaining.contains(QStringLiteral("Picture 5.png")));
    EXPECT_TRUE(remaining.contains(QStringLiteral("Picture 6.png")));
    EXPECT_TRUE(QFile::exists(target));

    // One evaluation per regular file, in name order.
    const QStringList lines = checkLines(log);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), expectedLines.first());
    for (const auto& file : files) {
        const QString evaluating
            = QStringLiteral("Evaluating ") + QString::fromUtf8(file.name) + QStringLiteral("...");
        // Each decision is logged straight after its "Evaluating" line, so the index of one finds
        // the other. value() gives an empty string past the end, where at() would assert.
        const qsizetype at = lines.indexOf(evaluating);
        ASSERT_GE(at, 0) << file.name;
        EXPECT_EQ(lines.value(at + 1), QString::fromUtf8(file.decision)) << file.name;
    }
    const qsizetype existed = lines.indexOf(QStringLiteral("Evaluating Picture 3.png..."));
    ASSERT_GE(existed, 0);
    EXPECT_EQ(lines.value(existed + 1), QStringLiteral("File existed at start, so not deleting."));
    EXPECT_FALSE(lines.contains(QStringLiteral("Evaluating Picture 1...")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Evaluating Picture 5.png...")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Evaluating Picture 6.png...")));
    // One line for the starting files, then two for each regular file: 12 in the table and 2 from
    // the start make 1 + 2 * 14 = 29. A line about a folder or link would break the count.
    EXPECT_EQ(lines.size(), 1 + 2 * (std::size(files) + 2));
}

TEST_F(DesktopChecksTest, StartingNamesCompareWithoutCaseAndAnEmptyListDeletesEveryScreenshot)
{
    Touch(QStringLiteral("Picture 1.png"));
    Touch(QStringLiteral("Picture 2.png"));
    // "PICTURE 1.PNG" spares "Picture 1.png", and only the second file goes.
    General::SecurityPostTest({ QStringLiteral("PICTURE 1.PNG") });
    EXPECT_EQ(Remaining(), QStringList { QStringLiteral("Picture 1.png") });
    // An empty list means that nothing was there at the start, so the file spared a moment ago is
    // now deleted.
    General::SecurityPostTest({});
    EXPECT_TRUE(Remaining().isEmpty());
}

TEST_F(DesktopChecksTest, NothingIsDeletedWithoutADesktopFolderOrFromTheHomeFolder)
{
    // This folder is never created. Both checks still log their starting line, and the second then
    // reports why it stops.
    qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(Path(QStringLiteral("missing"))));
    LogCapture log;
    EXPECT_TRUE(General::SecurityPreTest().isEmpty());
    General::SecurityPostTest({});
    EXPECT_EQ(checkLines(log),
        (QStringList { QStringLiteral("Before the test, starting files are "),
            QStringLiteral("After the test, starting files are "),
            QStringLiteral("Desktop folder not found, so not deleting.") }));
    // The clipboard is emptied even when there is no desktop folder to look at.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());

    // The home folder: a temporary one, so nothing real is at stake.
    Touch(QStringLiteral("Picture 1.png"));
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(myDesktop.path()));
    // The added "/." spells the same folder in another way, so a plain comparison of the two texts
    // would not recognise it as the home folder.
    qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(myDesktop.path() + QStringLiteral("/.")));
    LogCapture homeLog;
    General::SecurityPostTest({});
    // Put back right after the call, so that the rest of the process sees the real home folder
    // again.
    qputenv("HOME", home);
    EXPECT_EQ(Remaining(), QStringList { QStringLiteral("Picture 1.png") });
    // The reason is the second line, after the one with the starting files.
    EXPECT_EQ(
        checkLines(homeLog).value(1), QStringLiteral("Desktop folder is the home folder, so not deleting."));
}

} // namespace
