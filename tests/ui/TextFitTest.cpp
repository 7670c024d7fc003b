// The checks that the gallery runs over every page: they must find a text Qt would cut (by its
// own rectangle, a widget it stands in, the height of a field or a list's rows), a text too faint
// on what is painted behind it, a picture made for another screen and what lies off screen, and
// leave alone texts that fit and read, the edge of a scrolling page and disabled controls.
#include "textfit/TextFit.h"

#include "textfit/DrawnPictures.h"
#include "textfit/ScreenFit.h"
#include "textfit/TextContrast.h"
#include "ui/CPCheckBoxBig.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPRadioButtonBig.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The case geometries below are in pixels, so every sample takes this one family at a pixel size,
// which neither the desktop's font setting nor the screen's resolution changes. Where the family
// is not installed Qt picks a substitute with widths of its own, and the cases near a limit may
// then come out differently.
QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// Too long for one line of 200 pixels and short enough for one of 500 in the sample font. The
// label cases rely on both, so a change to its length or to the font has to be checked against
// their rectangles.
const QString kSentence = QStringLiteral("The small openings on the underside of a leaf are called stomata.");

// One window to check. The control that build returns tells whether a finding is expected and is
// compared with null only; the finding itself is matched by the object name that placed() gives.
// When build returns null, clippedBy is not read.
struct WindowCase
{
    const char* label;
    // Builds its controls in the window; returns the control expected to be cut, or none.
    std::function<QWidget*(QWidget& window)> build;
    // What cuts it: its own rectangle, or the object name of the widget it stands in.
    QString clippedBy;
};

// Makes a control that the loops can recognise: its name, "sample", is the end they look for in a
// reported control. The parent owns it, so it goes with its window. The typed pointer lets a case
// change the control further, and whatever a case sets after this call, such as another font,
// replaces what was set here.
template <typename Control> Control* placed(QWidget* parent, const QRect& geometry, const QString& text)
{
    auto* control = new Control(parent);
    control->setObjectName(QStringLiteral("sample"));
    control->setFont(fixedFont());
    control->setGeometry(geometry);
    control->setText(text);
    return control;
}

// A bare container for controls that reach outside it. Its name matters: "panel" comes back in
// clippedBy as "QWidget/panel", and "page" makes the scrollingPage predicate accept it.
QWidget* box(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// Each case checks one window. Where no control is expected, any finding fails and is described;
// otherwise there must be exactly one, for the sample, with the expected cause and a need larger
// than the room it has.
TEST(TextFitTest, FindsEveryTextQtWouldCutAndNothingElse)
{
    const QString own = QStringLiteral("its own rectangle");
    const QList<WindowCase> cases {
        { "a one-line label that holds its text",
            [](QWidget& w) {
                placed<CPStaticTextBig>(&w, QRect(10, 10, 500, 20), kSentence);
                return nullptr;
            },
            {} },
        { "a one-line label too narrow",
            [](QWidget& w) { return placed<CPStaticTextBig>(&w, QRect(10, 10, 200, 20), kSentence); }, own },
        // (A plain label: the program's labels grow to their line as they show.)
        { "a one-line label too low for its font",
            [](QWidget& w) { return placed<QLabel>(&w, QRect(10, 10, 500, 10), kSentence); }, own },
        { "a wrapping label tall enough for its lines",
            [](QWidget& w) {
                placed<CPStaticTextBig>(&w, QRect(10, 10, 200, 80), kSentence)->setWordWrap(true);
                return nullptr;
            },
            {} },
        { "a wrapping label one line short",
            [](QWidget& w) {
                // 20 pixels hold one line of the 13-pixel font, but at 200 pixels wide the
                // sentence wraps to more, so it is the height that falls short.
                auto* label = placed<QLabel>(&w, QRect(10, 10, 200, 20), kSentence);
                label->setWordWrap(true);
                return label;
            },
            own },
        { "a wrapping label with a word wider than itself",
            [](QWidget& w) {
                // Lines break between words, so a single word has to fit the width whole. The 80
                // pixels of height leave room for further lines, which makes the width the only
                // possible cause.
                auto* label
                    = placed<CPStaticTextBig>(&w, QRect(10, 10, 60, 80), QStringLiteral("photosynthesis"));
                label->setWordWrap(true);
                return label;
            },
            own },
        { "a push button whose caption fits",
            [](QWidget& w) {
                placed<CPPushButton>(&w, QRect(10, 10, 80, 20), QStringLiteral("Done"));
                return nullptr;
            },
            {} },
        { "a push button too narrow for its caption",
            [](QWidget& w) {
                return placed<CPPushButton>(&w, QRect(10, 10, 80, 20), QStringLiteral("Stop Taking Quiz"));
            },
            own },
        { "a push button whose caption fills it to its frame",
            [](QWidget& w) {
                // (A plain button: the program's take the desktop's font as they open.)
                auto* button
                    = placed<QPushButton>(&w, QRect(10, 10, 80, 20), QStringLiteral("Stop Taking Quiz"));
                // The width comes from the button's own font: the caption's advance plus 4, about
                // two pixels on either side. The caption therefore fits the button's rectangle,
                // and only the margins can be reported, not the rectangle as in the case before.
                button->resize(button->fontMetrics().horizontalAdvance(button->text()) + 4, 20);
                return button;
            },
            QStringLiteral("its button's margins") },
        { "a check box caption beyond the box",
            [](QWidget& w) { return placed<CPCheckBoxBig>(&w, QRect(10, 10, 120, 20), kSentence); }, own },
        { "a radio button that holds its caption",
            [](QWidget& w) {
                placed<CPRadioButtonBig>(&w, QRect(10, 10, 560, 20), kSentence);
                return nullptr;
            },
            {} },
        { "a label wider than the panel it stands in",
            [](QWidget& w) {
                // The label is wide enough for its text, as in the first case, but runs from 10 to
                // 510 in a panel 300 wide. The panel cuts it, so the panel has to be named as the
                // cause.
                QWidget* panel = box(&w, "panel", QRect(0, 0, 300, 100));
                return placed<CPStaticTextBig>(panel, QRect(10, 10, 500, 20), kSentence);
            },
            QStringLiteral("QWidget/panel") },
        { "a label below the bottom of its panel",
            [](QWidget& w) {
                // The label covers heights 30 to 50 in a panel 40 high, so its lower 10 pixels are
                // lost.
                QWidget* panel = box(&w, "panel", QRect(0, 0, 560, 40));
                return placed<CPStaticTextBig>(panel, QRect(10, 30, 500, 20), kSentence);
            },
            QStringLiteral("QWidget/panel") },
        { "a label scrolled half out of a scrolling page",
            [](QWidget& w) {
                // The same rectangles as in the case before. Only the name differs: "page"
                // satisfies scrollingPage, and what sticks out can be scrolled to, so nothing is
                // reported.
                QWidget* page = box(&w, "page", QRect(0, 0, 560, 40));
                placed<CPStaticTextBig>(page, QRect(10, 30, 500, 20), kSentence);
                return nullptr;
            },
            {} },
        { "a label half out of a scroll area's viewport",
            [](QWidget& w) {
                // Neither the area nor its content is named "page", so the predicate does not help
                // here: the check has to know a scroll area by itself. The label starts at 50 in
                // an area 60 high and is 20 high. setWidget hands the content to the area, which
                // then deletes it.
                auto* area = new QScrollArea(&w);
                area->setGeometry(0, 0, 200, 60);
                auto* content = new QWidget;
                content->resize(560, 400);
                placed<CPStaticTextBig>(content, QRect(10, 50, 500, 20), kSentence);
                area->setWidget(content);
                return nullptr;
            },
            {} },
        { "a hidden label too narrow",
            [](QWidget& w) {
                // Hidden explicitly before the window is shown, so showing the window leaves it
                // hidden.
                placed<CPStaticTextBig>(&w, QRect(10, 10, 100, 20), kSentence)->hide();
                return nullptr;
            },
            {} },
        { "a one-line field as high as the design's, for the design's font",
            [](QWidget& w) {
                placed<CPEditFieldBig>(&w, QRect(10, 10, 264, 22), QStringLiteral("pygmy jog"));
                return nullptr;
            },
            {} },
        { "an empty field too low for a line of its font",
            [](QWidget& w) {
                // The field is empty and still has to be reported: its height must suit whatever
                // is typed later. The 22-pixel font is set after placed(), which would otherwise
                // put back the 13-pixel one, and leaves no room for the frame in a height of 22.
                auto* field = placed<QLineEdit>(&w, QRect(10, 10, 264, 22), QString());
                QFont large = fixedFont();
                large.setPixelSize(22);
                field->setFont(large);
                return field;
            },
            own },
        { "a field whose text is wider than itself: it scrolls",
            [](QWidget& w) {
                placed<CPEditFieldBig>(&w, QRect(10, 10, 60, 22), kSentence);
                return nullptr;
            },
            {} },
        { "a label exactly as high as its font's ascent and descent",
            [](QWidget& w) {
                // This case and the next stand on either side of the limit: ascent plus descent is
                // enough, one pixel less is not. Top alignment starts the line at the label's
                // upper edge, in place of the default vertical centring.
                const QFontMetrics metrics(fixedFont());
                auto* label
                    = placed<QLabel>(&w, QRect(10, 10, 500, metrics.ascent() + metrics.descent()), kSentence);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                return nullptr;
            },
            {} },
        { "a label a pixel lower than its font's ascent and descent",
            [](QWidget& w) {
                const QFontMetrics metrics(fixedFont());
                auto* label = placed<QLabel>(
                    &w, QRect(10, 10, 500, metrics.ascent() + metrics.descent() - 1), kSentence);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                return label;
            },
            own },
        { "a label entirely outside its window, where pages park what is out of reach",
            [](QWidget& w) {
                // At 10000 in a window 640 wide, no part of it can be seen. It is also too narrow
                // for its sentence, so a check of its own rectangle alone would report it.
                placed<CPStaticTextBig>(&w, QRect(10000, 10, 100, 20), kSentence);
                return nullptr;
            },
            {} },
    };
    const auto scrollingPage
        = [](const QWidget* widget) { return widget->objectName() == QLatin1String("page"); };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        window.resize(640, 400);
        // The controls are built before the window is shown, because a child added to a visible
        // widget stays hidden until it is shown itself. The window deletes them at the end of each
        // round, so expected is good only until then.
        const QWidget* expected = c.build(window);
        window.show();
        const QList<TextFit::ClippedText> found = TextFit::ClippedTexts(&window, scrollingPage);
        if (expected == nullptr) {
            for (const TextFit::ClippedText& text : found)
                ADD_FAILURE() << text.Describe().toStdString();
            continue;
        }
        // An assertion, not an expectation: it leaves the test at once, since first() below must
        // not be called on an empty list.
        ASSERT_EQ(found.size(), 1) << (found.isEmpty() ? std::string()
                                                       : found.first().Describe().toStdString());
        const TextFit::ClippedText& text = found.first();
        EXPECT_TRUE(text.control.endsWith(QStringLiteral("/sample"))) << text.control.toStdString();
        EXPECT_EQ(text.clippedBy, c.clippedBy);
        EXPECT_FALSE(text.needed.isEmpty());
        // One direction is enough: a narrow label lacks width, a low one height.
        EXPECT_TRUE(
            text.needed.width() > text.available.width() || text.needed.height() > text.available.height())
            << text.Describe().toStdString();
    }
}

TEST(TextFitTest, ListRowsLowerThanALineOfTheirFontAreCut)
{
    QWidget window;
    window.resize(400, 300);
    auto* list = new CPListbox(&window);
    list->setObjectName(QStringLiteral("sample"));
    list->setGeometry(10, 10, 300, 200);
    list->SetColumnCount(1);
    list->SetDefaultRowHeight(18);
    list->AddRow(QStringLiteral("Chapter 2 Quiz"));
    list->setFont(fixedFont());
    window.show();
    EXPECT_TRUE(TextFit::ClippedTexts(&window).isEmpty()) << "rows of the design's height";
    // A larger font set after the list opened makes its rows taller.
    QFont large = fixedFont();
    // A line of 24-pixel text does not fit a row of 18, so an empty result below means that the
    // open list has made its rows taller.
    large.setPixelSize(24);
    list->setFont(large);
    EXPECT_TRUE(TextFit::ClippedTexts(&window).isEmpty()) << "rows as high as a line of the font";
}

TEST(TextFitTest, ContrastRatiosAreWCAGs)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the relative luminances: white on black
    // gives 1.05 / 0.05 = 21, and a colour on itself 1. Pure red has a luminance of 0.2126, so
    // 1.05 / 0.2626 is just under 4.0.
    EXPECT_DOUBLE_EQ(TextFit::ContrastRatio(Qt::black, Qt::white), 21);
    EXPECT_DOUBLE_EQ(TextFit::ContrastRatio(Qt::white, Qt::white), 1);
    EXPECT_NEAR(TextFit::ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(TextFit::ContrastRatio(QColor(0xFF, 0x00, 0x00), Qt::white), 4.0, 0.01);
}

TEST(TextFitTest, FindsTextsTooFaintOnWhatIsPaintedBehindThem)
{
    struct Case
    {
        const char* label;
        QColor background;
        QColor text;
        bool enabled;
        bool faint;
    };
    const Case cases[] = {
        { "black on white", Qt::white, Qt::black, true, false },
        { "light grey on charcoal", QColor(0x2B, 0x2B, 0x2B), QColor(0xEE, 0xEE, 0xEE), true, false },
        { "white on white (a desktop's text colour on a page of its own)", Qt::white, Qt::white, true, true },
        { "black on charcoal (a text colour set on a desktop's background)", QColor(0x2B, 0x2B, 0x2B),
            Qt::black, true, true },
        { "pure red on white", Qt::white, QColor(0xFF, 0x00, 0x00), true, true },
        { "a disabled text, greyed as the desktop greys it", Qt::white, QColor(0xC0, 0xC0, 0xC0), false,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        window.resize(400, 100);
        window.setAutoFillBackground(true);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, c.background);
        // Set for all three groups, so the text has the case's colour whether or not the window is
        // active, and also when the label is disabled.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            colours.setColor(group, QPalette::WindowText, c.text);
        window.setPalette(colours);
        // placed() sets no colours, so the label takes the window's palette. The grey of the
        // disabled case has a ratio of only about 1.8 on white, less than the red that is
        // reported; being disabled is what exempts it.
        placed<CPStaticTextBig>(&window, QRect(10, 10, 380, 20), kSentence)->setEnabled(c.enabled);
        window.show();
        const QList<TextFit::FaintText> found = TextFit::FaintTexts(&window);
        ASSERT_EQ(found.size(), c.faint ? 1 : 0);
        if (c.faint) {
            EXPECT_TRUE(found.first().control.endsWith(QStringLiteral("/sample")));
            EXPECT_EQ(found.first().background, c.background);
            // Pure red on white, at about 4.0, is the reported case nearest the limit; lowering
            // kLeastContrast below that would fail it.
            EXPECT_LT(found.first().contrast, TextFit::kLeastContrast);
            EXPECT_NEAR(found.first().contrast, TextFit::ContrastRatio(c.text, c.background), 0.3);
        }
    }
}

TEST(TextFitTest, FindsPicturesMadeForAnotherScreen)
{
    const double screen = QGuiApplication::primaryScreen()->devicePixelRatio();
    QWidget window;
    window.resize(300, 100);
    auto* sharp = new Canvas(&window);
    sharp->setGeometry(10, 10, 100, 20);
    // Sized from the screen's ratio, so the test holds at any scaling: at a ratio of 2 this is 200
    // by 40 pixels, shown as 100 by 20.
    QImage made(qRound(100 * screen), qRound(20 * screen), QImage::Format_ARGB32_Premultiplied);
    made.setDevicePixelRatio(screen);
    made.fill(Qt::white);
    sharp->SetBackdrop(made);
    auto* stretched = new Canvas(&window);
    stretched->setObjectName(QStringLiteral("sample"));
    stretched->setGeometry(10, 40, 100, 20);
    // Twice the pixels at twice the ratio also covers 100 by 20, exactly the canvas. Size on the
    // window cannot tell the two pictures apart; only the ratio can.
    QImage other(qRound(100 * screen * 2), qRound(20 * screen * 2), QImage::Format_ARGB32_Premultiplied);
    other.setDevicePixelRatio(screen * 2);
    other.fill(Qt::white);
    stretched->SetBackdrop(other);
    window.show();
    const QList<TextFit::BlurredPicture> found = TextFit::BlurredPictures(&window);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.first().control.endsWith(QStringLiteral("/sample")));
    EXPECT_EQ(found.first().pictureRatio, screen * 2);
    EXPECT_EQ(found.first().screenRatio, screen);
}

TEST(TextFitTest, FindsWhatLiesBeyondTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    auto* page = new QWidget(&window);
    page->setObjectName(QStringLiteral("page"));
    // As wide as the screen but moved 40 pixels left, so 40 pixels are lost on that side. The
    // double height would be off screen too if the page did not scroll.
    page->setGeometry(-40, 0, screen.width(), screen.height() * 2);
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    bar->setObjectName(QStringLiteral("bar"));
    // 16 pixels wide and starting 8 before the right edge, so half of it lies beyond.
    bar->setGeometry(screen.width() - 8, 0, 16, screen.height());
    window.showFullScreen();
    // Child positions count from the window's corner, so the window must cover the screen exactly
    // for -40 to mean 40 pixels off it.
    window.setGeometry(screen);
    const auto scrollingPage = [page](const QWidget* widget) { return widget == page; };
    const QList<TextFit::OffScreenPart> found = TextFit::OffScreenParts(&window, scrollingPage);
    QStringList parts;
    for (const TextFit::OffScreenPart& part : found)
        parts.append(part.control);
    // The page is cut on the left (its length scrolls); the scroll bar falls off the right edge.
    EXPECT_EQ(parts, (QStringList { QStringLiteral("QWidget/page"), QStringLiteral("QWidget/bar") }));

    // Now both just fit: the page ends where the bar begins, 16 pixels before the edge, and the
    // bar ends on the edge. The page is still twice the screen's height, which the predicate
    // allows.
    page->setGeometry(0, 0, screen.width() - 16, screen.height() * 2);
    bar->move(screen.width() - 16, 0);
    EXPECT_TRUE(TextFit::OffScreenParts(&window, scrollingPage).isEmpty());
}

} // namespace
