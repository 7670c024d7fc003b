#pragma once

#include "ui/ControlOpening.h"

#include <QImage>
#include <QWidget>

class QPainter;

// The framework's canvas: it draws its backdrop picture at its own size from the top-left
// corner, then lets its owner draw through Paint.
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

protected:
    void Event_Open() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QImage myBackdrop;
};
