#include "questionview/MovieControllerIcons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QWidget>

namespace MovieControllerIcons {

namespace {

// The pictures are drawn in a box of this many units a side, scaled to the size asked for.
constexpr double kBox = 12;

QPolygonF triangle(QPointF a, QPointF b, QPointF c)
{
    return QPolygonF({ a, b, c });
}

// A loudspeaker at the left of the box.
QPolygonF speaker()
{
    return QPolygonF({ QPointF(1, 4.5), QPointF(3.5, 4.5), QPointF(6.5, 1.5), QPointF(6.5, 10.5),
        QPointF(3.5, 7.5), QPointF(1, 7.5) });
}

void draw(QPainter& painter, Kind kind, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPen line(colour, 1.2, Qt::SolidLine, Qt::RoundCap);
    switch (kind) {
    case Kind::Play:
        painter.drawPolygon(triangle(QPointF(3, 1.5), QPointF(10.5, 6), QPointF(3, 10.5)));
        break;
    case Kind::Pause:
        painter.drawRect(QRectF(2.5, 2, 2.5, 8));
        painter.drawRect(QRectF(7, 2, 2.5, 8));
        break;
    case Kind::StepBack:
        painter.drawPolygon(triangle(QPointF(6, 2), QPointF(1, 6), QPointF(6, 10)));
        painter.drawPolygon(triangle(QPointF(11, 2), QPointF(6, 6), QPointF(11, 10)));
        break;
    case Kind::StepForward:
        painter.drawPolygon(triangle(QPointF(1, 2), QPointF(6, 6), QPointF(1, 10)));
        painter.drawPolygon(triangle(QPointF(6, 2), QPointF(11, 6), QPointF(6, 10)));
        break;
    case Kind::Volume: {
        painter.drawPolygon(speaker());
        painter.setBrush(Qt::NoBrush);
        painter.setPen(line);
        // Two waves of sound, each an arc of 90 degrees around the speaker's mouth (Qt counts
        // arcs in sixteenths of a degree).
        painter.drawArc(QRectF(5, 3.5, 5, 5), -45 * 16, 90 * 16);
        painter.drawArc(QRectF(3, 1.5, 9, 9), -45 * 16, 90 * 16);
        break;
    }
    case Kind::Muted:
        painter.drawPolygon(speaker());
        painter.setPen(line);
        painter.drawLine(QPointF(8, 4), QPointF(11, 8));
        painter.drawLine(QPointF(11, 4), QPointF(8, 8));
        break;
    }
}

// Draws its picture at every size: a button asks for its icon size times the screen's scale.
class ControllerIconEngine : public QIconEngine
{
public:
    ControllerIconEngine(Kind kind, const QColor& colour)
        : myKind(kind)
        , myColour(colour)
    { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        QColor colour = myColour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(colour.alphaF() * 0.4);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / kBox, rect.height() / kBox);
        draw(*painter, myKind, colour);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        return size;
    }

    QIconEngine* clone() const override { return new ControllerIconEngine(myKind, myColour); }

private:
    Kind myKind;
    QColor myColour;
};

} // namespace

QIcon Icon(Kind kind, const QWidget& on)
{
    return QIcon(new ControllerIconEngine(kind, on.palette().color(QPalette::ButtonText)));
}

} // namespace MovieControllerIcons
