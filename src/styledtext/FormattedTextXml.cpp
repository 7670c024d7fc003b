// The XML form in which styled text travels inside records, in both directions between this
// program and the teacher's quiz server: element and attribute names, value formats and the
// reader's tolerance are what the peers write and read.
#include "platform/PlantedFaultSwitch.h"
#include "platform/RuntimeException.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/PackedRuns.h"
#include "styledtext/StyledTextXmlReader.h"
#include "util/General.h"

#include <QXmlStreamWriter>
#include <utility>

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

} // namespace

QString FormattedText::booleanToEnglishString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool FormattedText::englishStringToBoolean(QStringView value)
{
    // Every styled run read asks this five times: plain ASCII, nearly always the case, is
    // compared here, anything else by the full case-insensitive comparison. Both agree, since
    // case folding keeps a text's length.
    if (value.size() != 4)
        return false;
    const char16_t* c = value.utf16();
    if (c[0] < 0x80 && c[1] < 0x80 && c[2] < 0x80 && c[3] < 0x80)
        return (c[0] | 0x20) == u't' && (c[1] | 0x20) == u'r' && (c[2] | 0x20) == u'u'
            && (c[3] | 0x20) == u'e';
    return value.compare(u"true", Qt::CaseInsensitive) == 0;
}

QString FormattedText::ToXML() const
{
    if (StyleRuns().isEmpty())
        return QString();
    if (StyleRuns().size() == 1 && RunAt(0, "ToXML").Text.isEmpty())
        return QString();

    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(kRootElement);
    for (qsizetype i = 0; i < StyleRuns().size(); ++i) {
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
        writer.writeAttribute(QStringLiteral("Italic"),
            booleanToEnglishString(run.Italic && !PELLIDOR_PLANTED(XmlItalicNotWritten)));
        writer.writeAttribute(QStringLiteral("Underline"), booleanToEnglishString(run.Underline));
        writer.writeAttribute(QStringLiteral("Superscript"), booleanToEnglishString(run.Superscript));
        writer.writeAttribute(QStringLiteral("Subscript"), booleanToEnglishString(run.Subscript));
        if (textHadForbidden) {
            writer.writeAttribute(kEncodedTextAttribute, QString::fromLatin1(run.Text.toUtf8().toBase64()));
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

std::shared_ptr<FormattedText> FormattedText::FromXMLBytes(QByteArray utf8)
{
    auto styled = std::make_shared<FormattedText>();
    // The bytes are kept on their own and no larger than they are: they may still refer to the
    // buffer they were read from, or carry room left from being joined.
    if (!utf8.isEmpty())
        styled->myPending = QByteArray(utf8.constData(), utf8.size());
    return styled;
}

void FormattedText::ReadPending() const
{
    if (myPendingIsPacked) {
        myPendingIsPacked = false;
        myRuns = PackedRuns::Unpack(
            std::exchange(myPending, QByteArray()), std::exchange(myPackedText, QString()));
        return;
    }
    const QString text = QString::fromUtf8(std::exchange(myPending, QByteArray()));
    // Reading only sets the runs; the const object's visible state is what it always stood for.
    const_cast<FormattedText*>(this)->LoadFromXML(text);
}

void FormattedText::ReadAhead() const
{
    PackPending(nullptr);
}

void FormattedText::ReadAhead(const QString& plainText) const
{
    PackPending(&plainText);
}

void FormattedText::PackPending(const QString* plainText) const
{
    if (myPending.isEmpty() || myPendingIsPacked)
        return;
    ReadPending();
    QByteArray packed;
    bool sharesText = false;
    const bool done = plainText != nullptr ? PackedRuns::Pack(myRuns, *plainText, packed, sharesText)
                                           : PackedRuns::Pack(myRuns, packed);
    if (!myRuns.isEmpty() && done) {
        // The list's storage goes too: clear() would keep it, as room for runs that never come.
        myRuns = QList<std::shared_ptr<FormattedTextRun>>();
        myPending = packed;
        myPendingIsPacked = true;
        if (sharesText)
            myPackedText = *plainText;
    }
}

void FormattedText::LoadFromXML(const QString& text)
{
    myPending.clear();
    myPendingIsPacked = false;
    myPackedText = QString();
    myRuns.clear();
    if (text.isEmpty())
        return;
    if (auto runs = StyledTextXmlReader::ReadCanonical(text)) {
        myRuns = std::move(*runs);
        return;
    }
    myRuns = StyledTextXmlReader::Read(text);
}
