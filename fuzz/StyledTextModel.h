#pragma once

// Styled texts built from a fuzz target's input, with every attribute a run has, and the runs the
// XML form gives back for them, predicted from the runs alone: the expectation never comes from
// what a reader made of something, so a reader that loses an attribute is caught as surely as a
// writer that does. The XML form's losses, as the styled text README lists them:
// - strike-through is not written;
// - no runs at all, and a text of one empty run, are written as no XML, which reads as no runs;
// - a run whose text is empty comes back with its attributes, but for a text of that one run;
// - every line end of a run's text (CR LF, lone CR, lone LF) comes back as CR LF;
// - a font name loses the characters no XML document can hold (controls but tab and the line
//   ends, U+FFFE, U+FFFF); a run's text keeps them (it travels as Base64 beside the XML text).
#include "ModelValues.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace StyledTextModel {

using Runs = QList<FormattedTextRun>;

inline FormattedTextRun Run(FuzzedDataProvider& in)
{
    static constexpr const char* kFonts[]
        = { "", "", "Helvetica", "Times New Roman", "DejaVu Sans", "Symbol", "Noto Sans" };
    static constexpr int32_t kSizes[] = { 12, 13, 9, 10, 14, 18, 24, 36, 72, 0, 1, -1 };
    FormattedTextRun run;
    run.Text = ModelValues::Text(in, 16);
    run.TextFont
        = in.ConsumeBool() ? QString::fromLatin1(in.PickValueInArray(kFonts)) : ModelValues::Text(in, 8);
    run.TextSize = in.ConsumeBool() ? in.PickValueInArray(kSizes) : ModelValues::Int32(in);
    run.TextColor = in.ConsumeBool()
        ? QColor(0, 0, 0)
        : QColor(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>());
    run.Bold = in.ConsumeBool();
    run.Italic = in.ConsumeBool();
    run.Underline = in.ConsumeBool();
    run.Superscript = in.ConsumeBool();
    run.Subscript = in.ConsumeBool();
    run.StrikeThrough = in.ConsumeBool();
    return run;
}

inline Runs Text(FuzzedDataProvider& in, int mostRuns = 5)
{
    Runs runs;
    const int count = in.ConsumeIntegralInRange<int>(0, mostRuns);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i)
        runs.append(Run(in));
    return runs;
}

inline std::shared_ptr<FormattedText> Made(const Runs& runs)
{
    auto text = std::make_shared<FormattedText>();
    for (const FormattedTextRun& run : runs)
        text->StyleRuns().append(run.MakeCopy());
    return text;
}

inline QString Joined(const Runs& runs)
{
    QString text;
    for (const FormattedTextRun& run : runs)
        text += run.Text;
    return text;
}

// Every CR LF, lone CR and lone LF as CR LF.
inline QString WithCrLf(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

// The text without the characters an XML document cannot hold.
inline QString WithoutNonXmlCharacters(const QString& text)
{
    QString result;
    for (const char32_t c : text.toUcs4()) {
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
            || c >= 0x10000)
            result += QString::fromUcs4(&c, 1);
    }
    return result;
}

// The runs the XML form gives back.
inline Runs AfterXml(const Runs& runs)
{
    if (runs.isEmpty() || (runs.size() == 1 && runs.first().Text.isEmpty()))
        return {};
    Runs back;
    for (const FormattedTextRun& run : runs) {
        FormattedTextRun read = run;
        read.Text = WithCrLf(run.Text);
        read.TextFont = WithoutNonXmlCharacters(run.TextFont);
        read.StrikeThrough = false;
        back.append(read);
    }
    return back;
}

inline QString Described(const FormattedTextRun& run)
{
    QStringList flags;
    const struct
    {
        bool on;
        const char* name;
    } named[] = { { run.Bold, "bold" }, { run.Italic, "italic" }, { run.Underline, "underline" },
        { run.Superscript, "superscript" }, { run.Subscript, "subscript" }, { run.StrikeThrough, "strike" } };
    for (const auto& flag : named) {
        if (flag.on)
            flags.append(QString::fromLatin1(flag.name));
    }
    QString text;
    for (const QChar c : run.Text)
        text += c.unicode() < 0x20 || c.unicode() > 0x7E
            ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
            : QString(c);
    return QStringLiteral("\"%1\" font \"%2\" size %3 colour %4 %5")
        .arg(text, run.TextFont)
        .arg(run.TextSize)
        .arg(run.TextColor.name(), flags.join(u' '));
}

inline bool SameRun(const FormattedTextRun& a, const FormattedTextRun& b)
{
    return a.Text == b.Text && a.TextFont == b.TextFont && a.TextSize == b.TextSize
        && a.TextColor.rgb() == b.TextColor.rgb() && a.Bold == b.Bold && a.Italic == b.Italic
        && a.Underline == b.Underline && a.Superscript == b.Superscript && a.Subscript == b.Subscript
        && a.StrikeThrough == b.StrikeThrough;
}

// What tells the runs read from the expected ones; empty when nothing does.
inline QString Difference(const Runs& expected, const QList<std::shared_ptr<FormattedTextRun>>& read)
{
    if (expected.size() != read.size()) {
        QString described = QStringLiteral("%1 runs expected, %2 read").arg(expected.size()).arg(read.size());
        for (const FormattedTextRun& run : expected)
            described += QStringLiteral("\n  expected ") + Described(run);
        for (const auto& run : read)
            described += QStringLiteral("\n  read     ") + (run ? Described(*run) : QStringLiteral("(none)"));
        return described;
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (!read.at(i) || !SameRun(expected.at(i), *read.at(i)))
            return QStringLiteral("run %1 expected %2, read %3")
                .arg(i + 1)
                .arg(Described(expected.at(i)),
                    read.at(i) ? Described(*read.at(i)) : QStringLiteral("(none)"));
    }
    return QString();
}

// The same for a styled text that may be missing: none stands for no runs.
inline QString Difference(const Runs& expected, const std::shared_ptr<FormattedText>& read)
{
    return Difference(expected, read ? read->StyleRuns() : QList<std::shared_ptr<FormattedTextRun>>());
}

} // namespace StyledTextModel
