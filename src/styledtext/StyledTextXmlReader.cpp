// Reading the XML form of styled text. Most texts arrive in the plain form that QXmlStreamWriter
// writes, and decoding a downloaded quiz spent more than half its time in the XML reader on
// them; ReadCanonical reads that form directly and hands everything else to the full reader.
// Both turn attributes and content into runs through the same functions, so the two can differ
// only in what they accept, never in what they make of it.
#include "styledtext/StyledTextXmlReader.h"

#include "platform/PlantedFaultSwitch.h"
#include "styledtext/FontNames.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineEnds.h"
#include "util/General.h"
#include "util/Val.h"

#include <QByteArray>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <algorithm>
#include <string_view>
#include <utility>

namespace {

const QString kSectionElement = QStringLiteral("SectionText");

// What a "SectionText" element's attributes say, as views of their values. A missing attribute
// reads as the empty value; the exact text counts only when the attribute is there.
struct SectionAttributes
{
    QStringView font;
    QStringView size;
    QStringView color;
    QStringView bold;
    QStringView italic;
    QStringView underline;
    QStringView superscript;
    QStringView subscript;
    std::optional<QStringView> encodedText;
};

// Names compared inline: the library's comparison is a call per pair, and every run read
// compares a dozen names.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.utf16()[i] != b.utf16()[i])
            return false;
    }
    return true;
}

// Notes one attribute. Names are compared exactly, as XML does; unknown ones are ignored so that
// a peer's newer attributes do no harm.
void noteAttribute(SectionAttributes& attributes, QStringView name, QStringView value)
{
    static constexpr struct
    {
        QStringView name;
        QStringView SectionAttributes::*field;
    } kFields[] = {
        { u"Font", &SectionAttributes::font },
        { u"Size", &SectionAttributes::size },
        { u"Color", &SectionAttributes::color },
        { u"Bold", &SectionAttributes::bold },
        { u"Italic", &SectionAttributes::italic },
        { u"Underline", &SectionAttributes::underline },
        { u"Superscript", &SectionAttributes::superscript },
        { u"Subscript", &SectionAttributes::subscript },
    };
    for (const auto& field : kFields) {
        if (sameName(name, field.name)) {
            attributes.*field.field = value;
            return;
        }
    }
    // Carries a run's exact text, as Base64 of its UTF-8, when the text holds characters that
    // no XML document can hold; the content then holds the text without them.
    if (sameName(name, u"EncodedText"))
        attributes.encodedText = value;
}

std::shared_ptr<FormattedTextRun> runWithAttributes(const SectionAttributes& attributes)
{
    auto run = std::make_shared<FormattedTextRun>();
    run->TextFont = FontNames::Shared(attributes.font);
    run->TextSize = ValInt32(attributes.size);
    run->TextColor = General::StringToColor(attributes.color);
    run->Bold = FormattedText::englishStringToBoolean(attributes.bold);
    run->Italic = FormattedText::englishStringToBoolean(attributes.italic);
    run->Underline = FormattedText::englishStringToBoolean(attributes.underline);
    run->Superscript = FormattedText::englishStringToBoolean(attributes.superscript);
    run->Subscript = FormattedText::englishStringToBoolean(attributes.subscript);
    if (PELLIDOR_PLANTED(XmlSuperscriptAndSubscriptSwapped))
        std::swap(run->Superscript, run->Subscript);
    return run;
}

// A run's text: the exact text when the element carries one that decodes, else the element's
// content, with every line end as CR LF. XML hands content over with each CR LF and lone CR read
// as LF; that makes no difference here, since all three shapes become CR LF alike.
QString runText(QString content, std::optional<QStringView> encodedText)
{
    if (encodedText) {
        const auto decoded = QByteArray::fromBase64Encoding(
            encodedText->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            content = QString::fromUtf8(*decoded);
    }
    return LineEnds::ToCrLf(content);
}

// ---- The canonical form ----------------------------------------------------------------------

// Attributes one element may carry in the canonical form; the writer puts nine.
constexpr qsizetype kMaxCanonicalAttributes = 16;

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the canonical form. Every step either takes exactly what it expects or reports false,
// and a false anywhere ends the reading: the text then goes to the full reader.
class CanonicalScanner
{
public:
    explicit CanonicalScanner(QStringView text)
        : p(text.utf16())
        , end(text.utf16() + text.size())
    { }

    bool atEnd() const { return p == end; }

    // Spaces, tabs and line feeds; true when there was at least one. A CR outside content is
    // left to the full reader, which reads it as a line end.
    bool skipSpaces()
    {
        const char16_t* start = p;
        while (p < end && isSpace(*p))
            ++p;
        return p != start;
    }

    bool take(char16_t expected)
    {
        if (p == end || *p != expected)
            return false;
        ++p;
        return true;
    }

    bool take(std::u16string_view expected)
    {
        if (static_cast<size_t>(end - p) < expected.size())
            return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (p[i] != expected[i])
                return false;
        }
        p += expected.size();
        return true;
    }

    // A plain ASCII name: a letter or underscore, then letters, digits, '_', '-', '.'. No colon
    // (namespaces), and nothing starting with "xml" (reserved; "xmlns" declares a namespace).
    bool name(QStringView& out)
    {
        const char16_t* start = p;
        if (p == end || !(isAsciiLetter(*p) || *p == u'_'))
            return false;
        ++p;
        while (p < end && (isAsciiLetter(*p) || isAsciiDigit(*p) || *p == u'_' || *p == u'-' || *p == u'.'))
            ++p;
        out = QStringView(start, p);
        return !(out.size() >= 3 && out.first(3).compare(u"xml", Qt::CaseInsensitive) == 0);
    }

    // The value after an opening double quote, up to and past the closing one. XML replaces
    // tabs and line ends in attribute values by spaces, and references need resolving: values
    // with either are declined.
    bool attributeValue(QStringView& out)
    {
        const char16_t* start = p;
        while (p < end) {
            const char16_t c = *p;
            if (c >= 0xD800) {
                if (!stepOverHighCharacter())
                    return false;
                continue;
            }
            if (c == u'"') {
                out = QStringView(start, p);
                ++p;
                return true;
            }
            if (c < 0x20 || c == u'<' || c == u'&')
                return false;
            ++p;
        }
        return false;
    }

    // The text of a CDATA section after its "<![CDATA[", up to and past its "]]>".
    bool cdataContent(QStringView& out)
    {
        const char16_t* start = p;
        while (p < end) {
            const char16_t c = *p;
            if (c >= 0xD800) {
                if (!stepOverHighCharacter())
                    return false;
                continue;
            }
            if (c < 0x20 && !isContentControl(c))
                return false;
            if (c == u']' && end - p >= 3 && p[1] == u']' && p[2] == u'>') {
                out = QStringView(start, p);
                p += 3;
                return true;
            }
            ++p;
        }
        return false;
    }

    // Character data up to the next '<'; declined when it holds a reference or the CDATA end
    // marker, which XML forbids there.
    bool plainContent(QStringView& out)
    {
        const char16_t* start = p;
        while (p < end) {
            const char16_t c = *p;
            if (c >= 0xD800) {
                if (!stepOverHighCharacter())
                    return false;
                continue;
            }
            if (c == u'<')
                break;
            if (c < 0x20 ? !isContentControl(c)
                         : c == u'&' || (c == u']' && end - p >= 3 && p[1] == u']' && p[2] == u'>'))
                return false;
            ++p;
        }
        out = QStringView(start, p);
        return true;
    }

private:
    // The controls XML allows in content. CR is among them: whatever XML makes of it, the run's
    // text gets CR LF there (see runText).
    static bool isContentControl(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

    // Steps over the character at p, which is at or above U+D800: a surrogate pair or a
    // character of the upper BMP. False for what XML forbids: unpaired surrogate halves,
    // U+FFFE and U+FFFF.
    bool stepOverHighCharacter()
    {
        const char16_t c = *p;
        if (c < 0xDC00) {
            if (end - p < 2 || p[1] < 0xDC00 || p[1] >= 0xE000)
                return false;
            p += 2;
            return true;
        }
        if (c < 0xE000 || c >= 0xFFFE)
            return false;
        ++p;
        return true;
    }

    const char16_t* p;
    const char16_t* end;
};

} // namespace

StyledTextXmlReader::Runs StyledTextXmlReader::Read(const QString& xml)
{
    if (xml.isEmpty())
        return {};

    // Runs are collected apart and kept only when the whole document parses: input that breaks
    // off gives no runs at all, never the ones read before the break.
    Runs runs;

    // The run of the "SectionText" element being read, its encoded exact text if any, and where
    // its first child node stands: only that node (with the character data adjacent to it, which
    // XML counts as one text) gives the run's text.
    enum class FirstChild
    {
        Awaiting,
        CollectingCharacters,
        Done
    };
    std::shared_ptr<FormattedTextRun> current;
    std::optional<QString> currentEncodedText;
    FirstChild state = FirstChild::Done;
    QString value;

    const auto finishRun = [&](const QString& nodeValue) {
        current->Text = runText(nodeValue, currentEncodedText);
        runs.append(current);
        state = FirstChild::Done;
    };

    // A new reader for every text, never one kept and cleared: QXmlStreamReader::clear() leaves
    // state of the text read before in place. The entities a document type declared stay
    // declared for the next text, and the data of a processing instruction that ended the
    // reading with an error stays recorded as positions in a text buffer that clear() frees; a
    // later "<?target?>" without data then reports those positions over the new, smaller buffer
    // and reading its data runs past the end. A new reader starts from nothing, and within one
    // text those positions are renewed at each instruction and dropped at the next token.
    // Building the reader costs about 3 microseconds, a third more for a text that gets here, and
    // most texts never do: ReadCanonical takes what this program and its peers write.
    QXmlStreamReader reader;
    reader.addData(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool insideRunElement = current && depth == 2;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (insideRunElement && state == FirstChild::Awaiting)
                finishRun(QString()); // an element as first child: its node value is empty
            else if (insideRunElement && state == FirstChild::CollectingCharacters)
                finishRun(value);
            ++depth;
            if (depth == 2 && reader.name().compare(kSectionElement, Qt::CaseInsensitive) == 0) {
                SectionAttributes attributes;
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    noteAttribute(attributes, attribute.qualifiedName(), attribute.value());
                current = runWithAttributes(attributes);
                currentEncodedText.reset();
                if (attributes.encodedText)
                    currentEncodedText = attributes.encodedText->toString();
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
        return {};
    return runs;
}

std::optional<StyledTextXmlReader::Runs> StyledTextXmlReader::ReadCanonical(QStringView xml)
{
    CanonicalScanner in(xml);
    if (!in.take(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        in.take(u"<?xml version=\"1.0\"?>");
    in.skipSpaces();
    if (!in.take(u"<StyledQuestion"))
        return std::nullopt;
    in.skipSpaces();
    if (!in.take(u'>'))
        return std::nullopt;

    Runs runs;
    // Room for the few runs of a typical text at once, rather than growing one run at a time.
    runs.reserve(4);
    for (;;) {
        in.skipSpaces();
        if (in.take(u"</StyledQuestion"))
            break;
        if (!in.take(u"<SectionText"))
            return std::nullopt;

        SectionAttributes attributes;
        // Names seen, to refuse a repeated one; left uninitialised, as only the first count are
        // ever read.
        const char16_t* nameStarts[kMaxCanonicalAttributes];
        qsizetype nameSizes[kMaxCanonicalAttributes];
        qsizetype count = 0;
        for (;;) {
            const bool spaced = in.skipSpaces();
            if (in.take(u'>'))
                break;
            QStringView name;
            QStringView value;
            if (!spaced || !in.name(name))
                return std::nullopt;
            in.skipSpaces();
            if (!in.take(u'='))
                return std::nullopt;
            in.skipSpaces();
            if (!in.take(u'"') || !in.attributeValue(value))
                return std::nullopt;
            // A repeated attribute makes the document ill-formed: the full reader says so.
            if (count == kMaxCanonicalAttributes)
                return std::nullopt;
            for (qsizetype i = 0; i < count; ++i) {
                if (sameName(QStringView(nameStarts[i], nameSizes[i]), name))
                    return std::nullopt;
            }
            nameStarts[count] = name.utf16();
            nameSizes[count] = name.size();
            ++count;
            noteAttribute(attributes, name, value);
        }

        // Exactly one text node: one CDATA section, or non-empty character data. An empty
        // element gives no run in the full reader; that and every mixture are left to it.
        QStringView content;
        if (in.take(u"<![CDATA[")) {
            if (!in.cdataContent(content))
                return std::nullopt;
        } else if (!in.plainContent(content) || content.isEmpty()) {
            return std::nullopt;
        }
        if (!in.take(u"</SectionText"))
            return std::nullopt;
        in.skipSpaces();
        if (!in.take(u'>'))
            return std::nullopt;

        auto run = runWithAttributes(attributes);
        run->Text = runText(content.toString(), attributes.encodedText);
        runs.append(std::move(run));
    }
    in.skipSpaces();
    if (!in.take(u'>'))
        return std::nullopt;
    in.skipSpaces();
    if (!in.atEnd())
        return std::nullopt;
    return runs;
}
