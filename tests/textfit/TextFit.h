#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

// Finds the texts a window shows cut off: every visible label, push button, check box, radio
// button, answer row, popup menu and list row has its text laid out with its own font in the
// rectangle it is painted into, as Qt paints it, and that layout must lie inside the rectangle
// and inside every widget the control stands in. Qt clips a text that does not fit its rectangle,
// so a word or a line that does not fit is lost to the student. A text's height is that of its
// glyphs (its lines a line spacing apart, the last one ending at the font's descent), not its
// line spacing: a font's leading below its last line is empty. One-line text fields are measured
// for the height of a line in their font, empty or not: their text scrolls sideways. A push
// button's caption also keeps the room its style gives a caption beside it.
//
// The edges where a page scrolls are no fault: a control cut by a scroll area's viewport, or by a
// page the caller names as scrolling, is only partly scrolled into view.
namespace TextFit {

struct ClippedText
{
    // The control's path of object names (or class names) from its window.
    QString control;
    QString className;
    // Where the control stands in its window.
    QRect place;
    QString text;
    // What was cut: "its own rectangle", "its button's margins" (a push button's caption without
    // the room its style gives one) or the widget in whose bounds it stands.
    QString clippedBy;
    // The text's laid-out size, and the size that holds it.
    QSize needed;
    QSize available;

    QString Describe() const;
};

// The widgets whose bounds are a scrolling page's viewport.
using ScrollingPages = std::function<bool(const QWidget*)>;

// Every cut text of the window and its children (the window itself included when it is a control).
QList<ClippedText> ClippedTexts(QWidget* window, const ScrollingPages& scrollingPages = {});

} // namespace TextFit
