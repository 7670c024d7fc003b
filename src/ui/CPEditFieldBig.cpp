#include "ui/CPEditFieldBig.h"

#include "ui/ControlText.h"

CPEditFieldBig::CPEditFieldBig(QWidget* parent)
    : SelectAllField(parent)
{ }

void CPEditFieldBig::Event_Open()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
    emit Open();
}
