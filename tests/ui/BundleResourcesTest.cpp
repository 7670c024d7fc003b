/*
 * Checks how the program's page and pictures are found in the Resources folder beside the folder
 * of the executable, and what is kept after the first use. Some tests read the built tree; the
 * others point the executable path into a temporary tree and put files there, good, broken or
 * none. BundleResources holds its state statically, so the fixture resets it around each test.
 * Within a test the order of writing, removing and asking matters, because an earlier answer may
 * be the one that is kept.
 */
#include "ui/BundleResources.h"

#include "platform/RuntimeException.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Accessor = BundlePicture (*)();

// Every picture accessor with its file and the size the windows lay the picture out at.
const struct
{
    Accessor accessor;
    const char* file;
    // Compared with the loaded picture's own size, so replacing a file by one of other dimensions
    // fails the test.
    QSize size;
} kPictures[] = {
    { BundleResources::MacIconPicture, "MacIcon.pct", { 128, 128 } },
    { BundleResources::MacMask, "MacMask.pct", { 128, 128 } },
    { BundleResources::ShadowTop, "ShadowTop.png", { 63, 10 } },
    { BundleResources::ShadowBottom, "ShadowBottom.png", { 63, 13 } },
    { BundleResources::ShadowLeft, "ShadowLeft.png", { 10, 100 } },
    { BundleResources::ShadowRight, "ShadowRight.png", { 10, 100 } },
    { BundleResources::ShadowTopLeft, "ShadowTopLeft.png", { 18, 14 } },
    { BundleResources::ShadowTopRight, "ShadowTopRight.png", { 21, 14 } },
    { BundleResources::ShadowBottomLeft, "ShadowBottomLeft.png", { 18, 17 } },
    { BundleResources::ShadowBottomRight, "ShadowBottomRight.png", { 21, 17 } },
    { BundleResources::basecirclewide, "basecirclewide.png", { 32, 24 } },
    { BundleResources::radionormal, "radionormal.png", { 16, 16 } },
    { BundleResources::radioincorrect, "radioincorrect.png", { 16, 16 } },
    { BundleResources::radiocorrectnoanswer, "radiocorrectnoanswer.png", { 16, 16 } },
    { BundleResources::radiocorrect, "radiocorrect.png", { 16, 16 } },
    { BundleResources::checkboxnormal, "checkboxnormal.png", { 16, 16 } },
    { BundleResources::checkboxincorrect2, "checkboxincorrect2.png", { 16, 16 } },
    { BundleResources::checkboxincorrect1, "checkboxincorrect1.png", { 16, 16 } },
    { BundleResources::checkboxcorrect, "checkboxcorrect.png", { 16, 16 } },
};

// absolutePath() resolves the \"..\" in the text, which lets the result be compared as a string: a
// test program in /b/bin gives /b/Resources.
QString builtResources()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources")).absolutePath();
}

class BundleResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier test in the same process left behind; otherwise a kept page or
        // picture would answer in place of the files this test sets up.
        BundleResources::ResetForTesting();
        BundleResources::SetExecutablePathForTesting(QString());
    }
    void TearDown() override
    {
        // The temporary tree is deleted with the fixture, so the path into it must not outlive the
        // test.
        BundleResources::SetExecutablePathForTesting(QString());
        BundleResources::ResetForTesting();
    }

    // An installed tree in a temporary folder: prefix/bin/pellidor with prefix/Resources.
    QString Install(bool withResources = true)
    {
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(prefix.isValid());
        QDir root(prefix.path());
        root.mkpath(QStringLiteral("bin"));
        if (withResources)
            root.mkpath(QStringLiteral("Resources"));
        // Only the folders are made; no program file is written at this path.
        BundleResources::SetExecutablePathForTesting(root.filePath(QStringLiteral("bin/pellidor")));
        // The path is returned even when the folder was left out.
        return root.filePath(QStringLiteral("Resources"));
    }
    QString Installed(const QString& name) const
    {
        return QDir(prefix.path()).filePath(QStringLiteral("Resources/") + name);
    }
    void CopyBuilt(const QString& name) const
    {
        // QFile::copy does not overwrite, so a file already there must be removed first. A failure
        // here ends this helper but not the test that called it.
        ASSERT_TRUE(QFile::copy(QDir(builtResources()).filePath(name), Installed(name)))
            << name.toStdString();
    }
    void WriteInstalled(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Installed(name));
        // Truncating lets a second call replace the whole content. The file is closed when the
        // helper returns, so the test then reads complete bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir prefix;
};

TEST_F(BundleResourcesTest, TheBuildTreeHasEveryResourceBesideTheProgramsFolder)
{
    EXPECT_EQ(BundleResources::ResourcesFolder(), builtResources());
    const QString page = BundleResources::LoadingPage();
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("</html>")));
    for (const auto& p : kPictures) {
        SCOPED_TRACE(p.file);
        const BundlePicture picture = p.accessor();
        // Must stop the test here, since using a missing picture through the arrow below raises an
        // exception.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture.FileName(), QString::fromLatin1(p.file));
        EXPECT_EQ(picture->size(), p.size);
        EXPECT_EQ(p.accessor().get(), picture.get()); // the one kept object
    }
}

TEST_F(BundleResourcesTest, AnInstalledTreeIsFoundTheSameWay)
{
    // The tree starts with an empty Resources folder, so just the three files copied below can be
    // found.
    const QString resources = Install();
    EXPECT_EQ(BundleResources::ResourcesFolder(), resources);
    CopyBuilt(QStringLiteral("LoadingPage.html"));
    CopyBuilt(QStringLiteral("radiocorrect.png"));
    CopyBuilt(QStringLiteral("MacIcon.pct"));
    EXPECT_FALSE(BundleResources::LoadingPage().isEmpty());
    EXPECT_TRUE(BundleResources::radiocorrect());
    EXPECT_TRUE(BundleResources::MacIconPicture()); // PNG bytes under the icon's old name
    // Each accessor has its own cache: a missing mask does not stop the icon.
    EXPECT_FALSE(BundleResources::MacMask());
    EXPECT_FALSE(BundleResources::radionormal());
}

TEST_F(BundleResourcesTest, TheLoadingPageIsReadOnceWhateverTheFirstCallFinds)
{
    Install();
    // The two bytes c3 a9 are UTF-8 for one character, U+00E9; the expected text shows that the
    // page is decoded as such and keeps its line end.
    WriteInstalled(QStringLiteral("LoadingPage.html"), "<p>Loading \xc3\xa9preuve</p>\n");
    EXPECT_EQ(BundleResources::LoadingPage(), QStringLiteral("<p>Loading \u00e9preuve</p>\n"));
    WriteInstalled(QStringLiteral("LoadingPage.html"), "changed");
    EXPECT_EQ(BundleResources::LoadingPage(), QStringLiteral("<p>Loading \u00e9preuve</p>\n"));

    // Absent at the first call: empty for the rest of the run, even once it is there.
    BundleResources::ResetForTesting();
    // The file has to be gone before the next call, as the first call after a reset settles the
    // answer.
    QFile::remove(Installed(QStringLiteral("LoadingPage.html")));
    EXPECT_EQ(BundleResources::LoadingPage(), QString());
    WriteInstalled(QStringLiteral("LoadingPage.html"), "late");
    EXPECT_EQ(BundleResources::LoadingPage(), QString());
}

TEST_F(BundleResourcesTest, NoResourcesFolderGivesEmptyResultsWithoutError)
{
    // The bin folder exists but has no Resources beside it.
    Install(false);
    EXPECT_EQ(BundleResources::ResourcesFolder(), QString());
    EXPECT_EQ(BundleResources::LoadingPage(), QString());
    for (const auto& p : kPictures)
        EXPECT_FALSE(p.accessor()) << p.file;
}

TEST_F(BundleResourcesTest, AMissingPictureIsLookedForUntilFoundThenKept)
{
    Install();
    // Asked twice to show that a failed look-up does not raise and may be repeated; unlike the
    // page, a missing picture is not remembered as missing.
    EXPECT_FALSE(BundleResources::ShadowTop());
    EXPECT_FALSE(BundleResources::ShadowTop());
    // A file that is no picture counts as missing.
    WriteInstalled(QStringLiteral("ShadowTop.png"), "not a picture");
    EXPECT_FALSE(BundleResources::ShadowTop());
    // Makes way for CopyBuilt, which fails if the broken file is still there.
    QFile::remove(Installed(QStringLiteral("ShadowTop.png")));
    CopyBuilt(QStringLiteral("ShadowTop.png"));
    const BundlePicture found = BundleResources::ShadowTop();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(63, 10));
    // With the file gone, the same pointer can only come from the kept picture.
    QFile::remove(Installed(QStringLiteral("ShadowTop.png")));
    EXPECT_EQ(BundleResources::ShadowTop().get(), found.get());
}

TEST_F(BundleResourcesTest, UsingAMissingPictureIsAClearErrorNotACrash)
{
    Install();
    // The accessor itself does not raise, and neither do the test for truth or get(); only
    // reaching through the picture does.
    const BundlePicture missing = BundleResources::ShadowBottomRight();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.get(), nullptr);
    // Caught by hand and not with EXPECT_THROW, so that the message can be compared: it has to
    // name the missing file.
    try {
        (void)missing->width();
        // Reached only if nothing was raised.
        FAIL() << "using a missing picture must raise";
    } catch (const NilObjectException& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral(
                "The picture \"ShadowBottomRight.png\" is missing from the program's Resources folder."));
    }
    // A default-made picture, which came from no accessor, raises the same exception when
    // dereferenced.
    EXPECT_THROW((void)*BundlePicture(), NilObjectException);
}

} // namespace
