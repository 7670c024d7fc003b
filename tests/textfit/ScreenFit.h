#pragma once

#include "textfit/TextFit.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Finds what of a window lies beyond its screen, where the student cannot reach it: the window
// itself, its scroll bars, scroll areas and lists, and the page the caller names as scrolling
// (which scrolls along its length, not across). A scroll area whose content is wider or taller
// than its view must show the scroll bar that reaches the rest.
namespace TextFit {

struct OffScreenPart
{
    QString control;
    QString className;
    // Where the part lies and the screen's area, in the screen's logical coordinates.
    QRect place;
    QRect screen;
    QString why;

    QString Describe() const;
};

QList<OffScreenPart> OffScreenParts(QWidget* window, const ScrollingPages& scrollingPages = {});

} // namespace TextFit
