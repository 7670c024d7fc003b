/*
 * A label that calls OpenControl before the base class handles its showing, and applies the
 * system-size rule before it raises Open.
 */
#include "ui/CPStaticTextBig.h"

#include "ui/ControlText.h"

CPStaticTextBig::CPStaticTextBig(QWidget* parent)
    : StaticText(parent)
{ }

void CPStaticTextBig::Event_Open()
{
    ApplyFontRule();
    emit Open();
}

void CPStaticTextBig::ApplyFontRule()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
}

void CPStaticTextBig::showEvent(QShowEvent* event)
{
    OpenControl();
    StaticText::showEvent(event);
}
