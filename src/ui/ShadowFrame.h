#pragma once

#include <QRect>

class Canvas;
class QWidget;

// The drop shadow a full-screen quiz window draws around its page: four edges, each the bundle's
// edge picture stretched over its canvas, and four corners showing their pictures at their own
// size. Each is a canvas of the parent named as the windows name it ("canLeft", "canTopRight",
// ...), hidden until the frame is placed.
class ShadowFrame
{
public:
    // Where each canvas stands before the frame is placed (the window's design places).
    struct Places
    {
        QRect left;
        QRect right;
        QRect top;
        QRect bottom;
        QRect topLeft;
        QRect topRight;
        QRect bottomLeft;
        QRect bottomRight;
    };

    // Makes the eight canvases as children of parent, at their places and hidden.
    ShadowFrame(QWidget* parent, const Places& places);

    // Places the frame around page (in the parent's coordinates; its right edge includes what
    // stands beside the page) and shows it: the sides start 6 pixels below the page's top and
    // end 4 above its bottom, the top and bottom edges run from 8 pixels inside the left to 9
    // inside the right, and the corners close the gaps.
    void PlaceAround(const QRect& page);

private:
    Canvas* myLeft;
    Canvas* myRight;
    Canvas* myTop;
    Canvas* myBottom;
    Canvas* myTopLeft;
    Canvas* myTopRight;
    Canvas* myBottomLeft;
    Canvas* myBottomRight;
};
