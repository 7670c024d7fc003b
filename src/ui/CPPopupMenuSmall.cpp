/*
 * A popup menu that calls OpenControl before Qt handles its showing, and applies the Geneva10 rule
 * before it raises Open.
 */
#include "ui/CPPopupMenuSmall.h"

#include "ui/ControlText.h"
#include "ui/LineHeight.h"

CPPopupMenuSmall::CPPopupMenuSmall(QWidget* parent)
    : QComboBox(parent)
{
    LineHeight::Keep(this);
}

void CPPopupMenuSmall::Event_Open()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::Geneva10);
    emit Open();
}

void CPPopupMenuSmall::showEvent(QShowEvent* event)
{
    OpenControl();
    QComboBox::showEvent(event);
}
