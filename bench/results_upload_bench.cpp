// The results upload to a healthy teacher's server over loopback: how long until the writer
// reports the results sent (the teacher's machine has acknowledged every byte), and how long
// until SendResults returns with the program's own wait step of 250 ms, after which the test
// window shows the results page. The acknowledgement of a short block comes with the teacher's
// delayed acknowledgement (40 ms on Linux when nothing goes back to carry it), well inside the
// first wait step: the results page should show no later than when the upload counted as done
// once the kernel had the bytes (bench/FIGURES.md has the figures of both).
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "results_upload_bench";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// The session with its quiz and record in reach.
class BenchSession : public ConnectionSocket
{
public:
    using ConnectionSocket::ConnectionSocket;
    using ConnectionSocket::theQuiz;
    using ConnectionSocket::theStudent;
};

// A session that has downloaded the sample quiz and answered it, the essay `essayBytes` long.
struct UploadRun
{
    explicit UploadRun(qint64 essayBytes)
        : session(std::make_unique<BenchSession>(windows))
    {
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.Names = { { QStringLiteral("Ann"), QString() } };
        session->SetAddress(QStringLiteral("127.0.0.1"));
        session->SetPort(server.Port());
        session->Connect();
        ready = TestPeers::WaitFor([&] { return session->Status() == ConnectionSocket::kTaking; }, 60000);
        TestPeers::RunPendingEvents();
        if (ready)
            TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent, essayBytes);
    }
    ~UploadRun() { session->abort(); }

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    std::unique_ptr<BenchSession> session;
    bool ready = false;
};

// range(0): the essay's length in bytes; range(1): the wait step of SendResults in milliseconds
// (1: the writer's own report; 250: the program's step, the results page).
void BM_ResultsUpload(benchmark::State& state)
{
    EnsureApplication();
    bool sent = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<UploadRun>(state.range(0));
        run->session->SetWaitStep(std::chrono::milliseconds(state.range(1)));
        sent = sent && run->ready;
        state.ResumeTiming();

        sent = run->session->SendResults() && sent;

        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    if (!sent)
        state.SetLabel("the results were not sent");
}

BENCHMARK(BM_ResultsUpload)
    ->Args({ 0, 1 })
    ->Args({ 1024 * 1024, 1 })
    ->Args({ 0, 250 })
    ->Args({ 1024 * 1024, 250 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
