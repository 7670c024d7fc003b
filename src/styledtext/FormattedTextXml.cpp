// The XML form in which styled text travels inside records, in both directions between this
// program and the teacher's quiz server: element and attribute names, value formats and the
// reader's tolerance are what the peers write and read.
#include "styledtext/FormattedText.h"

#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineEnds.h"
#include "util/General.h"
#include "util/RuntimeException.h"
#include "util/Val.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kRootElement = QStringLiteral("StyledQuestion");
const QString kRunElement = QStringLiteral("SectionText");
// Carries a run's exact text, as Base64 of its UTF-8, when that text holds characters that no
// XML 1.0 document can hold. The element's content then holds the text without them, so a reader
// that knows only the standard attributes still gets the rest of the text; this program's reader
// prefers the exact text.
const QString kEncodedTextAttribute = QStringLiteral("EncodedText");

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters XML 1.0 forbids (controls other than tab and the line ends,
// U+FFFE, U+FFFF and unpaired surrogate halves); sets removedAny when it dropped one.
QString withoutForbiddenCharacters(const QString& text, bool& removedAny)
{
    removedAny = false;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else if (!c.isSurrogate() && isXmlCharacter(c.unicode())) {
            result.append(c);
        } else {
            removedAny = true;
        }
    }
    return result;
}

// CDATA keeps the text readable as it stands; a text holding the CDATA end marker goes out as
// escaped character data instead, still one node, so every reader gets it whole.
void writeRunContent(QXmlStreamWriter& writer, const QString& text)
{
    if (text.contains(QStringLiteral("]]>")))
        writer.writeCharacters(text);
    else
        writer.writeCDATA(text);
}

}  // namespace

QString FormattedText::booleanToEnglishString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool FormattedText::englishStringToBoolean(QStringView value)
{
    return value.compare(u"true", Qt::CaseInsensitive) == 0;
}

QString FormattedText::ToXML() const
{
    if (StyleRuns.isEmpty())
        return QString();
    if (StyleRuns.size() == 1 && RunAt(0, "ToXML").Text.isEmpty())
        return QString();

    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(kRootElement);
    for (qsizetype i = 0; i < StyleRuns.size(); ++i) {
        const FormattedTextRun& run = RunAt(i, "ToXML");
        bool fontHadForbidden = false;
        bool textHadForbidden = false;
        // No installed font has a control character in its name, so none is kept there.
        const QString font = withoutForbiddenCharacters(run.TextFont, fontHadForbidden);
        const QString content = withoutForbiddenCharacters(run.Text, textHadForbidden);

        writer.writeStartElement(kRunElement);
        writer.writeAttribute(QStringLiteral("Font"), font);
        writer.writeAttribute(QStringLiteral("Size"), QString::number(run.TextSize));
        writer.writeAttribute(QStringLiteral("Color"), General::colorToString(run.TextColor));
        writer.writeAttribute(QStringLiteral("Bold"), booleanToEnglishString(run.Bold));
        writer.writeAttribute(QStringLiteral("Italic"), booleanToEnglishString(run.Italic));
        writer.writeAttribute(QStringLiteral("Underline"), booleanToEnglishString(run.Underline));
        writer.writeAttribute(QStringLiteral("Superscript"), booleanToEnglishString(run.Superscript));
        writer.writeAttribute(QStringLiteral("Subscript"), booleanToEnglishString(run.Subscript));
        if (textHadForbidden) {
            writer.writeAttribute(kEncodedTextAttribute,
                                  QString::fromLatin1(run.Text.toUtf8().toBase64()));
        }
        writeRunContent(writer, content);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    if (writer.hasError())
        return QString();
    return xml;
}

void FormattedText::LoadFromXML(const QString& text)
{
    StyleRuns.clear();
    if (text.isEmpty())
        return;

    // Runs are collected apart and kept only when the whole document parses: input that breaks
    // off gives no runs at all, never the ones read before the break.
    QList<std::shared_ptr<FormattedTextRun>> runs;

    // The run of the "SectionText" element being read, its encoded exact text if any, and where
    // its first child node stands: only that node (with the character data adjacent to it, which
    // XML counts as one text) gives the run's text.
    enum class FirstChild { Awaiting, CollectingCharacters, Done };
    std::shared_ptr<FormattedTextRun> current;
    QString currentEncodedText;
    bool currentHasEncodedText = false;
    FirstChild state = FirstChild::Done;
    QString value;

    const auto finishRun = [&](const QString& nodeValue) {
        QString runText = nodeValue;
        if (currentHasEncodedText) {
            const auto decoded = QByteArray::fromBase64Encoding(currentEncodedText.toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                runText = QString::fromUtf8(*decoded);
        }
        current->Text = LineEnds::ToCrLf(runText);
        runs.append(current);
        state = FirstChild::Done;
    };

    // One reader per thread, cleared for each text: building a reader costs more than reading a
    // short styled text, and a quiz download reads thousands of them.
    thread_local QXmlStreamReader reader;
    reader.clear();
    reader.addData(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool insideRunElement = current && depth == 2;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (insideRunElement && state == FirstChild::Awaiting)
                finishRun(QString());  // an element as first child: its node value is empty
            else if (insideRunElement && state == FirstChild::CollectingCharacters)
                finishRun(value);
            ++depth;
            if (depth == 2 && reader.name().compare(kRunElement, Qt::CaseInsensitive) == 0) {
                const QXmlStreamAttributes attributes = reader.attributes();
                current = std::make_shared<FormattedTextRun>();
                current->TextFont = attributes.value(QStringLiteral("Font")).toString();
                current->TextSize = ValInt32(attributes.value(QStringLiteral("Size")));
                current->TextColor = General::StringToColor(attributes.value(QStringLiteral("Color")).toString());
                current->Bold = englishStringToBoolean(attributes.value(QStringLiteral("Bold")));
                current->Italic = englishStringToBoolean(attributes.value(QStringLiteral("Italic")));
                current->Underline = englishStringToBoolean(attributes.value(QStringLiteral("Underline")));
                current->Superscript = englishStringToBoolean(attributes.value(QStringLiteral("Superscript")));
                current->Subscript = englishStringToBoolean(attributes.value(QStringLiteral("Subscript")));
                currentHasEncodedText = attributes.hasAttribute(kEncodedTextAttribute);
                currentEncodedText = attributes.value(kEncodedTextAttribute).toString();
                state = FirstChild::Awaiting;
                value.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (insideRunElement) {
                if (state == FirstChild::CollectingCharacters)
                    finishRun(value);
                // Still awaiting: the element had no child node, which gives no run.
                current.reset();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (insideRunElement && state != FirstChild::Done) {
                value += reader.text();
                state = FirstChild::CollectingCharacters;
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (insideRunElement && state == FirstChild::Awaiting)
                finishRun(token == QXmlStreamReader::Comment ? reader.text().toString()
                                                             : reader.processingInstructionData().toString());
            else if (insideRunElement && state == FirstChild::CollectingCharacters)
                finishRun(value);
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return;
    StyleRuns = runs;
}
