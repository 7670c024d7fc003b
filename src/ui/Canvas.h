#pragma once

#include "ui/ControlOpening.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPainter;

// The framework's canvas: it draws its backdrop picture at its own size from the top-left
// corner, then lets its owner draw through Paint. A press that the owner (or a subclass) takes
// keeps the mouse until its release; a press not taken goes on to the canvas's parent.
class Canvas : public QWidget, public ControlOpening
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    // The backdrop picture; one given to SetDeferredBackdrop is made now if it was not yet.
    const QImage& Backdrop() const;
    void SetBackdrop(const QImage& backdrop);
    // A backdrop made only when it is first needed: when the canvas is painted or Backdrop is
    // asked for. A page of thousands of panels then makes the pictures of the panels the student
    // looks at, not a picture for every panel as it is built. `make` returns the picture; when it
    // raises (memory running out), `drawInstead` paints the same content straight onto the canvas
    // at every paint.
    void SetDeferredBackdrop(std::function<QImage()> make, std::function<void(QPainter&)> drawInstead);
    // A picture made for one device pixel per logical pixel (an interface picture of the
    // Resources folder), copied smoothly at the canvas's device pixel ratio: it paints at its own
    // size, without the coarse stretching of a screen's scale.
    QImage AtDeviceRatio(const QImage& picture) const;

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
    void MakeDeferredBackdrop() const;

    // Made on first use behind const access: what the canvas shows is the same either way.
    mutable QImage myBackdrop;
    mutable std::function<QImage()> myMakeBackdrop;
    mutable std::function<void(QPainter&)> myDrawInstead;
    bool myMouseKept = false;
};
