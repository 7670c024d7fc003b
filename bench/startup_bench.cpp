// Start-up to the start window: the application's open handler (version flags, the discovery
// socket and its one request, the command line) until the start window is shown and the event
// loop has settled, offscreen. The goal is well under a second on the development machine; the
// first, cold run carries the one-time costs (fonts, styles, the menu bar).
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "app/winMainWindow.h"
#include "peers/ScriptedWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

namespace {

class BenchRoutes : public SessionRoutes
{
public:
    SessionWindows& Windows() override { return windows; }
    void ShowConnectingWindow() override { }
    void ShowInternetQuiz(const QString&) override { }
    TestPeers::ScriptedWindows windows;
};

void startOnce()
{
    App().Event_Open(QStringLiteral("pellidor"));
    winMainWindow* window = winMainWindow::OpenWindow();
    if (window == nullptr || !window->isVisible())
        throw std::runtime_error("the start window did not open");
    QCoreApplication::processEvents();
}

void closeAgain()
{
    if (winMainWindow* window = winMainWindow::OpenWindow()) {
        window->amClosingMySelf = true;
        window->close();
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Discovery stays on this machine.
    qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    BenchRoutes routes;
    PellidorGlobal::SetRoutes(&routes);
    App().SetQuitForTesting([] {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeAgain();
    MainMenuBar::Release();
    PellidorGlobal::SetRoutes(nullptr);
    return 0;
}
