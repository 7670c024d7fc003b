#pragma once

// Helpers for the RTF reader's and writer's tests: RTF written as UTF-8 literals and runs described in one
// line each, so a table of cases can compare whole results at once.

#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/RTFGroup.h"
#include "rtfhtml/RTFRun.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <initializer_list>
#include <vector>

// A run as "text {attributes}": only what differs from a fresh run is listed, in a fixed order:
// b, i, u, sup, sub, s=size (when not 12), f=font, c=RRGGBB (when not black). Line ends and tabs
// are written as \r, \n and \t.
inline QString describeRtfRun(const FormattedTextRun& run)
{
    QString text = run.Text;
    text.replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"));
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
    if (run.TextSize != 12)
        attributes << QStringLiteral("s=%1").arg(run.TextSize);
    if (!run.TextFont.isEmpty())
        attributes << QStringLiteral("f=%1").arg(run.TextFont);
    if (run.TextColor != QColor(0, 0, 0))
        attributes << QStringLiteral("c=%1").arg(run.TextColor.name(QColor::HexRgb).mid(1).toUpper());
    if (attributes.isEmpty())
        return text;
    return text + QStringLiteral(" {") + attributes.join(u' ') + u'}';
}

inline std::vector<QString> describeRtfRuns(const FormattedText& text, bool skipEmpty = false)
{
    std::vector<QString> runs;
    for (const auto& run : text.StyleRuns()) {
        if (skipEmpty && run->Text.isEmpty())
            continue;
        runs.push_back(describeRtfRun(*run));
    }
    return runs;
}

inline FormattedText readRtf(const char* rtf)
{
    return FormattedTextForms::Read(QString::fromUtf8(rtf), FormattedText::kRTF);
}

inline std::vector<QString> rtfUtf8List(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* s : list)
        result.push_back(QString::fromUtf8(s));
    return result;
}

// The runs of a group and of the groups inside it, in the order the styled text gets them.
inline void collectRtfRuns(const RTFGroup& group, std::vector<const RTFRun*>& runs)
{
    for (const auto& section : group.Sections) {
        if (const auto* inner = dynamic_cast<const RTFGroup*>(section.get()))
            collectRtfRuns(*inner, runs);
        else if (const auto* run = dynamic_cast<const RTFRun*>(section.get()))
            runs.push_back(run);
    }
}

// A file of the data folder beside the tests, and its bytes (empty when it cannot be read).
inline QString rtfTestDataPath(const QString& name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("data/") + name);
}

inline QByteArray readRtfTestData(const QString& name)
{
    QFile file(rtfTestDataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
