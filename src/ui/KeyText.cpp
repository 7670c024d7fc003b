/*
 * Turns a key event into a short text, trying fixed codes by key first, then letters and digits
 * held with Control or Meta, and last the event's own text. KeyCode reads such a text back as a
 * number.
 */
#include "ui/KeyText.h"

#include <QKeyEvent>

QString KeyText(const QKeyEvent* event)
{
    if (event == nullptr)
        return QString();
    int code = -1;
    switch (event->key()) {
    case Qt::Key_Return:
        code = 13;
        break;
    case Qt::Key_Enter:
        code = 3;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        code = 9;
        break;
    case Qt::Key_Backspace:
        code = 8;
        break;
    case Qt::Key_Delete:
        code = 127;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    case Qt::Key_Left:
        code = 28;
        break;
    case Qt::Key_Right:
        code = 29;
        break;
    case Qt::Key_Up:
        code = 30;
        break;
    case Qt::Key_Down:
        code = 31;
        break;
    case Qt::Key_Home:
        code = 1;
        break;
    case Qt::Key_End:
        code = 4;
        break;
    case Qt::Key_PageUp:
        code = 11;
        break;
    case Qt::Key_PageDown:
        code = 12;
        break;
    default:
        break;
    }
    // A key matched above returns here whatever its modifiers or event text; -1 means no match.
    if (code >= 0)
        return QString(QChar(code));

    const QString text = event->text();
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Control+A can arrive as character 1, which would read as Home, so the key itself is used.
    // Text from 32 up is kept.
    if (control && (text.isEmpty() || text.at(0).unicode() < 32)) {
        const int key = event->key();
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            // Key_C is 2 past Key_A, giving 'c'; only Shift makes it 'C', Caps Lock is not
            // consulted.
            const QChar letter(key - Qt::Key_A + 'a');
            return QString(event->modifiers() & Qt::ShiftModifier ? letter.toUpper() : letter);
        }
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return QString(QChar(key));
    }
    return text;
}

int KeyCode(const QString& key)
{
    // This is one UTF-16 unit, so a character beyond 0xFFFF gives its high surrogate.
    return key.isEmpty() ? 0 : key.at(0).unicode();
}

bool IsModifierKey(const QKeyEvent* event)
{
    // Unlike KeyText, this needs a non-null event.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}
