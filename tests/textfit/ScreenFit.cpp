/*
 * Looks for the parts of a visible window that cannot be brought onto its screen, by comparing
 * global rectangles with the screen's geometry. OffScreenParts goes through the window and its
 * shown descendants, keeps those that scroll or are pages, and leaves out what an enclosing scroll
 * area or page can move into view. What remains is tested first for its position and then, if it
 * is a QScrollArea in place, for content larger than its view with no bar showing. The result is a
 * list of OffScreenPart entries, empty when nothing is out of reach.
 */
#include "textfit/ScreenFit.h"

#include "textfit/ShownTexts.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace TextFit {

namespace {

// Whether the widget is content that a scroll area moves within its view.
bool insideScrollArea(const QWidget* widget, const QWidget* window)
{
    // The climb starts at the parent, so a scroll area does not count as inside itself. Comparing
    // with the viewport matters: an area's own scroll bars are its descendants but not its
    // viewport's, so they are still checked.
    for (const QWidget* w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget()) {
        const auto* area = w->parentWidget() != nullptr
            ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget())
            : nullptr;
        if (area != nullptr && area->viewport() == w)
            return true;
    }
    return false;
}

// Whether the widget stands on a scrolling page, which moves it into view as it scrolls.
bool onScrollingPage(const QWidget* widget, const QWidget* window, const ScrollingPages& scrollingPages)
{
    if (!scrollingPages)
        return false;
    // Starting at the parent keeps the page itself out, so that its own position is still checked
    // by OffScreenParts.
    for (const QWidget* w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget())
        if (scrollingPages(w))
            return true;
    return false;
}

// How far the window's sideways scroll bars shown on screen move what they scroll.
int reachAcross(const QWidget* window, const QRect& screen)
{
    int reach = 0;
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (bar->orientation() != Qt::Horizontal || !bar->isVisibleTo(window) || !bar->isEnabled())
            continue;
        // A bar counts only when it lies wholly on screen. Its range is the width it can uncover:
        // content of 1000 px in a view of 800 px usually gives a range of 200. The largest range
        // is taken, not the sum.
        if (screen.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
            reach = std::max(reach, bar->maximum() - bar->minimum());
    }
    return reach;
}

OffScreenPart part(const QWidget* control, const QWidget* window, const QRect& place, const QRect& screen,
    const QString& why)
{
    return OffScreenPart { PathOf(control, window), QString::fromLatin1(control->metaObject()->className()),
        place, screen, why };
}

} // namespace

QString OffScreenPart::Describe() const
{
    return QStringLiteral("%1 (%2 at %3, %4, %5 x %6 on a screen of %7 x %8): %9")
        .arg(control, className)
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(screen.width())
        .arg(screen.height())
        .arg(why);
}

QList<OffScreenPart> OffScreenParts(QWidget* window, const ScrollingPages& scrollingPages)
{
    QList<OffScreenPart> found;
    if (window == nullptr || !window->isVisible() || window->screen() == nullptr)
        return found;
    // This is the whole screen, including any strip the desktop keeps for its own panels.
    const QRect screen = window->screen()->geometry();
    const int across = reachAcross(window, screen);
    // Every shown part, also one wholly beyond the window's edge (which no other check looks at).
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (const QWidget* control : std::as_const(controls)) {
        if ((control != window && !control->isVisibleTo(window)) || control->window() != window)
            continue;
        const bool page = scrollingPages && scrollingPages(control);
        // Other controls, such as a button cut by the screen's edge, are passed over here; the
        // window or area that holds them is what gets reported.
        const bool reached = control == window || page || qobject_cast<const QScrollBar*>(control) != nullptr
            || qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
        if (!reached || insideScrollArea(control, window) || onScrollingPage(control, window, scrollingPages))
            continue;
        // Global coordinates, to match those of the screen's geometry.
        const QRect place(control->mapToGlobal(QPoint(0, 0)), control->size());
        // A page scrolls along its length through its own scroll bar: only its sides must be on
        // screen, or within the reach of a sideways scroll bar on screen.
        const int beyond
            = std::max(0, screen.left() - place.left()) + std::max(0, place.right() - screen.right());
        // On a screen 1366 px wide starting at 0, a page at x = 0 that is 1500 px wide has its
        // right edge at 1499, against 1365 for the screen, so 134 px lie beyond. That passes if a
        // sideways bar reaches at least 134; a part that is no page may have nothing beyond.
        const bool offAcross = beyond > (page ? across : 0);
        const bool along = place.top() < screen.top() || place.bottom() > screen.bottom();
        if (offAcross || (along && !page)) {
            found.append(part(control, window, place, screen,
                QStringLiteral("lies partly off screen, with no way to scroll to it")));
            // A part off screen is reported once, without a second entry about its content.
            continue;
        }
        // Only a QScrollArea has a content widget whose size can be compared with the view; lists
        // and text areas end their check here.
        if (const auto* area = qobject_cast<const QScrollArea*>(control);
            area != nullptr && area->widget() != nullptr) {
            const QSize content = area->widget()->size();
            const QSize view = area->viewport()->size();
            if (content.width() > view.width() && !area->horizontalScrollBar()->isVisible())
                found.append(part(control, window, place, screen,
                    QStringLiteral("shows %1 of %2 px across and cannot scroll sideways")
                        .arg(view.width())
                        .arg(content.width())));
            if (content.height() > view.height() && !area->verticalScrollBar()->isVisible())
                found.append(part(control, window, place, screen,
                    QStringLiteral("shows %1 of %2 px along and cannot scroll down")
                        .arg(view.height())
                        .arg(content.height())));
        }
    }
    return found;
}

} // namespace TextFit
