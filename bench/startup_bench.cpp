// Start-up to the start window, whose goal is well under a second on the development machine:
// - StartToStartWindow: the application's open handler (version flags, the discovery socket and
//   its one request, the command line) until the start window is shown and the event loop has
//   settled, offscreen; the first, cold run carries the one-time costs (fonts, styles, the menu bar).
// - ProgramToOpenHandler: the real program started as a process (offscreen) until its open handler
//   sends the discovery request, which it does just before it makes the start window: loading the
//   libraries and making the application. The two together are the time to the window.
#include "LoopbackProgramEnvironment.h"
#include "RunBenchmarks.h"
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "app/winMainWindow.h"
#include "fonts/TextFonts.h"
#include "ui/FrameworkWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

namespace {

class BenchRoutes : public SessionRoutes
{
public:
    void ConnectToQuiz(const QString&, const QString&) override { }
    void ShowInternetQuiz(const QString&) override { }
    FrameworkWindow* WindowHoldingUnsentAnswers() override { return nullptr; }
};

// The start window the program opened, found in its window list; null when none is open.
winMainWindow* openStartWindow()
{
    for (int i = 0; i < FrameworkWindow::WindowCount(); ++i)
        if (auto* window = qobject_cast<winMainWindow*>(FrameworkWindow::Window(i)))
            return window;
    return nullptr;
}

void startOnce()
{
    App().Event_Open(QStringLiteral("pellidor"));
    winMainWindow* window = openStartWindow();
    if (window == nullptr || !window->isVisible())
        throw std::runtime_error("the start window did not open");
    QCoreApplication::processEvents();
}

void closeAgain()
{
    if (winMainWindow* window = openStartWindow()) {
        window->HandOver();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PellidorGlobal::Release();
}

void BM_StartToStartWindow(benchmark::State& state)
{
    for (auto _ : state) {
        startOnce();
        state.PauseTiming();
        closeAgain();
        state.ResumeTiming();
    }
}
// The first run of the process: nothing made yet.
BENCHMARK(BM_StartToStartWindow)
    ->Name("StartToStartWindow/cold")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToStartWindow)->Name("StartToStartWindow/warm")->Unit(benchmark::kMillisecond);

void BM_ProgramToOpenHandler(benchmark::State& state)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pellidor");
    for (auto _ : state) {
        // The probe holds the discovery port of 127.0.0.1 alone: the program's request, sent from a
        // port of its own when it cannot bind that one, arrives here and nowhere else.
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress);
        QProcess process;
        process.setProcessEnvironment(
            LoopbackProgramEnvironment(QStringLiteral("offscreen"), probe.localPort()));
        process.setProgram(program);

        QElapsedTimer clock;
        clock.start();
        process.start();
        bool heard = false;
        while (!heard && clock.elapsed() < 20000) {
            if (probe.waitForReadyRead(50))
                heard = probe.receiveDatagram().data() == "BrelvoxServerRequest";
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        process.kill();
        process.waitForFinished(5000);
        if (!heard) {
            state.SkipWithError("the program sent no discovery request");
            break;
        }
    }
}
BENCHMARK(BM_ProgramToOpenHandler)
    ->Name("ProgramToOpenHandler")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Discovery stays on this machine.
    qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    app.setQuitOnLastWindowClosed(false);
    BenchRoutes routes;
    PellidorGlobal::SetRoutes(&routes);
    App().SetQuitForTesting([] {});
    const int result = RunBenchmarks(argc, argv);
    closeAgain();
    MainMenuBar::Release();
    PellidorGlobal::SetRoutes(nullptr);
    return result;
}
