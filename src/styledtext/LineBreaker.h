#pragma once

#include "styledtext/DrawnLine.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class FormattedText;
class FormattedTextRun;
class TextMeasurer;

// Takes lines off the front of a styled text, one at a time, by the line-breaking rules: a run's
// first line goes whole onto the line when it fits strictly; otherwise its words go on while they
// fit, each followed by one blank; a word that does not fit after other text waits for the next
// line, and a word too long for an empty line is split between characters. Every line end makes a
// new line, and starts a new paragraph: each line takes the direction of its paragraph, which its
// first strong character gives (LineReadingOrder::ParagraphDirection).
//
// The text itself is not changed: the breaker keeps its place in it, so laying out a text costs
// time in proportion to its length.
class LineBreaker
{
public:
    // Raises NilObjectException when the text holds a nil run.
    LineBreaker(const FormattedText& text, TextMeasurer& measurer);

    bool AtEnd() const { return myIndex >= myRuns.size(); }
    // The next line at the given width (any width: 0 or less puts one character on each line).
    DrawnLine NextLine(int32_t width);
    // Leaves in text (the text the breaker was made from) only what is not laid out yet, the runs
    // reached so far with their line ends as LF.
    void StoreRemainderIn(FormattedText& text) const;

private:
    void LoadRun();
    void RemoveRun();
    void MoveTo(qsizetype position);
    void Wrap(DrawnLine& line, DrawnSection section, int64_t used, int32_t width);
    // Whether the paragraph that starts where the breaker stands reads right to left.
    bool ParagraphRightToLeft();
    // Takes the characters of the word at position that fit on an empty line, at least one;
    // returns how many UTF-16 units it took and whether that is the whole word.
    qsizetype SplitWord(const TextStyle& style, qsizetype position, int32_t width, double& takenWidth,
        bool& wholeWord, qsizetype& wordEnd);

    TextMeasurer* myMeasurer;
    QList<std::shared_ptr<FormattedTextRun>> myRuns;
    qsizetype myIndex = 0; // the first run not used up
    bool myLoaded = false; // whether myText holds that run's text
    QString myText; // its text with every line end as LF
    qsizetype myPosition = 0; // where what is left of it starts
    qsizetype myLineEnd = -1; // the first LF at or after myPosition; -1 for none
    bool myParagraphStarts = true; // the next line starts a paragraph
    bool myRightToLeft = false; // the direction of the paragraph the next line is part of
};
