#include "ui/textLink.h"

#include "ui/ControlText.h"
#include "ui/ReadableColors.h"

textLink::textLink(QWidget* parent)
    : CPStaticTextBig(parent)
{
    SetKeyboardLink(true);
    connect(this, &StaticText::KeyActivated, this, &textLink::Action);
}

void textLink::Event_Open()
{
    ApplyFontRule();
    ShowPressed(false);
    ControlText::SetUnderline(this, true);
    setCursor(Qt::PointingHandCursor);
    emit Open();
}

bool textLink::Event_MouseDown(int32_t, int32_t)
{
    ShowPressed(true);
    return true;
}

void textLink::Event_MouseDrag(int32_t x, int32_t y)
{
    ShowPressed(InsideWithEdges(x, y));
}

void textLink::Event_MouseUp(int32_t x, int32_t y)
{
    ShowPressed(false);
    if (InsideWithEdges(x, y))
        emit Action();
}

void textLink::ShowPressed(bool pressed)
{
    ReadableColors::ShowLink(this, pressed, kPressedColor);
}

bool textLink::InsideWithEdges(int32_t x, int32_t y) const
{
    return x >= 0 && x <= width() && y >= 0 && y <= height();
}
