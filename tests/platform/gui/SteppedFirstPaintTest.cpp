// A large window's first paint prepared over turns of the event loop: the exposure held until the
// window's backing store is made and written, the window then painted whole; small windows left
// alone; a window hidden, resized, deleted or made a child meanwhile; the windows behind a window in front
// held back until it releases them.
#include "platform/gui/SteppedFirstPaint.h"

#include "peers/WaitFor.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A widget that counts the paints the window's repaint manager gives it (a picture rendered of
// the window paints it too, outside any exposure).
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paintsOnScreen = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (window()->testAttribute(Qt::WA_Mapped))
            ++paintsOnScreen;
    }
};

class SteppedFirstPaintTest : public ::testing::Test
{
protected:
    void SetUp() override { SteppedFirstPaint::SetOneBandATurnForTesting(true); }
    void TearDown() override { SteppedFirstPaint::SetOneBandATurnForTesting(false); }
    // A top-level window of the given size with a child covering its top-left corner.
    std::unique_ptr<QWidget> MakeWindow(QSize size)
    {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(QRect(QPoint(40, 40), size));
        counter = new PaintCounter(window.get());
        counter->setGeometry(0, 0, 100, 100);
        return window;
    }
    // A window behind (1,200 x 900) and one in front of it (1,000 x 800), each shown and prepared
    // in that order, the one in front holding the other back if `frontHolds`.
    struct BackAndFront
    {
        std::unique_ptr<QWidget> back;
        PaintCounter* backCounter = nullptr;
        std::unique_ptr<QWidget> front;
        PaintCounter* frontCounter = nullptr;
    };
    BackAndFront ShowBackAndFront(bool frontHolds)
    {
        BackAndFront pair;
        pair.back = MakeWindow(QSize(1200, 900));
        pair.backCounter = counter;
        pair.front = MakeWindow(QSize(1000, 800));
        pair.frontCounter = counter;
        pair.back->show();
        SteppedFirstPaint::Apply(pair.back.get());
        pair.front->show();
        if (frontHolds)
            SteppedFirstPaint::ApplyInFront(pair.front.get());
        else
            SteppedFirstPaint::Apply(pair.front.get());
        return pair;
    }
    // Turns of the event loop until the window's first paint is no longer being prepared.
    static int TurnsWhilePending(const QWidget* window)
    {
        int turns = 0;
        while (SteppedFirstPaint::IsPending(window) && turns < 10000) {
            QCoreApplication::processEvents();
            ++turns;
        }
        return turns;
    }

    // Where the window's backing store keeps its pixels (offscreen, an image), or null.
    static const uchar* StoreMemory(QWidget* window)
    {
        QPaintDevice* device = window->backingStore()->paintDevice();
        return device != nullptr && device->devType() == QInternal::Image
            ? static_cast<QImage*>(device)->constBits()
            : nullptr;
    }

    PaintCounter* counter = nullptr;
};

TEST_F(SteppedFirstPaintTest, ALargeWindowIsPaintedOnlyOnceItsBackingStoreIsWritten)
{
    // 1,000 x 800 pixels: about three megabytes, a dozen bands.
    auto window = MakeWindow(QSize(1000, 800));
    window->show();
    SteppedFirstPaint::Apply(window.get());
    ASSERT_TRUE(SteppedFirstPaint::IsPending(window.get()));

    int turns = 0;
    while (SteppedFirstPaint::IsPending(window.get()) && turns < 10000) {
        QCoreApplication::processEvents();
        ++turns;
        if (SteppedFirstPaint::IsPending(window.get())) {
            // The exposure waits: nothing is painted on the screen meanwhile.
            EXPECT_FALSE(window->testAttribute(Qt::WA_Mapped));
            EXPECT_EQ(counter->paintsOnScreen, 0);
        }
    }
    // A dozen bands of a quarter of a megabyte.
    EXPECT_GE(turns, 10);
    EXPECT_EQ(window->backingStore()->size(), window->size());
    EXPECT_TRUE(TestPeers::WaitFor([&] { return counter->paintsOnScreen > 0; }));
    EXPECT_TRUE(window->testAttribute(Qt::WA_Mapped));
}

TEST_F(SteppedFirstPaintTest, WindowsPreparedTogetherAreEachPaintedOnceReady)
{
    auto [back, backCounter, front, frontCounter] = ShowBackAndFront(false);
    ASSERT_TRUE(SteppedFirstPaint::IsPending(back.get()));
    ASSERT_TRUE(SteppedFirstPaint::IsPending(front.get()));

    for (int turns = 0;
         (SteppedFirstPaint::IsPending(back.get()) || SteppedFirstPaint::IsPending(front.get()))
         && turns < 10000;
         ++turns) {
        QCoreApplication::processEvents();
        if (SteppedFirstPaint::IsPending(back.get())) {
            EXPECT_EQ(backCounter->paintsOnScreen, 0);
        }
        if (SteppedFirstPaint::IsPending(front.get())) {
            EXPECT_EQ(frontCounter->paintsOnScreen, 0);
        }
    }
    EXPECT_EQ(back->backingStore()->size(), back->size());
    EXPECT_EQ(front->backingStore()->size(), front->size());
    EXPECT_TRUE(TestPeers::WaitFor(
        [&] { return backCounter->paintsOnScreen > 0 && frontCounter->paintsOnScreen > 0; }));
}

TEST_F(SteppedFirstPaintTest, AWindowInFrontHoldsTheWindowsBehindBackUntilItReleasesThem)
{
    auto [back, backCounter, front, frontCounter] = ShowBackAndFront(true);

    TurnsWhilePending(front.get());
    EXPECT_TRUE(TestPeers::WaitFor([&] { return frontCounter->paintsOnScreen > 0; }));
    // Held back: not one band in all those turns.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(SteppedFirstPaint::IsPending(back.get()));
    EXPECT_EQ(backCounter->paintsOnScreen, 0);
    EXPECT_NE(back->backingStore()->size(), back->size());

    // Releasing another window changes nothing; releasing the one in front lets them go.
    SteppedFirstPaint::ReleaseWindowsBehind(back.get());
    QCoreApplication::processEvents();
    EXPECT_NE(back->backingStore()->size(), back->size());
    SteppedFirstPaint::ReleaseWindowsBehind(front.get());
    TurnsWhilePending(back.get());
    EXPECT_FALSE(SteppedFirstPaint::IsPending(back.get()));
    EXPECT_EQ(back->backingStore()->size(), back->size());
    EXPECT_TRUE(TestPeers::WaitFor([&] { return backCounter->paintsOnScreen > 0; }));
}

TEST_F(SteppedFirstPaintTest, TheWindowsBehindGoOnWhenTheWindowInFrontIsHiddenOrDeleted)
{
    for (const bool deleted : { false, true }) {
        SCOPED_TRACE(deleted ? "deleted" : "hidden");
        auto [back, backCounter, front, frontCounter] = ShowBackAndFront(true);
        TurnsWhilePending(front.get());
        ASSERT_TRUE(SteppedFirstPaint::IsPending(back.get()));
        if (deleted)
            front.reset();
        else
            front->hide();
        // The driver looks again at a slower pace while it waits.
        EXPECT_TRUE(TestPeers::WaitFor([&] { return !SteppedFirstPaint::IsPending(back.get()); }));
        EXPECT_EQ(back->backingStore()->size(), back->size());
    }
}

TEST_F(SteppedFirstPaintTest, ASmallWindowIsPaintedAsUsual)
{
    // 300 x 200 pixels fit in one band.
    auto window = MakeWindow(QSize(300, 200));
    window->show();
    SteppedFirstPaint::Apply(window.get());
    EXPECT_FALSE(SteppedFirstPaint::IsPending(window.get()));
    EXPECT_TRUE(TestPeers::WaitFor([&] { return counter->paintsOnScreen > 0; }));
}

TEST_F(SteppedFirstPaintTest, AWindowResizedMeanwhileIsPreparedAtItsNewSize)
{
    auto window = MakeWindow(QSize(1000, 800));
    window->show();
    SteppedFirstPaint::Apply(window.get());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(SteppedFirstPaint::IsPending(window.get()));
    window->resize(1100, 900);

    TurnsWhilePending(window.get());
    EXPECT_FALSE(SteppedFirstPaint::IsPending(window.get()));
    EXPECT_EQ(window->backingStore()->size(), QSize(1100, 900));
    EXPECT_TRUE(TestPeers::WaitFor([&] { return counter->paintsOnScreen > 0; }));
}

TEST_F(SteppedFirstPaintTest, AWindowHiddenMeanwhileEndsThePreparationAndPaintsWhenShownAgain)
{
    auto window = MakeWindow(QSize(1000, 800));
    window->show();
    SteppedFirstPaint::Apply(window.get());
    QCoreApplication::processEvents();
    window->hide();
    EXPECT_LE(TurnsWhilePending(window.get()), 2);
    EXPECT_EQ(counter->paintsOnScreen, 0);

    window->show();
    EXPECT_TRUE(TestPeers::WaitFor([&] { return counter->paintsOnScreen > 0; }));
}

// A window made ahead of its showing: its backing store written band by band while it stays
// hidden and unpainted, then shown at that size into the very memory written; at another size it
// gets a store of that size as any window does.
TEST_F(SteppedFirstPaintTest, AHiddenWindowWrittenAheadIsPaintedIntoTheMemoryWritten)
{
    for (const QSize shownAt : { QSize(1000, 800), QSize(900, 700) }) {
        SCOPED_TRACE(shownAt.width());
        auto window = MakeWindow(QSize(1000, 800));
        int nextRow = 0;
        int bands = 1;
        while (SteppedFirstPaint::WriteBandAhead(window.get(), QSize(1000, 800), nextRow) && bands < 100)
            ++bands;
        // A dozen bands of a quarter of a megabyte.
        EXPECT_GE(bands, 10);
        EXPECT_LE(bands, 14);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->testAttribute(Qt::WA_WState_ExplicitShowHide));
        QCoreApplication::processEvents();
        EXPECT_EQ(counter->paintsOnScreen, 0);
        ASSERT_NE(window->backingStore(), nullptr);
        EXPECT_EQ(window->backingStore()->size(), QSize(1000, 800));
        const uchar* written = StoreMemory(window.get());
        ASSERT_NE(written, nullptr);
        EXPECT_FALSE(SteppedFirstPaint::WriteBandAhead(window.get(), QSize(1000, 800), nextRow))
            << "nothing more to write";

        window->resize(shownAt);
        window->show();
        SteppedFirstPaint::Apply(window.get());
        TurnsWhilePending(window.get());
        EXPECT_TRUE(TestPeers::WaitFor([&] { return counter->paintsOnScreen > 0; }));
        EXPECT_EQ(window->backingStore()->size(), shownAt);
        if (shownAt == QSize(1000, 800)) {
            EXPECT_EQ(StoreMemory(window.get()), written);
        }
        int row = 0;
        EXPECT_FALSE(SteppedFirstPaint::WriteBandAhead(window.get(), shownAt, row)) << "a shown window";
        EXPECT_EQ(row, 0);
    }
}

TEST_F(SteppedFirstPaintTest, AWindowMadeAChildMeanwhileEndsThePreparation)
{
    // A new parent takes the window's own handle away with its backing store.
    QWidget parent;
    parent.resize(1200, 900);
    auto window = MakeWindow(QSize(1000, 800));
    window->show();
    SteppedFirstPaint::Apply(window.get());
    QCoreApplication::processEvents();
    ASSERT_TRUE(SteppedFirstPaint::IsPending(window.get()));
    window->setParent(&parent);
    window->show();
    EXPECT_LE(TurnsWhilePending(window.get()), 2);

    parent.show();
    EXPECT_TRUE(TestPeers::WaitFor([&] { return counter->paintsOnScreen > 0; }));
    window.reset();
}

TEST_F(SteppedFirstPaintTest, AWindowDeletedMeanwhileLeavesNothingBehind)
{
    auto window = MakeWindow(QSize(1000, 800));
    window->show();
    const QObjectList before = window->children();
    SteppedFirstPaint::Apply(window.get());
    QCoreApplication::processEvents();
    ASSERT_TRUE(SteppedFirstPaint::IsPending(window.get()));
    // What the preparation hangs on the window.
    QList<QPointer<QObject>> added;
    for (QObject* child : window->children()) {
        if (!before.contains(child))
            added.append(child);
    }
    ASSERT_FALSE(added.isEmpty());
    window.reset();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (const QPointer<QObject>& object : added)
        EXPECT_EQ(object, nullptr);
}

} // namespace
