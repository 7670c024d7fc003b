#include "signin/SignInText.h"

#include "ui/ControlAccessibility.h"

#include <QLineEdit>

namespace SignInText {

QString CleanName(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char(','))
            continue;
        if (c.category() == QChar::Other_Control)
            continue;
        clean.append(c);
    }
    return clean;
}

QString CleanPassword(const QString& text)
{
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    return clean;
}

bool IsNameSeparator(const QString& key)
{
    return key == QLatin1String(":") || key == QLatin1String(";") || key == QLatin1String(",");
}

void KeepFieldClean(QLineEdit* field, QString (*clean)(const QString&))
{
    QObject::connect(field, &QLineEdit::textEdited, field, [field, clean](const QString& text) {
        const QString cleaned = clean(text);
        if (cleaned == text)
            return;
        const qsizetype caret = clean(text.left(field->cursorPosition())).size();
        // The clean text raises its own change, which every handler of the field then sees.
        field->setText(cleaned);
        field->setCursorPosition(static_cast<int>(caret));
    });
}

void MakePasswordField(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    // What a reader is told of the field is masked as the screen masks it.
    ControlAccessibility::Install();
    field->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    KeepFieldClean(field, &CleanPassword);
}

} // namespace SignInText
