#include "ui/CPPushButton.h"

#include "ui/ControlText.h"

#include <QEvent>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>

CPPushButton::CPPushButton(QWidget* parent)
    : CPPushButton(QString(), parent)
{ }

CPPushButton::CPPushButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, &CPPushButton::Action);
    KeepCaptionHeight();
}

void CPPushButton::KeepCaptionHeight()
{
    // The windows give their buttons the design's 20 pixels, which hold a caption's line up to a
    // font of about 15 pixels; a desktop's larger font would have the line cut at its top and
    // bottom. The button is never lower than its line and its frame need: it grows downward from
    // its design place, and keeps the design's height wherever that is enough.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 100, 100);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int line = fontMetrics()
                         .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                             Qt::AlignCenter | Qt::TextShowMnemonic, QStringLiteral("Xg"))
                         .height();
    setMinimumHeight(line + option.rect.height() - contents.height());
}

void CPPushButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        KeepCaptionHeight();
}

void CPPushButton::Push()
{
    click();
}

void CPPushButton::SetDefaultButton(bool isDefault)
{
    setDefault(isDefault);
    KeepCaptionHeight();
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
    // Whether the button stands in a dialog (and so draws as a possible default) is known now.
    KeepCaptionHeight();
    QPushButton::showEvent(event);
}
