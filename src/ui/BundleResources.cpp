/*
 * Finds, decodes and caches the interface's files. Each picture accessor passes its PictureIndex
 * to loadPicture, which takes the file name from kPictureFiles and the folder from
 * ResourcesFolder, and keeps a decoded image in the one ResourceCaches of the process. Callers get
 * a BundlePicture that shares ownership of that image, or an empty one that still carries the file
 * name for its error message. LoadingPage keeps its text in the same state.
 */
#include "ui/BundleResources.h"

#include "platform/RuntimeException.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <array>

namespace {

Q_LOGGING_CATEGORY(lcBundleResources, "pellidor.resources")

// One cache per picture accessor, in the order of the header.
enum PictureIndex
{
    kMacIcon,
    kMacMask,
    kShadowTop,
    kShadowBottom,
    kShadowLeft,
    kShadowRight,
    kShadowTopLeft,
    kShadowTopRight,
    kShadowBottomLeft,
    kShadowBottomRight,
    kBaseCircleWide,
    kRadioNormal,
    kRadioIncorrect,
    kRadioCorrectNoAnswer,
    kRadioCorrect,
    kCheckboxNormal,
    kCheckboxIncorrect2,
    kCheckboxIncorrect1,
    kCheckboxCorrect,
    // Stays last: its value is the number of pictures and sizes the arrays below.
    kPictureCount
};

// Matched to PictureIndex by position alone, so a new picture needs its entry at the same place in
// both lists. A name too few still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, kPictureCount> kPictureFiles = {
    "MacIcon.pct",
    "MacMask.pct",
    "ShadowTop.png",
    "ShadowBottom.png",
    "ShadowLeft.png",
    "ShadowRight.png",
    "ShadowTopLeft.png",
    "ShadowTopRight.png",
    "ShadowBottomLeft.png",
    "ShadowBottomRight.png",
    "basecirclewide.png",
    "radionormal.png",
    "radioincorrect.png",
    "radiocorrectnoanswer.png",
    "radiocorrect.png",
    "checkboxnormal.png",
    "checkboxincorrect2.png",
    "checkboxincorrect1.png",
    "checkboxcorrect.png",
};

struct ResourceCaches
{
    // Empty means that the running program's own path is used.
    QString executableOverride;
    // Kept apart from permaText, because an empty text may equally be the result of an attempt
    // that found nothing.
    bool loadingPageTried = false;
    QString permaText;
    std::array<std::shared_ptr<const QImage>, kPictureCount> pictures;
    // A missing picture is logged once a run, however often it is asked for.
    std::array<bool, kPictureCount> missingLogged {};
};

// The state is built at the first call and lives until the program ends, so references to it stay
// valid between calls.
ResourceCaches& resourceCaches()
{
    static ResourceCaches state;
    return state;
}

QString executablePath()
{
    const ResourceCaches& state = resourceCaches();
    if (!state.executableOverride.isEmpty())
        return state.executableOverride;
    // Checked first, because without an application object Qt has no path to give; an override
    // works without one.
    if (QCoreApplication::instance() == nullptr)
        throw NilObjectException(
            QStringLiteral("BundleResources: the program's executable file is unknown."));
    return QCoreApplication::applicationFilePath();
}

// Looks in the cache first and touches the disk only on a miss. Only a decoded image is stored, so
// a failure leaves the slot empty and the next call tries again. An exception from ResourcesFolder
// passes through to the accessor's caller.
BundlePicture loadPicture(PictureIndex index)
{
    ResourceCaches& state = resourceCaches();
    const QString fileName = QString::fromLatin1(kPictureFiles[index]);
    if (state.pictures[index])
        return BundlePicture(state.pictures[index], fileName);

    const QString folder = BundleResources::ResourcesFolder();
    // Returns ahead of the reader, so an absent folder logs no warning and leaves missingLogged
    // unchanged.
    if (folder.isEmpty())
        return BundlePicture(nullptr, fileName);
    const QString path = QDir(folder).filePath(fileName);
    // By content, so the icon's PNG bytes read under their old ".pct" names, and a file that is
    // no picture under a picture's name gives none.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (!state.missingLogged[index]) {
            state.missingLogged[index] = true;
            qCWarning(lcBundleResources, "The interface picture %s cannot be read: %s", qPrintable(path),
                qPrintable(reader.errorString()));
        }
        return BundlePicture(nullptr, fileName);
    }
    // Stored as const, since every later caller is given this same object.
    state.pictures[index] = std::make_shared<const QImage>(std::move(picture));
    return BundlePicture(state.pictures[index], fileName);
}

} // namespace

BundlePicture::BundlePicture(std::shared_ptr<const QImage> picture, const QString& fileName)
    : myPicture(std::move(picture))
    , myFileName(fileName)
{ }

// operator-> goes through here too and raises the same error; get() is the access that returns
// null instead.
const QImage& BundlePicture::operator*() const
{
    if (!myPicture)
        throw NilObjectException(
            QStringLiteral("The picture \"%1\" is missing from the program's Resources folder.")
                .arg(myFileName.isEmpty() ? QStringLiteral("(none)") : myFileName));
    return *myPicture;
}

namespace BundleResources {

// Works from the executable's path: "/opt/p/bin/pellidor" gives the folder "/opt/p/bin", its
// parent "/opt/p", and so "/opt/p/Resources". The result is not cached, so a changed override
// counts from the next call.
QString ResourcesFolder()
{
    const QString executable = executablePath();
    if (executable.isEmpty())
        throw NilObjectException(
            QStringLiteral("BundleResources: the program's executable file is unknown."));
    QDir folder = QFileInfo(executable).absoluteDir();
    // There is no parent to go to when the executable lies in the root folder.
    if (!folder.cdUp())
        return QString();
    const QString resources = folder.filePath(QStringLiteral("Resources"));
    // A plain file named "Resources" does not count as the folder.
    return QFileInfo(resources).isDir() ? resources : QString();
}

QString LoadingPage()
{
    ResourceCaches& state = resourceCaches();
    if (state.loadingPageTried)
        return state.permaText;
    // Set before anything can fail: a failed or empty first attempt is never repeated.
    state.loadingPageTried = true;
    const QString folder = ResourcesFolder();
    if (folder.isEmpty())
        return state.permaText;
    // Text mode turns "\r\n" line ends into "\n".
    QFile page(QDir(folder).filePath(QStringLiteral("LoadingPage.html")));
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
        return state.permaText;
    state.permaText = QString::fromUtf8(page.readAll());
    return state.permaText;
}

BundlePicture MacIconPicture()
{
    return loadPicture(kMacIcon);
}

BundlePicture MacMask()
{
    return loadPicture(kMacMask);
}

BundlePicture ShadowTop()
{
    return loadPicture(kShadowTop);
}

BundlePicture ShadowBottom()
{
    return loadPicture(kShadowBottom);
}

BundlePicture ShadowLeft()
{
    return loadPicture(kShadowLeft);
}

BundlePicture ShadowRight()
{
    return loadPicture(kShadowRight);
}

BundlePicture ShadowTopLeft()
{
    return loadPicture(kShadowTopLeft);
}

BundlePicture ShadowTopRight()
{
    return loadPicture(kShadowTopRight);
}

BundlePicture ShadowBottomLeft()
{
    return loadPicture(kShadowBottomLeft);
}

BundlePicture ShadowBottomRight()
{
    return loadPicture(kShadowBottomRight);
}

BundlePicture basecirclewide()
{
    return loadPicture(kBaseCircleWide);
}

BundlePicture radionormal()
{
    return loadPicture(kRadioNormal);
}

BundlePicture radioincorrect()
{
    return loadPicture(kRadioIncorrect);
}

BundlePicture radiocorrectnoanswer()
{
    return loadPicture(kRadioCorrectNoAnswer);
}

BundlePicture radiocorrect()
{
    return loadPicture(kRadioCorrect);
}

BundlePicture checkboxnormal()
{
    return loadPicture(kCheckboxNormal);
}

BundlePicture checkboxincorrect2()
{
    return loadPicture(kCheckboxIncorrect2);
}

BundlePicture checkboxincorrect1()
{
    return loadPicture(kCheckboxIncorrect1);
}

BundlePicture checkboxcorrect()
{
    return loadPicture(kCheckboxCorrect);
}

// Leaves the caches alone: pictures and page text already loaded from the former folder are still
// returned until ResetForTesting is called.
void SetExecutablePathForTesting(const QString& path)
{
    resourceCaches().executableOverride = path;
}

// Keeps the executable override, which is cleared only by passing an empty path to
// SetExecutablePathForTesting.
void ResetForTesting()
{
    ResourceCaches& state = resourceCaches();
    state.loadingPageTried = false;
    state.permaText.clear();
    // Drops only the cache's share; a BundlePicture still held by a caller keeps its image alive.
    state.pictures = {};
    state.missingLogged = {};
}

} // namespace BundleResources
