#pragma once

#include "ui/CPStaticText.h"
#include "ui/PressableLink.h"

#include <QColor>

// A label that looks and behaves like a web link: in its palette's link colour (blue on the test
// page) and underlined with the pointing finger, green while pressed, and Action when the mouse is
// released over it (its edges counting), or for Space or Return while it has the focus (it is a
// tab stop with a focus mark). What the action does is its owner's business. It takes the mouse
// itself: its owner gets Open and Action only.
class textLink : public PressableLink<CPStaticTextBig>
{
    Q_OBJECT

public:
    explicit textLink(QWidget* parent = nullptr);

    // The pressed colour on a light background (ReadableColors gives the one on a dark background).
    static inline const QColor kPressedColor = QColor(0x00, 0x7F, 0x00);

signals:
    void Action();

protected:
    void Event_Open() override;
    void Released(int32_t x, int32_t y) override;
};
