/*
 * A list whose opening runs OpenList, then the Geneva10 font rule, then Open.
 */
#include "ui/CPListboxSmall.h"

#include "ui/ControlText.h"

CPListboxSmall::CPListboxSmall(QWidget* parent)
    : CellEventsListbox(parent)
{ }

void CPListboxSmall::Event_Open()
{
    OpenList();
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::Geneva10);
    emit Open();
}
