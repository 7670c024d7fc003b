#include "ui/CPPushButton.h"

#include "ui/ControlText.h"

#include <QShortcut>

CPPushButton::CPPushButton(QWidget* parent)
    : CPPushButton(QString(), parent)
{ }

CPPushButton::CPPushButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, &CPPushButton::Action);
}

void CPPushButton::Push()
{
    click();
}

void CPPushButton::SetDefaultButton(bool isDefault)
{
    setDefault(isDefault);
    if (isDefault == IsDefaultButton())
        return;
    if (isDefault) {
        myReturn = AddShortcut(Qt::Key_Return);
        myEnter = AddShortcut(Qt::Key_Enter);
    } else {
        delete myReturn;
        delete myEnter;
        myReturn = myEnter = nullptr;
    }
}

void CPPushButton::SetCancelButton(bool isCancel)
{
    if (isCancel == IsCancelButton())
        return;
    if (isCancel) {
        myEscape = AddShortcut(Qt::Key_Escape);
    } else {
        delete myEscape;
        myEscape = nullptr;
    }
}

QShortcut* CPPushButton::AddShortcut(int key)
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &CPPushButton::PressByKey);
    return shortcut;
}

void CPPushButton::PressByKey()
{
    if (isEnabled() && isVisible())
        Push();
}

void CPPushButton::Event_Open()
{
    ControlText::ApplyCPFontRule(this, ControlText::CPFontRule::SystemSize);
    emit Open();
}

void CPPushButton::showEvent(QShowEvent* event)
{
    OpenControl();
    QPushButton::showEvent(event);
}
