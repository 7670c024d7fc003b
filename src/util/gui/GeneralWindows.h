#pragma once

#include <cstdint>

class QLabel;
class QPushButton;
class QString;
class QWidget;

// The utility module's routines that take a window or a control. They measure with the
// control's own font; a missing control measures 0.
namespace General {

// The wider of the button's caption and text, each + 24, never less than 68 pixels.
int32_t IdealWidth(QPushButton* button, const QString& text);
// The label's text on one line, + 6.
int32_t IdealWidth(QLabel* label);
// The label's text wrapped at its width - 4, at least one line, + 6.
int32_t IdealHeight(QLabel* label);

// Shows or removes the window's collapse (minimise) button.
void SetWindowCollapseWidget(QWidget* window, bool show);

} // namespace General
