#include "TextFit.h"

#include "questionview/QuestionContainerElements.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <optional>

namespace TextFit {

namespace {

// The style options of the standard buttons, made by the buttons themselves.
struct PushButtonOptions : QPushButton
{
    using QPushButton::initStyleOption;
};
struct CheckBoxOptions : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct RadioButtonOptions : QRadioButton
{
    using QRadioButton::initStyleOption;
};

// One text as Qt lays it out: where it is painted, its flags, and the laid-out rectangle.
struct LaidOutText
{
    QString text;
    QRect area;
    QRect laidOut;
};

QRect layOut(const QWidget* control, const QRect& area, int flags, const QString& text)
{
    return control->fontMetrics().boundingRect(area, flags, text);
}

// The rectangle a label paints its text into: its contents less its margin and indent.
QRect labelArea(const QLabel* label)
{
    QRect area = label->contentsRect();
    const int margin = label->margin();
    area.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + indent);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - indent);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + indent);
        if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - indent);
    }
    return area;
}

std::optional<LaidOutText> labelText(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty())
        return std::nullopt;
    const QRect area = labelArea(label);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(area.width());
        const QSize size = document.size().toSize();
        return LaidOutText { document.toPlainText(), area, QRect(area.topLeft(), size) };
    }
    int flags = static_cast<int>(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    flags |= label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    return LaidOutText { text, area, layOut(label, area, flags, text) };
}

// A button's caption in its contents rectangle, less the room of an icon beside it.
QRect besideIcon(const QAbstractButton* button, QRect contents)
{
    if (!button->icon().isNull())
        contents.setLeft(contents.left() + button->iconSize().width() + 4);
    return contents;
}

std::optional<LaidOutText> buttonText(const QAbstractButton* button)
{
    // The wrapped captions of the answer rows, painted by the rows themselves.
    if (const auto* row = qobject_cast<const QuestionContainerElements::radChoice*>(button)) {
        if (row->Caption().isEmpty())
            return std::nullopt;
        const QRect area = row->CaptionRect();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        return LaidOutText { row->Caption(), area, layOut(row, area, flags, row->Caption()) };
    }
    if (const auto* row = qobject_cast<const QuestionContainerElements::chkChoice*>(button)) {
        if (row->Caption().isEmpty())
            return std::nullopt;
        const QRect area = row->CaptionRect();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        return LaidOutText { row->Caption(), area, layOut(row, area, flags, row->Caption()) };
    }
    const QString text = button->text();
    if (text.isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    QStyle::SubElement contents;
    int flags = Qt::TextShowMnemonic;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        (push->*&PushButtonOptions::initStyleOption)(&option);
        contents = QStyle::SE_PushButtonContents;
        flags |= Qt::AlignHCenter | Qt::AlignVCenter;
    } else if (const auto* check = qobject_cast<const QCheckBox*>(button)) {
        (check->*&CheckBoxOptions::initStyleOption)(&option);
        contents = QStyle::SE_CheckBoxContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(button)) {
        (radio->*&RadioButtonOptions::initStyleOption)(&option);
        contents = QStyle::SE_RadioButtonContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else {
        // Tool buttons and the like show icons, not captions, in this program.
        return std::nullopt;
    }
    const QRect area = besideIcon(button, button->style()->subElementRect(contents, &option, button));
    flags = static_cast<int>(QStyle::visualAlignment(button->layoutDirection(), Qt::Alignment(flags)))
        | Qt::TextShowMnemonic;
    return LaidOutText { text, area, layOut(button, area, flags, text) };
}

std::optional<LaidOutText> shownText(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return labelText(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return buttonText(button);
    return std::nullopt;
}

QString pathOf(const QWidget* control, const QWidget* window)
{
    QStringList names;
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        names.prepend(
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w == window)
            break;
    }
    return names.join(QLatin1Char('/'));
}

bool isScrollViewport(const QWidget* widget)
{
    const auto* area = widget->parentWidget() != nullptr
        ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget())
        : nullptr;
    return area != nullptr && area->viewport() == widget;
}

// The part of the control that is on screen within its window, in the control's coordinates.
QRect visiblePart(const QWidget* control, const QWidget* window)
{
    QRect shown = control->rect();
    QPoint offset(0, 0);
    for (const QWidget* w = control; w != window && w->parentWidget() != nullptr; w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

ClippedText clipped(const QWidget* control, const QWidget* window, const LaidOutText& laid, const QString& by,
    const QSize& available)
{
    return ClippedText { pathOf(control, window), QString::fromLatin1(control->metaObject()->className()),
        QRect(control->mapTo(window, QPoint(0, 0)), control->size()), laid.text, by, laid.laidOut.size(),
        available };
}

void checkControl(
    const QWidget* control, const QWidget* window, const ScrollingPages& scrolling, QList<ClippedText>& found)
{
    const std::optional<LaidOutText> laid = shownText(control);
    if (!laid)
        return;
    if (!laid->area.contains(laid->laidOut)) {
        found.append(clipped(control, window, *laid, QStringLiteral("its own rectangle"), laid->area.size()));
        return;
    }
    // What Qt paints, in the coordinates of each widget the control stands in.
    QRect painted = laid->laidOut & control->rect();
    QPoint offset(0, 0);
    for (const QWidget* w = control; w != window && w->parentWidget() != nullptr; w = w->parentWidget()) {
        offset += w->pos();
        const QWidget* parent = w->parentWidget();
        const QRect bounds = parent->rect().translated(-offset);
        const bool scrolls = isScrollViewport(parent) || (scrolling && scrolling(parent));
        const bool cutAcross = painted.left() < bounds.left() || painted.right() > bounds.right();
        const bool cutAlong = painted.top() < bounds.top() || painted.bottom() > bounds.bottom();
        if ((cutAcross && !isScrollViewport(parent)) || (cutAlong && !scrolls)) {
            found.append(clipped(control, window, *laid, pathOf(parent, window), (painted & bounds).size()));
            return;
        }
        painted &= bounds;
    }
}

} // namespace

QString ClippedText::Describe() const
{
    return QStringLiteral("%1 (%2 at %3, %4): \"%5\" needs %6 x %7 px, %8 holds %9 x %10")
        .arg(control, className)
        .arg(place.x())
        .arg(place.y())
        .arg(text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(clippedBy)
        .arg(available.width())
        .arg(available.height());
}

QList<ClippedText> ClippedTexts(QWidget* window, const ScrollingPages& scrollingPages)
{
    QList<ClippedText> found;
    if (window == nullptr || !window->isVisible())
        return found;
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (const QWidget* control : std::as_const(controls)) {
        if (!control->isVisibleTo(window) && control != window)
            continue;
        // Dialogs and pop-ups of the window are windows of their own.
        if (control->window() != window)
            continue;
        if (visiblePart(control, window).isEmpty())
            continue;
        checkControl(control, window, scrollingPages, found);
    }
    return found;
}

} // namespace TextFit
