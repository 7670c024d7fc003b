#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Finds the pictures a window shows that were not made for its screen: the backdrop of every
// canvas (question texts, instructions, answer rows, choices, icons) and the picture of every
// label must have the screen's device pixel ratio. A picture made at another ratio is stretched
// to its logical size, and on a screen of scale 1.5 or 2 its text is blurred.
namespace TextFit {

struct BlurredPicture
{
    QString control;
    QString className;
    QRect place;
    // The picture's size in pixels, its device pixel ratio and the screen's.
    QSize size;
    double pictureRatio = 1;
    double screenRatio = 1;

    QString Describe() const;
};

QList<BlurredPicture> BlurredPictures(QWidget* window);

} // namespace TextFit
