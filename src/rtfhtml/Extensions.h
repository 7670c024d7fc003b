#pragma once

#include <QStringView>

// The two character tests the HTML parser applies to every character it reads.
namespace Extensions {

// True when s holds nothing but blanks, tabs, CRs and LFs; the empty s included (the parser
// passes the empty string when it looks past the end of its input). Other Unicode spaces, the
// no-break space among them, are characters like any other.
bool IsWhitespace(QStringView s);

// True when s is exactly one line end: CR, LF or CR LF. Two line ends, the empty s or any other
// character give false.
bool IsEOL(QStringView s);

} // namespace Extensions
