#pragma once

#include <QList>
#include <cstdint>

class QLabel;
class QWidget;

// A label's text measured as the label paints it: in the label's own font, in its contents less
// its margin. The windows are laid out at the design's sizes for a 13-pixel font; a student's
// desktop may set a larger one, and a translation or a quiz may bring a longer text. Where a
// label's design size cannot hold its text, the label wraps and grows rather than cut it.
namespace LabelFit {

// Whether the label shows its whole text on one line within its rectangle.
bool HoldsOnOneLine(const QLabel* label);
// The label's height that shows its whole text wrapped at its width.
int32_t WrappedHeight(const QLabel* label);
// A label that cannot show its text on one line wraps it and grows to the height that shows all
// of it; it never shrinks, and one that holds its text keeps its design. Returns the growth. The
// label's font is first fitted to its text (ControlText::FitFontToText).
int32_t WrapAndGrow(QLabel* label);
// The label's width that shows its whole text on one line.
int32_t OneLineWidth(const QLabel* label);
// Prompts standing left of their fields, their fields starting at one place: where a prompt's text
// is wider than its label, every prompt widens by as much and every field starts as much further
// right, its right edge kept. Returns the widening.
int32_t WidenBesideFields(const QList<QLabel*>& prompts, const QList<QWidget*>& fields);

} // namespace LabelFit
