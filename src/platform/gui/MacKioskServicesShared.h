#pragma once

#include "platform/gui/MacKioskServices.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QObject;
class QScreen;
class QWidget;

// What the files of the kiosk stand-ins share: their one state (the system keeps it per process),
// the recording of calls, the windows' marks, and the steps one file's services ask of another's.
// MacKioskServices.cpp: the user-interface modes, the Cocoa runtime, the records and the test
// controls; MacKioskServicesMenus.cpp: the menu bar's command keys;
// MacKioskServicesShields.cpp: the shields and the window levels that lift windows above them;
// MacKioskServicesKeeper.cpp: what keeps the lifted windows in front under a window manager.
// Main thread only.
namespace MacKioskServicesShared {

using KioskServices = MacKioskServices;

// The marks the stand-ins keep on the windows.
inline const char* const kWindowLevelProperty = "pellidorMacWindowLevel";
inline const char* const kLiftedProperty = "pellidorLiftedAboveShields";
inline const char* const kShieldProperty = "pellidorKioskShield";
// The full-screen state the program last asked for the window, whatever the window manager did
// since.
inline const char* const kWantsFullScreenProperty = "pellidorWantsFullScreen";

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
    // The shields over the parts of the root window no screen covers.
    QList<QPointer<QWidget>> gapShields;
    QHash<KioskServices::WindowClass, KioskServices::CGWindowLevel> groupLevels;

    QHash<QString, KioskServices::ObjcSelector> selectors;
    QHash<KioskServices::ObjcSelector, QString> selectorNames;
    QHash<KioskServices::ObjcId, CocoaObject> objects;
    KioskServices::ObjcId nextObject = 0x10000;

    // The keeper, while it watches the application.
    QObject* keeper = nullptr;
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
    // The look after the windows were brought back, once the window manager is done with it, and
    // how many looks found it not done yet.
    bool settling = false;
    int settleLooks = 0;
    // The times the windows were brought back in the last second.
    int bringBacks = 0;
    QElapsedTimer bringBacksSince;
};

KioskState& state();

// --- The records (MacKioskServices.cpp) ---
void record(const QString& name, const QStringList& arguments, qint64 result, bool resolved = true);
// The lookup of a service by name: raises, after recording the attempt, when a test made it
// impossible to find.
void resolve(const QString& name, const char* library, const QStringList& arguments);
// The status a test injected for this call of the service, if any.
std::optional<qint64> takeInjected(const QString& name);

// --- The shields and the levels (MacKioskServicesShields.cpp) ---
bool isShield(const QWidget* widget);
void addShield(QScreen* screen);
// Covers the parts of the root window no screen covers while the displays are captured, and
// nothing else.
void coverRootWindowGaps();
void removeShields();
// Lifts the window above the shields (above) or lets it go.
void lift(QWidget* window, bool above);
// Puts every window whose level reaches the shields above them, and lets the others go.
void applyLevels();

// --- The keeper (MacKioskServicesKeeper.cpp) ---
// Starts watching the application, once.
void ensureKeeper();
// Holds the keyboard for the program (X11KeyboardGrab), or lets it go.
void holdTheKeyboard(bool hold);
// Keeps the lifted window above its screen's shield once the window manager shows it as asked.
void keepAboveShieldOnceShown(QWidget* window, int triesLeft = 40);
// What the keeper asked of the window manager for the window, taken back; for every window at once
// as the shields go.
void letGo(QWidget* window);
void letGoOfEveryWindow();

} // namespace MacKioskServicesShared
