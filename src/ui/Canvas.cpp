/*
 * A drawing surface that paints a backdrop and then lets receivers of Paint draw over it. The
 * backdrop is either given at once or made by a stored function when it is first painted or asked
 * for; if that function throws, a second one draws the content directly at each paint. Mouse
 * presses go out as signals, and a release is reported only for a press that was kept.
 */
#include "ui/Canvas.h"

#include "ui/ControlAccessibility.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <exception>
#include <utility>

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    ControlAccessibility::Install();
}

const QImage& Canvas::Backdrop() const
{
    MakeDeferredBackdrop();
    return myBackdrop;
}

void Canvas::SetBackdrop(const QImage& backdrop)
{
    myBackdrop = backdrop;
    // A deferred maker left in place would overwrite this picture at the next paint.
    myMakeBackdrop = nullptr;
    myDrawInstead = nullptr;
    update();
}

void Canvas::SetDeferredBackdrop(std::function<QImage()> make, std::function<void(QPainter&)> drawInstead)
{
    myBackdrop = QImage();
    myMakeBackdrop = std::move(make);
    myDrawInstead = std::move(drawInstead);
    update();
}

// Redraws a picture for this screen at the same logical size: 64 x 64 at ratio 1 becomes 96 x 96
// pixels at ratio 1.5. A null picture, or one already at the ratio, comes back as it is.
QImage Canvas::AtDeviceRatio(const QImage& picture) const
{
    const double ratio = devicePixelRatioF();
    if (picture.isNull() || ratio == picture.devicePixelRatio())
        return picture;
    const QSizeF logical = picture.deviceIndependentSize();
    QImage copy(static_cast<int>(std::ceil(logical.width() * ratio)),
        static_cast<int>(std::ceil(logical.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull())
        return picture;
    // Set before painting, so that the painter below works in logical units.
    copy.setDevicePixelRatio(ratio);
    copy.fill(Qt::transparent);
    QPainter g(&copy);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRectF(QPointF(0, 0), logical), picture);
    return copy;
}

void Canvas::MakeDeferredBackdrop() const
{
    if (!myMakeBackdrop)
        return;
    // Taken out before the call, so the maker runs once even if it throws or asks for the backdrop
    // itself.
    const std::function<QImage()> make = std::exchange(myMakeBackdrop, nullptr);
    try {
        myBackdrop = make();
        myDrawInstead = nullptr;
    } catch (const std::exception&) {
        // No picture: the content is painted straight onto the canvas instead.
        myBackdrop = QImage();
    }
}

void Canvas::Event_Open()
{
    emit Open();
}

bool Canvas::Event_MouseDown(int32_t x, int32_t y)
{
    // With no receiver the answer stays false and the press is ignored.
    bool keepMouse = false;
    emit MouseDown(x, y, keepMouse);
    return keepMouse;
}

void Canvas::Event_MouseUp(int32_t x, int32_t y)
{
    emit MouseUp(x, y);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    myMouseKept = event->button() == Qt::LeftButton && Event_MouseDown(at.x(), at.y());
    if (myMouseKept)
        event->accept();
    else
        event->ignore();
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!myMouseKept) {
        event->ignore();
        return;
    }
    myMouseKept = false;
    event->accept();
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void Canvas::paintEvent(QPaintEvent*)
{
    // Done before the painter opens on the canvas, so the maker's own drawing is finished first.
    MakeDeferredBackdrop();
    QPainter painter(this);
    if (!myBackdrop.isNull())
        painter.drawImage(0, 0, myBackdrop);
    else if (myDrawInstead)
        myDrawInstead(painter);
    emit Paint(&painter);
}

void Canvas::showEvent(QShowEvent* event)
{
    OpenControl();
    QWidget::showEvent(event);
}
