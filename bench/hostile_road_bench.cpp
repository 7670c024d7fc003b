// The longest the windows wait while the program works through the large and hostile downloads of
// the road tests (tests/app/display/HostileDownloadRoadTest.cpp): the whole program in this
// process, its windows and routes as on the student's desktop, connecting with "--connect=" to a
// teacher's server on a thread of its own (127.0.0.1 only), which sends the block at 200 MB/s.
// Watched from the connection until the download has ended and the test's page (or the word
// bank) is whole, or the download's message is up: the longest stretch of the event loop between
// two of its turns (`longest_stall_ms`, the most of the runs; goal: 100 ms on a quiet machine, in
// bench/FIGURES.md), and how long it all took (`whole_s`, the mean).
//
// The tests check the shape of this work on any machine (the steps, none large, the loop turning
// between them); how long a step holds the loop is this benchmark's, and a quiet machine's: beside
// other work the wall clock runs on while the machine gives the program no processor.
//
// Offscreen unless a platform is named; scripts/bench.sh runs it on a display as well, where the
// movie's media framework and graphics context are those of a desktop.
#include "PacedServerThread.h"
#include "WidgetBenchmarks.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/HostileBlocks.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSessionRoutes.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/BlockLimits.h"
#include "streams/SmartWriteBuffer.h"
#include "support/FrontWindow.h"
#include "support/ProgramInProcess.h"
#include "support/StartWindowClosing.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPListboxSmall.h"
#include "util/General.h"
#include "util/gui/GeneralDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>

namespace {

enum Road
{
    kBomb,
    kMillionWords,
    kPicture,
    kSound,
    kHundredThousandQuestions,
    kWordBank,
    kMovie,
};

QByteArray announced(const QByteArray& records)
{
    return TestPeers::CompressedAnnouncement(TestPeers::Compress(records), records.size());
}

QByteArray records(Quiz& quiz)
{
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

// What the teacher's server sends for the road, made once.
const QByteArray& announcementFor(Road road)
{
    static std::map<Road, QByteArray> made;
    auto found = made.find(road);
    if (found != made.end())
        return found->second;
    QByteArray announcement;
    switch (road) {
    case kBomb:
        announcement = TestPeers::CompressedAnnouncement(
            TestPeers::DeflateRepeated(0, 300 * 1024 * 1024), BlockLimits::kMaxBlockSize);
        break;
    case kMillionWords:
        announcement = announced(TestPeers::QuizWithWordBankRecords(1000000));
        break;
    case kPicture:
        announcement
            = announced(TestPeers::QuizWithPictureRecords(TestPeers::PictureBytes(50 * 1024 * 1024)));
        break;
    case kSound:
        announcement = TestPeers::QuizWithSilenceAnnouncement(qint64(200) * 1024 * 1024, true);
        break;
    case kHundredThousandQuestions: {
        Quiz quiz;
        quiz.name = QStringLiteral("Everything");
        quiz.author = QStringLiteral("Teacher");
        for (int i = 0; i < 100000; ++i)
            quiz.AddQuestion()->questionType = questionRecord::kFirstType + i % questionRecord::kTypeCount;
        announcement = announced(records(quiz));
        break;
    }
    case kWordBank:
        announcement = announced(TestPeers::QuizWithWordBankRecords(Quiz::kMostWordBankWords - 1));
        break;
    case kMovie: {
        Quiz quiz;
        TestPeers::MakeMovieQuiz(quiz);
        announcement = announced(records(quiz));
        break;
    }
    }
    return made.emplace(road, announcement).first->second;
}

// Whether the road has come to its end: the download's message is up, or the test's page (and its
// word bank) is whole.
bool roadEnded(Road road, bool messageShown)
{
    if (road == kBomb || road == kMillionWords)
        return messageShown;
    winTest* window = FrontWindow<winTest>();
    if (window == nullptr || window->TestLoadThread1()->IsRunning())
        return false;
    if (road != kWordBank)
        return true;
    const auto* list = window->findChild<CPListboxSmall*>(QStringLiteral("lstWordBank"));
    return list != nullptr && list->ListCount() == Quiz::kMostWordBankWords;
}

// The program as the student's desktop runs it, connected to the server by the command line; the
// message boxes are read and dismissed at once. Closes what it opened.
class ProgramRun
{
public:
    explicit ProgramRun(quint16 port)
        : myDiscoveryPort(TestPeers::FreeLoopbackUdpPort())
    {
        PointProgramAtLoopback(port, myDiscoveryPort);
        PellidorGlobal::SetRoutes(&myRoutes);
        General::SetReporter(&myDialogs);
        App().SetQuitForTesting([] {});
        myBoxWatch.setInterval(20);
        QObject::connect(&myBoxWatch, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible() || box->property("roadSeen").toBool())
                    continue;
                box->setProperty("roadSeen", true);
                myMessageShown = true;
                QTimer::singleShot(0, box, [box] { box->accept(); });
            }
        });
        myBoxWatch.start();
    }
    ~ProgramRun()
    {
        myBoxWatch.stop();
        EndProgramInProcess(&myDialogs);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void Connect() { App().Event_Open(QStringLiteral("pellidor --connect=127.0.0.1/Q1")); }
    bool MessageShown() const { return myMessageShown; }

private:
    const quint16 myDiscoveryPort;
    DesktopSessionRoutes myRoutes;
    DialogReporter myDialogs;
    QTimer myBoxWatch;
    bool myMessageShown = false;
};

// No sound server, wherever the benchmark runs: none where the sound client looks, and none it may
// start (the media framework's start on such a machine is the movie's road).
class NoSoundServer
{
public:
    NoSoundServer()
    {
        QFile settings(myFolder.filePath(QStringLiteral("client.conf")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("autospawn = no\n");
        qputenv("PULSE_RUNTIME_PATH", myFolder.path().toUtf8());
        qputenv("PULSE_CLIENTCONFIG", settings.fileName().toUtf8());
        qunsetenv("PULSE_SERVER");
    }
    ~NoSoundServer()
    {
        qunsetenv("PULSE_RUNTIME_PATH");
        qunsetenv("PULSE_CLIENTCONFIG");
    }
    NoSoundServer(const NoSoundServer&) = delete;
    NoSoundServer& operator=(const NoSoundServer&) = delete;

private:
    QTemporaryDir myFolder;
};

void BM_HostileRoad(benchmark::State& state)
{
    const auto road = static_cast<Road>(state.range(0));
    const QByteArray& announcement = announcementFor(road);
    std::unique_ptr<NoSoundServer> noSound;
    if (road == kMovie)
        noSound = std::make_unique<NoSoundServer>();
    double longest = 0;
    double whole = 0;
    bool ended = true;
    for (auto _ : state) {
        PacedServerThread server(announcement, 200'000'000);
        // No name to ask: the road is about the download.
        server.SetMode(3);
        ProgramRun program(server.Port());
        QElapsedTimer took;
        took.start();
        TestPeers::LoopWatch watch;
        program.Connect();
        ended = TestPeers::WaitFor([&] { return roadEnded(road, program.MessageShown()); }, 300000) && ended;
        watch.Stop();
        state.SetIterationTime(took.nsecsElapsed() / 1e9);
        longest = std::max(longest, static_cast<double>(watch.LongestMs()));
        whole += took.nsecsElapsed() / 1e9;
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["whole_s"] = whole / static_cast<double>(state.iterations());
    if (!ended)
        state.SetLabel("the road did not end as it should");
}

BENCHMARK(BM_HostileRoad)
    ->ArgName("road")
    ->DenseRange(kBomb, kMovie)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
