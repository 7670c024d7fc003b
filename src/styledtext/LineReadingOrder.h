#pragma once

#include <QList>
#include <QStringView>
#include <QtGlobal>

class DrawnLine;

// A stretch of one section of a drawn line, all of it one direction.
struct ReadingOrderPiece
{
    qsizetype section = 0; // the section's index in the line
    qsizetype start = 0; // where the stretch starts in the section's text
    qsizetype length = 0;
    bool rightToLeft = false;
    // Drawn in its direction whatever its characters would say on their own: a directional override
    // that an earlier stretch opened reaches it (Latin letters a right-to-left override reverses).
    bool forced = false;

    friend bool operator==(const ReadingOrderPiece&, const ReadingOrderPiece&) = default;
};

// Where the sections of a drawn line stand when its whole text is read by the Unicode bidirectional
// algorithm, in the direction of the paragraph the line belongs to. A section is only one style of
// the line: a Hebrew or Arabic sentence with a bold word is several sections, and they read from
// right to left as one sentence, with the blanks between them where the algorithm puts them, not
// section after section.
namespace LineReadingOrder {

// The stretches of the line's sections from left to right as they are to be drawn, each of one
// direction; empty when the whole line reads left to right, so the sections stand one after the
// other as they come.
QList<ReadingOrderPiece> VisualPieces(const DrawnLine& line);

// The text of a forced stretch as it is to be drawn: its own directional controls left out (the
// stretch's place and order already follow from them) and the rest held in the stretch's direction
// by an override of its own.
QString ForcedText(QStringView text, bool rightToLeft);

// A paragraph's direction, read from its first strong character (a letter of a script that reads
// one way; a number is not strong), what stands inside an isolate passed over, as every Qt label
// and a browser's dir=auto take it; a paragraph without one reads left to right. The paragraph may
// come in pieces (the runs of a styled text): Read takes each in turn until it knows.
class ParagraphDirection
{
public:
    // Reads text on from where the last piece ended, up to a line end (CR or LF: the paragraph ends
    // there) or a strong character. Returns whether the direction is known.
    bool Read(QStringView text);
    bool Known() const { return myKnown; }
    // Left to right until a strong character reading right to left is met.
    bool RightToLeft() const { return myRightToLeft; }

private:
    int myIsolates = 0;
    bool myKnown = false;
    bool myRightToLeft = false;
};

} // namespace LineReadingOrder
