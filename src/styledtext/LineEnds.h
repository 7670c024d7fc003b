#pragma once

#include <QString>

// Styled text meets line ends in all three shapes (CR LF, CR, LF); these put one shape on all.
namespace LineEnds {

// Every CR LF, lone CR and lone LF as CR LF: the form runs keep.
QString ToCrLf(const QString& text);
// Every CR LF, lone CR and lone LF as LF: the form layout breaks lines at.
QString ToLf(const QString& text);

} // namespace LineEnds
