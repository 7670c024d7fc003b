/*
 * Checks how controls follow a container that changes size, how a panel shows one of its pages,
 * and how a canvas hands mouse presses to its owner. A lock set on a control makes it take up the
 * container's change in width or height, and containers inside containers pass the change on. The
 * setters of EdgeLocks do this at once, even for hidden widgets, while a plain resize takes effect
 * through the resize event.
 */
#include "ui/EdgeLocks.h"

#include "support/QtPrinters.h"
#include "ui/Canvas.h"
#include "ui/PagePanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Three children tell the locks apart: one has none, one follows the width, one follows both
// directions.
TEST(EdgeLocks, LockedControlsFollowTheContainerAtOnceHiddenOrShown)
{
    QWidget container;
    container.resize(640, 200);
    auto* left = new QWidget(&container);
    left->setGeometry(10, 10, 100, 20);
    auto* right = new QWidget(&container);
    right->setGeometry(20, 40, 560, 20);
    auto* both = new QWidget(&container);
    both->setGeometry(30, 70, 300, 100);
    EdgeLocks::SetLocks(right, EdgeLocks::StretchWidth);
    EdgeLocks::SetLocks(both, EdgeLocks::StretchBoth);

    // The container grows from 640 to 700, so the locked widths gain 60: 560 becomes 620 and 300
    // becomes 360. Positions stay as they were.
    EdgeLocks::SetWidth(&container, 700); // hidden: no resize event arrives yet
    EXPECT_EQ(left->geometry(), QRect(10, 10, 100, 20));
    EXPECT_EQ(right->geometry(), QRect(20, 40, 620, 20));
    EXPECT_EQ(both->geometry(), QRect(30, 70, 360, 100));
    // The height falls from 200 to 150. Just the control with StretchBoth loses the 50, going from
    // 100 to 50.
    EdgeLocks::SetHeight(&container, 150);
    EXPECT_EQ(right->geometry(), QRect(20, 40, 620, 20));
    EXPECT_EQ(both->geometry(), QRect(30, 70, 360, 50));

    // Shown, a plain resize is followed through the resize event, and the pending event of the
    // earlier sizes moves nothing twice.
    container.show();
    // From 700 to 600 takes 100 off: 620 becomes 520 and 360 becomes 260. Counting an earlier
    // change again would give other widths.
    container.resize(600, 150);
    QApplication::processEvents();
    EXPECT_EQ(right->geometry(), QRect(20, 40, 520, 20));
    EXPECT_EQ(both->geometry(), QRect(30, 70, 260, 50));
}

TEST(EdgeLocks, ContainersPassTheChangeOnToTheirOwnLockedControls)
{
    QWidget window;
    window.resize(640, 200);
    auto* pages = new PagePanel(3, &window);
    EdgeLocks::SetGeometry(pages, 56, 90, 568, 100);
    EdgeLocks::SetLocks(pages, EdgeLocks::StretchWidth);
    auto* row = new QWidget(pages->Page(1));
    row->setGeometry(4, 4, 560, 20);
    EdgeLocks::SetLocks(row, EdgeLocks::StretchWidth);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages->Page(i)->geometry(), QRect(0, 0, 568, 100));

    // The extra 100 travels down the chain in this one call: the panel goes from 568 to 668, its
    // pages with it, and the row on page 1 from 560 to 660, although that page is not the one
    // showing.
    EdgeLocks::SetWidth(&window, 740);
    EXPECT_EQ(pages->geometry(), QRect(56, 90, 668, 100));
    EXPECT_EQ(pages->Page(2)->size(), QSize(668, 100));
    EXPECT_EQ(row->geometry(), QRect(4, 4, 660, 20));
    EdgeLocks::SetHeight(pages, 30);
    EXPECT_EQ(pages->Page(0)->size(), QSize(668, 30));
}

TEST(PagePanel, ShowsOnePageAtATime)
{
    PagePanel panel(4);
    EXPECT_EQ(panel.PageCount(), 4);
    EXPECT_EQ(panel.Value(), 0);
    EXPECT_FALSE(panel.Page(0)->isHidden());
    EXPECT_TRUE(panel.Page(1)->isHidden());
    panel.SetValue(2);
    EXPECT_EQ(panel.Value(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel.Page(i)->isHidden(), i != 2) << i;
    // With four pages the valid values are 0 to 3. Values just past either end are ignored, so
    // page 2 stays up.
    panel.SetValue(4);
    panel.SetValue(-1);
    EXPECT_EQ(panel.Value(), 2);
    EXPECT_EQ(panel.Page(4), nullptr);
}

// Sends one mouse event straight to the widget and, when out is given, copies back nothing but
// whether it was accepted.
void sendCanvasMouse(QWidget* widget, QEvent::Type type, QPoint at, QMouseEvent* out = nullptr)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    event.setAccepted(true);
    QApplication::sendEvent(widget, &event);
    if (out != nullptr)
        out->setAccepted(event.isAccepted());
}

TEST(Canvas, APressTakenByTheOwnerBringsItsRelease)
{
    QWidget parent;
    auto* canvas = new Canvas(&parent);
    canvas->resize(50, 50);
    bool take = false;
    QList<QPoint> downs;
    QList<QPoint> ups;
    QObject::connect(canvas, &Canvas::MouseDown, canvas, [&](int32_t x, int32_t y, bool& keep) {
        downs.append({ x, y });
        keep = take;
    });
    QObject::connect(canvas, &Canvas::MouseUp, canvas, [&](int32_t x, int32_t y) { ups.append({ x, y }); });

    // Never sent anywhere; it just carries the accepted flag out of the helper.
    QMouseEvent probe(QEvent::None, QPointF(), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    sendCanvasMouse(canvas, QEvent::MouseButtonPress, { 5, 6 }, &probe);
    EXPECT_FALSE(probe.isAccepted()); // not taken: it goes on to the parent
    sendCanvasMouse(canvas, QEvent::MouseButtonRelease, { 5, 6 });
    EXPECT_TRUE(ups.isEmpty());

    take = true;
    sendCanvasMouse(canvas, QEvent::MouseButtonPress, { 7, 8 }, &probe);
    EXPECT_TRUE(probe.isAccepted());
    // Outside the 50 pixel wide canvas, yet reported, because the press was taken. The release
    // after the refused press was not.
    sendCanvasMouse(canvas, QEvent::MouseButtonRelease, { 70, 8 });
    EXPECT_EQ(downs, (QList<QPoint> { { 5, 6 }, { 7, 8 } }));
    EXPECT_EQ(ups, (QList<QPoint> { { 70, 8 } }));
}

} // namespace
