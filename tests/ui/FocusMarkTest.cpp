// Controls whose own look shows no keyboard focus (a text area, a list) get a mark while they
// have it: a ring over their edge in the highlight colour, which the mouse passes through.
#include "ui/FocusMark.h"

#include "ui/CPListbox.h"
#include "ui/TextArea.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FocusMarkTest, TextAreasAndListsShowTheirFocus)
{
    QWidget window;
    window.resize(400, 300);
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    before->setGeometry(10, 10, 80, 24);
    auto* area = new TextArea(&window);
    area->setGeometry(10, 40, 300, 100);
    auto* list = new CPListbox(&window);
    list->setGeometry(10, 150, 300, 100);
    list->AddRow(QStringLiteral("Algebra"));
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::OtherFocusReason);

    for (QWidget* control : { static_cast<QWidget*>(area), static_cast<QWidget*>(list) }) {
        SCOPED_TRACE(control->metaObject()->className());
        const QImage unfocused = control->grab().toImage();
        EXPECT_FALSE(FocusMark::Shown(control));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(FocusMark::Shown(control));
        const QImage focused = control->grab().toImage();
        ASSERT_NE(focused, unfocused);
        // The edge is the highlight colour, the middle as it was.
        const QColor highlight = control->palette().color(QPalette::Active, QPalette::Highlight);
        EXPECT_EQ(focused.pixelColor(control->width() / 2, 0), highlight);
        EXPECT_EQ(focused.pixelColor(0, control->height() / 2), highlight);
        EXPECT_EQ(focused.pixelColor(control->width() - 1, control->height() - 1), highlight);
        EXPECT_EQ(focused.pixelColor(control->width() / 2, control->height() - 10),
            unfocused.pixelColor(control->width() / 2, control->height() - 10));
        // Clicks reach the control through the mark.
        const QWidget* hit = control->childAt(1, control->height() / 2);
        EXPECT_TRUE(hit == nullptr || hit->objectName() != QLatin1String("FocusMark"));
        before->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(FocusMark::Shown(control));
        EXPECT_EQ(control->grab().toImage(), unfocused);
    }
}

} // namespace
