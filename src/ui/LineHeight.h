#pragma once

#include <cstdint>

class QWidget;

// The least height that shows a line of a control's text whole in its font. The windows give
// their labels, fields, check boxes, radio buttons and popup menus the design's heights, which
// hold a line of the design's 13-pixel font; a desktop's larger font (14 points is 19 pixels)
// would have the line cut at its top and bottom. Such a control is never lower than its line and
// its frame need: it grows downward from its design place, and keeps the design's height
// wherever that is enough.
namespace LineHeight {

// The height the control needs for one line of its font with its frame and margins (a one-line
// field, check box, radio button or popup menu; a label for all the lines of its text, wrapped at
// its width when it wraps); 0 for other widgets.
int32_t OneLineHeight(const QWidget* control);

// Grows the control downward to OneLineHeight when it is lower; returns the growth.
int32_t Grow(QWidget* control);

// Grows the control to OneLineHeight as it is first shown and whenever its font or style changes
// after: the windows place their controls before they show, at the design's heights, and a
// control they made lower on purpose afterwards stays so.
void Keep(QWidget* control);

} // namespace LineHeight
