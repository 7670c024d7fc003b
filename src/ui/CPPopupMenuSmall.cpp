#include "ui/CPPopupMenuSmall.h"

#include "ui/ControlText.h"

CPPopupMenuSmall::CPPopupMenuSmall(QWidget* parent)
    : QComboBox(parent)
{ }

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
