#include "server/StyledTextRows.h"

#include "platform/RuntimeException.h"
#include "styledtext/FormattedText.h"

#include <concepts>

namespace {

// The HTML writer belongs to the styled text's RTF and HTML module, which is built apart from
// the rows; until a build has it, rows that would hold a styled text are refused the way the
// styled text refuses its other missing forms.
template <typename Text>
concept HasHTMLWriter = requires(Text& text)
{
    {
        text.ToHTML()
        } -> std::convertible_to<QString>;
};

template <typename Text> QString htmlOf(Text& text)
{
    if constexpr (HasHTMLWriter<Text>) {
        return text.ToHTML();
    } else {
        throw UnsupportedFormatException(
            QStringLiteral("FormattedText.ToHTML: writing styled text as HTML is not supported yet."));
    }
}

} // namespace

namespace StyledTextRows {

bool HTMLAvailable()
{
    return HasHTMLWriter<FormattedText>;
}

QString ToHTML(FormattedText& text)
{
    return htmlOf(text);
}

std::shared_ptr<FormattedText> FromHTML(const QString& html)
{
    // The HTML form of no text is the styled text without runs; rows hold it for every choice
    // without a styled form, so it is not run through the reader.
    if (html.isEmpty())
        return std::make_shared<FormattedText>();
    return std::make_shared<FormattedText>(html, FormattedText::kHTML);
}

} // namespace StyledTextRows
