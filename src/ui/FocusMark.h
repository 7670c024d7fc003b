#pragma once

class QWidget;

// The mark of the keyboard focus on a control whose look shows none of its own (a text area, a
// list): a ring two pixels wide in the control's highlight colour, drawn over the control's edge
// while it has the focus.
namespace FocusMark {

// Puts the mark on the control, for as long as it lives.
void Apply(QWidget* control);

// Whether the control's mark is shown now.
bool Shown(const QWidget* control);

} // namespace FocusMark
