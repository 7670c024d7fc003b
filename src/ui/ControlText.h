#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

class QWidget;

// The text settings of the program's controls, on any widget: the font's name and size, bold,
// underline, the text colour and the help tag.
//
// Sizes are the framework's points, in which the windows were laid out at 72 to the inch: a point
// is one pixel here, so text keeps fitting the windows' exact geometry whatever the screen's
// resolution. Size 0 is the system's default size (the application font's).
namespace ControlText {

void SetTextFont(QWidget* control, const QString& family);
QString TextFont(const QWidget* control);
void SetTextSize(QWidget* control, double points);
// The size in points (pixels), also of a font given in typographic points.
double TextSize(const QWidget* control);
void SetBold(QWidget* control, bool bold);
void SetUnderline(QWidget* control, bool underline);
bool Underline(const QWidget* control);
// The colour of the control's text (its foreground role), in every state.
void SetTextColor(QWidget* control, const QColor& color);
QColor TextColor(const QWidget* control);

// Gives the control the font it shows text in (a text from a quiz or a peer, set beside it): its
// own font with Qt's font merging, after its own families those that draw the characters Qt's
// merging would find only far on in its fallbacks, and while the text holds a character Qt's
// merging finds no font for, the program's font for those (TextFonts::For): every character shows
// in the font that has it, those no font has as boxes, and Qt walks no long list of fonts for any
// (otherwise seconds on a desktop with many fonts, for every font they are shown in). The control
// keeps those families as its size, weight or family change later.
void FitFontToText(QWidget* control, QStringView text);

// The help tag (tool tip) shows text exactly as it stands. Qt takes a tool tip that looks like
// markup for rich text, so a text from a quiz could show other words (another address) than its
// own: such a text is handed over converted to markup that shows it literally.
void SetPlainToolTip(QWidget* control, const QString& text);

// The two font rules of the CP controls, applied as they open on a system older than Mac OS X;
// on Mac OS X a control keeps the font its window gives it.
enum class CPFontRule
{
    SystemSize, // the classes ending in Big, CPListbox and CPPushButton: text size 0
    Geneva10, // the classes ending in Small: "Geneva" at 10 points
};
void ApplyCPFontRule(QWidget* control, CPFontRule rule);

} // namespace ControlText
