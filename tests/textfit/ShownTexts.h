#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QFontMetrics;
class QWidget;

// Where a control shows its texts, as it paints them: the checks of the gallery measure these.
namespace TextFit {

struct ShownText
{
    // The text, and the rectangle its control paints it into and clips it to, in the control's
    // coordinates.
    QString text;
    QRect area;
    // Where its glyphs lie: the laid-out lines' width, and from the first line's top to the last
    // line's descent (a font's ascent and descent hold every glyph; what Qt's line box holds
    // below them is empty).
    QRect glyphs;
    // A field that scrolls its text sideways (a one-line field) or every way (a text area): its
    // text is never cut in that direction, only moved.
    bool scrollsAcross = false;
    bool scrollsAlong = false;
    // A place for text that may stand empty (a field the student types into): checked for
    // the height of a line in its font, and for contrast only when it holds a text.
    bool typedInto = false;
    // Where in the control the text can show at all (a list's rows show within its view); empty
    // for the whole control.
    QRect view;
};

// The texts the control paints itself (a label, button, check box, radio button, answer row, text
// field or area, popup menu, the rows of a list, the titles of a menu bar); none for other
// widgets.
QList<ShownText> ShownTexts(const QWidget* control);

// The glyphs' rectangle of a text that Qt laid out into laidOut in the font of metrics.
QRect GlyphExtents(const QFontMetrics& metrics, const QRect& laidOut);

// The control's path of object names (or class names) from its window.
QString PathOf(const QWidget* control, const QWidget* window);

// The part of the control that is on screen within its window, in the control's coordinates.
QRect VisiblePart(const QWidget* control, const QWidget* window);

// The controls the checks look at: the window and every widget in it that is shown, stands in
// this window (not a dialog of its own) and is at least partly within it.
QList<const QWidget*> ShownControls(const QWidget* window);

} // namespace TextFit
