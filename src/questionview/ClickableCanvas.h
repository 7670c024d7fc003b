#pragma once

#include "ui/Canvas.h"

#include <QPointer>

// A canvas showing a choice's styled text as a picture beside a bare radio button or check box,
// its AssociatedControl: a press on the picture selects the button or toggles the box, as a press
// on the control itself would, without moving the keyboard focus. The canvas draws nothing of its
// own (its creator gives it the picture as its backdrop) and raises no mouse event of its own.
class ClickableCanvas : public Canvas
{
    Q_OBJECT

public:
    explicit ClickableCanvas(QWidget* parent = nullptr);

    // The radio button or check box the canvas operates, or none.
    QPointer<QWidget> AssociatedControl;

protected:
    // Without an associated control the press is not taken. Otherwise an enabled radio button is
    // selected (clearing its group) and an enabled check box toggled; a disabled control, or one
    // of another kind, is left alone. Every press is taken then.
    bool Event_MouseDown(int32_t x, int32_t y) override;
};
