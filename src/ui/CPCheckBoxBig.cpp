/*
 * A check box that calls OpenControl before Qt handles its showing, and applies its font rule
 * before it raises Open.
 */
#include "ui/CPCheckBoxBig.h"

#include "ui/ControlText.h"
#include "ui/LineHeight.h"

CPCheckBoxBig::CPCheckBoxBig(QWidget* parent)
    : QCheckBox(parent)
{
    LineHeight::Keep(this);
}

void CPCheckBoxBig::Event_Open()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
    emit Open();
}

void CPCheckBoxBig::showEvent(QShowEvent* event)
{
    OpenControl();
    QCheckBox::showEvent(event);
}
