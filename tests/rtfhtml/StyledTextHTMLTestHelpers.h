#pragma once

// Helpers for the tests of the styled text's HTML form: runs made from and described by one line
// of attributes, so a table of cases can state whole styled texts and compare whole results.

#include "rtfhtml/FormattedTextForms.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "support/QtPrinters.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// The attributes of a run, separated by ";", in any order: b, i, u, sup, sub, strike, s=size,
// f=font (the rest of the attribute, blanks included), c=RRGGBB. Unnamed attributes keep the
// values of a fresh run.
inline std::shared_ptr<FormattedTextRun> htmlTestRun(
    const QString& text, const QString& attributes = QString())
{
    auto run = std::make_shared<FormattedTextRun>(text);
    const QStringList parts = attributes.split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("b"))
            run->Bold = true;
        else if (part == QLatin1String("i"))
            run->Italic = true;
        else if (part == QLatin1String("u"))
            run->Underline = true;
        else if (part == QLatin1String("sup"))
            run->Superscript = true;
        else if (part == QLatin1String("sub"))
            run->Subscript = true;
        else if (part == QLatin1String("strike"))
            run->StrikeThrough = true;
        else if (part.startsWith(QLatin1String("s=")))
            run->TextSize = part.mid(2).toInt();
        else if (part.startsWith(QLatin1String("f=")))
            run->TextFont = part.mid(2);
        else if (part.startsWith(QLatin1String("c=")))
            run->TextColor = QColor(QLatin1Char('#') + part.mid(2));
        else
            ADD_FAILURE() << "unknown run attribute " << part.toStdString();
    }
    return run;
}

inline FormattedText htmlTestText(std::initializer_list<std::pair<QString, QString>> runs)
{
    FormattedText text;
    for (const auto& [content, attributes] : runs)
        text.StyleRuns().append(htmlTestRun(content, attributes));
    return text;
}

// A run as "text {attributes}" in the form htmlTestRun reads, listing only what differs from a
// fresh run (size: from the default size) in a fixed order. Characters below a blank or above
// "~" are written as \u and four hexadecimal digits (a character beyond U+FFFF as its two
// halves), and a backslash as two.
inline QString describeHtmlRun(const FormattedTextRun& run)
{
    QString text;
    for (const QChar c : run.Text) {
        if (c == u'\\')
            text += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            text += c;
    }
    QStringList attributes;
    if (run.Bold)
        attributes << QStringLiteral("b");
    if (run.Italic)
        attributes << QStringLiteral("i");
    if (run.Underline)
        attributes << QStringLiteral("u");
    if (run.Superscript)
        attributes << QStringLiteral("sup");
    if (run.Subscript)
        attributes << QStringLiteral("sub");
    if (run.StrikeThrough)
        attributes << QStringLiteral("strike");
    if (run.TextSize != FormattedTextRun::DefaultTextSize())
        attributes << QStringLiteral("s=%1").arg(run.TextSize);
    if (!run.TextFont.isEmpty())
        attributes << QStringLiteral("f=%1").arg(run.TextFont);
    if (run.TextColor != QColor(0, 0, 0))
        attributes << QStringLiteral("c=%1").arg(run.TextColor.name(QColor::HexRgb).mid(1).toUpper());
    if (attributes.isEmpty())
        return text;
    return text + QStringLiteral(" {") + attributes.join(u';') + u'}';
}

inline std::vector<QString> describeHtmlRuns(const FormattedText& text)
{
    std::vector<QString> runs;
    for (const auto& run : text.StyleRuns())
        runs.push_back(describeHtmlRun(*run));
    return runs;
}

inline FormattedText readHtml(const QString& html)
{
    return FormattedTextForms::Read(html, FormattedText::kHTML);
}
