#pragma once

#include "platform/gui/MacKioskServices.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class LockedWindowsKeeper;
class QObject;
class QScreen;
class QWidget;

// What the files of the kiosk stand-ins share: their one state (the system keeps it per process),
// the recording of calls, the windows' marks, and the steps one file's services ask of another's.
// MacKioskServices.cpp: the user-interface modes, the Cocoa runtime, the records and the test
// controls; MacKioskServicesMenus.cpp: the menu bar's command keys;
// MacKioskServicesShields.cpp: the shields and the window levels that lift windows above them,
// which it tells the keeper of the locked windows (LockedWindowsKeeper, a room of its own, with
// its own state). Main thread only.
namespace MacKioskServicesShared {

using KioskServices = MacKioskServices;

// The marks the stand-ins keep on the windows.
inline const char* const kWindowLevelProperty = "pellidorMacWindowLevel";
inline const char* const kLiftedProperty = "pellidorLiftedAboveShields";
inline const char* const kShieldProperty = "pellidorKioskShield";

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

    // What watches the application for the stand-ins (window levels, screens), and the keeper of
    // the locked windows they tell what to keep: made once, at the first call that needs them.
    QObject* watch = nullptr;
    LockedWindowsKeeper* keeper = nullptr;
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

// Starts watching the application, and the keeper, once.
void ensureKeeper();

} // namespace MacKioskServicesShared
