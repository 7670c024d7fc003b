#pragma once

#include <QString>
#include <Qt>

// A text from a quiz or a peer runs in its own direction wherever the windows show it, as Qt's
// label shows the same text: its first strong character decides (a number is not strong), and a
// text without one runs left to right, as the windows do.
namespace TextDirection {

// The direction of the paragraph the text makes on its own.
Qt::LayoutDirection Of(const QString& text);

// The flags that have QPainter::drawText and QStyle::drawItemText lay the text out in its own
// direction, its lines still standing from the left edge of the rectangle (a choice's caption
// beside its button): none for a left-to-right text, which draws as the window's own text does.
int DrawingFlags(const QString& text);

// The text kept in its own direction among the program's words around it (a matching entry's
// letter before it): a right-to-left text is embedded right to left, so that its marks stay at its
// own end rather than take the direction of the words around it. Any other text is returned as it
// is.
QString Embedded(const QString& text);

} // namespace TextDirection
