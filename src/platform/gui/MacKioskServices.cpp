// The user-interface modes, the Cocoa runtime's window level, the records of the calls and the
// test controls. The menus, the shields and the keeper are in files of their own
// (MacKioskServicesShared.h).
#include "platform/gui/MacKioskServices.h"

#include "lockdown/LockedWindowsKeeper.h"
#include "platform/FunctionNotFoundException.h"
#include "platform/gui/MacKioskServicesShared.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace KioskShared = MacKioskServicesShared;
using KioskServices = MacKioskServices;

// The joined text is built from the parameters, not the members, so it does not depend on the
// order in which the members are initialised.
NSException::NSException(const QString& name, const QString& reason)
    : myName(name)
    , myReason(reason)
    , myWhat((name + QStringLiteral(": ") + reason).toUtf8())
{ }

namespace MacKioskServicesShared {
namespace {

constexpr KioskServices::ObjcClass kNSWindowClass = 0x4E53; // any number that names nothing else

// Gives a name the same number each time it is asked for. Numbers follow the size of the table:
// the first name gets 0x5E1000, the second 0x5E1001. They stay unique only while no entry is
// removed, and ResetForTesting leaves both tables alone, so selectors a caller has kept still work
// after it.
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

KioskState& state()
{
    static KioskState s;
    return s;
}

void record(const QString& name, const QStringList& arguments, qint64 result, bool resolved)
{
    state().calls.append({ name, arguments, result, resolved });
}

// Callers run this before they change any state: a function marked unresolvable leaves only a
// record with resolved false, then throws.
void resolve(const QString& name, const char* library, const QStringList& arguments)
{
    if (state().unresolvable.contains(name)) {
        record(name, arguments, 0, false);
        throw FunctionNotFoundException(name, QString::fromLatin1(library));
    }
}

// Counts one call of the named function against each failure waiting for it. With status 5
// injected for occurrence 2, the first call lowers the count to 1 and gets nullopt, the second
// reaches 0, gets 5 and removes the entry. If two entries run out on the same call, both go and
// the one added later gives the status.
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
            // The removal moves the next entry into this index, so the index steps back; otherwise
            // that entry would miss its countdown for this call.
            failures.removeAt(i--);
        }
    }
    if (failures.isEmpty())
        state().injected.erase(found);
    return result;
}

} // namespace MacKioskServicesShared

KioskServices::OSStatus MacKioskServices::SetSystemUIMode(SystemUIMode mode, SystemUIOptions options)
{
    const QStringList arguments { QString::number(mode), QString::number(options) };
    KioskShared::resolve(QStringLiteral("SetSystemUIMode"), kCarbon, arguments);
    OSStatus status = noErr;
    // An injected status leaves the mode and options as they were, and the call is still recorded
    // with that status.
    if (const auto injected = KioskShared::takeInjected(QStringLiteral("SetSystemUIMode"))) {
        status = static_cast<OSStatus>(*injected);
    } else {
        KioskShared::state().mode = mode;
        KioskShared::state().options = options;
    }
    KioskShared::record(QStringLiteral("SetSystemUIMode"), arguments, status);
    return status;
}

KioskServices::OSStatus MacKioskServices::GetSystemUIMode(SystemUIMode* mode, SystemUIOptions* options)
{
    KioskShared::resolve(QStringLiteral("GetSystemUIMode"), kCarbon, {});
    if (mode != nullptr)
        *mode = KioskShared::state().mode;
    if (options != nullptr)
        *options = KioskShared::state().options;
    KioskShared::record(QStringLiteral("GetSystemUIMode"),
        { QString::number(KioskShared::state().mode), QString::number(KioskShared::state().options) }, noErr);
    return noErr;
}

KioskServices::ObjcClass MacKioskServices::objc_lookUpClass(const char* name)
{
    const QString className = QString::fromLatin1(name);
    KioskShared::resolve(QStringLiteral("objc_lookUpClass"), kCocoa, { className });
    // An unknown class gives 0, which objc_msgSend then treats as nil.
    const ObjcClass result = className == QLatin1String("NSWindow") ? KioskShared::kNSWindowClass : 0;
    KioskShared::record(QStringLiteral("objc_lookUpClass"), { className }, static_cast<qint64>(result));
    return result;
}

KioskServices::ObjcSelector MacKioskServices::sel_registerName(const char* name)
{
    const QString selectorName = QString::fromLatin1(name);
    const ObjcSelector selector = KioskShared::selectorFor(selectorName);
    KioskShared::record(QStringLiteral("sel_registerName"), { selectorName }, static_cast<qint64>(selector));
    return selector;
}

// The order of the branches matters: nil is answered first, so even a selector set to throw does
// nothing there, and such a selector raises before the receiver is looked up. A usual life is
// alloc on the class, initWithWindowRef: with a native handle, setLevel: and release. Only alloc
// and a successful initialiser give a result other than 0.
KioskServices::ObjcId MacKioskServices::objc_msgSend(
    ObjcId receiver, ObjcSelector selector, quintptr argument)
{
    KioskShared::KioskState& s = KioskShared::state();
    const QString name = s.selectorNames.value(selector, QStringLiteral("(unknown selector)"));
    const QStringList arguments { QString::number(receiver), name, QString::number(argument) };
    ObjcId result = 0;
    // Records the call itself, because the throw skips the record at the end of the function.
    auto raiseException = [&](const QString& reason) {
        KioskShared::record(QStringLiteral("objc_msgSend"), arguments, 0);
        throw NSException(QStringLiteral("NSInvalidArgumentException"), reason);
    };
    if (receiver == 0) {
        // A message to nil does nothing.
    } else if (s.throwingSelectors.contains(name)) {
        raiseException(QStringLiteral("-[NSWindow ") + name + QStringLiteral("]: raised on purpose"));
    } else if (receiver == KioskShared::kNSWindowClass) {
        if (name != QLatin1String("alloc"))
            raiseException(QStringLiteral("+[NSWindow ") + name + QStringLiteral("]: unrecognized selector"));
        // The reset does not set nextObject back, so an id from before it does not come to mean a
        // newer object.
        result = s.nextObject++;
        s.objects.insert(result, KioskShared::CocoaObject());
    } else if (!s.objects.contains(receiver)) {
        raiseException(QStringLiteral("message ") + name + QStringLiteral(" sent to a deallocated instance"));
    } else if (name == QLatin1String("initWithWindowRef:")) {
        QWidget* found = nullptr;
        // internalWinId reads the handle without creating one, so a window that has none yet
        // reports 0; the test for a zero argument keeps such windows from matching.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (argument != 0 && window->internalWinId() == argument)
                found = window;
        if (found != nullptr) {
            KioskShared::CocoaObject& object = s.objects[receiver];
            object.initialised = true;
            object.window = found;
            result = receiver;
        } else {
            // An initialiser that fails releases the object and answers nil.
            s.objects.remove(receiver);
        }
    } else if (name == QLatin1String("setLevel:")) {
        // An object that is not initialised or has no window is passed over without an exception,
        // and the call is still recorded.
        const KioskShared::CocoaObject object = s.objects.value(receiver);
        if (object.initialised && object.window) {
            KioskShared::ensureKeeper();
            object.window->setProperty(
                KioskShared::kWindowLevelProperty, static_cast<CGWindowLevel>(argument));
            KioskShared::applyLevels();
        }
    } else if (name == QLatin1String("release")) {
        // There is no retain count: one release forgets the object, and a later message to its id
        // raises the deallocated-instance exception. The level set on the window stays.
        s.objects.remove(receiver);
    } else {
        raiseException(QStringLiteral("-[NSWindow ") + name + QStringLiteral("]: unrecognized selector"));
    }
    KioskShared::record(QStringLiteral("objc_msgSend"), arguments, static_cast<qint64>(result));
    return result;
}

quintptr MacKioskServices::NativeWindowRef(QWidget* window)
{
    // Goes to the top-level window, the kind initWithWindowRef: searches, and winId creates the
    // native handle if there is none, so the value can be found there.
    return window == nullptr ? 0 : static_cast<quintptr>(window->window()->winId());
}

void MacKioskServices::ResetForTesting()
{
    // Undoes the effects on the windows before it empties the records. Object ids handed out
    // earlier are forgotten, so messages to them raise; selectors stay registered.
    KioskShared::KioskState& s = KioskShared::state();
    if (s.keeper != nullptr)
        s.keeper->SetCaptured(false);
    KioskShared::removeShields();
    s.captured = false;
    s.groupLevels.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->setProperty(KioskShared::kWindowLevelProperty, QVariant());
        // The mark is read before it is cleared below, since it tells which windows still have to
        // be lowered.
        if (window->property(KioskShared::kLiftedProperty).toBool())
            KioskShared::lift(window, false);
        window->setProperty(KioskShared::kLiftedProperty, QVariant());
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
    return KioskShared::state().calls;
}

QStringList MacKioskServices::CallNames(const QStringList& only)
{
    QStringList names;
    // An empty filter lets each name through; order and repeats are kept.
    for (const MacKioskCall& call : std::as_const(KioskShared::state().calls))
        if (only.isEmpty() || only.contains(call.name))
            names.append(call.name);
    return names;
}

void MacKioskServices::ClearCalls()
{
    KioskShared::state().calls.clear();
}

void MacKioskServices::SetUnresolvable(const QString& name, bool unresolvable)
{
    if (unresolvable)
        KioskShared::state().unresolvable.insert(name);
    else
        KioskShared::state().unresolvable.remove(name);
}

void MacKioskServices::InjectFailure(const QString& name, qint64 status, int occurrence)
{
    // The count starts from the next call that reaches takeInjected. Anything below 1 becomes 1,
    // since a count starting at 0 would drop to -1 and miss the test for zero. Further failures
    // for the same name are added beside those waiting.
    KioskShared::state().injected[name].append({ std::max(1, occurrence), status });
}

void MacKioskServices::InjectCocoaException(const QString& selectorName)
{
    // Matches by selector name whatever the non-nil receiver, and stays in force for repeated
    // messages until ResetForTesting.
    KioskShared::state().throwingSelectors.insert(selectorName);
}
