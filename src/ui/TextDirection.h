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
// own end rather than take the direction of the words around it. Whatever its direction, the
// text's own embeddings, overrides and isolates end with it (Balanced).
QString Embedded(const QString& text);

// The text with its directional controls closed within it: every embedding, override or isolate it
// opens and leaves open is closed at its end, and a closing control with nothing of the text's own
// to close is left out (on its own it closes nothing; beside the program's words it would close
// theirs). Laid out alone it reads as before.
QString Balanced(const QString& text);

// The closers of the embeddings, overrides and isolates the text leaves open, innermost first: what
// ends them before the program's own words that follow the text (a question's point value).
QString Closers(const QString& text);

// The program's own words (its language reads left to right) set after a text: after a text whose
// last paragraph reads right to left they are isolated left to right, so that they keep their order
// ("(2 points)", where the paragraph's direction would give "(points 2)") and stand apart from a
// Latin word that ends the text, the blanks before them left outside, between them and the text.
// After any other text they are returned as they are. For drawn styled text: the isolate has no
// glyph in many fonts, which a label would draw in a taller fallback font.
QString ProgramWordsAfter(const QString& text, const QString& words);

} // namespace TextDirection
