/*
 * A label that calls OpenControl before the base class handles its showing, and applies the
 * Geneva10 rule before it raises Open.
 */
#include "ui/CPStaticTextSmall.h"

#include "ui/ControlText.h"

CPStaticTextSmall::CPStaticTextSmall(QWidget* parent)
    : StaticText(parent)
{ }

void CPStaticTextSmall::Event_Open()
{
    ApplyFontRule();
    emit Open();
}

void CPStaticTextSmall::ApplyFontRule()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::Geneva10);
}

void CPStaticTextSmall::showEvent(QShowEvent* event)
{
    OpenControl();
    StaticText::showEvent(event);
}
