/*
 * A label whose size, fixed at construction, selects the font rule: SystemSize for Big, otherwise
 * Geneva10. The rule is applied before Open is raised, and OpenControl precedes Qt's show
 * handling.
 */
#include "ui/CPStaticText.h"

#include "ui/ControlText.h"
#include "ui/LineHeight.h"

CPStaticText::CPStaticText(Size size, QWidget* parent)
    : StaticText(parent)
    , mySize(size)
{
    LineHeight::Keep(this);
}

void CPStaticText::Event_Open()
{
    ApplyFontRule();
    emit Open();
}

void CPStaticText::ApplyFontRule()
{
    ControlText::ApplyCPFontRule(
        this, mySize == Size::Big ? ControlText::CPFontRule::SystemSize : ControlText::CPFontRule::Geneva10);
}

void CPStaticText::showEvent(QShowEvent* event)
{
    OpenControl();
    StaticText::showEvent(event);
}
