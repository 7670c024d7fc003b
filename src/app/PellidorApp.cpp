#include "app/PellidorApp.h"

#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "app/UnhandledErrorDialog.h"
#include "app/winMainWindow.h"
#include "platform/RuntimeException.h"
#include "platform/gui/SystemBrowser.h"
#include "session/ConnectionSocket.h"
#include "session/UDPListener.h"
#include "ui/FrameworkWindow.h"
#include "ui/Kiosk.h"
#include "ui/WindowActivation.h"
#include "util/DeletePool.h"
#include "util/General.h"
#include "util/LocalizedText.h"
#include "util/ProgramVersion.h"
#include "util/TemporaryFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QScopeGuard>
#include <exception>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcApp, "pellidor.app")

const QString kConnectOption = QStringLiteral("--connect=");

// Where an exception escaped, for the report: C++ exceptions carry no call stack of their own.
QStringList escapeSite(QObject* receiver, QEvent* event)
{
    QString site;
    if (receiver != nullptr) {
        site = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            site += QStringLiteral(" \"") + receiver->objectName() + QLatin1Char('"');
    }
    if (event != nullptr) {
        const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        const char* name = types.valueToKey(event->type());
        site += QStringLiteral(" handling ")
            + (name != nullptr ? QString::fromLatin1(name) : QString::number(event->type()));
    }
    return site.isEmpty() ? QStringList() : QStringList { site.trimmed() };
}
} // namespace

PellidorApp::ConnectOption PellidorApp::ParseConnectOption(const QString& commandLine)
{
    ConnectOption option;
    const qsizetype at = commandLine.indexOf(kConnectOption, 0, Qt::CaseInsensitive);
    if (at < 0)
        return option;
    option.found = true;
    const qsizetype start = at + kConnectOption.size();
    const qsizetype blank = commandLine.indexOf(QLatin1Char(' '), start);
    const QString argument = commandLine.mid(start, blank < 0 ? -1 : blank - start);
    option.address = argument.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('/'), 0, 0);
    if (argument.contains(QLatin1Char('/')))
        option.quizID = argument.section(QLatin1Char('/'), 1, 1);
    return option;
}

void PellidorApp::Event_Open()
{
    Event_Open(QCoreApplication::arguments().join(QLatin1Char(' ')));
}

void PellidorApp::Event_Open(const QString& commandLine)
{
    General::SetVersionFlagsFromSystem();
    // A run that was killed could not remove its temporary folder; this one does.
    TemporaryFolder::RemoveLeftBehind();

    // Discovery runs for the whole run, also when the program connects at once.
    auto* listener = new UDPListener();
    PellidorGlobal::SetTheUDPListener(listener);
    ListenForDiscovery(listener);
    listener->SendDiscoveryRequest();

    const ConnectOption option = ParseConnectOption(commandLine);
    if (!option.found) {
        ShowStartWindow();
        return;
    }
    // Unlike the start window's Connect, the command line always makes a local-network session.
    PellidorGlobal::Routes().ConnectToQuiz(option.address, option.quizID);
}

void PellidorApp::ShowStartWindow()
{
    winMainWindow::Shared()->show();
}

void PellidorApp::ListenForDiscovery(UDPListener* listener)
{
    // Discovery never makes a start window: it updates the one that is open.
    connect(
        listener, &UDPListener::UpdateMainWindowRequested, this, [] { winMainWindow::UpdateOpenWindow(); });
}

void PellidorApp::Event_Close()
{
    DeletePool::DeleteAll();
    TemporaryFolder::Remove();
}

bool PellidorApp::Event_UnhandledException(const QString& message, const QStringList& stack)
{
    const QString report = UnhandledErrorDialog::ReportText(message, stack);
    qCWarning(lcApp).noquote() << "Unhandled error:" << report;
    switch (UnhandledErrorDialog::Ask(report)) {
    case UnhandledErrorDialog::Quit:
        // The desktop is released first, whatever leaving the lock-down reports.
        try {
            Kiosk::ExitKioskMode();
        } catch (const std::exception& e) {
            qCWarning(lcApp) << "Leaving the lock-down before quitting failed:" << e.what();
        } catch (...) {
            qCWarning(lcApp) << "Leaving the lock-down before quitting failed.";
        }
        Quit();
        return true;
    case UnhandledErrorDialog::ContinueAnyway:
        return true;
    case UnhandledErrorDialog::ReportAndContinue:
        SystemBrowser::ShowURL(QString::fromLatin1(
            UnhandledErrorDialog::ReportMailAddress(report).toEncoded(QUrl::FullyEncoded)));
        return true;
    case UnhandledErrorDialog::NoChoice:
        break;
    }
    return false;
}

void PellidorApp::Quit()
{
    if (myQuitForTesting) {
        myQuitForTesting();
        return;
    }
    // exit() ends the event loop without Qt's own round of closing every window: the program's
    // windows have close guards of their own, and the start window's would ask to quit again.
    QCoreApplication::exit(0);
}

bool PellidorApp::RequestQuit()
{
    if (QuitRefused())
        return false;
    Quit();
    return true;
}

bool PellidorApp::QuitRefused()
{
    FrameworkWindow* refusing = nullptr;
    for (int i = 0; i < FrameworkWindow::WindowCount() && refusing == nullptr; ++i) {
        if (FrameworkWindow* window = FrameworkWindow::Window(i); window != nullptr && window->RefusesQuit())
            refusing = window;
    }
    // Answers that the teacher's machine has not acknowledged yet would be lost with the program.
    const bool sending = ConnectionSocket::ResultsGoingOut();
    if (refusing == nullptr && !sending)
        return false;
    // Ctrl+Q pressed again while the refusal stands is refused by that same box.
    if (myQuitRefusalShown)
        return true;
    QString explanation;
    if (refusing != nullptr) {
        refusing->show();
        refusing->raise();
        // Asked for through the looks, as Go Back asks: the window asked for the keyboard before
        // (a start window just shown) is looked at for a while, and a look could take it back.
        WindowActivation::Activate(refusing->windowHandle());
        explanation = refusing->QuitRefusalExplanation();
    }
    if (sending)
        explanation = kApp_QuitRefusedSending();
    myQuitRefusalShown = true;
    const auto shown = qScopeGuard([this] { myQuitRefusalShown = false; });
    // A box of its own: a locked-down quiz window fills the screen, and a sheet would hang from
    // whichever window the student was in.
    General::MessageBox(
        kApp_QuitRefused(), explanation.isEmpty() ? kApp_QuitRefusedExplain() : explanation, false, nullptr);
    return true;
}

// Qt hands the application's filter events bound for the web engine's own items too, whose classes
// the engine builds without run-time type information: UndefinedBehaviorSanitizer cannot read
// their type and would report the call that asks whether the receiver is a widget, which is sound
// on any QObject. The check is left out of this function only.
__attribute__((no_sanitize("vptr"))) bool PellidorApp::eventFilter(QObject* watched, QEvent* event)
{
    // The key reaches the window system's window first and the focused widget next: it is taken
    // once, at the widget. Where a menu item has the key (the start window's Quit), the item
    // takes it and no key press arrives here.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->isAutoRepeat() || key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_Q))
        return false;
    RequestQuit();
    return true;
}

// Key and English default of each of PellidorApp's texts.
const LocalizedText::Text PellidorApp::kApp_QuitRefused(u"PellidorApp.kApp_QuitRefused", u"Quiz Still Open");
const LocalizedText::Text PellidorApp::kApp_QuitRefusedExplain(u"PellidorApp.kApp_QuitRefusedExplain",
    u"Brelvox Pellidor cannot quit while a quiz is open. Finish the quiz in its window: "
    u"Done sends your answers to your teacher, and the quiz then closes.");
const LocalizedText::Text PellidorApp::kApp_QuitRefusedSending(u"PellidorApp.kApp_QuitRefusedSending",
    u"Brelvox Pellidor cannot quit while your answers are still going out to your teacher: quitting now "
    u"could lose them. Wait until the sending window has closed.");

QString PellidorApp::LongVersion() const
{
    return QStringLiteral("%1.%2.%3")
        .arg(ProgramVersion::Major())
        .arg(ProgramVersion::Minor())
        .arg(ProgramVersion::Third());
}

bool PellidorApp::DeliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver)
{
    QString message;
    try {
        return deliver();
    } catch (const RuntimeException& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message.clear();
    }
    // The dialog is the last line of defence: a failure of its own must not end the program.
    try {
        App().Event_UnhandledException(message, escapeSite(receiver, event));
    } catch (const std::exception& e) {
        qCWarning(lcApp) << "The unhandled-error dialog failed:" << e.what();
    } catch (...) {
        qCWarning(lcApp) << "The unhandled-error dialog failed.";
    }
    return false;
}

void PellidorApp::SetQuitForTesting(std::function<void()> quit)
{
    myQuitForTesting = std::move(quit);
}

PellidorApp::PellidorApp()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

PellidorApp& App()
{
    static PellidorApp* theApp = new PellidorApp();
    return *theApp;
}
