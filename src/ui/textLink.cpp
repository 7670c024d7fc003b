#include "ui/textLink.h"

#include "ui/ControlText.h"

textLink::textLink(QWidget* parent)
    : CPStaticTextBig(parent)
{
    SetKeyboardLink(true);
    connect(this, &StaticText::KeyActivated, this, &textLink::Action);
}

void textLink::Event_Open()
{
    ApplyFontRule();
    ControlText::SetTextColor(this, kNormalColor);
    ControlText::SetUnderline(this, true);
    setCursor(Qt::PointingHandCursor);
    emit Open();
}

bool textLink::Event_MouseDown(int32_t, int32_t)
{
    ControlText::SetTextColor(this, kPressedColor);
    return true;
}

void textLink::Event_MouseDrag(int32_t x, int32_t y)
{
    ControlText::SetTextColor(this, InsideWithEdges(x, y) ? kPressedColor : kNormalColor);
}

void textLink::Event_MouseUp(int32_t x, int32_t y)
{
    ControlText::SetTextColor(this, kNormalColor);
    if (InsideWithEdges(x, y))
        emit Action();
}

bool textLink::InsideWithEdges(int32_t x, int32_t y) const
{
    return x >= 0 && x <= width() && y >= 0 && y <= height();
}
