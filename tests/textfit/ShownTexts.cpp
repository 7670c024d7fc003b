#include "textfit/ShownTexts.h"

#include "questionview/QuestionContainerElements.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

namespace TextFit {

namespace {

// The style options of the standard controls, made by the controls themselves.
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
struct LineEditOptions : QLineEdit
{
    using QLineEdit::initStyleOption;
};
struct ComboBoxOptions : QComboBox
{
    using QComboBox::initStyleOption;
};

// Qt's margins inside a one-line field's contents, on the left and right (QLineEdit's own).
constexpr int kFieldHorizontalMargin = 2;
// Where a list draws a cell's text, from the cell's left edge.
constexpr int kCellTextInset = 3;

ShownText shownAt(const QString& text, const QRect& area, const QRect& glyphs)
{
    ShownText shown;
    shown.text = text;
    shown.area = area;
    shown.glyphs = glyphs;
    return shown;
}

ShownText laidOut(const QWidget* control, const QRect& area, int flags, const QString& text)
{
    const QFontMetrics metrics = control->fontMetrics();
    return shownAt(text, area, GlyphExtents(metrics, metrics.boundingRect(area, flags, text)));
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

QList<ShownText> labelText(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty())
        return {};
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
        return { shownAt(document.toPlainText(), area, QRect(area.topLeft(), size)) };
    }
    int flags = static_cast<int>(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    flags |= label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    return { laidOut(label, area, flags, text) };
}

// A button's caption in its contents rectangle, less the room of an icon beside it.
QRect besideIcon(const QAbstractButton* button, QRect contents)
{
    if (!button->icon().isNull())
        contents.setLeft(contents.left() + button->iconSize().width() + 4);
    return contents;
}

QList<ShownText> buttonText(const QAbstractButton* button)
{
    // The wrapped captions of the answer rows, painted by the rows themselves.
    const int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    if (const auto* row = qobject_cast<const QuestionContainerElements::radChoice*>(button)) {
        if (row->Caption().isEmpty())
            return {};
        return { laidOut(row, row->CaptionRect(), wrapped, row->Caption()) };
    }
    if (const auto* row = qobject_cast<const QuestionContainerElements::chkChoice*>(button)) {
        if (row->Caption().isEmpty())
            return {};
        return { laidOut(row, row->CaptionRect(), wrapped, row->Caption()) };
    }
    const QString text = button->text();
    if (text.isEmpty())
        return {};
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
        return {};
    }
    const QRect area = besideIcon(button, button->style()->subElementRect(contents, &option, button));
    flags = static_cast<int>(QStyle::visualAlignment(button->layoutDirection(), Qt::Alignment(flags)))
        | Qt::TextShowMnemonic;
    return { laidOut(button, area, flags, text) };
}

// A one-line field: its text centred in its contents as QLineEdit paints it, clipped there. Its
// text scrolls sideways, so only its height can cut glyphs; it is measured also while empty, as
// the line the student will type.
QList<ShownText> fieldText(const QLineEdit* field)
{
    QStyleOptionFrame option;
    (field->*&LineEditOptions::initStyleOption)(&option);
    const QRect area = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins());
    const QFontMetrics metrics = field->fontMetrics();
    const QString text = field->displayText();
    const int lineHeight = std::max(metrics.height(), metrics.boundingRect(text).height());
    int top = area.top() + (area.height() - lineHeight + 1) / 2;
    const Qt::Alignment vertical = field->alignment() & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignTop)
        top = area.top() + 1;
    else if (vertical == Qt::AlignBottom)
        top = area.bottom() + 1 - lineHeight - 1;
    const int left = area.left() + kFieldHorizontalMargin;
    const int width = std::min(metrics.horizontalAdvance(text), area.width() - 2 * kFieldHorizontalMargin);
    ShownText shown
        = shownAt(text, area, QRect(left, top, std::max(width, 1), metrics.ascent() + metrics.descent()));
    shown.scrollsAcross = true;
    shown.typedInto = true;
    return { shown };
}

// A text area: its text scrolls, so it is looked at for its colours only, where it is shown.
QList<ShownText> areaText(const QAbstractScrollArea* area, const QString& text)
{
    const QWidget* viewport = area->viewport();
    const QRect shown(viewport->mapTo(area, QPoint(0, 0)), viewport->size());
    ShownText laid = shownAt(text.left(80), shown, shown);
    laid.scrollsAcross = true;
    laid.scrollsAlong = true;
    laid.typedInto = true;
    return { laid };
}

// A popup menu's chosen item, in its field beside the arrow.
QList<ShownText> popupText(const QComboBox* popup)
{
    if (popup->isEditable() || popup->currentText().isEmpty())
        return {};
    QStyleOptionComboBox option;
    (popup->*&ComboBoxOptions::initStyleOption)(&option);
    const QRect field
        = popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
    const int flags = static_cast<int>(
        QStyle::visualAlignment(popup->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
    ShownText shown = laidOut(popup, field.adjusted(1, 0, -1, 0), flags, popup->currentText());
    shown.area = field;
    return { shown };
}

// The cells of a list's rows that are in view, each text centred on its row as the list draws it,
// shortened with an ellipsis to its cell's width.
QList<ShownText> listTexts(const QTreeWidget* list)
{
    QList<ShownText> texts;
    const QWidget* viewport = list->viewport();
    const QPoint origin = viewport->mapTo(list, QPoint(0, 0));
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->isHidden())
            continue;
        for (int column = 0; column < list->columnCount(); ++column) {
            const QString text = item->text(column);
            const QRect cell = list->visualItemRect(item).intersected(
                QRect(list->header()->sectionViewportPosition(column), -QWIDGETSIZE_MAX / 2,
                    list->columnWidth(column), QWIDGETSIZE_MAX));
            if (text.isEmpty() || cell.isEmpty() || !cell.intersects(viewport->rect()))
                continue;
            const QRect area = cell.translated(origin);
            const int top = area.top() + (area.height() - metrics.height()) / 2;
            const int width = std::min(metrics.horizontalAdvance(text), area.width() - kCellTextInset - 1);
            ShownText shown = shownAt(text, area,
                QRect(area.left() + kCellTextInset, top, std::max(width, 1),
                    metrics.ascent() + metrics.descent()));
            // A name too long for its cell is shortened with an ellipsis, not cut.
            shown.scrollsAcross = true;
            shown.view = QRect(origin, viewport->size());
            texts.append(shown);
        }
    }
    return texts;
}

QList<ShownText> menuTitles(const QMenuBar* bar)
{
    QList<ShownText> texts;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || action->isSeparator() || action->text().isEmpty())
            continue;
        const QRect area = bar->actionGeometry(action);
        if (area.isEmpty())
            continue;
        QString text = action->text();
        texts.append(laidOut(bar, area, Qt::AlignCenter | Qt::TextShowMnemonic, text));
    }
    return texts;
}

} // namespace

QRect GlyphExtents(const QFontMetrics& metrics, const QRect& laidOut)
{
    // Qt gives each line a box at least as tall as the font's ascent and descent (rounded up, and
    // with the font's leading): what the last line's box holds below its descent is no glyph's.
    const int lineBox
        = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Xg"))
              .height();
    const int belowDescent = std::max(0, lineBox - metrics.ascent() - metrics.descent());
    return laidOut.adjusted(0, 0, 0, -std::min(belowDescent, std::max(0, laidOut.height() - 1)));
}

QList<ShownText> ShownTexts(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return labelText(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return buttonText(button);
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return fieldText(field);
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(control))
        return areaText(area, area->toPlainText());
    if (const auto* area = qobject_cast<const QTextEdit*>(control))
        return areaText(area, area->toPlainText());
    if (const auto* popup = qobject_cast<const QComboBox*>(control))
        return popupText(popup);
    if (const auto* list = qobject_cast<const QTreeWidget*>(control))
        return listTexts(list);
    if (const auto* bar = qobject_cast<const QMenuBar*>(control))
        return menuTitles(bar);
    return {};
}

QString PathOf(const QWidget* control, const QWidget* window)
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

QRect VisiblePart(const QWidget* control, const QWidget* window)
{
    QRect shown = control->rect();
    QPoint offset(0, 0);
    for (const QWidget* w = control; w != window && w->parentWidget() != nullptr; w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

QList<const QWidget*> ShownControls(const QWidget* window)
{
    QList<const QWidget*> shown;
    if (window == nullptr || !window->isVisible())
        return shown;
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(const_cast<QWidget*>(window));
    for (const QWidget* control : std::as_const(controls)) {
        if (control != window && !control->isVisibleTo(window))
            continue;
        // Dialogs and pop-ups of the window are windows of their own.
        if (control->window() != window)
            continue;
        if (VisiblePart(control, window).isEmpty())
            continue;
        shown.append(control);
    }
    return shown;
}

} // namespace TextFit
