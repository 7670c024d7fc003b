#pragma once

#include <QImage>
#include <QString>
#include <memory>

// A picture of the program's Resources folder, or none. The picture is the one loaded object
// that every caller shares, read-only. Using none (operator* or operator->) raises
// NilObjectException naming the missing file, as using a nil picture does; callers that expect
// none test it first.
class BundlePicture
{
public:
    BundlePicture() = default;
    BundlePicture(std::shared_ptr<const QImage> picture, const QString& fileName);

    explicit operator bool() const { return myPicture != nullptr; }
    // The picture, or null for none.
    const QImage* get() const { return myPicture.get(); }
    const QImage& operator*() const;
    const QImage* operator->() const { return &**this; }
    const QString& FileName() const { return myFileName; }

private:
    std::shared_ptr<const QImage> myPicture;
    QString myFileName;
};

// The files the program's interface reads from its Resources folder: the loading page of the
// Internet quiz window and nineteen pictures. The folder is found from the executable: the child
// "Resources" of the parent of the executable's folder (bin/pellidor beside Resources/), in the
// build tree and in an installed tree alike; no other place is searched.
//
// Nothing is read at start-up. The loading page is read at the first call only, whether or not
// that finds it; a picture is read at every call until one finds and decodes it, and from then on
// the same object is returned. A missing file gives "" or none, without a message to the user (a
// missing picture is logged once as a warning naming the file). All calls come from the GUI
// thread; nothing is locked.
namespace BundleResources {

// The Resources folder's path, or an empty text when there is none. Raises NilObjectException
// when the program's executable file is unknown (no application object).
QString ResourcesFolder();

// The whole text of "LoadingPage.html" (read as UTF-8), or "" when the first call did not read
// it. An error of the first call passes to its caller; later calls return "".
QString LoadingPage();

// The application icon and its mask (drawn from their top-left 128 x 128 squares).
BundlePicture MacIconPicture(); // "MacIcon.pct"
BundlePicture MacMask(); // "MacMask.pct"
// The drop shadow around the page: the edges are stretched, the corners shown at their size.
BundlePicture ShadowTop(); // "ShadowTop.png"
BundlePicture ShadowBottom(); // "ShadowBottom.png"
BundlePicture ShadowLeft(); // "ShadowLeft.png"
BundlePicture ShadowRight(); // "ShadowRight.png"
BundlePicture ShadowTopLeft(); // "ShadowTopLeft.png"
BundlePicture ShadowTopRight(); // "ShadowTopRight.png"
BundlePicture ShadowBottomLeft(); // "ShadowBottomLeft.png"
BundlePicture ShadowBottomRight(); // "ShadowBottomRight.png"
// The badge behind a question number.
BundlePicture basecirclewide(); // "basecirclewide.png"
// Review marks of a single-choice row: 0 plain, 1 chosen and wrong, 2 right but not chosen,
// 3 chosen and right.
BundlePicture radionormal(); // "radionormal.png"
BundlePicture radioincorrect(); // "radioincorrect.png"
BundlePicture radiocorrectnoanswer(); // "radiocorrectnoanswer.png"
BundlePicture radiocorrect(); // "radiocorrect.png"
// Review marks of a multiple-select row, for the same four states in that order: note that
// state 1 is "checkboxincorrect2" and state 2 "checkboxincorrect1".
BundlePicture checkboxnormal(); // "checkboxnormal.png"
BundlePicture checkboxincorrect2(); // "checkboxincorrect2.png"
BundlePicture checkboxincorrect1(); // "checkboxincorrect1.png"
BundlePicture checkboxcorrect(); // "checkboxcorrect.png"

// --- Test controls ---
// Looks for the folder from this executable path instead of the running program's; an empty
// text returns to the running program's.
void SetExecutablePathForTesting(const QString& path);
// Forgets the loading page and every picture, as at start-up.
void ResetForTesting();

} // namespace BundleResources
