#include "ui/StaticText.h"

#include <QMetaMethod>
#include <QMouseEvent>

StaticText::StaticText(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

bool StaticText::Event_MouseDown(int32_t x, int32_t y)
{
    bool keepMouse = false;
    emit MouseDown(x, y, keepMouse);
    return keepMouse;
}

void StaticText::Event_MouseDrag(int32_t x, int32_t y)
{
    emit MouseDrag(x, y);
}

void StaticText::Event_MouseUp(int32_t x, int32_t y)
{
    emit MouseUp(x, y);
}

void StaticText::Event_MouseEnter()
{
    emit MouseEnter();
}

void StaticText::Event_MouseExit()
{
    emit MouseExit();
}

bool StaticText::event(QEvent* event)
{
    // The label is its own buddy while its accelerator is handled (Qt then draws the letter
    // underlined and registers it); the shortcut becomes the AcceleratorKey event.
    if (event->type() == QEvent::Shortcut) {
        emit AcceleratorKey();
        return true;
    }
    return QLabel::event(event);
}

void StaticText::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    myMouseKept = Event_MouseDown(at.x(), at.y());
    if (myMouseKept)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void StaticText::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click is a press like the first.
    mousePressEvent(event);
}

void StaticText::mouseMoveEvent(QMouseEvent* event)
{
    if (!myMouseKept || event->buttons() == Qt::NoButton) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void StaticText::mouseReleaseEvent(QMouseEvent* event)
{
    if (!myMouseKept) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    myMouseKept = false;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void StaticText::enterEvent(QEnterEvent* event)
{
    Event_MouseEnter();
    QLabel::enterEvent(event);
}

void StaticText::leaveEvent(QEvent* event)
{
    Event_MouseExit();
    QLabel::leaveEvent(event);
}

void StaticText::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&StaticText::AcceleratorKey))
        UpdateAccelerator();
    QLabel::connectNotify(signal);
}

void StaticText::disconnectNotify(const QMetaMethod& signal)
{
    // Qt still holds the connection lists here, so the count of handlers is taken afterwards.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&StaticText::AcceleratorKey))
        QMetaObject::invokeMethod(this, &StaticText::UpdateAccelerator, Qt::QueuedConnection);
    QLabel::disconnectNotify(signal);
}

void StaticText::UpdateAccelerator()
{
    const bool handled = isSignalConnected(QMetaMethod::fromSignal(&StaticText::AcceleratorKey));
    setBuddy(handled ? this : nullptr);
}
