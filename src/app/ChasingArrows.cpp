/*
 * Draws two opposite arcs from one angle that a timer steps by 30 degrees every 80 ms, each step
 * asking for a repaint; the timer runs only while the widget is shown.
 */
#include "app/ChasingArrows.h"

#include <QPainter>

ChasingArrows::ChasingArrows(QWidget* parent)
    : QWidget(parent)
{
    myTurn.setInterval(80);
    connect(&myTurn, &QTimer::timeout, this, [this] {
        myAngle = (myAngle + 30) % 360;
        update();
    });
}

void ChasingArrows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const QRectF box(2, 2, side - 4, side - 4);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(2.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Two arcs chasing each other, as the classic indicator shows.
    painter.drawArc(box, -myAngle * 16, 120 * 16);
    // Arc angles are in sixteenths of a degree, counterclockwise, so negating myAngle turns
    // clockwise: at 30 the arcs start at -30 and 150 degrees.
    painter.drawArc(box, (180 - myAngle) * 16, 120 * 16);
}

void ChasingArrows::showEvent(QShowEvent* event)
{
    myTurn.start();
    QWidget::showEvent(event);
}

void ChasingArrows::hideEvent(QHideEvent* event)
{
    myTurn.stop();
    QWidget::hideEvent(event);
}
