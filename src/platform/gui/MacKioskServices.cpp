#include "platform/gui/MacKioskServices.h"

#include "platform/FunctionNotFoundException.h"
#include "platform/gui/SteppedFirstPaint.h"
#include "platform/gui/X11Stacking.h"
#include "platform/gui/X11WindowStates.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

using KioskServices = MacKioskServices;

NSException::NSException(const QString& name, const QString& reason)
    : myName(name)
    , myReason(reason)
    , myWhat((name + QStringLiteral(": ") + reason).toUtf8())
{ }

namespace {

const char* const kCommandIDProperty = "pellidorMacCommandID";
const char* const kWindowLevelProperty = "pellidorMacWindowLevel";
const char* const kLiftedProperty = "pellidorLiftedAboveShields";
const char* const kShieldProperty = "pellidorKioskShield";

constexpr KioskServices::ObjcClass kNSWindowClass = 0x4E53; // any number that names nothing else

struct CocoaObject
{
    bool initialised = false;
    QPointer<QWidget> window;
};

struct InjectedFailure
{
    int remaining = 1;
    qint64 status = 0;
};

class ShieldKeeper;

struct KioskState
{
    QList<MacKioskCall> calls;
    QSet<QString> unresolvable;
    QHash<QString, QList<InjectedFailure>> injected;
    QSet<QString> throwingSelectors;

    KioskServices::SystemUIMode mode = KioskServices::kUIModeNormal;
    KioskServices::SystemUIOptions options = 0;
    bool captured = false;
    QHash<QScreen*, QPointer<QWidget>> shields;
    QHash<KioskServices::WindowClass, KioskServices::CGWindowLevel> groupLevels;

    QHash<QString, KioskServices::ObjcSelector> selectors;
    QHash<KioskServices::ObjcSelector, QString> selectorNames;
    QHash<KioskServices::ObjcId, CocoaObject> objects;
    KioskServices::ObjcId nextObject = 0x10000;

    ShieldKeeper* keeper = nullptr;
    // The ordinary windows the window manager is told stand above a shield.
    QList<QPointer<QWidget>> aboveShields;
    // The program's window that last had the keyboard, not a shield.
    QPointer<QWidget> lastActive;
    // The shields mapped again in the last second, to bring them below the program's windows.
    int remaps = 0;
    QElapsedTimer remapsSince;
    // A look at what the window manager hid is on its way; the workspace changed since the last.
    bool lookQueued = false;
    bool workspaceChanged = false;
    // The times the windows were brought back in the last second.
    int bringBacks = 0;
    QElapsedTimer bringBacksSince;
};

KioskState& state()
{
    static KioskState s;
    return s;
}

void addShield(QScreen* screen);
void lift(QWidget* window, bool above);
bool isShield(const QWidget* widget);
void keepAboveShield(QWidget* window);
void frontWindowsAboveShields();
void shieldsBelowTheirWindows();
void dialogAboveItsWindow(QWidget* dialog);
void lookForWhatTheWindowManagerHid();

// Watches the application while the stand-ins are in use: windows that appear are put above the
// shields when their level says so, and screens that come and go while the displays are captured
// get or lose their shield.
class ShieldKeeper : public QObject
{
public:
    ShieldKeeper()
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::screenAdded, this, [](QScreen* screen) {
            if (state().captured)
                addShield(screen);
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, [](QScreen* screen) {
            if (QPointer<QWidget> shield = state().shields.take(screen))
                delete shield.data();
        });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
            if (window == nullptr)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() != window)
                    continue;
                if (!isShield(widget))
                    state().lastActive = widget;
                else if (state().captured)
                    // A window manager that gave a shield the keyboard gives it back.
                    frontWindowsAboveShields();
            }
        });
        // The window manager restacked the windows (a window switcher, another program's window),
        // or took one in.
        X11Stacking::WatchStacking(this, [this] {
            QMetaObject::invokeMethod(this, &shieldsBelowTheirWindows, Qt::QueuedConnection);
            lookForWhatTheWindowManagerHid();
        });
        // It minimised a window, showed the desktop, or went to another workspace.
        X11WindowStates::WatchWindowManager(this, [](X11WindowStates::Change change) {
            if (change == X11WindowStates::Change::Workspace)
                state().workspaceChanged = true;
            lookForWhatTheWindowManagerHid();
        });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState now) {
            // Another program's window took the keyboard (a new window focused as it appears, a
            // window switcher): it stands under the shields, where the student cannot see it.
            if (now == Qt::ApplicationInactive && state().captured)
                QMetaObject::invokeMethod(this, &frontWindowsAboveShields, Qt::QueuedConnection);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Before it is mapped: a window whose level reaches the shields appears above them.
            if (widget->isWindow() && !isShield(widget)) {
                const bool above = KioskServices::WindowLevel(widget) >= KioskServices::kShieldingWindowLevel;
                if (above || widget->property(kLiftedProperty).toBool())
                    lift(widget, above);
                // The window system writes the window's own hints as it maps it, after this.
                if (above && state().captured)
                    dialogAboveItsWindow(widget);
            }
        } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
            && isShield(static_cast<QWidget*>(watched)) && state().captured) {
            // The shield stood in front of the program's windows after all: they come back.
            frontWindowsAboveShields();
        }
        return false;
    }
};

void ensureKeeper()
{
    if (state().keeper == nullptr && qApp != nullptr) {
        state().keeper = new ShieldKeeper;
        state().keeper->setParent(qApp);
        QObject::connect(state().keeper, &QObject::destroyed, [] { state().keeper = nullptr; });
    }
}

QString fourCharText(KioskServices::MenuCommand code)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(static_cast<char16_t>((code >> shift) & 0xFF));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString menuText(const QMenu* menu)
{
    if (menu == nullptr)
        return QStringLiteral("menu bar");
    return menu->objectName().isEmpty() ? menu->title() : menu->objectName();
}

void record(const QString& name, const QStringList& arguments, qint64 result, bool resolved = true)
{
    state().calls.append({ name, arguments, result, resolved });
}

// The lookup of a service by name: raises, after recording the attempt, when a test made it
// impossible to find.
void resolve(const QString& name, const char* library, const QStringList& arguments)
{
    if (state().unresolvable.contains(name)) {
        record(name, arguments, 0, false);
        throw FunctionNotFoundException(name, QString::fromLatin1(library));
    }
}

std::optional<qint64> takeInjected(const QString& name)
{
    auto found = state().injected.find(name);
    if (found == state().injected.end())
        return std::nullopt;
    std::optional<qint64> result;
    QList<InjectedFailure>& failures = *found;
    for (qsizetype i = 0; i < failures.size(); ++i) {
        if (--failures[i].remaining == 0) {
            result = failures[i].status;
            failures.removeAt(i--);
        }
    }
    if (failures.isEmpty())
        state().injected.erase(found);
    return result;
}

bool isShield(const QWidget* widget)
{
    return widget->property(kShieldProperty).toBool();
}

bool definedWindowClass(KioskServices::WindowClass windowClass)
{
    static const QSet<KioskServices::WindowClass> defined
        = { 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 20 };
    return defined.contains(windowClass);
}

KioskServices::WindowGroupRef groupOfClass(KioskServices::WindowClass windowClass)
{
    return definedWindowClass(windowClass) ? 0x100 + windowClass : 0;
}

// Whether Qt itself tells the window manager which window this one is transient for (from its
// transient parent, as it maps it): dialogs, tool windows and the like, not ordinary windows.
bool transientByKind(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen:
    case Qt::ToolTip:
    case Qt::Drawer:
    case Qt::Popup:
        return true;
    default:
        return false;
    }
}

QWidget* shieldOf(const QWidget* window)
{
    QWidget* shield = state().shields.value(window->screen());
    for (auto it = state().shields.cbegin(); shield == nullptr && it != state().shields.cend(); ++it)
        shield = it->data();
    return shield;
}

// Stays-on-top alone leaves the stacking among the windows that stay on top to the window
// manager, which raises the shield above the program's windows when a window switcher or a click
// picks it. An ordinary window of the program is made transient for its screen's shield instead,
// which every window manager keeps in front of the shield, raising it with the shield.
void keepAboveShield(QWidget* window)
{
    if (!state().captured || isShield(window) || transientByKind(window) || !window->isVisible()
        || !window->property(kLiftedProperty).toBool())
        return;
    QWidget* shield = shieldOf(window);
    if (shield == nullptr || window->windowHandle() == nullptr || shield->windowHandle() == nullptr)
        return;
    X11Stacking::SetTransientFor(window->windowHandle(), shield->windowHandle());
    window->raise();
    if (state().aboveShields.contains(window))
        return;
    state().aboveShields.append(window);
    QMetaObject::invokeMethod(qApp, &shieldsBelowTheirWindows, Qt::QueuedConnection);
}

// A window manager may show a window full screen where it stood in its frame, below the frame's
// title bar (fluxbox does, now and then, for a window that had a frame: the bar's height lower, its
// bottom off the screen, the shield showing above it). Asking for the screen's geometry again
// would be taken as leaving the full-screen state; a window placed so is shown full screen anew
// without a frame, which puts it where its screen is. Once the window manager has had the time to
// place it: one that has not placed the window yet has not given it the screen's size either.
void fillScreenOnceShown(QWidget* window)
{
    QPointer<QWidget> shown(window);
    QTimer::singleShot(500, qApp, [shown] {
        if (!shown || !state().captured || !shown->isVisible()
            || !(shown->windowState() & Qt::WindowFullScreen) || shown->screen() == nullptr
            || !X11Stacking::ShownFullScreen(shown->windowHandle()))
            return;
        const QRect screen = shown->screen()->geometry();
        if (shown->geometry().size() == screen.size() && shown->geometry().topLeft() != screen.topLeft())
            X11WindowStates::ShowFullScreenUndecorated(shown->windowHandle());
    });
}

// Once the window manager shows the window as the program asked: a window locked down asks for the
// full-screen state as the lock-down lifts it, and a window manager may refuse the full-screen
// state to a window that is transient for another (xfwm4 does), but keeps it on a window that
// became transient after. A window manager that never answers gets the hint after a while.
void keepAboveShieldOnceShown(QWidget* window, int triesLeft = 40)
{
    QPointer<QWidget> lifted(window);
    QTimer::singleShot(triesLeft == 40 ? 0 : 50, qApp, [lifted, triesLeft] {
        if (!lifted || !state().captured)
            return;
        const bool waitingForFullScreen = lifted->isVisible()
            && (lifted->windowState() & Qt::WindowFullScreen)
            && !X11Stacking::ShownFullScreen(lifted->windowHandle()) && X11Stacking::WindowManagerRuns();
        if (waitingForFullScreen && triesLeft > 0) {
            keepAboveShieldOnceShown(lifted, triesLeft - 1);
            return;
        }
        keepAboveShield(lifted);
        fillScreenOnceShown(lifted);
    });
}

// Not every window manager restacks a window as it becomes transient, nor after it lost the
// keyboard, nor takes a program's own raise (xfwm4 does none of these), and one maps a window above
// the windows transient for it (fluxbox). A shield the window manager's
// stacking shows above a window of the program is put below it: by the window manager, as a
// pager asks it to restack (openbox and fluxbox take that), else by mapping the shield again,
// which a window manager without it (xfwm4) stacks below the windows transient for it; that
// window fills the screen in front of it, so nothing shows meanwhile. A window manager that would
// keep it above all the same gets a few tries a second, not a loop.
void shieldsBelowTheirWindows()
{
    if (!state().captured)
        return;
    QElapsedTimer& since = state().remapsSince;
    if (!since.isValid() || since.elapsed() > 1000) {
        since.start();
        state().remaps = 0;
    }
    QSet<QWidget*> remapped;
    for (const QPointer<QWidget>& window : std::as_const(state().aboveShields)) {
        QWidget* shield = window ? shieldOf(window) : nullptr;
        if (shield == nullptr || remapped.contains(shield) || !window->isVisible() || !shield->isVisible()
            || !X11Stacking::StackedAbove(shield->windowHandle(), window->windowHandle()))
            continue;
        if (state().remaps >= 3) {
            // Once more when the second is over.
            QTimer::singleShot(1000 - static_cast<int>(std::min<qint64>(since.elapsed(), 1000)), qApp,
                &shieldsBelowTheirWindows);
            return;
        }
        ++state().remaps;
        remapped.insert(shield);
        if (X11Stacking::RestackBelow(shield->windowHandle(), window->windowHandle()))
            continue;
        shield->hide();
        shield->show();
    }
}

void letGoOfShield(QWidget* window)
{
    if (!state().aboveShields.removeAll(window))
        return;
    X11Stacking::ClearTransientFor(window->windowHandle());
}

// What the lock-down asked the window manager for a window of the program (every workspace, no
// minimise), taken back.
void backOnOneWorkspace(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (X11WindowStates::OnEveryWorkspace(handle))
        X11WindowStates::SetOnEveryWorkspace(handle, false);
    X11WindowStates::GiveBackQtsHints(handle);
}

// The program's window that stands in front during the lock-down: the one that last had the
// keyboard, else the first lifted ordinary window shown.
QWidget* frontWindow()
{
    QWidget* last = state().lastActive;
    if (last != nullptr && last->isVisible() && last->property(kLiftedProperty).toBool())
        return last;
    for (const QPointer<QWidget>& window : std::as_const(state().aboveShields))
        if (window && window->isVisible())
            return window;
    return nullptr;
}

// A dialog the program shows without a window of its own during the lock-down (a message box of
// the locked-down window) belongs to the window in front: the window manager keeps it above that
// window, which a click on the window would raise over a dialog of the application's alone.
void dialogAboveItsWindow(QWidget* dialog)
{
    if (dialog->windowType() != Qt::Dialog && dialog->windowType() != Qt::Sheet)
        return;
    QWindow* handle = dialog->windowHandle();
    QWidget* front = frontWindow();
    if (handle == nullptr || handle->transientParent() != nullptr || front == nullptr || front == dialog)
        return;
    handle->setTransientParent(front->windowHandle());
}

// Brings the program's windows back in front of the shields, and the keyboard to the window that
// last had it.
void frontWindowsAboveShields()
{
    if (!state().captured)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!isShield(window) && window->isVisible() && window->property(kLiftedProperty).toBool()) {
            keepAboveShield(window);
            window->raise();
        }
    }
    if (QWidget* front = QApplication::activeModalWidget())
        front->activateWindow();
    else if ((front = frontWindow()) != nullptr)
        front->activateWindow();
}

// The windows the lock-down keeps shown, shields first.
QList<QWidget*> lockedWindows()
{
    QList<QWidget*> windows = KioskServices::ShieldWindows();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!isShield(window) && window->isVisible() && window->property(kLiftedProperty).toBool()
            && window->windowHandle() != nullptr)
            windows.append(window);
    return windows;
}

// A window manager hides windows of its own: it minimises one (its minimise key or menu, a
// panel's button; openbox minimises the shield with the window transient for it), shows the
// desktop, or shows another workspace, and nothing brings them back, for the stacking of what
// shows does not change. While the displays are captured, the shields and the program's windows
// above them are on every workspace and offer no minimise, where the window manager takes that
// ask; what it hides all the same is shown again at once, shields first, the desktop it shows
// instead is left, and the program's window in front has the keyboard back, as after a change of
// workspace. A window manager that would hide them again and again gets a few tries a second, not
// a loop.
void bringBackWhatTheWindowManagerHid()
{
    KioskState& s = state();
    s.lookQueued = false;
    if (!s.captured)
        return;
    const bool workspaceChanged = std::exchange(s.workspaceChanged, false);
    const QList<QWidget*> windows = lockedWindows();
    bool hidden = X11WindowStates::ShowingDesktop();
    for (QWidget* window : windows) {
        QWindow* handle = window->windowHandle();
        if (!X11WindowStates::OnEveryWorkspace(handle))
            X11WindowStates::SetOnEveryWorkspace(handle, true);
        X11WindowStates::AskNoMinimise(handle);
        hidden = hidden || X11WindowStates::Hidden(handle);
    }
    if (!hidden && !workspaceChanged)
        return;
    QElapsedTimer& since = s.bringBacksSince;
    if (!since.isValid() || since.elapsed() > 1000) {
        since.start();
        s.bringBacks = 0;
    }
    if (s.bringBacks >= 5) {
        // Once more when the second is over.
        s.workspaceChanged = s.workspaceChanged || workspaceChanged;
        s.lookQueued = true;
        QTimer::singleShot(1000 - static_cast<int>(std::min<qint64>(since.elapsed(), 1000)), qApp,
            &bringBackWhatTheWindowManagerHid);
        return;
    }
    ++s.bringBacks;
    if (X11WindowStates::ShowingDesktop())
        X11WindowStates::StopShowingDesktop();
    for (QWidget* window : windows)
        if (X11WindowStates::Hidden(window->windowHandle()))
            X11WindowStates::ShowAgain(window->windowHandle());
    frontWindowsAboveShields();
}

void lookForWhatTheWindowManagerHid()
{
    if (!state().captured || state().lookQueued)
        return;
    state().lookQueued = true;
    QTimer::singleShot(0, qApp, &bringBackWhatTheWindowManagerHid);
}

void lift(QWidget* window, bool above)
{
    window->setProperty(kLiftedProperty, above);
    QWindow* handle = window->windowHandle();
    if (handle == nullptr)
        return; // not made yet: the show filter lifts it when it appears
    Qt::WindowFlags flags = handle->flags();
    if (above)
        flags |= Qt::WindowStaysOnTopHint;
    else if (!(window->windowFlags() & Qt::WindowStaysOnTopHint))
        flags &= ~Qt::WindowStaysOnTopHint;
    if (flags != handle->flags())
        handle->setFlags(flags);
    if (above) {
        keepAboveShieldOnceShown(window);
        if (window->isVisible())
            window->raise();
    } else {
        letGoOfShield(window);
        backOnOneWorkspace(window);
    }
}

// Puts every window whose level reaches the shields above them, and lets the others go.
void applyLevels()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (isShield(window))
            continue;
        const bool above = KioskServices::WindowLevel(window) >= KioskServices::kShieldingWindowLevel;
        if (above != window->property(kLiftedProperty).toBool())
            lift(window, above);
    }
}

// On Wayland the compositor alone stacks the windows, and it put a shield shown after the quiz
// window in front of it (weston did: a black screen): no window of the program's own covers the
// desktop there, and the full-screen quiz window covers its screen.
bool shieldsCanStayBehind()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void addShield(QScreen* screen)
{
    if (screen == nullptr || state().shields.value(screen) || !shieldsCanStayBehind())
        return;
    auto* shield = new QWidget(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    shield->setObjectName(QStringLiteral("KioskShield"));
    shield->setProperty(kShieldProperty, true);
    shield->setAttribute(Qt::WA_ShowWithoutActivating);
    shield->setAttribute(Qt::WA_QuitOnClose, false);
    shield->setFocusPolicy(Qt::NoFocus);
    shield->setAutoFillBackground(true);
    QPalette palette = shield->palette();
    palette.setColor(QPalette::Window, Qt::black);
    shield->setPalette(palette);
    shield->setWindowTitle(QStringLiteral("Pellidor"));
    shield->setGeometry(screen->geometry());
    shield->createWinId();
    shield->windowHandle()->setScreen(screen);
    QObject::connect(
        screen, &QScreen::geometryChanged, shield, [shield](const QRect& r) { shield->setGeometry(r); });
    state().shields.insert(screen, shield);
    // No workspace shows the desktop: the window manager reads this as it takes the shield in.
    X11WindowStates::SetOnEveryWorkspace(shield->windowHandle(), true);
    // Not showFullScreen: that activates the window, and a shield never takes the focus.
    shield->setWindowState(Qt::WindowFullScreen);
    shield->show();
    // A screen's worth of fresh memory to paint black.
    SteppedFirstPaint::Apply(shield);
}

void removeShields()
{
    const auto above = std::exchange(state().aboveShields, {});
    for (const QPointer<QWidget>& window : above)
        if (window)
            X11Stacking::ClearTransientFor(window->windowHandle());
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!isShield(window) && window->property(kLiftedProperty).toBool())
            backOnOneWorkspace(window);
    const auto shields = state().shields;
    state().shields.clear();
    for (const QPointer<QWidget>& shield : shields)
        delete shield.data();
}

KioskServices::ObjcSelector selectorFor(const QString& name)
{
    KioskState& s = state();
    auto found = s.selectors.constFind(name);
    if (found != s.selectors.constEnd())
        return *found;
    const KioskServices::ObjcSelector selector
        = 0x5E1000 + static_cast<KioskServices::ObjcSelector>(s.selectors.size());
    s.selectors.insert(name, selector);
    s.selectorNames.insert(selector, name);
    return selector;
}

} // namespace

KioskServices::MenuCommand MacKioskServices::FourCharCode(const char (&code)[5])
{
    return (static_cast<MenuCommand>(static_cast<quint8>(code[0])) << 24)
        | (static_cast<MenuCommand>(static_cast<quint8>(code[1])) << 16)
        | (static_cast<MenuCommand>(static_cast<quint8>(code[2])) << 8) | static_cast<quint8>(code[3]);
}

KioskServices::OSStatus MacKioskServices::SetSystemUIMode(SystemUIMode mode, SystemUIOptions options)
{
    const QStringList arguments { QString::number(mode), QString::number(options) };
    resolve(QStringLiteral("SetSystemUIMode"), kCarbon, arguments);
    OSStatus status = noErr;
    if (const auto injected = takeInjected(QStringLiteral("SetSystemUIMode"))) {
        status = static_cast<OSStatus>(*injected);
    } else {
        state().mode = mode;
        state().options = options;
    }
    record(QStringLiteral("SetSystemUIMode"), arguments, status);
    return status;
}

KioskServices::OSStatus MacKioskServices::GetSystemUIMode(SystemUIMode* mode, SystemUIOptions* options)
{
    resolve(QStringLiteral("GetSystemUIMode"), kCarbon, {});
    if (mode != nullptr)
        *mode = state().mode;
    if (options != nullptr)
        *options = state().options;
    record(QStringLiteral("GetSystemUIMode"),
        { QString::number(state().mode), QString::number(state().options) }, noErr);
    return noErr;
}

KioskServices::OSStatus MacKioskServices::GetIndMenuItemWithCommandID(
    QMenu* menu, MenuCommand commandID, quint32 itemIndex, QMenu** outMenu, MenuItemIndex* outIndex)
{
    const QStringList arguments { menuText(menu), fourCharText(commandID), QString::number(itemIndex) };
    resolve(QStringLiteral("GetIndMenuItemWithCommandID"), kCarbon, arguments);
    OSStatus status = menuItemNotFoundErr;
    if (const auto injected = takeInjected(QStringLiteral("GetIndMenuItemWithCommandID"))) {
        status = static_cast<OSStatus>(*injected);
    } else {
        QList<QMenu*> menus;
        if (menu != nullptr) {
            menus.append(menu);
        } else {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* m = qobject_cast<QMenu*>(widget))
                    menus.append(m);
            // The whole menu bar, in a fixed order: by title, then as made.
            std::stable_sort(menus.begin(), menus.end(),
                [](const QMenu* a, const QMenu* b) { return a->title() < b->title(); });
        }
        quint32 seen = 0;
        for (QMenu* m : std::as_const(menus)) {
            const QList<QAction*> items = m->actions();
            for (qsizetype i = 0; i < items.size() && status != noErr; ++i) {
                const QVariant command = items[i]->property(kCommandIDProperty);
                if (command.isValid() && command.toUInt() == commandID && ++seen == itemIndex) {
                    if (outMenu != nullptr)
                        *outMenu = m;
                    if (outIndex != nullptr)
                        *outIndex = static_cast<MenuItemIndex>(i + 1);
                    status = noErr;
                }
            }
            if (status == noErr)
                break;
        }
    }
    QStringList recorded = arguments;
    if (status == noErr && outMenu != nullptr && outIndex != nullptr)
        recorded << menuText(*outMenu) << QString::number(*outIndex);
    record(QStringLiteral("GetIndMenuItemWithCommandID"), recorded, status);
    return status;
}

void MacKioskServices::SetItemCmd(QMenu* menu, MenuItemIndex item, quint16 cmdChar)
{
    const QStringList arguments { menuText(menu), QString::number(item), QString::number(cmdChar) };
    resolve(QStringLiteral("SetItemCmd"), kCarbon, arguments);
    if (!takeInjected(QStringLiteral("SetItemCmd")) && menu != nullptr) {
        if (QAction* action = menu->actions().value(item - 1, nullptr)) {
            if (cmdChar == 0)
                action->setShortcut(QKeySequence());
            else
                action->setShortcut(QKeySequence(QKeyCombination(
                    Qt::ControlModifier, static_cast<Qt::Key>(QChar(cmdChar).toUpper().unicode()))));
        }
    }
    record(QStringLiteral("SetItemCmd"), arguments, 0);
}

KioskServices::CGError MacKioskServices::CGCaptureAllDisplays()
{
    resolve(QStringLiteral("CGCaptureAllDisplays"), kCarbon, {});
    CGError status = kCGErrorSuccess;
    if (const auto injected = takeInjected(QStringLiteral("CGCaptureAllDisplays"))) {
        status = static_cast<CGError>(*injected);
    } else {
        ensureKeeper();
        state().captured = true;
        for (QScreen* screen : QGuiApplication::screens())
            addShield(screen);
        // The program's windows that were above the shields before stay above them.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (!isShield(window) && window->property(kLiftedProperty).toBool() && window->isVisible()) {
                keepAboveShieldOnceShown(window);
                window->raise();
            }
        }
    }
    record(QStringLiteral("CGCaptureAllDisplays"), {}, status);
    return status;
}

KioskServices::CGError MacKioskServices::CGReleaseAllDisplays()
{
    resolve(QStringLiteral("CGReleaseAllDisplays"), kCarbon, {});
    CGError status = kCGErrorSuccess;
    if (const auto injected = takeInjected(QStringLiteral("CGReleaseAllDisplays"))) {
        status = static_cast<CGError>(*injected);
    } else {
        state().captured = false;
        removeShields();
    }
    record(QStringLiteral("CGReleaseAllDisplays"), {}, status);
    return status;
}

KioskServices::CGWindowLevel MacKioskServices::CGShieldingWindowLevel(const char* library)
{
    const QStringList arguments { QString::fromLatin1(library) };
    resolve(QStringLiteral("CGShieldingWindowLevel"), library, arguments);
    record(QStringLiteral("CGShieldingWindowLevel"), arguments, kShieldingWindowLevel);
    return kShieldingWindowLevel;
}

KioskServices::WindowGroupRef MacKioskServices::GetWindowGroupOfClass(WindowClass windowClass)
{
    const QStringList arguments { QString::number(windowClass) };
    resolve(QStringLiteral("GetWindowGroupOfClass"), kCarbon, arguments);
    const WindowGroupRef group = groupOfClass(windowClass);
    record(QStringLiteral("GetWindowGroupOfClass"), arguments, static_cast<qint64>(group));
    return group;
}

KioskServices::OSStatus MacKioskServices::SetWindowGroupLevel(WindowGroupRef group, CGWindowLevel level)
{
    const QStringList arguments { QString::number(group), QString::number(level) };
    resolve(QStringLiteral("SetWindowGroupLevel"), kCarbon, arguments);
    OSStatus status = noErr;
    if (const auto injected = takeInjected(QStringLiteral("SetWindowGroupLevel"))) {
        status = static_cast<OSStatus>(*injected);
    } else if (group < 0x100 || !definedWindowClass(static_cast<WindowClass>(group - 0x100))) {
        status = paramErr;
    } else {
        ensureKeeper();
        state().groupLevels.insert(static_cast<WindowClass>(group - 0x100), level);
        applyLevels();
    }
    record(QStringLiteral("SetWindowGroupLevel"), arguments, status);
    return status;
}

KioskServices::OSStatus MacKioskServices::GetWindowGroupLevel(WindowGroupRef group, CGWindowLevel* level)
{
    const QStringList arguments { QString::number(group) };
    resolve(QStringLiteral("GetWindowGroupLevel"), kCarbon, arguments);
    OSStatus status = noErr;
    if (group < 0x100 || !definedWindowClass(static_cast<WindowClass>(group - 0x100)))
        status = paramErr;
    else if (level != nullptr)
        *level = state().groupLevels.value(static_cast<WindowClass>(group - 0x100), 0);
    record(QStringLiteral("GetWindowGroupLevel"), arguments, status);
    return status;
}

KioskServices::ObjcClass MacKioskServices::objc_lookUpClass(const char* name)
{
    const QString className = QString::fromLatin1(name);
    resolve(QStringLiteral("objc_lookUpClass"), kCocoa, { className });
    const ObjcClass result = className == QLatin1String("NSWindow") ? kNSWindowClass : 0;
    record(QStringLiteral("objc_lookUpClass"), { className }, static_cast<qint64>(result));
    return result;
}

KioskServices::ObjcSelector MacKioskServices::sel_registerName(const char* name)
{
    const QString selectorName = QString::fromLatin1(name);
    const ObjcSelector selector = selectorFor(selectorName);
    record(QStringLiteral("sel_registerName"), { selectorName }, static_cast<qint64>(selector));
    return selector;
}

KioskServices::ObjcId MacKioskServices::objc_msgSend(
    ObjcId receiver, ObjcSelector selector, quintptr argument)
{
    KioskState& s = state();
    const QString name = s.selectorNames.value(selector, QStringLiteral("(unknown selector)"));
    const QStringList arguments { QString::number(receiver), name, QString::number(argument) };
    ObjcId result = 0;
    auto raiseException = [&](const QString& reason) {
        record(QStringLiteral("objc_msgSend"), arguments, 0);
        throw NSException(QStringLiteral("NSInvalidArgumentException"), reason);
    };
    if (receiver == 0) {
        // A message to nil does nothing.
    } else if (s.throwingSelectors.contains(name)) {
        raiseException(QStringLiteral("-[NSWindow ") + name + QStringLiteral("]: raised on purpose"));
    } else if (receiver == kNSWindowClass) {
        if (name != QLatin1String("alloc"))
            raiseException(QStringLiteral("+[NSWindow ") + name + QStringLiteral("]: unrecognized selector"));
        result = s.nextObject++;
        s.objects.insert(result, CocoaObject());
    } else if (!s.objects.contains(receiver)) {
        raiseException(QStringLiteral("message ") + name + QStringLiteral(" sent to a deallocated instance"));
    } else if (name == QLatin1String("initWithWindowRef:")) {
        QWidget* found = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (argument != 0 && window->internalWinId() == argument)
                found = window;
        if (found != nullptr) {
            CocoaObject& object = s.objects[receiver];
            object.initialised = true;
            object.window = found;
            result = receiver;
        } else {
            // An initialiser that fails releases the object and answers nil.
            s.objects.remove(receiver);
        }
    } else if (name == QLatin1String("setLevel:")) {
        const CocoaObject object = s.objects.value(receiver);
        if (object.initialised && object.window) {
            ensureKeeper();
            object.window->setProperty(kWindowLevelProperty, static_cast<CGWindowLevel>(argument));
            applyLevels();
        }
    } else if (name == QLatin1String("release")) {
        s.objects.remove(receiver);
    } else {
        raiseException(QStringLiteral("-[NSWindow ") + name + QStringLiteral("]: unrecognized selector"));
    }
    record(QStringLiteral("objc_msgSend"), arguments, static_cast<qint64>(result));
    return result;
}

quintptr MacKioskServices::NativeWindowRef(QWidget* window)
{
    return window == nullptr ? 0 : static_cast<quintptr>(window->window()->winId());
}

void MacKioskServices::SetMenuItemCommandID(QAction* item, MenuCommand commandID)
{
    if (item != nullptr)
        item->setProperty(kCommandIDProperty, commandID);
}

bool MacKioskServices::DisplaysCaptured()
{
    return state().captured;
}

QList<QWidget*> MacKioskServices::ShieldWindows()
{
    QList<QWidget*> shields;
    for (const QPointer<QWidget>& shield : std::as_const(state().shields))
        if (shield)
            shields.append(shield);
    return shields;
}

KioskServices::CGWindowLevel MacKioskServices::WindowLevel(const QWidget* window)
{
    if (window == nullptr)
        return 0;
    const CGWindowLevel own = window->property(kWindowLevelProperty).toInt();
    return std::max(own, state().groupLevels.value(WindowClassOf(window), 0));
}

KioskServices::WindowClass MacKioskServices::WindowClassOf(const QWidget* window)
{
    if (window == nullptr || isShield(window))
        return 0;
    const Qt::WindowFlags flags = window->windowFlags();
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
        return 10; // help
    case Qt::Sheet:
        return 11;
    case Qt::Dialog:
        return 4; // movable modal
    case Qt::Tool:
        return (flags & Qt::WindowStaysOnTopHint) ? 8 : 5; // utility, floating
    case Qt::Drawer:
        return 20;
    case Qt::SplashScreen:
        return 13; // plain
    default:
        return (flags & Qt::FramelessWindowHint) ? 13 : 6; // plain, document
    }
}

void MacKioskServices::ResetForTesting()
{
    KioskState& s = state();
    removeShields();
    s.captured = false;
    s.groupLevels.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->setProperty(kWindowLevelProperty, QVariant());
        if (window->property(kLiftedProperty).toBool())
            lift(window, false);
        window->setProperty(kLiftedProperty, QVariant());
    }
    s.mode = kUIModeNormal;
    s.options = 0;
    s.calls.clear();
    s.unresolvable.clear();
    s.injected.clear();
    s.throwingSelectors.clear();
    s.objects.clear();
}

QList<MacKioskCall> MacKioskServices::Calls()
{
    return state().calls;
}

QStringList MacKioskServices::CallNames(const QStringList& only)
{
    QStringList names;
    for (const MacKioskCall& call : std::as_const(state().calls))
        if (only.isEmpty() || only.contains(call.name))
            names.append(call.name);
    return names;
}

void MacKioskServices::ClearCalls()
{
    state().calls.clear();
}

void MacKioskServices::SetUnresolvable(const QString& name, bool unresolvable)
{
    if (unresolvable)
        state().unresolvable.insert(name);
    else
        state().unresolvable.remove(name);
}

void MacKioskServices::InjectFailure(const QString& name, qint64 status, int occurrence)
{
    state().injected[name].append({ std::max(1, occurrence), status });
}

void MacKioskServices::InjectCocoaException(const QString& selectorName)
{
    state().throwingSelectors.insert(selectorName);
}
