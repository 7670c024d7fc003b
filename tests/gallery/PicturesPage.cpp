/*
 * Builds one fixed-size page that shows the bundled pictures in three settings: as a plain
 * catalogue, as a shadow around a sheet, and as badges and answer marks. Pictures are reached
 * through accessor functions, which are kept in tables or passed as arguments and called when a
 * picture is needed. An accessor may yield nothing, so each result is tested before it is drawn.
 * The catalogue and the badges paint themselves in paintEvent, while the shadow is put together
 * from separate Canvas children. MakePicturesPage places all three at fixed coordinates.
 */
#include "Gallery.h"
#include "ui/BundleResources.h"
#include "ui/Canvas.h"

#include <QPainter>
#include <QWidget>

namespace {

using Accessor = BundlePicture (*)();

// The table holds functions, not pictures, so nothing is loaded when it is initialised. Its order
// is the order of the cells on the page, and the name is only the printed label: the accessor
// alone decides which picture appears.
const struct
{
    const char* name;
    Accessor picture;
} kCatalogue[] = {
    { "MacIcon.pct", BundleResources::MacIconPicture },
    { "MacMask.pct", BundleResources::MacMask },
    { "ShadowTopLeft.png", BundleResources::ShadowTopLeft },
    { "ShadowTop.png", BundleResources::ShadowTop },
    { "ShadowTopRight.png", BundleResources::ShadowTopRight },
    { "ShadowLeft.png", BundleResources::ShadowLeft },
    { "ShadowRight.png", BundleResources::ShadowRight },
    { "ShadowBottomLeft.png", BundleResources::ShadowBottomLeft },
    { "ShadowBottom.png", BundleResources::ShadowBottom },
    { "ShadowBottomRight.png", BundleResources::ShadowBottomRight },
    { "basecirclewide.png", BundleResources::basecirclewide },
    { "radionormal.png", BundleResources::radionormal },
    { "radioincorrect.png", BundleResources::radioincorrect },
    { "radiocorrectnoanswer.png", BundleResources::radiocorrectnoanswer },
    { "radiocorrect.png", BundleResources::radiocorrect },
    { "checkboxnormal.png", BundleResources::checkboxnormal },
    { "checkboxincorrect2.png", BundleResources::checkboxincorrect2 },
    { "checkboxincorrect1.png", BundleResources::checkboxincorrect1 },
    { "checkboxcorrect.png", BundleResources::checkboxcorrect },
};

// Sizes are in pixels, not points, so the text does not scale with the screen's logical DPI and
// keeps fitting the fixed offsets used around it.
QFont pixelFont(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Every picture at its own size over a checkerboard (transparency shows), with its name and size;
// the small ones again four times as large.
class PictureCatalogue : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Lays the cells out afresh at each paint: x runs along a row, y is the top of the row, and
    // rowHeight is the tallest picture in it so far. The widget does not grow with its content, so
    // rows pushed below its bottom edge by new entries are clipped.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(pixelFont(10));
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        QList<QImage> small;
        for (const auto& entry : kCatalogue) {
            const BundlePicture picture = entry.picture();
            // A missing picture still gets a 40 x 40 cell, filled red below, so the gap is visible
            // and the layout goes on.
            const QSize size = picture ? picture->size() : QSize(40, 40);
            // At least 124 pixels, to leave room for the name under a narrow picture. At the
            // page's width of 760, narrow cells start at 0, 132, 264, 396 and 528; a sixth would
            // end at 660 + 124 = 784 and moves to the next row.
            const int cellWidth = std::max(size.width(), 124);
            if (x + cellWidth > width()) {
                x = 0;
                // The 34 pixels hold the two caption lines, whose baselines are 12 and 24 below
                // the picture, and a gap before the next row.
                y += rowHeight + 34;
                rowHeight = 0;
            }
            drawChecked(p, QRect(QPoint(x, y), size));
            if (picture)
                p.drawImage(x, y, *picture);
            else
                p.fillRect(QRect(QPoint(x, y), size), Qt::red);
            p.setPen(Qt::black);
            p.drawText(x, y + size.height() + 12, QString::fromLatin1(entry.name));
            p.setPen(QColor(0x60, 0x66, 0x70));
            p.drawText(x, y + size.height() + 24,
                picture ? QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())
                        : QStringLiteral("missing"));
            x += cellWidth + 8;
            rowHeight = std::max(rowHeight, size.height());
            // Both sides must be at most 32. A missing picture is left out, so the enlarged row
            // may hold fewer entries than the table.
            if (picture && size.width() <= 32 && size.height() <= 32)
                small.append(*picture);
        }

        // The small pictures again, four times as large, below the others.
        x = 0;
        // rowHeight still belongs to the last row here, which no wrap has added to y yet.
        y += rowHeight + 40;
        for (const QImage& picture : small) {
            const QRect zoomed(QPoint(x, y), picture.size() * 4);
            drawChecked(p, zoomed);
            // Drawing into a larger rectangle scales the picture. Without the smooth transform
            // hint, the painter keeps the single pixels hard-edged.
            p.drawImage(zoomed, picture);
            x += zoomed.width() + 8;
        }
    }

private:
    static void drawChecked(QPainter& p, const QRect& area)
    {
        p.save();
        // The squares are laid in steps of 4 from the top left corner, so the last ones can reach
        // past an area whose size is no multiple of 4. The clip cuts them off, and save and
        // restore keep it from affecting later drawing.
        p.setClipRect(area);
        for (int cy = area.top(); cy <= area.bottom(); cy += 4)
            for (int cx = area.left(); cx <= area.right(); cx += 4)
                p.fillRect(cx, cy, 4, 4,
                    ((cx - area.left()) / 4 + (cy - area.top()) / 4) % 2 ? QColor(0xdd, 0xdd, 0xdd)
                                                                         : Qt::white);
        p.restore();
    }
};

// The page of the test window framed by its shadow, the pieces placed by the test window's rules:
// the edges stretched along the page, the corners at their own size.
void frameWithShadow(QWidget* desk, int pageLeft, int pageTop, int pageWidth, int pageHeight)
{
    // A plain child widget shows its parent through unless it fills its own background, so the
    // white palette needs the auto-fill to have an effect.
    auto* sheet = Place<QWidget>(desk, pageLeft, pageTop, pageWidth, pageHeight);
    sheet->setAutoFillBackground(true);
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(white);
    const int right = pageLeft + pageWidth; // the page with its scroll bar
    const int bottom = pageTop + pageHeight;

    // The connected slot runs long after this function has returned, so it captures the canvas
    // pointer and the accessor by value. It stretches the picture to the canvas's current size and
    // draws nothing if there is no picture.
    auto edge = [desk](int left, int top, int width, int height, Accessor picture) {
        auto* canvas = Place<Canvas>(desk, left, top, width, height);
        QObject::connect(canvas, &Canvas::Paint, canvas, [canvas, picture](QPainter* g) {
            const BundlePicture shadow = picture();
            if (shadow)
                g->drawImage(QRect(0, 0, canvas->width(), canvas->height()), *shadow);
        });
    };
    // The picture is fetched once, at build time, because its size decides the size of the canvas.
    // Without a picture a 1 x 1 canvas with no backdrop remains.
    auto corner = [desk](int left, int top, Accessor picture) {
        const BundlePicture shadow = picture();
        const QSize size = shadow ? shadow->size() : QSize(1, 1);
        auto* canvas = Place<Canvas>(desk, left, top, size.width(), size.height());
        if (shadow)
            canvas->SetBackdrop(canvas->AtDeviceRatio(*shadow));
    };
    // For the sheet at 40, 30 sized 330 x 230, right is 370 and bottom 260. The side edges run
    // from y 36 to 256 and the top and bottom edges from x 48 to 361.
    edge(pageLeft - 10, pageTop + 6, 10, pageHeight - 10, BundleResources::ShadowLeft);
    edge(right, pageTop + 6, 10, pageHeight - 10, BundleResources::ShadowRight);
    edge(pageLeft + 8, pageTop - 10, right - pageLeft - 17, 10, BundleResources::ShadowTop);
    edge(pageLeft + 8, bottom, right - pageLeft - 17, 13, BundleResources::ShadowBottom);
    // The corners meet those ends: with the same numbers the left ones start at x 30, the right
    // ones at 361, the upper ones at y 22 and the lower ones at 256. Change an offset here
    // together with the matching one in the edges.
    corner(pageLeft + 8 - 18, pageTop + 6 - 14, BundleResources::ShadowTopLeft);
    corner(right - 9, pageTop + 6 - 14, BundleResources::ShadowTopRight);
    corner(pageLeft + 8 - 18, bottom - 4, BundleResources::ShadowBottomLeft);
    corner(right - 9, bottom - 4, BundleResources::ShadowBottomRight);
}

// The number badge with numbers drawn on it, and the review rows of both groups of marks.
class BadgesAndMarks : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const BundlePicture badge = BundleResources::basecirclewide();
        int x = 10;
        for (const char* number : { "7", "12", "100" }) {
            if (badge)
                p.drawImage(x, 10, *badge);
            p.setFont(pixelFont(13, true));
            p.setPen(Qt::white);
            const QString text = QString::fromLatin1(number);
            // The width is measured after the font is set, since it depends on it. A text 14
            // pixels wide starts (32 - 14) / 2 = 9 pixels into the badge.
            const int textWidth = p.fontMetrics().horizontalAdvance(text);
            p.drawText(x + (32 - textWidth) / 2, 10 + 17, text);
            x += 50;
        }

        // Each group goes through the same four cases in the same order, so the radio and checkbox
        // marks can be compared row by row.
        const struct
        {
            Accessor mark;
            const char* text;
        } rows[] = {
            { BundleResources::radionormal, "Lyon (not chosen, not right)" },
            { BundleResources::radioincorrect, "Marseille (chosen, wrong)" },
            { BundleResources::radiocorrectnoanswer, "Paris (right, not chosen)" },
            { BundleResources::radiocorrect, "Paris (chosen and right)" },
            { BundleResources::checkboxnormal, "Nitrogen (not chosen, not right)" },
            { BundleResources::checkboxincorrect2, "Helium (chosen, wrong)" },
            { BundleResources::checkboxincorrect1, "Oxygen (right, not chosen)" },
            { BundleResources::checkboxcorrect, "Carbon dioxide (chosen and right)" },
        };
        p.setFont(pixelFont(13));
        p.setPen(Qt::black);
        int y = 50;
        for (const auto& row : rows) {
            const BundlePicture mark = row.mark();
            if (mark)
                p.drawImage(10, y, *mark);
            p.drawText(10 + 20, y + 12, QString::fromLatin1(row.text));
            // The rows are 22 pixels apart, so the eighth starts at 50 + 7 * 22 = 204, well inside
            // the 290 pixels given to this widget.
            y += 22;
        }
    }
};

} // namespace

// The page has no parent, so the caller owns it, and the children go with it. Coordinates are
// absolute: the catalogue ends at 30 + 520 = 550, just above the notes at 558, so making it taller
// means moving the lower half too.
QWidget* MakePicturesPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: pictures"));
    page->setFixedSize(800, 880);
    Note(page, 20, 8, 760,
        QStringLiteral("The pictures of the Resources folder, at their own size (small ones also x4)"));
    Place<PictureCatalogue>(page, 20, 30, 760, 520);

    Note(page, 20, 558, 420, QStringLiteral("The test page framed by its shadow"));
    auto* desk = Place<QWidget>(page, 20, 578, 420, 290);
    desk->setAutoFillBackground(true);
    QPalette grey = desk->palette();
    grey.setColor(QPalette::Window, QColor(0xd8, 0xdc, 0xe2));
    desk->setPalette(grey);
    // The shadow reaches 10 pixels past the sheet on the right and 13 below, to 380 and 273, which
    // still fits the 420 x 290 desk.
    frameWithShadow(desk, 40, 30, 330, 230);

    Note(page, 460, 558, 320, QStringLiteral("Number badges and the marks of the graded review"));
    Place<BadgesAndMarks>(page, 460, 578, 320, 290);
    OpenControls(page);
    return page;
}
