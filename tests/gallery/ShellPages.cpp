// The application shell's windows: the start window with discovered quizzes (ordinary and long
// names), the About window and the unhandled-error dialog.
#include "Gallery.h"
#include "app/PellidorGlobal.h"
#include "app/UnhandledErrorDialog.h"
#include "app/winAbout.h"
#include "app/winMainWindow.h"
#include "session/UDPListener.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"

#include <QMessageBox>

namespace {

// A discovery socket on an ephemeral loopback port, filled by hand with what servers announced.
UDPListener* sampleDiscovery(const QList<QPair<QString, QList<QPair<QString, QString>>>>& servers)
{
    // The sample socket listens on loopback only; it sends nothing.
    if (qEnvironmentVariableIsEmpty("PELLIDOR_DISCOVERY_BIND_ADDRESS"))
        qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
    // Port 0 lets the system pick a free port, so the gallery does not clash with a running
    // listener.
    auto* listener = new UDPListener(quint16(0));
    // The clock returns 0 at each call, so no time passes for the listener.
    listener->SetClock([] { return 0; });
    for (const auto& server : servers) {
        // Each server is an address with a list of pairs, and the two halves of a pair fill a
        // DiscoveredQuiz in order.
        DiscoveredServer entry;
        entry.RemoteAddress = server.first;
        for (const auto& quiz : server.second)
            entry.QuizzesOffered.append(DiscoveredQuiz { quiz.first, quiz.second });
        listener->DiscoveredServers.append(entry);
    }
    // Both start window pages ask for the window only after this, so the samples are in place by
    // then.
    PellidorGlobal::SetTheUDPListener(listener);
    return listener;
}

} // namespace

// Returns the shared window, not a new one, so changes made to it here stay with it.
QWidget* MakeStartWindowPage()
{
    sampleDiscovery({ { QStringLiteral("192.168.1.20"),
                          { { QStringLiteral("Algebra: Linear Equations"), QStringLiteral("Q-1") },
                              { QStringLiteral("Spelling Week 12"), QStringLiteral("Q-2") } } },
        { QStringLiteral("192.168.1.31"),
            { { QStringLiteral("World History Chapter 4 Review"), QStringLiteral("H-4") } } } });
    winMainWindow* window = winMainWindow::Shared();
    Named<CPListbox>(window, "lstQuizzes")->SetListIndex(1);
    return window;
}

QWidget* MakeStartWindowLongPage()
{
    QList<QPair<QString, QString>> quizzes;
    // Numbers the long names from 1 to 14, so rows with otherwise equal text can be told apart.
    for (int i = 1; i <= 14; ++i)
        quizzes.append({ GallerySamples::LongQuizName() + QStringLiteral(" #%1").arg(i),
            QStringLiteral("L-%1").arg(i) });
    sampleDiscovery({ { QStringLiteral("10.20.30.40"), quizzes } });
    winMainWindow* window = winMainWindow::Shared();
    Named<CPEditFieldBig>(window, "fldServerAddress")
        ->setText(QStringLiteral("quizzes.school-district.example.test/teachers/science/unit7-review"));
    // Setting a text leaves the cursor at its end, which scrolls a long address to its tail.
    // Moving it to 0 shows the beginning.
    Named<CPEditFieldBig>(window, "fldServerAddress")->setCursorPosition(0);
    window->turnOffStatus_Action();
    return window;
}

QWidget* MakeAboutPage()
{
    return winAbout::Shared();
}

QWidget* MakeErrorDialogPage()
{
    const QString report = UnhandledErrorDialog::ReportText(
        QStringLiteral("QuestionContainer.Initialize: the question has no answer choices."),
        { QStringLiteral("QuestionContainer \"QuestionContainer_7\" handling Timer") });
    // release() hands the dialog to the caller; otherwise it would be deleted on return.
    return UnhandledErrorDialog::MakeDialog(report).release();
}
