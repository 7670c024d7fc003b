/*
 * Builds a page's drop shadow from eight child canvases and moves them together around a page
 * rectangle. Construction gives each canvas its name, starting place and the function that fetches
 * its picture; edges fetch it on painting, corners on opening. Placing then takes each canvas's
 * thickness or size from the canvas itself, so the starting places matter beyond the first layout.
 * The parent owns the canvases, and the frame may only be placed while they live.
 */
#include "ui/ShadowFrame.h"

#include "ui/BundleResources.h"
#include "ui/Canvas.h"

#include <QPainter>

namespace {

Canvas* shadowCanvas(QWidget* parent, const char* name, const QRect& place)
{
    auto* canvas = new Canvas(parent);
    canvas->setObjectName(QLatin1String(name));
    canvas->setGeometry(place);
    // An explicit hide keeps the canvas hidden when its parent is shown; only PlaceAround shows
    // it.
    canvas->hide();
    return canvas;
}

// An edge: its whole picture stretched over the whole canvas; a picture that cannot be loaded
// leaves the edge blank.
Canvas* edge(QWidget* parent, const char* name, const QRect& place, BundlePicture (*picture)())
{
    Canvas* canvas = shadowCanvas(parent, name, place);
    // The canvas is also the connection's context, so the captured pointer is never used after the
    // canvas is gone.
    QObject::connect(canvas, &Canvas::Paint, canvas, [canvas, picture](QPainter* g) {
        if (const BundlePicture shown = picture(); g != nullptr && shown)
            g->drawImage(QRect(0, 0, canvas->width(), canvas->height()), *shown);
    });
    return canvas;
}

// A corner: its picture at its own size, set when the canvas opens.
Canvas* corner(QWidget* parent, const char* name, const QRect& place, BundlePicture (*picture)())
{
    Canvas* canvas = shadowCanvas(parent, name, place);
    QObject::connect(canvas, &Canvas::Open, canvas, [canvas, picture] {
        if (const BundlePicture shown = picture())
            canvas->SetBackdrop(canvas->AtDeviceRatio(*shown));
    });
    return canvas;
}

} // namespace

ShadowFrame::ShadowFrame(QWidget* parent, const Places& places)
    : myLeft(edge(parent, "canLeft", places.left, &BundleResources::ShadowLeft))
    , myRight(edge(parent, "canRight", places.right, &BundleResources::ShadowRight))
    , myTop(edge(parent, "canTop", places.top, &BundleResources::ShadowTop))
    , myBottom(edge(parent, "canBottom", places.bottom, &BundleResources::ShadowBottom))
    , myTopLeft(corner(parent, "canTopLeft", places.topLeft, &BundleResources::ShadowTopLeft))
    , myTopRight(corner(parent, "canTopRight", places.topRight, &BundleResources::ShadowTopRight))
    , myBottomLeft(corner(parent, "canBottomLeft", places.bottomLeft, &BundleResources::ShadowBottomLeft))
    , myBottomRight(corner(parent, "canBottomRight", places.bottomRight, &BundleResources::ShadowBottomRight))
{ }

void ShadowFrame::PlaceAround(const QRect& page)
{
    // QRect's own right() and bottom() are one pixel less than these sums, which name the first
    // column and row past the page.
    const int left = page.x();
    const int top = page.y();
    const int right = page.x() + page.width();
    const int bottom = page.y() + page.height();
    myLeft->setGeometry(left - myLeft->width(), top + 6, myLeft->width(), page.height() - 10);
    // Reads the height just given to the left edge, so that edge must be placed first.
    myRight->setGeometry(right, top + 6, myRight->width(), myLeft->height());
    myTop->setGeometry(left + 8, top - myTop->height(), page.width() - 17, myTop->height());
    myBottom->setGeometry(left + 8, bottom, page.width() - 17, myBottom->height());
    // For a page at 100, 50 sized 640 by 480, this corner ends at x 108 and y 56, where the top
    // and left edges begin.
    myTopLeft->move(left + 8 - myTopLeft->width(), top + 6 - myTopLeft->height());
    myTopRight->move(right - 9, top + 6 - myTopRight->height());
    myBottomLeft->move(left + 8 - myBottomLeft->width(), bottom - 4);
    myBottomRight->move(right - 9, bottom - 4);
    for (Canvas* canvas :
        { myLeft, myRight, myTop, myBottom, myTopLeft, myTopRight, myBottomLeft, myBottomRight })
        canvas->show();
}
