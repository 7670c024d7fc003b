// Draws the interface pictures of the program's Resources folder: the application icon and its
// mask, the eight pieces of the page's drop shadow, the question-number badge and the eight marks
// of the graded review. Run by scripts/draw-pictures.sh, which writes them into resources/; the
// pictures are committed, so a build never needs this program.
//
// Usage: pellidor_draw_pictures <output folder>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The shadow's darkest value, next to the page, and how far it reaches beyond each page edge.
constexpr double kShadowAlpha = 0.34;
constexpr double kShadowReachSide = 10;
constexpr double kShadowReachTop = 10;
constexpr double kShadowReachBottom = 13;

// Where the page lies in a shadow piece's own coordinates; infinities stand for "the page goes
// on past this side of the piece".
struct PageEdges
{
    double left = -INFINITY;
    double top = -INFINITY;
    double right = INFINITY;
    double bottom = INFINITY;
};

QImage newPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A soft shadow that fades with the square of the distance from the page; nothing over the page.
QImage shadowPiece(int width, int height, PageEdges page)
{
    QImage image = newPicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            const double dx = cx < page.left ? (page.left - cx) / kShadowReachSide
                : cx > page.right            ? (cx - page.right) / kShadowReachSide
                                             : 0;
            const double dy = cy < page.top ? (page.top - cy) / kShadowReachTop
                : cy > page.bottom          ? (cy - page.bottom) / kShadowReachBottom
                                            : 0;
            if (dx == 0 && dy == 0)
                continue;
            const double distance = std::hypot(dx, dy);
            if (distance >= 1)
                continue;
            const double alpha = kShadowAlpha * (1 - distance) * (1 - distance);
            image.setPixelColor(x, y, QColor(20, 24, 32, static_cast<int>(std::lround(alpha * 255))));
        }
    }
    return image;
}

void paintWith(QImage& image, const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
}

const QRectF kIconSquare(8, 8, 112, 112);
constexpr double kIconCorner = 26;

QImage icon()
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::white);
    paintWith(image, [](QPainter& p) {
        QLinearGradient sky(0, 8, 0, 120);
        sky.setColorAt(0, QColor(0x3f, 0x86, 0xd6));
        sky.setColorAt(1, QColor(0x1c, 0x4c, 0x93));
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawRoundedRect(kIconSquare, kIconCorner, kIconCorner);

        // A quiz sheet with three answers, the middle one chosen and right.
        const QRectF sheet(30, 22, 68, 86);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(sheet.translated(2, 3), 6, 6);
        p.setBrush(QColor(0xfb, 0xfb, 0xf7));
        p.drawRoundedRect(sheet, 6, 6);
        p.setBrush(QColor(0x1c, 0x4c, 0x93));
        p.drawRoundedRect(QRectF(38, 30, 40, 6), 3, 3);
        for (int row = 0; row < 3; ++row) {
            const double y = 50 + row * 18;
            const bool chosen = row == 1;
            p.setPen(QPen(chosen ? QColor(0x2e, 0x8b, 0x3e) : QColor(0x9a, 0xa3, 0xad), 2));
            p.setBrush(chosen ? QColor(0x2e, 0x8b, 0x3e) : QColor(Qt::white));
            p.drawEllipse(QPointF(44, y), 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xb8, 0xc0, 0xc9));
            p.drawRoundedRect(QRectF(54, y - 2.5, row == 2 ? 26 : 36, 5), 2.5, 2.5);
        }
        // A large check mark over the sheet's corner.
        QPainterPath check;
        check.moveTo(70, 86);
        check.lineTo(82, 98);
        check.lineTo(104, 70);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255), 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x3e), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
    });
    return image;
}

// Black where the icon is opaque, white where it is transparent.
QImage iconMask()
{
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::white);
    paintWith(image, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(kIconSquare, kIconCorner, kIconCorner);
    });
    return image;
}

// The badge behind a question number, which is drawn on it in white.
QImage numberBadge()
{
    QImage image = newPicture(32, 24);
    paintWith(image, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(1.5, 2.5, 29, 21), 10.5, 10.5);
        QLinearGradient fill(0, 1, 0, 22);
        fill.setColorAt(0, QColor(0x4a, 0x7f, 0xc4));
        fill.setColorAt(1, QColor(0x1d, 0x46, 0x86));
        p.setBrush(fill);
        p.setPen(QPen(QColor(0x16, 0x37, 0x6b), 1));
        p.drawRoundedRect(QRectF(1.5, 0.5, 29, 21), 10.5, 10.5);
    });
    return image;
}

const QColor kMarkGrey(0x8a, 0x93, 0x9d);
const QColor kMarkGreen(0x2e, 0x8b, 0x3e);
const QColor kMarkRed(0xc6, 0x28, 0x28);
const QColor kMarkPaleGreen(0xdd, 0xf2, 0xdf);

void drawCheck(QPainter& p)
{
    QPainterPath check;
    check.moveTo(4.5, 8.2);
    check.lineTo(7, 10.8);
    check.lineTo(11.6, 5.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
}

void drawCross(QPainter& p)
{
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
    p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
}

enum class Mark
{
    Plain,
    ChosenWrong,
    RightNotChosen,
    ChosenRight
};

// A review mark of 16 x 16: a round one for single choices, a square one for multiple select.
QImage reviewMark(bool round, Mark mark)
{
    QImage image = newPicture(16, 16);
    paintWith(image, [round, mark](QPainter& p) {
        QColor ring = kMarkGrey;
        QColor fill = Qt::white;
        double ringWidth = 1.2;
        switch (mark) {
        case Mark::Plain:
            break;
        case Mark::ChosenWrong:
            ring = fill = kMarkRed;
            break;
        case Mark::RightNotChosen:
            ring = kMarkGreen;
            fill = kMarkPaleGreen;
            ringWidth = 2;
            break;
        case Mark::ChosenRight:
            ring = fill = kMarkGreen;
            break;
        }
        p.setPen(QPen(ring, ringWidth));
        p.setBrush(fill);
        const double inset = 1 + ringWidth / 2;
        const QRectF box(inset, inset, 16 - 2 * inset, 16 - 2 * inset);
        if (round)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, 2.5, 2.5);
        if (mark == Mark::ChosenWrong)
            drawCross(p);
        if (mark == Mark::ChosenRight)
            drawCheck(p);
    });
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "Usage: pellidor_draw_pictures <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        err << "No such folder: " << folder.path() << "\n";
        return 2;
    }

    const QList<std::pair<const char*, QImage>> pictures = {
        // The icon and its mask keep the names of their old picture format; their bytes are PNG.
        { "MacIcon.pct", icon() },
        { "MacMask.pct", iconMask() },
        { "ShadowLeft.png", shadowPiece(10, 100, { .left = 10 }) },
        { "ShadowRight.png", shadowPiece(10, 100, { .right = 0 }) },
        { "ShadowTop.png", shadowPiece(63, 10, { .top = 10 }) },
        { "ShadowBottom.png", shadowPiece(63, 13, { .bottom = 0 }) },
        { "ShadowTopLeft.png", shadowPiece(18, 14, { .left = 10, .top = 8 }) },
        { "ShadowTopRight.png", shadowPiece(21, 14, { .top = 8, .right = 9 }) },
        { "ShadowBottomLeft.png", shadowPiece(18, 17, { .left = 10, .bottom = 4 }) },
        { "ShadowBottomRight.png", shadowPiece(21, 17, { .right = 9, .bottom = 4 }) },
        { "basecirclewide.png", numberBadge() },
        { "radionormal.png", reviewMark(true, Mark::Plain) },
        { "radioincorrect.png", reviewMark(true, Mark::ChosenWrong) },
        { "radiocorrectnoanswer.png", reviewMark(true, Mark::RightNotChosen) },
        { "radiocorrect.png", reviewMark(true, Mark::ChosenRight) },
        { "checkboxnormal.png", reviewMark(false, Mark::Plain) },
        // State 1 (chosen and wrong) is "checkboxincorrect2", state 2 (right, not chosen) "...1".
        { "checkboxincorrect2.png", reviewMark(false, Mark::ChosenWrong) },
        { "checkboxincorrect1.png", reviewMark(false, Mark::RightNotChosen) },
        { "checkboxcorrect.png", reviewMark(false, Mark::ChosenRight) },
    };
    for (const auto& [name, picture] : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (!picture.save(path, "PNG")) {
            err << "Could not write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
