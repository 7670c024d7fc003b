#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The gallery shows the program's controls and windows with sample content, one page at a time,
// so they can be looked at as a student sees them; scripts/screenshots.sh renders every page into
// build/screenshots/. A window issue adds its windows as pages: a function that makes the page
// (in a file of its own beside the others) and a line in GalleryPages().
struct GalleryPage
{
    // The page's name on the command line and of its screenshot ("controls" gives controls.png).
    QString name;
    QString description;
    // Makes the page: a new top-level window at its design size, owned by the caller, not shown.
    std::function<QWidget*()> make;
    // How long the page runs before its screenshot, for pages that load or animate.
    int settleMilliseconds = 150;
};

// Every page, in the order they are listed and rendered.
QList<GalleryPage> GalleryPages();

// The pages of the control foundation.
QWidget* MakeControlsPage();
QWidget* MakeListsPage();
QWidget* MakeLinksPage();
QWidget* MakePicturesPage();

// Sample texts shared by the pages: ordinary and long ones, to see how controls cope.
namespace GallerySamples {
QString LongSentence();
QString LongQuizName();
} // namespace GallerySamples

// Places a new control of the page at its exact geometry, as the program's windows do.
template <typename Control> Control* Place(QWidget* parent, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setGeometry(left, top, width, height);
    return control;
}

// A small grey note on a page that says what the sample below it shows.
QWidget* Note(QWidget* parent, int left, int top, int width, const QString& text);
