#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The parts of an X11 display's root window that no screen Qt reports covers. Older multi-head
// desktops join several X screens into one root window (classic Xinerama), of which Qt sees the
// first screen alone: a shield per screen would leave the others' monitors uncovered.
namespace RootWindowGaps {

// The rectangles of the root window (of the size given, its top left at 0, 0) that none of the
// screens covers, in the root window's pixels: disjoint, within the root window, together all of
// it that no screen covers (the parts of screens outside it aside). Empty when the screens cover
// it whole.
QList<QRect> Uncovered(const QSize& root, const QList<QRect>& screens);

} // namespace RootWindowGaps
