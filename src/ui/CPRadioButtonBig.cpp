/*
 * A radio button that calls OpenControl before Qt handles its showing, and applies the system-size
 * rule before it raises Open.
 */
#include "ui/CPRadioButtonBig.h"

#include "ui/ControlText.h"
#include "ui/LineHeight.h"

CPRadioButtonBig::CPRadioButtonBig(QWidget* parent)
    : QRadioButton(parent)
{
    LineHeight::Keep(this);
}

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
