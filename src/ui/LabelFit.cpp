/*
 * Measures a label's text with the flags the label paints it with, and makes room for it. The
 * measuring functions share one text area and one set of flags, and add back what the label keeps
 * around that area, so their results are sizes of the whole label.
 */
#include "ui/LabelFit.h"

#include "ui/ControlText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace LabelFit {

namespace {

// Where the label paints its text.
QRect textArea(const QLabel* label)
{
    const int margin = label->margin();
    return label->contentsRect().adjusted(margin, margin, -margin, -margin);
}

int flagsOf(const QLabel* label)
{
    // With a buddy, the label shows an ampersand as a mnemonic underline, so it must not be
    // measured as a character.
    int flags = static_cast<int>(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->buddy() != nullptr)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

} // namespace

bool HoldsOnOneLine(const QLabel* label)
{
    const QRect area = textArea(label);
    return area.contains(label->fontMetrics().boundingRect(area, flagsOf(label), label->text()));
}

int32_t WrappedHeight(const QLabel* label)
{
    const QRect area = textArea(label);
    const QRect unbounded(area.left(), 0, std::max(1, area.width()), QWIDGETSIZE_MAX);
    // Vertical alignment is replaced by top, for the rectangle is made nearly endless in height
    // only to let the wrapped text run as long as it needs.
    const int flags = (flagsOf(label) & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::TextWordWrap;
    // With a label 40 high, an area 36 high and wrapped text of 57, the result is 57 + 4 = 61.
    return label->fontMetrics().boundingRect(unbounded, flags, label->text()).height()
        + (label->height() - area.height());
}

int32_t WrapAndGrow(QLabel* label)
{
    if (label == nullptr || label->text().isEmpty())
        return 0;
    // Must come before any measuring, since the sizes depend on the font.
    ControlText::FitFontToText(label, label->text());
    if (!label->wordWrap() && HoldsOnOneLine(label))
        return 0;
    label->setWordWrap(true);
    const int32_t grown = std::max(0, WrappedHeight(label) - label->height());
    label->resize(label->width(), label->height() + grown);
    return grown;
}

int32_t OneLineWidth(const QLabel* label)
{
    const QRect area = textArea(label);
    return label->fontMetrics().boundingRect(area, flagsOf(label), label->text()).width()
        + (label->width() - area.width());
}

int32_t WidenBesideFields(const QList<QLabel*>& prompts, const QList<QWidget*>& fields)
{
    // Prompts 100 wide that need 90 and 120 give a widening of 20; a field at 110 with width 200
    // then moves to 130 with width 180, its right edge still at 310. Starting from 0 means prompts
    // with room to spare never shrink.
    int32_t widening = 0;
    for (const QLabel* prompt : prompts)
        if (prompt != nullptr && !prompt->text().isEmpty())
            widening = std::max(widening, OneLineWidth(prompt) - prompt->width());
    if (widening == 0)
        return 0;
    for (QLabel* prompt : prompts)
        if (prompt != nullptr)
            prompt->resize(prompt->width() + widening, prompt->height());
    for (QWidget* field : fields)
        if (field != nullptr)
            field->setGeometry(field->x() + widening, field->y(), field->width() - widening, field->height());
    return widening;
}

} // namespace LabelFit
