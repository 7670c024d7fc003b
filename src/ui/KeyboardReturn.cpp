#include "ui/KeyboardReturn.h"

#include "ui/FrameworkWindow.h"
#include "ui/WindowActivation.h"

#include <QEvent>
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
        // A modal window is watched from the moment it shows: Qt gives it the keyboard as the
        // window system maps it, and a box that goes as soon as it came may go before Qt has heard
        // that it had the keyboard, which the X server then leaves on the root window.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event's kind first: an object being destroyed is asked nothing.
        if (event->type() == QEvent::Show && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->isTopLevel() && window->modality() != Qt::NonModal && takesKeyboard(window))
                Watch(window);
        }
        return false;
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
        // works in is closed by the program, which shows what follows itself.
        if (now->modality() != Qt::NonModal)
            Watch(now);
    }

    // Watches a modal window until it goes (hidden or deleted: a window deleted while it has the
    // keyboard goes without a change of the focus window being told, for Qt forgets it quietly).
    void Watch(QWindow* window)
    {
        if (myWatched.contains(window))
            return;
        myWatched.append(window);
        connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
            if (!visible)
                Going(window);
        });
        connect(window, &QObject::destroyed, this, [this, window] { Going(window); });
    }

    void Going(QWindow* window)
    {
        myWatched.removeAll(window);
        disconnect(window, nullptr, this, nullptr);
        ReturnKeyboard(window);
    }

    // The window that had the keyboard (or was given it as it showed) is going: the latest other
    // window that had it and still shows gets it back, at once, so that whatever the program does
    // next with the keyboard (a window it brings to the front) comes after and stands.
    void ReturnKeyboard(const QWindow* going)
    {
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
                WindowActivation::Activate(window);
            return;
        }
        // None that had it shows (the window shown while a loading window had the keyboard): the
        // program's front window, also one the window system has not shown yet (a loading window
        // over a short page goes before that), which gets it as it shows.
        for (int i = 0; i < FrameworkWindow::WindowCount(); ++i) {
            const FrameworkWindow* front = FrameworkWindow::Window(i);
            QWindow* window = front != nullptr ? front->windowHandle() : nullptr;
            if (window == nullptr || window == going || !window->isVisible()
                || window->windowStates().testFlag(Qt::WindowMinimized))
                continue;
            if (takesKeyboard(window))
                WindowActivation::Activate(window);
            return;
        }
    }

    QList<QPointer<QWindow>> myHad;
    // The modal windows shown or with the keyboard, until each goes; only compared, never reached
    // through (one is being destroyed as it goes).
    QList<const QWindow*> myWatched;
};

} // namespace

void Install()
{
    static QPointer<Watcher> watcher;
    if (watcher == nullptr && qApp != nullptr)
        watcher = new Watcher(qApp);
}

} // namespace KeyboardReturn
