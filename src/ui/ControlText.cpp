#include "ui/ControlText.h"

#include "styledtext/UnfoundCharacters.h"
#include "util/General.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QPalette>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

namespace {

// A control's font without merging, loaded for every script before the control uses it: a font Qt
// has not loaded yet, asked first for a script it finds no font for, makes it look through the
// installed fonts.
void keepLoaded(const QWidget* control, const QFont& font)
{
    if (font.styleStrategy() & QFont::NoFontMerging)
        UnfoundCharacters::Unmerged(font, control);
}

// Keeps a control's font without merging loaded as it changes otherwise (an italic set on it): on
// the control and the widgets inside it, which hear of a new font first (a text area's viewport,
// which lays the text out again at once).
class UnmergedFontWatch : public QObject
{
public:
    explicit UnmergedFontWatch(QWidget* control)
        : QObject(control)
    {
        setObjectName(Name());
        control->installEventFilter(this);
        for (QWidget* inside : control->findChildren<QWidget*>())
            inside->installEventFilter(this);
    }

    // The watch's name among the control's children (a class without a meta-object of its own is
    // found by name).
    static QString Name() { return QStringLiteral("UnmergedFontWatch"); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            keepLoaded(widget, widget->font());
        }
        return false;
    }
};

} // namespace

namespace ControlText {

void FitFontToText(QWidget* control, QStringView text)
{
    const QFont shown = UnfoundCharacters::FontFor(control->font(), text, control);
    if (shown.styleStrategy() == control->font().styleStrategy())
        return;
    if ((shown.styleStrategy() & QFont::NoFontMerging)
        && control->findChild<QObject*>(UnmergedFontWatch::Name(), Qt::FindDirectChildrenOnly) == nullptr)
        new UnmergedFontWatch(control);
    control->setFont(shown);
}

void SetPlainToolTip(QWidget* control, const QString& text)
{
    control->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
}

void SetTextFont(QWidget* control, const QString& family)
{
    QFont font = control->font();
    font.setFamilies({ family });
    control->setFont(font);
}

QString TextFont(const QWidget* control)
{
    return control->font().family();
}

void SetTextSize(QWidget* control, double points)
{
    QFont font = control->font();
    if (points > 0) {
        font.setPixelSize(std::max(1, qRound(points)));
    } else {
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
