#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The escape tokens of the line form: every value of a record travels as one CR LF line, so the
// line-ending bytes inside a value are written as tokens. Both directions work on bytes in one
// pass; U+00BF is matched in its UTF-8 form C2 BF, also inside picture and movie bytes, and comes
// back the same way.
//
// Escaping replaces "<13CHR>", "<12CHR>" and "<10CHR>" already in the value by "<13ESC>",
// "<12ESC>" and "<10ESC>", then CR, LF and FF by "<13CHR>", "<10CHR>" and "<12CHR>", and U+00BF by
// "<191CHR>". Unescaping undoes that. The peers share these rules, including what they lose: a
// value that holds the text "<191CHR>", "<13ESC>", "<12ESC>" or "<10ESC>" reads back as U+00BF,
// "<13CHR>", "<12CHR>" or "<10CHR>".
namespace General {

QByteArray Escape(const QByteArray& value);
QByteArray UnEscape(QByteArrayView line);
// Appends the unescaped bytes of `line` to `out`. A line that is not whole yet (more of it is on
// its way) is unescaped up to the first "<" too near its end to tell whether a token starts
// there; the bytes from it on are left for the next call, together with the line's next bytes.
// Returns how many bytes of `line` were used.
qsizetype UnEscapeAppend(QByteArrayView line, bool whole, QByteArray& out);

} // namespace General
