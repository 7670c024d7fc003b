/*
 * Checks the sizing helpers against real Qt controls, and the helper that adds or removes a
 * window's minimize button. The sizing test largely compares a control's answer with the one
 * worked out from a bare font and text, so the two ways of measuring must agree. Both rest on one
 * fixed font.
 */
#include "util/gui/GeneralWindows.h"

#include "util/General.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A pixel size, not a point size, keeps the metrics free of the screen's resolution, which the
// literal 68 needs.
QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

TEST(GeneralWindows, MeasuresWithTheControlsOwnFont)
{
    QPushButton ok(QStringLiteral("OK"));
    ok.setFont(fixedFont());
    EXPECT_EQ(General::IdealWidth(&ok, QString()), 68);

    QPushButton begin(QStringLiteral("&Report Error and Continue"));
    begin.setFont(fixedFont());
    // The ampersand only marks the shortcut key, so the expected text leaves it out.
    EXPECT_EQ(General::IdealWidth(&begin, QString()),
        General::IdealButtonWidth(fixedFont(), QStringLiteral("Report Error and Continue"), QString()));
    QFont bigger = fixedFont();
    bigger.setPixelSize(26);
    begin.setFont(bigger);
    EXPECT_GT(General::IdealWidth(&begin, QString()),
        General::IdealButtonWidth(fixedFont(), QStringLiteral("Report Error and Continue"), QString()));

    QLabel label;
    label.setFont(fixedFont());
    const QFontMetricsF metrics(fixedFont());
    label.resize(100, 20);
    EXPECT_EQ(
        General::IdealHeight(&label), static_cast<int32_t>(metrics.lineSpacing() + 6)); // empty: one line
    label.setText(QStringLiteral("Choose your name to begin your assessment."));
    EXPECT_EQ(General::IdealHeight(&label), General::IdealLabelHeight(fixedFont(), label.text(), 100));
    EXPECT_GT(General::IdealHeight(&label), static_cast<int32_t>(2 * metrics.lineSpacing()));
    EXPECT_EQ(General::IdealWidth(&label), General::IdealLabelWidth(fixedFont(), label.text()));

    EXPECT_EQ(General::IdealWidth(static_cast<QPushButton*>(nullptr), QString()), 0);
    EXPECT_EQ(General::IdealWidth(static_cast<QLabel*>(nullptr)), 0);
    EXPECT_EQ(General::IdealHeight(nullptr), 0);
}

TEST(GeneralWindows, CollapseButtonComesAndGoes)
{
    QWidget window;
    // Shown first because Qt hides a window whose flags change: the visibility check below holds
    // only if the helper shows it again.
    window.show();
    General::SetWindowCollapseWidget(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window.isVisible());
    General::SetWindowCollapseWidget(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // A null window has only to be survived; there is no result to check.
    General::SetWindowCollapseWidget(nullptr, true);
}

} // namespace
