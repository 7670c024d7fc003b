#include "ui/TextArea.h"

#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "ui/FocusMark.h"
#include "ui/KeyText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWheelEvent>

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette colors = palette();
    // The selection is hidden while the area is inactive.
    colors.setColor(
        QPalette::Inactive, QPalette::Highlight, colors.color(QPalette::Inactive, QPalette::Base));
    colors.setColor(
        QPalette::Inactive, QPalette::HighlightedText, colors.color(QPalette::Inactive, QPalette::Text));
    setPalette(colors);
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::TextChange);
    // The font follows what the area holds, pasted, undone or cut out as well as typed.
    connect(this, &QPlainTextEdit::textChanged, this,
        [this] { ControlText::FitFontToText(this, toPlainText()); });
    // The frame shows no focus of its own.
    FocusMark::Apply(this);
    ControlAccessibility::Install();
}

void TextArea::SetText(const QString& text)
{
    ControlText::FitFontToText(this, text);
    setPlainText(text);
}

void TextArea::SetBackColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    colors.setColor(QPalette::Inactive, QPalette::Highlight, color);
    setPalette(colors);
}

void TextArea::Event_Open()
{
    emit Open();
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (!IsModifierKey(event)) {
        bool handled = false;
        emit KeyDown(KeyText(event), handled);
        if (handled) {
            event->accept();
            return;
        }
    }
    // Fitted before the area lays out what is typed.
    if (!event->text().isEmpty())
        FitFontToIncoming(event->text());
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    FitFontToIncoming(event->commitString() + event->preeditString());
    QPlainTextEdit::inputMethodEvent(event);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source != nullptr && source->hasText())
        FitFontToIncoming(source->text());
    QPlainTextEdit::insertFromMimeData(source);
}

void TextArea::FitFontToIncoming(const QString& incoming)
{
    // Only a character Qt finds no font for changes the font before it comes in; the text it joins
    // may hold one already.
    ControlText::FitFontToText(this, incoming + toPlainText());
}

void TextArea::wheelEvent(QWheelEvent* event)
{
    bool handled = false;
    const QPoint at = event->position().toPoint();
    const QPoint steps = event->angleDelta() / 120;
    emit MouseWheel(at.x(), at.y(), steps.x(), steps.y(), handled);
    if (handled)
        event->accept();
    else
        QPlainTextEdit::wheelEvent(event);
}

void TextArea::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    emit GotFocus();
}

void TextArea::showEvent(QShowEvent* event)
{
    OpenControl();
    QPlainTextEdit::showEvent(event);
}
