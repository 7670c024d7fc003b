/*
 * A list whose opening runs OpenList, then the font rule, then Open.
 */
#include "ui/CPListbox.h"

#include "ui/ControlText.h"

CPListbox::CPListbox(QWidget* parent)
    : CellEventsListbox(parent)
{ }

void CPListbox::Event_Open()
{
    OpenList();
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
    emit Open();
}
