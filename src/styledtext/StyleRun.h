#pragma once

#include <QColor>
#include <QString>

// One run of the desktop framework's styled text: a piece of text with one font, size, style and
// colour. Styled text editors hand their content over as these; superscript, subscript and
// strike-through are not part of it.
class StyleRun
{
public:
    StyleRun() = default;
    explicit StyleRun(const QString& text)
        : Text(text)
    { }

    QString Text;
    QString Font;
    float Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor = QColor(0, 0, 0);
};
