#include "ui/KeyboardReturn.h"

#include "ui/FrameworkWindow.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

namespace KeyboardReturn {

namespace {

// The windows that had the keyboard, the latest last; a few are enough to find one still open
// behind a box over a box.
constexpr qsizetype kRemembered = 8;

bool takesKeyboard(const QWindow* window)
{
    if (window == nullptr)
        return false;
    const Qt::WindowType type = window->type();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
        && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

class Watcher : public QObject
{
public:
    explicit Watcher(QObject* parent)
        : QObject(parent)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &Watcher::FocusWindowChanged);
    }

private:
    void FocusWindowChanged(QWindow* now)
    {
        if (now == nullptr || !takesKeyboard(now))
            return;
        myHad.removeIf([now](const QPointer<QWindow>& had) { return had.isNull() || had == now; });
        myHad.append(now);
        while (myHad.size() > kRemembered)
            myHad.removeFirst();
        // A box or another modal window hands the keyboard back as it goes; a window the student
        // works in is closed by the program, which shows what follows itself. A window deleted
        // while it has the keyboard goes without a change of the focus window being told (Qt
        // forgets it quietly).
        disconnect(myWatched);
        disconnect(myWatchedGoing);
        if (now->modality() == Qt::NonModal)
            return;
        myWatched = connect(now, &QWindow::visibleChanged, this, [this, now](bool visible) {
            if (!visible)
                ReturnKeyboard(now);
        });
        myWatchedGoing = connect(now, &QObject::destroyed, this, [this, now] { ReturnKeyboard(now); });
    }

    // The window that had the keyboard is going (hidden or deleted): the latest other window that
    // had it and still shows gets it back, at once, so that whatever the program does next with
    // the keyboard (a window it brings to the front) comes after and stands.
    void ReturnKeyboard(const QWindow* going)
    {
        disconnect(myWatched);
        disconnect(myWatchedGoing);
        const QWindow* focus = QGuiApplication::focusWindow();
        if (focus != nullptr && focus != going && focus->isVisible())
            return;
        const auto shows = [going](const QWindow* window) {
            return window != nullptr && window != going && window->isVisible() && window->isExposed();
        };
        // The latest window that had it and still shows; one that takes no keyboard now (a window
        // busy with what it shows next) takes it back itself.
        for (qsizetype i = myHad.size() - 1; i >= 0; --i) {
            QWindow* window = myHad.at(i);
            if (!shows(window))
                continue;
            if (takesKeyboard(window))
                window->requestActivate();
            return;
        }
        // None that had it shows (the window shown while a loading window had the keyboard): the
        // program's front window.
        for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
            const FrameworkWindow* front = FrameworkWindow::Window(i);
            QWindow* window = front != nullptr ? front->windowHandle() : nullptr;
            if (!shows(window))
                continue;
            if (takesKeyboard(window))
                window->requestActivate();
            return;
        }
    }

    QList<QPointer<QWindow>> myHad;
    QMetaObject::Connection myWatched;
    QMetaObject::Connection myWatchedGoing;
};

} // namespace

void Install()
{
    static QPointer<Watcher> watcher;
    if (watcher == nullptr && qApp != nullptr)
        watcher = new Watcher(qApp);
}

} // namespace KeyboardReturn
