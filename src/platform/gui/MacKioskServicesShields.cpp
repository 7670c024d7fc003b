// The shields over the screens while the displays are captured, and the window levels that lift
// the program's windows above them.
#include "lockdown/LockedWindowsKeeper.h"
#include "lockdown/RootWindowGaps.h"
#include "lockdown/X11Properties.h"
#include "lockdown/X11WindowStates.h"
#include "platform/gui/MacKioskServicesShared.h"
#include "platform/gui/SteppedFirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <utility>

namespace KioskShared = MacKioskServicesShared;
using KioskServices = MacKioskServices;

namespace MacKioskServicesShared {
namespace {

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

// On Wayland the compositor alone stacks the windows, and it put a shield shown after the quiz
// window in front of it (weston did: a black screen): no window of the program's own covers the
// desktop there, and the full-screen quiz window covers its screen.
bool shieldsCanStayBehind()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Watches the application while the stand-ins are in use: windows that appear are put above the
// shields when their level says so, and screens that come and go while the displays are captured
// get or lose their shield.
class LevelWatch : public QObject
{
public:
    LevelWatch()
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::screenAdded, this, [](QScreen* screen) {
            if (state().captured)
                addShield(screen);
            coverRootWindowGaps();
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, [](QScreen* screen) {
            if (QPointer<QWidget> shield = state().shields.take(screen))
                delete shield.data();
            // Once Qt has let the screen go.
            QTimer::singleShot(0, qApp, &coverRootWindowGaps);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Before it is mapped: a window whose level reaches the shields appears above them.
        if (widget->isWindow() && !isShield(widget)) {
            const bool above = KioskServices::WindowLevel(widget) >= KioskServices::kShieldingWindowLevel;
            if (above || widget->property(kLiftedProperty).toBool())
                lift(widget, above);
            if (above && state().keeper != nullptr)
                state().keeper->Showing(widget);
        }
        return false;
    }
};

// A shield over the rectangle, given its screen's geometry; full screen when it covers a screen.
QWidget* makeShield(const QRect& geometry, QScreen* screen)
{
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
    shield->setGeometry(geometry);
    shield->createWinId();
    if (screen != nullptr)
        shield->windowHandle()->setScreen(screen);
    // No workspace shows the desktop: the window manager reads this as it takes the shield in.
    X11WindowStates::SetOnEveryWorkspace(shield->windowHandle(), true);
    X11WindowStates::AskAbovePanels(shield->windowHandle(), true);
    // Not showFullScreen: that activates the window, and a shield never takes the focus.
    if (screen != nullptr)
        shield->setWindowState(Qt::WindowFullScreen);
    shield->show();
    // A screen's worth of fresh memory to paint black.
    SteppedFirstPaint::Apply(shield);
    return shield;
}

// The parts of the root window no screen covers (RootWindowGaps), in the program's pixels: the
// root window's are the primary screen's device pixels, counted from its top left as Qt counts.
QList<QRect> rootWindowGaps()
{
    xcb_connection_t* x = X11Properties::Connection();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (x == nullptr || primary == nullptr)
        return {};
    const X11Properties::RootSize root = X11Properties::SizeOfRoot(x);
    const qreal ratio = primary->devicePixelRatio();
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    return RootWindowGaps::Uncovered(QSize(qFloor(root.width / ratio), qFloor(root.height / ratio)), screens);
}

} // namespace

bool isShield(const QWidget* widget)
{
    return widget->property(kShieldProperty).toBool();
}

void addShield(QScreen* screen)
{
    if (screen == nullptr || state().shields.value(screen) || !shieldsCanStayBehind())
        return;
    QWidget* shield = makeShield(screen->geometry(), screen);
    QObject::connect(screen, &QScreen::geometryChanged, shield, [shield](const QRect& r) {
        shield->setGeometry(r);
        coverRootWindowGaps();
    });
    state().shields.insert(screen, shield);
    if (state().keeper != nullptr)
        state().keeper->AddShield(shield, screen);
}

void coverRootWindowGaps()
{
    QList<QRect> gaps;
    if (state().captured && shieldsCanStayBehind())
        gaps = rootWindowGaps();
    QList<QRect> covered;
    for (const QPointer<QWidget>& shield : std::as_const(state().gapShields))
        if (shield)
            covered.append(shield->geometry());
    if (covered == gaps)
        return;
    const auto shields = std::exchange(state().gapShields, {});
    for (const QPointer<QWidget>& shield : shields)
        delete shield.data();
    for (const QRect& gap : std::as_const(gaps)) {
        QWidget* shield = makeShield(gap, nullptr);
        state().gapShields.append(shield);
        if (state().keeper != nullptr)
            state().keeper->AddShield(shield, nullptr);
    }
}

void removeShields()
{
    const auto shields = state().shields;
    state().shields.clear();
    for (const QPointer<QWidget>& shield : shields)
        delete shield.data();
    const auto gapShields = std::exchange(state().gapShields, {});
    for (const QPointer<QWidget>& shield : gapShields)
        delete shield.data();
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
    if (state().keeper == nullptr)
        return;
    if (above) {
        state().keeper->Keep(window);
        if (window->isVisible())
            window->raise();
    } else {
        state().keeper->LetGo(window);
    }
}

void ensureKeeper()
{
    if (state().watch != nullptr || qApp == nullptr)
        return;
    state().watch = new LevelWatch;
    state().watch->setParent(qApp);
    QObject::connect(state().watch, &QObject::destroyed, [] { state().watch = nullptr; });
    state().keeper = new LockedWindowsKeeper(qApp);
    QObject::connect(state().keeper, &QObject::destroyed, [] { state().keeper = nullptr; });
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

} // namespace MacKioskServicesShared

KioskServices::CGError MacKioskServices::CGCaptureAllDisplays()
{
    KioskShared::resolve(QStringLiteral("CGCaptureAllDisplays"), kCarbon, {});
    CGError status = kCGErrorSuccess;
    if (const auto injected = KioskShared::takeInjected(QStringLiteral("CGCaptureAllDisplays"))) {
        status = static_cast<CGError>(*injected);
    } else {
        KioskShared::ensureKeeper();
        KioskShared::state().captured = true;
        for (QScreen* screen : QGuiApplication::screens())
            KioskShared::addShield(screen);
        KioskShared::coverRootWindowGaps();
        KioskShared::state().keeper->SetCaptured(true);
    }
    KioskShared::record(QStringLiteral("CGCaptureAllDisplays"), {}, status);
    return status;
}

KioskServices::CGError MacKioskServices::CGReleaseAllDisplays()
{
    KioskShared::resolve(QStringLiteral("CGReleaseAllDisplays"), kCarbon, {});
    CGError status = kCGErrorSuccess;
    if (const auto injected = KioskShared::takeInjected(QStringLiteral("CGReleaseAllDisplays"))) {
        status = static_cast<CGError>(*injected);
    } else {
        KioskShared::state().captured = false;
        if (KioskShared::state().keeper != nullptr)
            KioskShared::state().keeper->SetCaptured(false);
        KioskShared::removeShields();
    }
    KioskShared::record(QStringLiteral("CGReleaseAllDisplays"), {}, status);
    return status;
}

KioskServices::CGWindowLevel MacKioskServices::CGShieldingWindowLevel(const char* library)
{
    const QStringList arguments { QString::fromLatin1(library) };
    KioskShared::resolve(QStringLiteral("CGShieldingWindowLevel"), library, arguments);
    KioskShared::record(QStringLiteral("CGShieldingWindowLevel"), arguments, kShieldingWindowLevel);
    return kShieldingWindowLevel;
}

KioskServices::WindowGroupRef MacKioskServices::GetWindowGroupOfClass(WindowClass windowClass)
{
    const QStringList arguments { QString::number(windowClass) };
    KioskShared::resolve(QStringLiteral("GetWindowGroupOfClass"), kCarbon, arguments);
    const WindowGroupRef group = KioskShared::groupOfClass(windowClass);
    KioskShared::record(QStringLiteral("GetWindowGroupOfClass"), arguments, static_cast<qint64>(group));
    return group;
}

KioskServices::OSStatus MacKioskServices::SetWindowGroupLevel(WindowGroupRef group, CGWindowLevel level)
{
    const QStringList arguments { QString::number(group), QString::number(level) };
    KioskShared::resolve(QStringLiteral("SetWindowGroupLevel"), kCarbon, arguments);
    OSStatus status = noErr;
    if (const auto injected = KioskShared::takeInjected(QStringLiteral("SetWindowGroupLevel"))) {
        status = static_cast<OSStatus>(*injected);
    } else if (group < 0x100 || !KioskShared::definedWindowClass(static_cast<WindowClass>(group - 0x100))) {
        status = paramErr;
    } else {
        KioskShared::ensureKeeper();
        KioskShared::state().groupLevels.insert(static_cast<WindowClass>(group - 0x100), level);
        KioskShared::applyLevels();
    }
    KioskShared::record(QStringLiteral("SetWindowGroupLevel"), arguments, status);
    return status;
}

KioskServices::OSStatus MacKioskServices::GetWindowGroupLevel(WindowGroupRef group, CGWindowLevel* level)
{
    const QStringList arguments { QString::number(group) };
    KioskShared::resolve(QStringLiteral("GetWindowGroupLevel"), kCarbon, arguments);
    OSStatus status = noErr;
    if (group < 0x100 || !KioskShared::definedWindowClass(static_cast<WindowClass>(group - 0x100)))
        status = paramErr;
    else if (level != nullptr)
        *level = KioskShared::state().groupLevels.value(static_cast<WindowClass>(group - 0x100), 0);
    KioskShared::record(QStringLiteral("GetWindowGroupLevel"), arguments, status);
    return status;
}

bool MacKioskServices::DisplaysCaptured()
{
    return KioskShared::state().captured;
}

QList<QWidget*> MacKioskServices::ShieldWindows()
{
    QList<QWidget*> shields;
    for (const QPointer<QWidget>& shield : std::as_const(KioskShared::state().shields))
        if (shield)
            shields.append(shield);
    for (const QPointer<QWidget>& shield : std::as_const(KioskShared::state().gapShields))
        if (shield)
            shields.append(shield);
    return shields;
}

KioskServices::CGWindowLevel MacKioskServices::WindowLevel(const QWidget* window)
{
    if (window == nullptr)
        return 0;
    const CGWindowLevel own = window->property(KioskShared::kWindowLevelProperty).toInt();
    return std::max(own, KioskShared::state().groupLevels.value(WindowClassOf(window), 0));
}

KioskServices::WindowClass MacKioskServices::WindowClassOf(const QWidget* window)
{
    if (window == nullptr || KioskShared::isShield(window))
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
