#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The text settings of the program's controls, on any widget: the font's name and size in points
// (size 0 is the system's default size), underline and the text colour.
namespace ControlText {

void SetTextFont(QWidget* control, const QString& family);
QString TextFont(const QWidget* control);
// 0 gives the control the application's default size.
void SetTextSize(QWidget* control, double points);
double TextSize(const QWidget* control);
void SetBold(QWidget* control, bool bold);
void SetUnderline(QWidget* control, bool underline);
bool Underline(const QWidget* control);
// The colour of the control's text (its foreground role), in every state.
void SetTextColor(QWidget* control, const QColor& color);
QColor TextColor(const QWidget* control);

// The two font rules of the CP controls, applied as they open on a system older than Mac OS X;
// on Mac OS X a control keeps the font its window gives it.
enum class CPFontRule
{
    SystemSize, // the classes ending in Big, CPListbox and CPPushButton: text size 0
    Geneva10, // the classes ending in Small: "Geneva" at 10 points
};
void ApplyCPFontRule(QWidget* control, CPFontRule rule);

} // namespace ControlText
