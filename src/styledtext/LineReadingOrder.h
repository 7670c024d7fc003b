#pragma once

#include <QList>
#include <QtGlobal>

class DrawnLine;

// A stretch of one section of a drawn line, all of it one direction.
struct ReadingOrderPiece
{
    qsizetype section = 0; // the section's index in the line
    qsizetype start = 0; // where the stretch starts in the section's text
    qsizetype length = 0;
    bool rightToLeft = false;

    friend bool operator==(const ReadingOrderPiece&, const ReadingOrderPiece&) = default;
};

// Where the sections of a drawn line stand when its whole text is read by the Unicode bidirectional
// algorithm, in a left-to-right paragraph. A section is only one style of the line: a Hebrew or
// Arabic sentence with a bold word is several sections, and they read from right to left as one
// sentence, with the blanks between them where the algorithm puts them, not section after section.
namespace LineReadingOrder {

// The stretches of the line's sections from left to right as they are to be drawn, each of one
// direction; empty when the whole line reads left to right, so the sections stand one after the
// other as they come.
QList<ReadingOrderPiece> VisualPieces(const DrawnLine& line);

} // namespace LineReadingOrder
