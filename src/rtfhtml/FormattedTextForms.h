#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class FormattedText;
class FormattedTextRun;
class QColor;

// The RTF and HTML forms of a styled text, read and written with this folder's tokenizer, tables
// and parser, and the one place that chooses a styled text's reader by its kind.
namespace FormattedTextForms {

// A styled text read from text of the given kind (FormattedText::kPlainText, kXML, kRTF or
// kHTML). kRTF: the runs of an RTF text, read as far as its well-formed pieces go (never an
// error). kHTML: the runs of an HTML text (LoadFromHTML), never an error either. The first two
// kinds read as the FormattedText constructor reads them; any other kind gives no runs.
FormattedText Read(const QString& text, int32_t kind);

// Replaces text's runs with those of the RTF text.
void LoadFromRTF(FormattedText& text, const QString& rtf);
// The RTF form: a Mac-character-set document whose font and colour tables hold the fonts and
// colours the runs use, each run introduced by the control words of what differs from the run
// before it. Every tab stop (in twips) is set in the head and again after every line end.
// Writing stores the runs' texts back with CR LF line ends. Strike-through is not written.
QString ToRTF(FormattedText& text, const QList<int32_t>& tabStops = {});

// Appends the runs of the HTML text: one run per text node, with the character formatting of the
// elements around it. Runs already there stay in front.
void LoadFromHTML(FormattedText& text, const QString& html);
// The HTML form in which styled text is stored in database rows. One flat stretch per run: a
// span with the font (an apostrophe of its name as "&#39;"), the size unless it is 12 or 13 and
// the colour unless it is black; then b, i, u, sup and sub as flagged; then the encoded text
// with every line end as "<BR>". Strike-through is not written.
QString ToHTML(const FormattedText& text);

// The HTML reader's conversions. An HTML font size 1 to 7 in points (0 for any other size).
int32_t HTMLSizeToPoints(int32_t htmlSize);
// A colour written as three or six hexadecimal digits, with or without "#"; black for any other
// length. Colour names are not known.
QColor HTMLColor(const QString& text);
// Sets run's font, size and colour from the declarations of a style attribute.
void HTMLCSSParse(const QString& style, FormattedTextRun& run);

} // namespace FormattedTextForms
