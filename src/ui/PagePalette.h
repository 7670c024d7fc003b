#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The test page is paper: white, with the question texts and the pictures drawn for it black on
// white, whatever the desktop's colours. Everything that stands on the page (labels, answer rows,
// fields, buttons, popup menus, lists, the scroll bar) takes this light palette, so it is painted
// for that paper in every state and every text reads on it. The windows around a page, its menu
// bar, its menus and its dialogs keep the desktop's palette.
namespace PagePalette {

// Every colour role, for the white page: black text on white, a light grey for buttons, a
// selection and links dark enough for their text (contrast of at least 4.5 to 1).
QPalette Light();
// Gives the widget (a page, or a panel that stands on one) the light palette; its children take
// it from there, apart from the colours they set themselves.
void Apply(QWidget* page);

// Links drawn by hand on the page (the word bank's words): a link, a link being pressed, a word
// already used in an answer. All of them read on white.
QColor LinkColor();
QColor PressedLinkColor();
QColor UsedLinkColor();

} // namespace PagePalette
