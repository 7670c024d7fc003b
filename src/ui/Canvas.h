#pragma once

#include "ui/ControlOpening.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class QPainter;

// The framework's canvas: it draws its backdrop picture at its own size from the top-left
// corner, then lets its owner draw through Paint. A press that the owner (or a subclass) takes
// keeps the mouse until its release; a press not taken goes on to the canvas's parent.
class Canvas : public QWidget, public ControlOpening
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    const QImage& Backdrop() const { return myBackdrop; }
    void SetBackdrop(const QImage& backdrop);

signals:
    void Open();
    // g draws on the canvas, its origin at the canvas's top-left corner.
    void Paint(QPainter* g);
    // A press at x, y of the canvas; set keepMouse to take it and receive its release.
    void MouseDown(int32_t x, int32_t y, bool& keepMouse);
    // The release of a press that was taken, at x, y of the canvas (possibly outside it).
    void MouseUp(int32_t x, int32_t y);

protected:
    void Event_Open() override;
    // The press handling: true takes the press. Raises MouseDown.
    virtual bool Event_MouseDown(int32_t x, int32_t y);
    virtual void Event_MouseUp(int32_t x, int32_t y);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage myBackdrop;
    bool myMouseKept = false;
};
