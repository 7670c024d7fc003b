#pragma once

#include "styledtext/DrawnLine.h"

#include <QColor>
#include <QImage>
#include <cstdint>

class FormattedText;
class QPainter;
class TextMeasurer;

// Lays styled text out into lines no wider than a given width, and draws the lines or adds up
// their heights. Callers size a picture with FormattedTextHeight and fill it with
// DrawFormattedText: the height is exactly the space the drawing takes, line by line.
namespace StyledTextDrawing {

// The measurer of the installed fonts, made on first use and kept for the program's life. For
// use on the GUI thread, where all drawing happens.
TextMeasurer& DefaultMeasurer();

// Draws the text with its first line's top at y, each line starting at x, wrapped to width. The
// text is not changed; the painter's font and pen are as before once it returns.
void DrawFormattedText(QPainter& g, const FormattedText& text, int32_t x, int32_t y, int32_t width);
void DrawFormattedText(
    QPainter& g, const FormattedText& text, int32_t x, int32_t y, int32_t width, TextMeasurer& measurer);

// The sum of the heights of the lines DrawFormattedText draws for the same text and width; 0 for
// a text without runs. The text is not changed.
int32_t FormattedTextHeight(const FormattedText& text, int32_t width);
int32_t FormattedTextHeight(const FormattedText& text, int32_t width, TextMeasurer& measurer);

// The text drawn at the top left of a new picture as wide as width and as tall as
// FormattedTextHeight, every pixel filled with background first. A null picture when either side
// would be empty.
QImage DrawFormattedTextImage(const FormattedText& text, int32_t width, const QColor& background);
QImage DrawFormattedTextImage(
    const FormattedText& text, int32_t width, const QColor& background, TextMeasurer& measurer);

// Takes the next line off the front of the text: shortens and removes its runs, and leaves the
// line ends of the runs it reached as LF. Give it a copy. The line reads in the direction of the
// paragraph the remaining text begins with: DrawFormattedText and FormattedTextHeight, which keep
// their place in the text instead, give a wrapped paragraph's later lines the direction of the
// whole paragraph.
DrawnLine PrepareLine(FormattedText& text, int32_t width);
DrawnLine PrepareLine(FormattedText& text, int32_t width, TextMeasurer& measurer);

// Draws one line with its top at y: each section in its own attributes on the line's baseline
// (superscript raised, subscript lowered), struck through where asked, the sections and their
// stretches in the reading order of the line's whole text in its paragraph's direction
// (LineReadingOrder). The line's width and place are those of its sections' measured widths,
// whichever order they stand in: it stands from the left edge (or as its alignment says) in either
// direction.
void DrawLine(const DrawnLine& line, QPainter& g, int32_t x, int32_t y, int32_t width);

} // namespace StyledTextDrawing
