#pragma once

// The model round trips of the styled texts' forms, shared by their fuzz targets and by the test
// that plants faults in the readers and writers to see them caught. Each builds runs from the
// input (StyledTextModel.h), writes them, reads them back and compares the runs with what the
// form's losses leave of the model.
#include "ModelValues.h"
#include "StyledTextHTMLLosses.h"
#include "StyledTextModel.h"
#include "rtfhtml/FormattedTextForms.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextXmlReader.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace StyledTextModelChecks {

struct Outcome
{
    // Whether the round trip ran to its comparison.
    bool compared = false;
    // What went wrong; empty when nothing did.
    QString fault;
};

// ---- The XML form ----------------------------------------------------------------------------

// The XML form as a writer of the family other than this program's might write it: every value
// escaped as character data or references (CDATA only for an empty text), attributes in the order the input
// asks for, flag words in any case. The readers must make the same runs of it as of the program's own.
class OtherXmlWriter
{
public:
    explicit OtherXmlWriter(FuzzedDataProvider& in)
        : myIn(in)
    { }

    QString Written(const StyledTextModel::Runs& runs)
    {
        QString xml
            = myIn.ConsumeBool() ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") : QString();
        xml += QStringLiteral("<StyledQuestion>");
        for (const FormattedTextRun& run : runs) {
            QList<std::pair<QString, QString>> attributes = {
                { QStringLiteral("Font"), StyledTextModel::WithoutNonXmlCharacters(run.TextFont) },
                { QStringLiteral("Size"), QString::number(run.TextSize) },
                { QStringLiteral("Color"),
                    QString::asprintf(
                        "%02X%02X%02X", run.TextColor.red(), run.TextColor.green(), run.TextColor.blue()) },
                { QStringLiteral("Bold"), flag(run.Bold) },
                { QStringLiteral("Italic"), flag(run.Italic) },
                { QStringLiteral("Underline"), flag(run.Underline) },
                { QStringLiteral("Superscript"), flag(run.Superscript) },
                { QStringLiteral("Subscript"), flag(run.Subscript) },
            };
            const QString content = StyledTextModel::WithoutNonXmlCharacters(run.Text);
            if (content != run.Text)
                attributes.append(
                    { QStringLiteral("EncodedText"), QString::fromLatin1(run.Text.toUtf8().toBase64()) });
            for (qsizetype i = attributes.size() - 1; i > 0; --i)
                attributes.swapItemsAt(i, myIn.ConsumeIntegralInRange<qsizetype>(0, i));
            xml += QStringLiteral("\n  <SectionText");
            for (const auto& [name, value] : std::as_const(attributes))
                xml += u' ' + name + QStringLiteral("=\"") + escaped(value, true) + u'"';
            // An element without content gives no run: an empty text is an empty CDATA section.
            xml += u'>' + (content.isEmpty() ? QStringLiteral("<![CDATA[]]>") : escaped(content, false))
                + QStringLiteral("</SectionText>");
        }
        return xml + QStringLiteral("\n</StyledQuestion>\n");
    }

private:
    QString flag(bool on)
    {
        static constexpr const char* kTrue[] = { "true", "True", "TRUE" };
        static constexpr const char* kFalse[] = { "false", "False", "no", "0", "" };
        return QString::fromLatin1(on ? myIn.PickValueInArray(kTrue) : myIn.PickValueInArray(kFalse));
    }

    static QString escaped(const QString& text, bool attribute)
    {
        QString out;
        for (const QChar c : text) {
            switch (c.unicode()) {
            case u'&':
                out += QStringLiteral("&amp;");
                break;
            case u'<':
                out += QStringLiteral("&lt;");
                break;
            case u'>':
                out += QStringLiteral("&gt;");
                break;
            case u'"':
                out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
                break;
            case u'\t':
            case u'\n':
            case u'\r':
                // Kept as they are only in content, where every line end comes back as CR LF
                // anyway; XML would make blanks of them in a value.
                out += attribute || c == u'\r' ? QStringLiteral("&#%1;").arg(c.unicode()) : QString(c);
                break;
            default:
                out += c;
            }
        }
        return out;
    }

    FuzzedDataProvider& myIn;
};

// Both readers of a written form, against the runs expected of it. The canonical reader may
// decline the form (it then goes to the full reader); where it reads, it must read the same.
inline QString ReadAsExpected(const QString& xml, const StyledTextModel::Runs& expected, const char* writer)
{
    if (QString difference = StyledTextModel::Difference(expected, StyledTextXmlReader::Read(xml));
        !difference.isEmpty())
        return QStringLiteral("the full reader of %1's XML: %2\n%3")
            .arg(QLatin1String(writer), difference, xml);
    if (const auto canonical = StyledTextXmlReader::ReadCanonical(xml)) {
        if (QString difference = StyledTextModel::Difference(expected, *canonical); !difference.isEmpty())
            return QStringLiteral("the canonical reader of %1's XML: %2\n%3")
                .arg(QLatin1String(writer), difference, xml);
    }
    const FormattedText read(xml, FormattedText::kXML);
    if (QString difference = StyledTextModel::Difference(expected, read.StyleRuns()); !difference.isEmpty())
        return QStringLiteral("the styled text read from %1's XML: %2")
            .arg(QLatin1String(writer), difference);
    return QString();
}

// Runs from the input, written by the program (FormattedText::ToXML) and by another writer, and
// read back by both readers.
inline Outcome Xml(FuzzedDataProvider& in)
{
    const StyledTextModel::Runs runs = StyledTextModel::Text(in);
    const StyledTextModel::Runs expected = StyledTextModel::AfterXml(runs);
    const QString written = StyledTextModel::Made(runs)->ToXML();
    if (QString fault = ReadAsExpected(written, expected, "this program"); !fault.isEmpty())
        return { true, fault };
    // A text of one empty run is no XML in this program's form; the other writer needs runs.
    if (!expected.isEmpty()) {
        OtherXmlWriter other(in);
        if (QString fault = ReadAsExpected(other.Written(runs), expected, "another writer"); !fault.isEmpty())
            return { true, fault };
    }
    return { true, QString() };
}

// ---- The HTML form ---------------------------------------------------------------------------

// Runs from the input, written in the HTML form and read back: the runs must be those the form's
// losses leave of the model (StyledTextHTMLLosses.h), predicted from the model's runs, never from
// what a reader made of something.
inline Outcome Html(FuzzedDataProvider& in)
{
    const StyledTextModel::Runs runs = StyledTextModel::Text(in);
    const auto text = StyledTextModel::Made(runs);
    const QString written = FormattedTextForms::ToHTML(*text);
    if (written.contains(u'\r') || written.contains(u'\n'))
        return { true, QStringLiteral("the HTML written holds a line end: ") + written };
    const FormattedText read = FormattedTextForms::Read(written, FormattedText::kHTML);
    const StyledTextHTMLLosses::Prediction predicted = StyledTextHTMLLosses::AfterTheTrip(*text);
    if (StyledTextHTMLLosses::CameBackAsPredicted(predicted, read))
        return { true, QString() };
    QString fault
        = QStringLiteral("the runs read back from the HTML written are not the model's:\n") + written;
    for (const FormattedTextRun& run : predicted.runs)
        fault += QStringLiteral("\n  predicted ") + StyledTextModel::Described(run);
    if (predicted.cut)
        fault += QStringLiteral("\n  (and anything after a not-equal sign)");
    for (const auto& run : read.StyleRuns())
        fault += QStringLiteral("\n  read back ") + StyledTextModel::Described(*run);
    return { true, fault };
}

// Calls a check on the bytes of one input.
template <typename Check> Outcome OnBytes(Check check, const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    return check(in);
}

} // namespace StyledTextModelChecks
