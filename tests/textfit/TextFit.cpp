/*
 * Compares the glyphs' rectangle of each shown text with the rectangles that can cut it, from the
 * inside out. checkText tries the text's own area first and then the bounds of the widgets around
 * the control up to the window, and stops at the first one that cuts. A push button's caption that
 * passes is then held against the room its style wants beside it. The findings gather in one list,
 * to which checkText adds at most one entry for a text.
 */
#include "TextFit.h"

#include "textfit/ShownTexts.h"

#include <QAbstractScrollArea>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace TextFit {

namespace {

// Being a child of a scroll area is not enough: its scroll bars are held within it too, and only
// the viewport cuts what is scrolled.
bool isScrollViewport(const QWidget* widget)
{
    const auto* area = widget->parentWidget() != nullptr
        ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget())
        : nullptr;
    return area != nullptr && area->viewport() == widget;
}

ClippedText clipped(const QWidget* control, const QWidget* window, const ShownText& shown, const QString& by,
    const QSize& available)
{
    return ClippedText { PathOf(control, window), QString::fromLatin1(control->metaObject()->className()),
        QRect(control->mapTo(window, QPoint(0, 0)), control->size()), shown.text, by, shown.glyphs.size(),
        available };
}

// Edges are inclusive, so glyphs that touch the bounds still fit: 0 to 99 lies within 0 to 99,
// while 0 to 100 does not.
bool holdsAcross(const QRect& bounds, const QRect& glyphs)
{
    return glyphs.left() >= bounds.left() && glyphs.right() <= bounds.right();
}

bool holdsAlong(const QRect& bounds, const QRect& glyphs)
{
    return glyphs.top() >= bounds.top() && glyphs.bottom() <= bounds.bottom();
}

// How far the window's sideways scroll bars move what they scroll (a page wider than its window).
int reachAcross(const QWidget* window)
{
    // The widest range counts, not the sum: bars of 0 to 120 and 0 to 40 give 120. Without a
    // usable bar the reach is 0, and nothing beyond the bounds is excused.
    int reach = 0;
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal && bar->isVisibleTo(window) && bar->isEnabled())
            reach = std::max(reach, bar->maximum() - bar->minimum());
    return reach;
}

void checkText(const QWidget* control, const QWidget* window, const ShownText& shown,
    const ScrollingPages& scrolling, QList<ClippedText>& found)
{
    // A text area is not checked at all, not even against the widgets around it.
    if (shown.scrollsAlong)
        return;
    if (!holdsAlong(shown.area, shown.glyphs)
        || (!shown.scrollsAcross && !holdsAcross(shown.area, shown.glyphs))) {
        found.append(clipped(control, window, shown, QStringLiteral("its own rectangle"), shown.area.size()));
        return;
    }
    // What Qt paints, in the coordinates of each widget the control stands in.
    QRect painted = shown.glyphs & control->rect();
    // The control's origin as seen from the parent at hand. Moving the parent's bounds back by it
    // keeps everything in the control's coordinates: a control at x 30 in a parent 100 wide has
    // bounds from -30 to 69, so glyphs that end at 75 are 6 beyond.
    QPoint offset(0, 0);
    for (const QWidget* w = control; w != window && w->parentWidget() != nullptr; w = w->parentWidget()) {
        offset += w->pos();
        const QWidget* parent = w->parentWidget();
        const QRect bounds = parent->rect().translated(-offset);
        const bool scrolls = isScrollViewport(parent) || (scrolling && scrolling(parent));
        const int beyond
            = std::max(0, bounds.left() - painted.left()) + std::max(0, painted.right() - bounds.right());
        // A scrolling page wider than what holds it is moved sideways by the window's scroll bar.
        const bool pageMovesAcross = scrolling && scrolling(w) && beyond <= reachAcross(window);
        const bool cutAcross = beyond > 0 && !pageMovesAcross;
        const bool cutAlong = painted.top() < bounds.top() || painted.bottom() > bounds.bottom();
        // Sideways only a scroll area's viewport excuses the cut here, as a named page has been
        // weighed against the scroll bars' reach above; up and down either kind does.
        if ((cutAcross && !isScrollViewport(parent)) || (cutAlong && !scrolls)) {
            found.append(clipped(control, window, shown, PathOf(parent, window), (painted & bounds).size()));
            return;
        }
        // Only what is left goes on to the next parent, so a part scrolled out of view is not held
        // against the widgets further out.
        painted &= bounds;
    }
}

// A push button's caption keeps beside it the room its style gives a caption (the margin and the
// frames that Qt's own size for the button adds to it): a caption that fills its button to the
// frame reads as cut even where Qt paints it whole.
void checkButtonRoom(
    const QPushButton* button, const QWidget* window, const ShownText& shown, QList<ClippedText>& found)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle* style = button->style();
    // With a margin of 6 and a frame of 2 the room is 10, so a caption of 60 needs a button at
    // least 70 wide.
    int room = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    if (button->autoDefault() || button->isDefault())
        room += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
    if (!button->icon().isNull())
        room += button->iconSize().width() + 4;
    // Measured as drawn, without the ampersand that marks the shortcut key.
    const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (caption + room > button->width()) {
        ClippedText text
            = clipped(button, window, shown, QStringLiteral("its button's margins"), button->size());
        text.needed = QSize(caption + room, shown.glyphs.height());
        found.append(text);
    }
}

} // namespace

QString ClippedText::Describe() const
{
    return QStringLiteral("%1 (%2 at %3, %4): \"%5\" needs %6 x %7 px, %8 holds %9 x %10")
        .arg(control, className)
        .arg(place.x())
        .arg(place.y())
        .arg(text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(clippedBy)
        .arg(available.width())
        .arg(available.height());
}

QList<ClippedText> ClippedTexts(QWidget* window, const ScrollingPages& scrollingPages)
{
    QList<ClippedText> found;
    for (const QWidget* control : ShownControls(window)) {
        for (const ShownText& shown : ShownTexts(control)) {
            // The size tells whether checkText added an entry; a caption already reported as cut
            // is not reported again for its margins.
            const qsizetype before = found.size();
            checkText(control, window, shown, scrollingPages, found);
            const auto* button = qobject_cast<const QPushButton*>(control);
            if (button != nullptr && found.size() == before)
                checkButtonRoom(button, window, shown, found);
        }
    }
    return found;
}

} // namespace TextFit
