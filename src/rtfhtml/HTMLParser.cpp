#include "rtfhtml/HTMLParser.h"

#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"
#include "rtfhtml/DOMTag.h"
#include "rtfhtml/Extensions.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The longest name a character reference may have before its "&" is taken for a literal one. A
// numeric reference may be longer than a named one, so that every code point can be written:
// "#1114111" and "#x10FFFF" take eight characters.
constexpr qsizetype kLongestNamedReference = 6;
constexpr qsizetype kLongestNumericReference = 8;

int HtmlDigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'z')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'Z')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// The character a reference names; nothing for a name the reader does not know.
QString HtmlReferencedCharacter(const QString& name)
{
    if (name.startsWith(u'#')) {
        qsizetype at = 1;
        int base = 10;
        if (at < name.size() && (name.at(at) == u'x' || name.at(at) == u'X')) {
            base = 16;
            ++at;
        }
        // The number runs from the first digit to the first character that is no digit of the
        // base; no digit at all reads as 0. The name's length keeps it far below overflow.
        qint64 value = 0;
        for (; at < name.size(); ++at) {
            const int digit = HtmlDigitValue(name.at(at), base);
            if (digit < 0)
                break;
            value = value * base + digit;
        }
        char32_t point = static_cast<char32_t>(value);
        if (value > 0x10FFFF || QChar::isSurrogate(point))
            point = QChar::ReplacementCharacter;
        // Not QString::fromUcs4, which takes a leading U+FEFF for a byte order mark and drops it.
        return QStringView(QChar::fromUcs4(point)).toString();
    }
    static const struct
    {
        QLatin1String name;
        QChar character;
    } kNamed[] = {
        { QLatin1String("lt"), u'<' },
        { QLatin1String("gt"), u'>' },
        { QLatin1String("amp"), u'&' },
        { QLatin1String("quot"), u'"' },
        { QLatin1String("apos"), u'\'' },
        // A no-break space is read as a plain blank.
        { QLatin1String("nbsp"), u' ' },
    };
    for (const auto& named : kNamed) {
        if (name.compare(named.name, Qt::CaseInsensitive) == 0)
            return QString(named.character);
    }
    return QString();
}

} // namespace

HTMLParser::HTMLParser()
{
    htmlNuances = { QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("meta"),
        QStringLiteral("link"), QStringLiteral("hr"), QStringLiteral("input") };
    Reset();
}

void HTMLParser::Reset()
{
    attr = HTMLAttributes();
    buffer = StringBuffer();
    currObject = nullptr;
    depth = 0;
    mode = kText;
    stack.clear();
    tagStack.clear();
    myOpenByName.clear();
    tagName.clear();
    myRoot.reset();
}

std::shared_ptr<DOMTag> HTMLParser::Parse(const QString& text)
{
    Reset();
    return ParseContents(text);
}

std::shared_ptr<DOMTag> HTMLParser::Parse(const FolderItem& file)
{
    if (file.IsNil())
        throw NilObjectException(QStringLiteral("HTMLParser.Parse: file is nil."));
    Reset();
    FolderItem item = file;
    const std::shared_ptr<QFile> stream = item.OpenAsBinaryFile(false);
    if (!stream) {
        throw RuntimeException(QStringLiteral("The HTML file \"%1\" could not be opened (error %2).")
                                   .arg(file.AbsolutePath())
                                   .arg(item.LastErrorCode()));
    }
    const QByteArray bytes = stream->readAll();
    stream->close();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return ParseContents(decoder.decode(bytes));
}

int HTMLParser::PopMode()
{
    if (stack.isEmpty())
        return kText;
    return stack.takeLast();
}

bool HTMLParser::IsVoidElement(const QString& name) const
{
    return htmlNuances.contains(name, Qt::CaseInsensitive);
}

QString HTMLParser::TakeBuffer()
{
    QString text = buffer.ToString();
    buffer.SetLength(0);
    return text;
}

void HTMLParser::OpenTag(bool selfClosing)
{
    DOMTag* element = currObject->NewChild<DOMTag>();
    element->tag = tagName;
    element->attr = std::move(attr);
    mode = PopMode();
    if (!IsVoidElement(tagName) && !selfClosing) {
        currObject = element;
        ++depth;
        tagStack.push_back(TagStackEntry { mode, element, depth });
        myOpenByName[tagName.toCaseFolded()].push_back(std::prev(tagStack.end()));
    }
    attr = HTMLAttributes();
    tagName.clear();
}

void HTMLParser::CloseTag()
{
    const QString name = TakeBuffer();
    // The state saved when "</" was read. Only a void element's end tag returns to it; other end
    // tags set the state themselves, and dropping the saved one keeps the mode stack from growing
    // with every end tag (it is always the text state, which an empty stack gives as well).
    const int saved = PopMode();
    if (IsVoidElement(name)) {
        mode = saved;
        return;
    }
    const auto open = myOpenByName.find(name.toCaseFolded());
    if (open == myOpenByName.end() || open->empty()) {
        depth = 0;
        mode = kText;
        return;
    }
    const auto entry = open->back();
    open->pop_back();
    depth = entry->depth;
    mode = entry->mode;
    currObject = entry->currObject;
    tagStack.erase(entry);
}

QString HTMLParser::GetTagStack() const
{
    QStringList labels;
    for (const TagStackEntry& entry : tagStack)
        labels.append(entry.currObject->debuggingString());
    return labels.join(u',');
}

std::shared_ptr<DOMTag> HTMLParser::ParseContents(const QString& text)
{
    myRoot = DOMTag::NewRoot();
    currObject = myRoot.get();
    StringBuffer reference;
    bool numericReference = false;
    // Where reading goes on when a reference turns out to be none: right after its "&".
    qsizetype referenceRestart = 0;
    qsizetype pendingBlanks = 0;
    QString pendingName;
    QChar quote;
    bool quoted = false;

    auto push = [this] { stack.append(mode); };
    auto appendPendingBlanks = [&] {
        for (; pendingBlanks > 0; --pendingBlanks)
            buffer.Append(u" ");
    };
    auto flushText = [this] {
        if (buffer.Len() > 0)
            currObject->NewChild<DOMText>()->text = TakeBuffer();
    };
    auto storeAttribute = [this](const QString& name, const QString& value) { attr.SetValue(name, value); };
    auto startReference = [&](qsizetype restart) {
        push();
        referenceRestart = restart;
        numericReference = false;
        mode = kReference;
    };
    // An "&" whose reference never ends is a literal "&"; what follows it is read again in the
    // state the reference began in.
    auto abandonReference = [&]() {
        buffer.Append(u"&");
        reference.SetLength(0);
        mode = PopMode();
        return referenceRestart;
    };

    const QStringView all(text);
    const qsizetype size = all.size();
    qsizetype i = 0;
    for (;;) {
        if (i >= size) {
            // Text that ends inside a reference keeps its "&" and the characters after it, as
            // text that runs past a reference's longest name does.
            if (mode == kReference) {
                i = abandonReference();
                continue;
            }
            break;
        }
        const qsizetype width
            = (all.at(i).isHighSurrogate() && i + 1 < size && all.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QStringView c = all.mid(i, width);
        const QChar first = c.at(0);
        qsizetype next = i + width;

        switch (mode) {
        case kText:
            if (first == u'<' && next < size && !Extensions::IsWhitespace(all.mid(next, 1))) {
                push();
                flushText();
                pendingBlanks = 0;
                mode = kTagOpen;
            } else if (first == u'&') {
                appendPendingBlanks();
                startReference(next);
            } else if (Extensions::IsEOL(c)) {
                // Line ends in text are dropped.
            } else if (Extensions::IsWhitespace(c)) {
                if (buffer.Len() == 0)
                    ++pendingBlanks;
                else
                    buffer.Append(u" ");
            } else {
                appendPendingBlanks();
                buffer.Append(c);
            }
            break;

        case kReference:
            if (first == u';') {
                mode = PopMode();
                buffer.Append(HtmlReferencedCharacter(reference.ToString()));
                reference.SetLength(0);
            } else if (reference.Len()
                >= (numericReference ? kLongestNumericReference : kLongestNamedReference)) {
                next = abandonReference();
            } else {
                if (reference.Len() == 0)
                    numericReference = first == u'#';
                reference.Append(c);
            }
            break;

        case kTagName:
            if (first == u'>') {
                tagName = TakeBuffer();
                OpenTag(false);
            } else if (first == u'/') {
                mode = kSelfClosing;
            } else if (first == u'-' && buffer.Len() == 2 && buffer == u"!-") {
                mode = kComment;
            } else if (first == u'[' && buffer.Len() == 7 && buffer == u"![CDATA") {
                buffer.SetLength(0);
                mode = kCDATA;
            } else if ((first == u'E' || first == u'e') && buffer.Len() == 7 && buffer == u"!DOCTYP") {
                buffer.SetLength(0);
                mode = kDeclaration;
            } else if (Extensions::IsWhitespace(c)) {
                tagName = TakeBuffer();
                mode = kInTag;
            } else {
                buffer.Append(c);
            }
            break;

        case kEndTag:
            if (first == u'>') {
                CloseTag();
                // An end tag that matches nothing at the top level leaves the root current: it has
                // no parent to go to, and every later node needs an element to go into.
                if (currObject->parent)
                    currObject = currObject->parent;
            } else {
                buffer.Append(c);
            }
            break;

        case kTagOpen:
            mode = PopMode();
            if (first == u'/') {
                push();
                mode = kEndTag;
            } else if (first == u'?') {
                mode = kDeclaration;
            } else {
                push();
                tagName.clear();
                buffer.Append(c);
                mode = kTagName;
            }
            break;

        case kAttributeName:
            if (Extensions::IsWhitespace(c)) {
                pendingName = TakeBuffer();
                mode = kAfterAttributeName;
            } else if (first == u'=') {
                pendingName = TakeBuffer();
                mode = kBeforeAttributeValue;
            } else if (first == u'>') {
                storeAttribute(TakeBuffer(), QString());
                OpenTag(false);
            } else {
                buffer.Append(c);
            }
            break;

        case kAttributeValue:
            if (quoted && first == quote) {
                storeAttribute(pendingName, TakeBuffer());
                mode = kInTag;
            } else if (Extensions::IsWhitespace(c)) {
                if (quoted) {
                    buffer.Append(u" ");
                } else {
                    storeAttribute(pendingName, TakeBuffer());
                    mode = kInTag;
                }
            } else if (first == u'>' && !quoted) {
                storeAttribute(pendingName, TakeBuffer());
                OpenTag(false);
            } else if (first == u'&') {
                startReference(next);
            } else {
                buffer.Append(c);
            }
            break;

        case kInTag:
            if (first == u'>') {
                OpenTag(false);
            } else if (first == u'/') {
                mode = kSelfClosing;
            } else if (Extensions::IsWhitespace(c)) {
                // Blanks between attributes.
            } else {
                buffer.Append(c);
                mode = kAttributeName;
            }
            break;

        case kAfterAttributeName:
            if (first == u'=') {
                mode = kBeforeAttributeValue;
            } else if (first == u'>') {
                storeAttribute(pendingName, QString());
                OpenTag(false);
            } else if (Extensions::IsWhitespace(c)) {
                // Blanks before "=" or the next attribute.
            } else {
                // A new attribute begins: the one before it had no value ("<td nowrap align=left>").
                storeAttribute(pendingName, QString());
                buffer.Append(c);
                mode = kAttributeName;
            }
            break;

        case kBeforeAttributeValue:
            if (first == u'"' || first == u'\'') {
                quote = first;
                quoted = true;
                mode = kAttributeValue;
            } else {
                quoted = false;
                mode = kAttributeValue;
                if (first == u'&')
                    startReference(next);
                else
                    buffer.Append(c);
            }
            break;

        case kSelfClosing:
            if (tagName.isEmpty())
                tagName = TakeBuffer();
            OpenTag(true);
            buffer.SetLength(0);
            break;

        case kComment:
            if (first == u'>' && buffer.EndsWith(u"--")) {
                // The buffer holds "!-" before the content and "--" after it; a comment too short
                // for both ("<!--->") has the empty text.
                const QString content = TakeBuffer();
                currObject->NewChild<DOMComment>()->text
                    = content.size() >= 4 ? content.mid(2, content.size() - 4) : QString();
                mode = PopMode();
            } else {
                buffer.Append(c);
            }
            break;

        case kDeclaration:
            if (first == u'>') {
                currObject->NewChild<DOMDoctype>()->doctype = TakeBuffer();
                mode = PopMode();
            } else {
                buffer.Append(c);
            }
            break;

        case kCDATA:
            if (first == u'>' && buffer.EndsWith(u"]]")) {
                const QString content = TakeBuffer();
                currObject->NewChild<DOMCDATA>()->data = content.left(content.size() - 2);
                mode = PopMode();
            } else {
                buffer.Append(c);
            }
            break;

        default:
            // No other state is ever set; read on as text should one appear.
            mode = kText;
            next = i;
            break;
        }
        i = next;
    }

    // Whatever the buffer holds at the end, even half a tag, becomes text of the current element.
    flushText();
    return myRoot;
}
