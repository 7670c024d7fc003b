#pragma once

#include <QString>

// The HTML text of a plain text, for the styled text's HTML form. Part of the utility module.
namespace General {

// Text made safe to stand inside HTML, in this order: with escapeQuotes, EscapeApostrophes first;
// NUL characters removed; every line end (CR LF, CR or LF) made one CR, and with lineEndsToBR
// false each CR written as a backslash and "r"; "&", "<" and ">" escaped; accented letters and
// common symbols written by the fixed replacement table (named references, Windows-1252 numeric
// references, or ASCII stand-ins such as "<>" for "≠" and "..." for "…"); every other character
// above code 127 written as "&#", its code point in decimal, and ";" (one reference for a
// character beyond U+FFFF); with lineEndsToBR true, a backslash followed by "r" or "R", and every
// CR, written as "<BR>". Double quotes and apostrophes never become references.
QString EncodeHTMLEntities(const QString& text, bool lineEndsToBR, bool escapeQuotes);

// A backslash put before every backslash, double quote and apostrophe.
QString EscapeApostrophes(const QString& text);

} // namespace General
