#pragma once

class QWidget;

// The wheel rule of a scrolling page: a control on the page takes a turn of the wheel only while
// it has the focus and is open (a pop-up menu with its list shown); any other turn goes on to the
// page, which scrolls. A student who scrolls past a question never changes its answer by the
// wheel, and the page never stops scrolling under the pointer.
namespace PageWheelRule {

// Puts the control under the rule, for as long as it lives.
void Apply(QWidget* control);

} // namespace PageWheelRule
