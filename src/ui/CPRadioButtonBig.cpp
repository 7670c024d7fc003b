#include "ui/CPRadioButtonBig.h"

#include "ui/ControlText.h"

CPRadioButtonBig::CPRadioButtonBig(QWidget* parent)
    : QRadioButton(parent)
{ }

void CPRadioButtonBig::Event_Open()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
    emit Open();
}

void CPRadioButtonBig::showEvent(QShowEvent* event)
{
    OpenControl();
    QRadioButton::showEvent(event);
}
