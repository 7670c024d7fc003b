/*
 * Changes a widget's font or palette by taking a copy, altering it and setting it back, so the
 * other settings stay. Font families go through TextFonts, which keeps those added for the text
 * shown. Nothing is stored here: the getters read the widget's present font or palette.
 */
#include "ui/ControlText.h"

#include "fonts/TextFonts.h"
#include "util/General.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

namespace ControlText {

void FitFontToText(QWidget* control, QStringView text)
{
    const QFont shown = TextFonts::For(control->font(), text);
    if (shown != control->font())
        control->setFont(shown);
}

void SetPlainToolTip(QWidget* control, const QString& text)
{
    control->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
}

void SetTextFont(QWidget* control, const QString& family)
{
    // The families named for the text it shows stay after the new one (TextFonts::For).
    control->setFont(TextFonts::WithOwnFamilies(control->font(), { family }));
}

QString TextFont(const QWidget* control)
{
    return control->font().family();
}

void SetTextSize(QWidget* control, double points)
{
    QFont font = control->font();
    if (points > 0) {
        // Rounded to whole pixels and kept at 1 or more, since Qt refuses a pixel size of 0: 10.5
        // gives 11 and 0.3 gives 1.
        font.setPixelSize(std::max(1, qRound(points)));
    } else {
        // A QFont holds its size either in pixels or in points, and pixelSize() is -1 when points
        // were given, so the size is copied in the unit the application font uses.
        const QFont system = QApplication::font(control);
        if (system.pixelSize() > 0)
            font.setPixelSize(system.pixelSize());
        else
            font.setPointSizeF(system.pointSizeF());
    }
    control->setFont(font);
}

double TextSize(const QWidget* control)
{
    const QFont font = control->font();
    // For a font sized in points, QFontInfo gives the pixel size of the font really in use.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

void SetBold(QWidget* control, bool bold)
{
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

void SetUnderline(QWidget* control, bool underline)
{
    QFont font = control->font();
    font.setUnderline(underline);
    control->setFont(font);
}

bool Underline(const QWidget* control)
{
    return control->font().underline();
}

void SetTextColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(control->foregroundRole(), color);
    control->setPalette(palette);
}

QColor TextColor(const QWidget* control)
{
    return control->palette().color(control->foregroundRole());
}

void ApplyCPFontRule(QWidget* control, CPFontRule rule)
{
    if (General::IsMacOSX)
        return;
    switch (rule) {
    case CPFontRule::SystemSize:
        SetTextSize(control, 0);
        break;
    case CPFontRule::Geneva10:
        SetTextFont(control, QStringLiteral("Geneva"));
        SetTextSize(control, 10);
        break;
    }
}

} // namespace ControlText
