/*
 * A text field whose opening applies the system-size font rule first and raises Open afterwards.
 */
#include "ui/CPEditFieldBig.h"

#include "ui/ControlText.h"
#include "ui/LineHeight.h"

CPEditFieldBig::CPEditFieldBig(QWidget* parent)
    : SelectAllField(parent)
{
    LineHeight::Keep(this);
}

void CPEditFieldBig::Event_Open()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
    emit Open();
}
