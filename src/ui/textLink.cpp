/*
 * Turns a press released inside the label, or its keyboard activation, into the one Action signal.
 */
#include "ui/textLink.h"

textLink::textLink(QWidget* parent)
    : PressableLink(kPressedColor, parent)
{
    connect(this, &StaticText::KeyActivated, this, &textLink::Action);
}

void textLink::Event_Open()
{
    OpenAsLink();
    emit Open();
}

void textLink::Released(int32_t x, int32_t y)
{
    if (InsideWithEdges(x, y))
        emit Action();
}
