// Drawing the cells, through the owner's paint events where it has them.
#include "fonts/TextFonts.h"
#include "ui/CellEventsListbox.h"
#include "ui/TextDirection.h"

#include <QHeaderView>
#include <QMetaMethod>
#include <QPainter>

namespace {

// Where the list draws a cell's text, from the cell's left edge.
constexpr int32_t kCellTextInset = 3;

} // namespace

void CellEventsListbox::PaintCell(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int32_t row = index.parent().isValid() ? -1 : index.row();
    const int32_t column = index.column();
    const QRect cell(QPoint(0, 0), option.rect.size());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : (option.state & QStyle::State_Active)     ? QPalette::Active
                                                    : QPalette::Inactive;

    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(cell, Qt::IntersectClip);
    bool handled = false;
    emit CellBackgroundPaint(painter, row, column, handled);
    if (!handled && selected)
        painter->fillRect(cell, palette().brush(group, QPalette::Highlight));

    painter->setFont(font());
    painter->setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(font());
    const int32_t x = kCellTextInset;
    const int32_t y = (cell.height() - metrics.height()) / 2 + metrics.ascent();
    handled = false;
    emit CellTextPaint(painter, row, column, x, y, handled);
    if (!handled) {
        const QString text = index.data(Qt::DisplayRole).toString();
        // A peer's or a quiz's text, in the list's font with the program's font for what no
        // installed font has (TextFonts).
        const QFont shown = TextFonts::For(font(), text);
        painter->setFont(shown);
        // In the text's own direction, as a label shows it, from the cell's left.
        painter->setLayoutDirection(TextDirection::Of(text));
        painter->drawText(x, y, QFontMetrics(shown).elidedText(text, Qt::ElideRight, cell.width() - x - 1));
    }
    painter->restore();
}

void CellEventsListbox::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // A selected row is highlighted to the list's edge, right of the last column too, unless the
    // owner paints the backgrounds itself.
    if (!selectionModel()->isSelected(index)
        || isSignalConnected(QMetaMethod::fromSignal(&CellEventsListbox::CellBackgroundPaint)))
        return;
    const int columnsRight = header()->length() - header()->offset();
    if (columnsRight >= viewport()->width())
        return;
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : (option.state & QStyle::State_Active)     ? QPalette::Active
                                                    : QPalette::Inactive;
    painter->fillRect(
        QRect(columnsRight, option.rect.top(), viewport()->width() - columnsRight, option.rect.height()),
        palette().brush(group, QPalette::Highlight));
}
