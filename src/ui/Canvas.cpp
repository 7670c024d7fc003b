#include "ui/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{ }

void Canvas::SetBackdrop(const QImage& backdrop)
{
    myBackdrop = backdrop;
    update();
}

void Canvas::Event_Open()
{
    emit Open();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!myBackdrop.isNull())
        painter.drawImage(0, 0, myBackdrop);
    emit Paint(&painter);
}

void Canvas::showEvent(QShowEvent* event)
{
    OpenControl();
    QWidget::showEvent(event);
}
