// Start-up as the student sees it on a real display: from starting the program to its start
// window mapped on the X display, measured from outside by a client of the same display that
// watches the screen's top-level windows. Goal: under 0.5 s. Beside it, the same for a Qt
// Widgets program that shows an empty window and nothing else: what Qt's own start-up costs on
// this display, which no change to the program can take away.
//
// Needs an X display (DISPLAY set), e.g. scripts/run-on-display.sh build-release/bench/window_startup_bench
#include "LoopbackProgramEnvironment.h"
#include "RunBenchmarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A connection to the display that reports every top-level window mapped on the first screen.
class MapWatcher
{
public:
    MapWatcher()
        : myConnection(xcb_connect(nullptr, nullptr))
    {
        // A display that was started a moment ago may not take connections yet.
        for (int attempt = 0; attempt < 50 && xcb_connection_has_error(myConnection) != 0; ++attempt) {
            xcb_disconnect(myConnection);
            QThread::msleep(100);
            myConnection = xcb_connect(nullptr, nullptr);
        }
        if (xcb_connection_has_error(myConnection) != 0)
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(myConnection)).data;
        myRoot = screen->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(myConnection, myRoot, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                myConnection, xcb_intern_atom(myConnection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (atom)
            myPidAtom = atom->atom;
        xcb_flush(myConnection);
        myUsable = myPidAtom != XCB_ATOM_NONE;
    }
    ~MapWatcher() { xcb_disconnect(myConnection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool Usable() const { return myUsable; }

    // Waits until a window of the process `pid` that is not a pop-up is mapped; false when none
    // was within the time.
    bool WaitForWindowOf(qint64 pid, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(myConnection)) {
                std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
                    continue;
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (!map->override_redirect && PidOf(map->window) == pid)
                    return true;
            }
            if (xcb_connection_has_error(myConnection) != 0)
                return false;
            pollfd descriptor { xcb_get_file_descriptor(myConnection), POLLIN, 0 };
            poll(&descriptor, 1, 5);
        }
        return false;
    }

private:
    qint64 PidOf(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(myConnection,
                xcb_get_property(myConnection, 0, window, myPidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return -1;
        uint32_t pid = 0;
        std::memcpy(&pid, xcb_get_property_value(reply.get()), 4);
        return pid;
    }

    xcb_connection_t* myConnection;
    xcb_window_t myRoot = 0;
    xcb_atom_t myPidAtom = XCB_ATOM_NONE;
    bool myUsable = false;
};

// Starts the program on the display and times it until its first window is mapped.
void TimeToWindow(benchmark::State& state, const QString& program)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display (run it through scripts/run-on-display.sh)");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        MapWatcher watcher;
        if (!watcher.Usable()) {
            state.SkipWithError("the display cannot be watched");
            break;
        }
        // The program's discovery request goes to this probe on 127.0.0.1 and nowhere else.
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress);
        QProcess process;
        process.setProcessEnvironment(LoopbackProgramEnvironment(QStringLiteral("xcb"), probe.localPort()));
        process.setProgram(program);
        QElapsedTimer clock;
        clock.start();
        process.start();
        if (!process.waitForStarted(10000)) {
            state.SkipWithError("the program did not start");
            break;
        }
        const bool mapped = watcher.WaitForWindowOf(process.processId(), 20000);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        process.kill();
        process.waitForFinished(5000);
        if (!mapped) {
            state.SkipWithError("no window of the program was mapped");
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_s"] = times.at(times.size() / 2);
    state.counters["fastest_s"] = times.front();
    state.counters["slowest_s"] = times.back();
}

// The program, to its start window.
void BM_ProgramToStartWindowMapped(benchmark::State& state)
{
    TimeToWindow(state, QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pellidor"));
}
BENCHMARK(BM_ProgramToStartWindowMapped)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// Qt alone: an empty window of a program that links only Qt Widgets.
void BM_BareQtToWindowMapped(benchmark::State& state)
{
    TimeToWindow(state, QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt_window"));
}
BENCHMARK(BM_BareQtToWindowMapped)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
