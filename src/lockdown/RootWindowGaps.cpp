/*
 * Finds what the screens leave bare by subtracting their rectangles from the root window's.
 */
#include "lockdown/RootWindowGaps.h"

#include <QRegion>

QList<QRect> RootWindowGaps::Uncovered(const QSize& root, const QList<QRect>& screens)
{
    QRegion uncovered(QRect(QPoint(0, 0), root));
    // Overlapping or duplicate screens, and parts outside the root, take nothing more away.
    for (const QRect& screen : screens)
        uncovered -= screen;
    return QList<QRect>(uncovered.begin(), uncovered.end());
}
