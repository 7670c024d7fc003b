#include "platform/gui/SteppedFirstPaint.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QEvent>
#include <QExposeEvent>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace SteppedFirstPaint {

namespace {

// A band: small enough that one takes a few milliseconds where fresh memory is slowest.
constexpr qint64 kBandBytes = 256 * 1024;
constexpr qint64 kBytesPerPixel = 4;
// The bands written in one turn of the event loop, all windows together, stop once this much
// time has gone: a third of the 30 ms a turn may take. Where memory is quick to touch, a window's
// whole backing store is written in one turn.
constexpr qint64 kTurnBudgetNs = 10'000'000;

qint64 RowBytes(const QWidget* window, int width)
{
    const double ratio = window->devicePixelRatioF();
    return std::max<qint64>(1, static_cast<qint64>(width * ratio * ratio * kBytesPerPixel));
}

// Writes the band of the window's backing store that starts at `nextRow` with the window's
// background, the store made at `size` first (and the rows counted from the top again) if it is
// not; moves `nextRow` past the band and returns the band. Only the background: the window's
// widgets are painted once, when it is exposed.
QRect WriteBand(QWidget* window, QBackingStore* store, const QSize& size, int& nextRow)
{
    if (store->size() != size) {
        store->resize(size);
        nextRow = 0;
    }
    const int rows = static_cast<int>(std::max<qint64>(1, kBandBytes / RowBytes(window, size.width())));
    const QRect band = QRect(0, nextRow, size.width(), rows) & QRect(QPoint(0, 0), size);
    store->beginPaint(QRegion(band));
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter painter(device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(band, window->palette().window());
    }
    store->endPaint();
    nextRow += rows;
    return band;
}

class Preparation : public QObject
{
public:
    explicit Preparation(QWidget* window)
        : QObject(window)
        , myWindow(window)
        , myHandle(window->windowHandle())
    {
        myHandle->installEventFilter(this);
    }

    const QWidget* Window() const { return myWindow; }
    bool Finished() const { return myFinished; }

    // Writes the next band; false once the preparation has ended (and the object is on its way
    // out).
    bool Step()
    {
        if (myFinished)
            return false;
        if (!myWindow->isVisible() || myHandle != myWindow->windowHandle()) {
            Finish();
            return false;
        }
        QBackingStore* store = myWindow->backingStore();
        const QSize size = myWindow->size();
        if (store == nullptr || size.isEmpty()) {
            Finish();
            return false;
        }
        const QRect band = WriteBand(myWindow, store, size, myNextRow);
        // The display reads the band too, and its own first reads of the memory are as slow:
        // they come a band at a time as well.
        store->flush(QRegion(band), myHandle);
        if (myNextRow >= size.height()) {
            Finish();
            return false;
        }
        return true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || myReleasing)
            return false;
        // An exposure is held until the backing store is ready; a window hidden meanwhile needs
        // none.
        myExposureHeld = myHandle->isExposed();
        return true;
    }

private:
    void Finish()
    {
        myFinished = true;
        // The handle is gone when the window stopped being one (given a parent).
        if (myHandle != nullptr)
            myHandle->removeEventFilter(this);
        deleteLater();
        if (!myWindow->isVisible())
            return;
        // The bands hold no picture of the window: all of it is painted anew.
        myWindow->update();
        if (myExposureHeld && myHandle != nullptr && myHandle->isExposed()) {
            myReleasing = true;
            QExposeEvent exposure(QRegion(QRect(QPoint(0, 0), myHandle->size())));
            QCoreApplication::sendEvent(myHandle, &exposure);
        }
    }

    QWidget* myWindow;
    QPointer<QWindow> myHandle;
    int myNextRow = 0;
    bool myExposureHeld = false;
    bool myReleasing = false;
    bool myFinished = false;
};

// While the windows behind wait and the one in front is ready, the driver looks again this often
// rather than at every turn.
constexpr int kHeldPollMs = 50;

// The windows being prepared, the newest (the one in front) first, and the timer that steps them
// at every turn of the event loop. One for the application, which owns it: the windows it steps
// together have no other owner in common (the lock-down's shields belong to the process-wide kiosk
// services, a test window to its session).
class FirstPaintDriver : public QObject
{
public:
    // The application's driver, made with its first window to prepare and gone with it. (The one
    // pointer kept across calls: nothing else is common to the windows.)
    static FirstPaintDriver& OfTheApplication()
    {
        static QPointer<FirstPaintDriver> instance;
        if (instance.isNull())
            instance = new FirstPaintDriver(QCoreApplication::instance());
        return *instance;
    }

    void Add(QWidget* window)
    {
        myPending.prepend(new Preparation(window));
        myTimer.start(0);
    }

    bool IsPending(const QWidget* window) const
    {
        return std::any_of(myPending.cbegin(), myPending.cend(), [window](const QPointer<Preparation>& p) {
            return !p.isNull() && !p->Finished() && p->Window() == window;
        });
    }

    void Hold(QWidget* window) { myHolding = window; }

    void Release(const QWidget* window)
    {
        if (window == nullptr || myHolding.data() != window)
            return;
        myHolding = nullptr;
        if (!myPending.isEmpty())
            myTimer.start(0);
    }

    void SetTurnBudget(qint64 ns) { myTurnBudgetNs = ns; }

private:
    explicit FirstPaintDriver(QCoreApplication* application)
        : QObject(application)
    {
        myTimer.setInterval(0);
        connect(&myTimer, &QTimer::timeout, this, &FirstPaintDriver::RunOneTurn);
    }

    void RunOneTurn()
    {
        myPending.removeAll(QPointer<Preparation>());
        if (myPending.isEmpty()) {
            myTimer.stop();
            return;
        }
        if (!myHolding.isNull() && !myHolding->isVisible())
            myHolding = nullptr;
        // Only the holding window's own bands while it holds the others back.
        const auto mayStep = [this](const QPointer<Preparation>& preparation) {
            return myHolding.isNull() || preparation->Window() == myHolding.data();
        };
        if (!mayStep(myPending.first())) {
            myTimer.setInterval(kHeldPollMs);
            return;
        }
        myTimer.setInterval(0);
        QElapsedTimer spent;
        spent.start();
        // At least one band a turn.
        while (!myPending.isEmpty() && mayStep(myPending.first())) {
            const QPointer<Preparation> first = myPending.first();
            if (!first->Step())
                myPending.removeAll(first);
            myPending.removeAll(QPointer<Preparation>());
            if (spent.nsecsElapsed() >= myTurnBudgetNs)
                break;
        }
        if (myPending.isEmpty())
            myTimer.stop();
    }

    QList<QPointer<Preparation>> myPending;
    QTimer myTimer;
    // The window that holds the windows behind it back, while it does.
    QPointer<QWidget> myHolding;
    qint64 myTurnBudgetNs = kTurnBudgetNs;
};

} // namespace

void Apply(QWidget* window)
{
    if (window == nullptr || !window->isWindow() || IsPending(window))
        return;
    const QSize size = window->size();
    if (RowBytes(window, size.width()) * size.height() <= kBandBytes)
        return;
    // The window's own handle, which its exposure comes to.
    window->winId();
    if (window->windowHandle() == nullptr || window->backingStore() == nullptr)
        return;
    FirstPaintDriver::OfTheApplication().Add(window);
}

void ApplyInFront(QWidget* window)
{
    Apply(window);
    if (IsPending(window))
        FirstPaintDriver::OfTheApplication().Hold(window);
}

void ReleaseWindowsBehind(const QWidget* window)
{
    FirstPaintDriver::OfTheApplication().Release(window);
}

bool WriteBandAhead(QWidget* window, const QSize& size, int& nextRow)
{
    if (window == nullptr || !window->isWindow() || window->isVisible() || size.isEmpty())
        return false;
    window->winId();
    QBackingStore* store = window->backingStore();
    if (store == nullptr)
        return false;
    if (store->size() == size && nextRow >= size.height())
        return false;
    WriteBand(window, store, size, nextRow);
    return nextRow < size.height();
}

void SetOneBandATurnForTesting(bool oneBand)
{
    FirstPaintDriver::OfTheApplication().SetTurnBudget(oneBand ? 0 : kTurnBudgetNs);
}

bool IsPending(const QWidget* window)
{
    return window != nullptr && FirstPaintDriver::OfTheApplication().IsPending(window);
}

} // namespace SteppedFirstPaint
