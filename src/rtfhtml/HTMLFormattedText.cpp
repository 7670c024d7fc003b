// The HTML form of a styled text, in which database rows store it: the writer (ToHTML) and the
// reader of the HTML kind.
#include "platform/PlantedFaultSwitch.h"
#include "platform/RuntimeException.h"
#include "rtfhtml/DOMObject.h"
#include "rtfhtml/DOMTag.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/HTMLEntityEncoding.h"
#include "rtfhtml/HTMLParser.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "util/General.h"
#include "util/Val.h"

#include <QColor>
#include <QList>
#include <utility>

namespace {

// Every line end (CR LF, CR or LF, each one line end) replaced by replacement.
QString StyledHtmlReplaceLineEnds(const QString& text, QLatin1String replacement)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString replaced;
    replaced.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            replaced.append(replacement);
        } else {
            replaced.append(c);
        }
    }
    return replaced;
}

void StyledHtmlAppendRun(QString& html, const FormattedTextRun& run)
{
    // 12 and 13 are the default sizes of the two platforms the rows are shared between: neither
    // is written, so each platform reads its own default back.
    const bool hasFont = !run.TextFont.isEmpty();
    const bool hasSize = run.TextSize != 12 && run.TextSize != 13;
    const bool hasColor = !General::colorsEqual(run.TextColor, QColor(0, 0, 0));
    const bool hasSpan = hasFont || hasSize || hasColor;
    if (hasSpan) {
        html += QLatin1String("<span style='");
        if (hasFont) {
            // The attribute is written in apostrophes, so an apostrophe of the name would end it
            // early and lose the rest of the run's formatting; as a reference it is read back as
            // the apostrophe it was.
            QString font = run.TextFont;
            font.replace(u'\'', QLatin1String("&#39;"));
            html += QLatin1String("font-family: \"") + font + QLatin1String("\"; ");
        }
        if (hasSize)
            html += QLatin1String("font-size: ") + QString::number(run.TextSize) + QLatin1String("px; ");
        if (hasColor)
            html += QLatin1String("color: #") + General::colorToString(run.TextColor) + QLatin1String("; ");
        html += QLatin1String("'>");
    }
    if (run.Bold)
        html += QLatin1String("<b>");
    if (run.Italic)
        html += QLatin1String("<i>");
    if (run.Underline)
        html += QLatin1String("<u>");
    if (run.Superscript)
        html += QLatin1String("<sup>");
    if (run.Subscript)
        html += QLatin1String("<sub>");
    html += General::EncodeHTMLEntities(run.Text, true, false);
    if (run.Subscript)
        html += QLatin1String("</sub>");
    if (run.Superscript)
        html += QLatin1String("</sup>");
    if (run.Underline)
        html += QLatin1String("</u>");
    if (run.Italic)
        html += QLatin1String("</i>");
    if (run.Bold)
        html += QLatin1String("</b>");
    if (hasSpan)
        html += QLatin1String("</span>");
}

// The value of a hexadecimal digit, or -1.
int StyledHtmlHexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

// A colour component from two characters, read up to the first that is no hexadecimal digit.
int StyledHtmlHexPair(char32_t first, char32_t second)
{
    const int high = StyledHtmlHexDigit(first);
    if (high < 0)
        return 0;
    const int low = StyledHtmlHexDigit(second);
    return low < 0 ? high : high * 16 + low;
}

// The text before the first comma, without blanks at either end: the first font of a list.
QString StyledHtmlFirstFace(const QString& faces)
{
    return faces.section(u',', 0, 0).trimmed();
}

// Appends to text the runs of node and everything below it, starting from the template run
// (which becomes a run itself when node is a text).
void HandleDOMObject(
    FormattedText& text, const DOMObject* node, const std::shared_ptr<FormattedTextRun>& runTemplate)
{
    if (!runTemplate)
        throw NilObjectException(QStringLiteral("FormattedText.HandleDOMObject: the template is nil."));
    // Depth first with a stack of its own rather than by calling itself, so that no depth of
    // nesting in the HTML can exhaust the program's stack. Each node waits with the template it
    // is handled with: for a child, its own copy of its element's template, made when the
    // element is handled, so what an element switches on reaches its content and nothing after.
    QList<std::pair<const DOMObject*, std::shared_ptr<FormattedTextRun>>> pending;
    pending.append({ node, runTemplate });
    while (!pending.isEmpty()) {
        auto [current, run] = pending.takeLast();
        if (const auto* textNode = dynamic_cast<const DOMText*>(current)) {
            run->Text = textNode->text;
            text.StyleRuns().append(run);
            continue;
        }
        const auto* element = dynamic_cast<const DOMTag*>(current);
        if (!element)
            continue;
        const QString& tag = element->tag;
        const auto is
            = [&tag](const char* name) { return tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("b")) {
            run->Bold = true;
        } else if (is("i")) {
            run->Italic = true;
        } else if (is("u")) {
            run->Underline = !(PELLIDOR_PLANTED(HtmlUnderlineInsideBoldLost) && run->Bold);
        } else if (is("sub")) {
            run->Subscript = true;
        } else if (is("sup")) {
            run->Superscript = true;
        } else if (is("strike")) {
            run->StrikeThrough = true;
        } else if (is("font")) {
            const QString face = QStringLiteral("face");
            run->TextFont
                = StyledHtmlFirstFace(element->attr.HasKey(face) ? element->attr.Value(face) : run->TextFont);
            const QString size = QStringLiteral("size");
            if (element->attr.HasKey(size))
                run->TextSize = FormattedTextForms::HTMLSizeToPoints(ValInt32(element->attr.Value(size)));
            const QString color = QStringLiteral("color");
            if (element->attr.HasKey(color))
                run->TextColor = FormattedTextForms::HTMLColor(element->attr.Value(color));
        } else if (is("span")) {
            const QString style = element->GetAttribute(QStringLiteral("style"));
            if (!style.isEmpty())
                FormattedTextForms::HTMLCSSParse(style, *run);
        }
        // Last child on top, so that the children come off the stack in document order.
        for (qsizetype i = element->items.size() - 1; i >= 0; --i)
            pending.append({ element->items.at(i), run->MakeCopy() });
    }
}

} // namespace

QString FormattedTextForms::ToHTML(const FormattedText& text)
{
    QString html;
    for (qsizetype i = 0; i < text.StyleRuns().size(); ++i)
        StyledHtmlAppendRun(html, text.RunAt(i, "ToHTML"));
    // The run texts hold no line ends any more; a font name still can.
    return StyledHtmlReplaceLineEnds(html, QLatin1String("<br>"));
}

void FormattedTextForms::LoadFromHTML(FormattedText& text, const QString& html)
{
    HTMLParser parser;
    const std::shared_ptr<DOMTag> root = parser.Parse(html);
    HandleDOMObject(text, root.get(), std::make_shared<FormattedTextRun>());
}

int32_t FormattedTextForms::HTMLSizeToPoints(int32_t htmlSize)
{
    static constexpr int32_t kPoints[] = { 7, 9, 12, 14, 18, 24, 34 };
    if (htmlSize < 1 || htmlSize > 7)
        return 0;
    return kPoints[htmlSize - 1];
}

QColor FormattedTextForms::HTMLColor(const QString& text)
{
    QString value = text;
    if (value.startsWith(u'#'))
        value.remove(0, 1);
    // Counted in characters, not UTF-16 units.
    const QList<uint> chars = value.trimmed().toUcs4();
    if (chars.size() == 6) {
        return QColor(StyledHtmlHexPair(chars.at(0), chars.at(1)),
            StyledHtmlHexPair(chars.at(2), chars.at(3)), StyledHtmlHexPair(chars.at(4), chars.at(5)));
    }
    if (chars.size() == 3) {
        return QColor(StyledHtmlHexPair(chars.at(0), chars.at(0)),
            StyledHtmlHexPair(chars.at(1), chars.at(1)), StyledHtmlHexPair(chars.at(2), chars.at(2)));
    }
    return QColor(0, 0, 0);
}

void FormattedTextForms::HTMLCSSParse(const QString& style, FormattedTextRun& run)
{
    const QStringList declarations = style.split(u';');
    for (const QString& declaration : declarations) {
        const QString trimmed = declaration.trimmed();
        const QString property = trimmed.section(u':', 0, 0).trimmed();
        // The text between the first and the second colon: a further colon ends the value.
        QString value = trimmed.section(u':', 1, 1).trimmed();
        if (value.startsWith(u'"'))
            value.remove(0, 1);
        if (value.endsWith(u'"'))
            value.chop(1);
        if (property.compare(QLatin1String("font-family"), Qt::CaseInsensitive) == 0) {
            run.TextFont = value;
        } else if (property.compare(QLatin1String("font-size"), Qt::CaseInsensitive) == 0) {
            value.remove(QLatin1String("px"), Qt::CaseInsensitive);
            // A fractional size is cut toward zero.
            run.TextSize = ValInt32(value);
        } else if (property.compare(QLatin1String("color"), Qt::CaseInsensitive) == 0) {
            run.TextColor = HTMLColor(value);
        }
    }
}
