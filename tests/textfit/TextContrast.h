#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Finds the texts a window shows too faint to read: each text that its control paints (as the fit
// check finds them) is looked at in a picture of the window, where its glyphs are. The colour
// most of that place shows is what stands behind the text; the pixel farthest from it in
// contrast is the text's own colour (smoothed glyph edges only come nearer to the background).
// Their contrast ratio must reach WCAG 2's level AA for text. Disabled controls are passed over,
// as WCAG passes over inactive ones; so are fields and areas that hold no text.
namespace TextFit {

constexpr double kLeastContrast = 4.5;

// WCAG 2's contrast ratio of two colours: from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& one, const QColor& other);

struct FaintText
{
    QString control;
    QString className;
    QRect place;
    QString text;
    QColor foreground;
    QColor background;
    double contrast = 1;

    QString Describe() const;
};

// Every text of the window, shown as it stands, whose contrast is below kLeastContrast.
QList<FaintText> FaintTexts(QWidget* window);

} // namespace TextFit
