#pragma once

#include <QColor>

class QWidget;

// Colours of texts that the program picks itself rather than taking a palette's role as it is:
// each is worked out from the palette the control paints with (the desktop's, or the test page's),
// so it reads on whatever its window paints behind it, light or dark.
namespace ReadableColors {

// WCAG 2's contrast ratio of two colours: from 1 (the same) to 21 (black and white).
double Contrast(const QColor& one, const QColor& other);
// The least contrast of a text against its background (WCAG 2, level AA).
constexpr double kLeastContrast = 4.5;

// A pressed link: the design's dark green on a light background, a light green on a dark one.
QColor PressedLink(const QWidget* link, const QColor& darkGreen);
// Shows a link label as it stands: in its palette's link colour, which it follows when the
// palette changes, or while pressed in the pressed green (painted in the label's LinkVisited
// role, which a link label does not otherwise show).
void ShowLink(QWidget* link, bool pressed, const QColor& darkGreen);
// A hint shown in a field in place of its text: between the field's text and background colours,
// as near the background as it may come and still read.
QColor Hint(const QWidget* field);

} // namespace ReadableColors
