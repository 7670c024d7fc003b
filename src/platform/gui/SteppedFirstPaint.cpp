#include "platform/gui/SteppedFirstPaint.h"

#include <QBackingStore>
#include <QEvent>
#include <QExposeEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace SteppedFirstPaint {

namespace {

// About a third of the event loop's 30 ms where fresh memory is slowest.
constexpr qint64 kBandBytes = 256 * 1024;
constexpr qint64 kBytesPerPixel = 4;

const QString kHelperName = QStringLiteral("SteppedFirstPaint");

qint64 RowBytes(const QWidget* window, int width)
{
    const double ratio = window->devicePixelRatioF();
    return std::max<qint64>(1, static_cast<qint64>(width * ratio * ratio * kBytesPerPixel));
}

class Preparation : public QObject
{
public:
    explicit Preparation(QWidget* window)
        : QObject(window)
        , myWindow(window)
        , myHandle(window->windowHandle())
    {
        setObjectName(kHelperName);
        myHandle->installEventFilter(this);
        myTimer.setInterval(0);
        connect(&myTimer, &QTimer::timeout, this, &Preparation::Step);
        myTimer.start();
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
    void Step()
    {
        if (!myWindow->isVisible() || myHandle != myWindow->windowHandle()) {
            Finish();
            return;
        }
        QBackingStore* store = myWindow->backingStore();
        const QSize size = myWindow->size();
        if (store == nullptr || size.isEmpty()) {
            Finish();
            return;
        }
        if (store->size() != size) {
            store->resize(size);
            myNextRow = 0;
        }
        const int rows = static_cast<int>(std::max<qint64>(1, kBandBytes / RowBytes(myWindow, size.width())));
        const QRect band = QRect(0, myNextRow, size.width(), rows) & QRect(QPoint(0, 0), size);
        store->beginPaint(QRegion(band));
        if (QPaintDevice* device = store->paintDevice())
            myWindow->render(device, band.topLeft(), QRegion(band));
        store->endPaint();
        // The display reads the band too, and its own first reads of the memory are as slow:
        // they come a band at a time as well, and the window shows its picture as it is made.
        store->flush(QRegion(band), myHandle);
        myNextRow += rows;
        if (myNextRow >= size.height())
            Finish();
    }

    void Finish()
    {
        myTimer.stop();
        myHandle->removeEventFilter(this);
        if (myWindow->isVisible()) {
            // The bands hold no picture of the window: all of it is painted anew.
            myWindow->update();
            if (myExposureHeld && myHandle->isExposed()) {
                myReleasing = true;
                QExposeEvent exposure(QRegion(QRect(QPoint(0, 0), myHandle->size())));
                QPointer<Preparation> self(this);
                QCoreApplication::sendEvent(myHandle, &exposure);
                if (!self)
                    return;
            }
        }
        setObjectName(QString());
        deleteLater();
    }

    QWidget* myWindow;
    QWindow* myHandle;
    QTimer myTimer;
    int myNextRow = 0;
    bool myExposureHeld = false;
    bool myReleasing = false;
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
    new Preparation(window);
}

bool IsPending(const QWidget* window)
{
    return window != nullptr
        && window->findChild<QObject*>(kHelperName, Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace SteppedFirstPaint
