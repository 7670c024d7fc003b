#include "util/General.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// A fixed installed font, so that measurements do not depend on the machine's default font.
QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

TEST(GeneralMeasuring, ButtonRule)
{
    const struct
    {
        double caption, text;
        bool hasText;
        int32_t width;
    } cases[] = {
        { 30, 0, false, 68 },
        { 50.7, 0, false, 74 },
        { 44, 0, false, 68 },
        { 44.99, 0, false, 68 },
        { 45, 0, false, 69 },
        { 30, 60.5, true, 84 },
        { 80, 10, true, 104 },
        { 0, 0, true, 68 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::IdealButtonWidth(c.caption, c.text, c.hasText), c.width)
            << c.caption << " " << c.text;
}

TEST(GeneralMeasuring, ButtonsMeasureTheCaptionAsShown)
{
    const QFont font = fixedFont();
    const QFontMetricsF metrics(font);
    EXPECT_EQ(General::IdealButtonWidth(font, QStringLiteral("OK"), QString()), 68);

    const QString longCaption = QStringLiteral("Report Error and Continue");
    const double measured = metrics.horizontalAdvance(longCaption);
    ASSERT_GT(measured, 44.0);
    EXPECT_EQ(General::IdealButtonWidth(font, longCaption, QString()), static_cast<int32_t>(measured + 24));

    // The mnemonic marker is not shown, a doubled one shows one ampersand.
    EXPECT_EQ(General::IdealButtonWidth(font, QStringLiteral("&Stop Session and Quit Now"), QString()),
        General::IdealButtonWidth(font, QStringLiteral("Stop Session and Quit Now"), QString()));
    EXPECT_EQ(General::IdealButtonWidth(font, QStringLiteral("Research && Development Choices"), QString()),
        static_cast<int32_t>(
            metrics.horizontalAdvance(QStringLiteral("Research & Development Choices")) + 24));
    // A longer text than the caption wins.
    EXPECT_GT(General::IdealButtonWidth(font, QStringLiteral("OK"), longCaption + longCaption),
        General::IdealButtonWidth(font, longCaption, QString()));
}

TEST(GeneralMeasuring, Labels)
{
    const QFont font = fixedFont();
    const QFontMetricsF metrics(font);
    const int32_t oneLine = static_cast<int32_t>(metrics.lineSpacing() + 6);

    EXPECT_EQ(General::IdealLabelWidth(font, QString()), 6);
    EXPECT_EQ(General::IdealLabelWidth(font, QStringLiteral("Welcome!")),
        static_cast<int32_t>(metrics.horizontalAdvance(QStringLiteral("Welcome!")) + 6));

    // An empty label is one line high.
    EXPECT_EQ(General::IdealLabelHeight(font, QString(), 100), oneLine);
    const QString sentence = QStringLiteral("Choose your name to begin your assessment.");
    EXPECT_EQ(General::IdealLabelHeight(font, sentence, 1000), oneLine);
    // Wrapped at width - 4: narrower labels grow by whole lines.
    const int32_t narrow = General::IdealLabelHeight(font, sentence, 100);
    EXPECT_GE(narrow - 6, static_cast<int32_t>(3 * metrics.height()) - 1);
    EXPECT_GT(General::IdealLabelHeight(font, sentence, 60), narrow);
    EXPECT_EQ(General::IdealLabelHeight(font, QStringLiteral("a\nb"), 1000),
        static_cast<int32_t>(
            metrics.boundingRect(QRectF(0, 0, 996, 1e6), Qt::TextWordWrap, QStringLiteral("a\nb")).height()
            + 6));
    // A label too narrow for anything still answers a height.
    EXPECT_GT(General::IdealLabelHeight(font, sentence, 0), oneLine);
}

} // namespace
