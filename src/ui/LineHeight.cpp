#include "ui/LineHeight.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>

namespace LineHeight {

namespace {

// Any size holds the frame: the chrome is what the style keeps around a text area of a large
// control.
const QRect kLarge(0, 0, 200, 200);

struct LineEditOptions : QLineEdit
{
    using QLineEdit::initStyleOption;
};
struct ComboBoxOptions : QComboBox
{
    using QComboBox::initStyleOption;
};

int32_t chrome(const QRect& contents)
{
    return kLarge.height() - contents.height();
}

// Follows the control's font and style.
class Keeper : public QObject
{
public:
    explicit Keeper(QWidget* control)
        : QObject(control)
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        // While its window is being made, a control's font changes step by step; it is measured
        // once made, as it is about to show, and at every change after.
        const bool made = control->testAttribute(Qt::WA_WState_Polished);
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show
            || (made && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)))
            Grow(control);
        return false;
    }
};

} // namespace

int32_t OneLineHeight(const QWidget* control)
{
    const QFontMetrics metrics = control->fontMetrics();
    // The glyphs of a line, from the font's ascent to its descent, in the box Qt lays a line out
    // in (the font's height and leading, rounded up), which is centred in the control.
    const int32_t line = std::max({ metrics.ascent() + metrics.descent(), metrics.height(),
        metrics
            .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Xg"))
            .height() });
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // A label of several lines (or wrapping at its width) is as high as all of them.
        const int32_t around = label->height() - label->contentsRect().height() + 2 * label->margin();
        int32_t lines = line;
        if (!label->text().isEmpty()) {
            const int32_t width = std::max(1, label->contentsRect().width() - 2 * label->margin());
            const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
            lines = std::max(lines,
                metrics.boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), flags, label->text()).height());
        }
        return lines + around;
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        (field->*&LineEditOptions::initStyleOption)(&option);
        option.rect = kLarge;
        const QRect contents = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(field->textMargins());
        return std::max(line, metrics.height()) + chrome(contents);
    }
    if (const auto* popup = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        (popup->*&ComboBoxOptions::initStyleOption)(&option);
        option.rect = kLarge;
        const QRect contents = popup->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        return line + chrome(contents);
    }
    const bool radio = qobject_cast<const QRadioButton*>(control) != nullptr;
    if (radio || qobject_cast<const QCheckBox*>(control) != nullptr) {
        QStyleOptionButton option;
        option.initFrom(control);
        option.rect = kLarge;
        const QRect contents = control->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, control);
        return std::max(line + chrome(contents), 0);
    }
    return 0;
}

int32_t Grow(QWidget* control)
{
    const int32_t grown = std::max(0, OneLineHeight(control) - control->height());
    if (grown > 0)
        control->resize(control->width(), control->height() + grown);
    return grown;
}

void Keep(QWidget* control)
{
    new Keeper(control);
}

} // namespace LineHeight
