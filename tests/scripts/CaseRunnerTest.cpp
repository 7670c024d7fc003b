// The case runner (scripts/run-cases.sh), which CTest runs the display programs through, run here
// on this very program: its subject cases below are disabled, and run only when a test starts the
// runner on them. Each counts its runs in a folder the test gives it, so the tests see which case
// ran how often, whatever order the cases ran in.
#include "peers/WaitFor.h"
#include "support/EngineStall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

namespace {

const char* const kStateFolder = "CASE_RUNNER_STATE";

// Counts one more run of the subject case, and returns how many there have been.
int CountRun(const char* name)
{
    QFile file(QDir(qEnvironmentVariable(kStateFolder)).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::Append))
        return 0;
    file.write("x");
    file.close();
    return static_cast<int>(file.size());
}

TEST(DISABLED_Subject, Passes)
{
    CountRun("Passes");
}

TEST(DISABLED_Subject, AlsoPasses)
{
    CountRun("AlsoPasses");
}

TEST(DISABLED_Subject, StallsOnce)
{
    if (CountRun("StallsOnce") == 1)
        EngineStall::Report(EngineStall::Kind::ServedNeverCommitted, "the page never committed");
}

TEST(DISABLED_Subject, StallsEveryTime)
{
    CountRun("StallsEveryTime");
    EngineStall::Report(EngineStall::Kind::ServedNeverCommitted, "the page never committed");
}

// What a wait for a page of the host had come to as it gave up, judged as the wait judges it
// (WebPageWaits::Loaded): the view still loading, the host asked for nothing.
::testing::AssertionResult EndOfAWaitWithNothingAsked(bool loadingPageWaitedFor, bool finishedAPage)
{
    EngineStall::PageWaitEnd end;
    end.loading = true;
    end.hostAskedNothing = true;
    end.loadingPageWaitedFor = loadingPageWaitedFor;
    end.finishedAPage = finishedAPage;
    return EngineStall::Judge(end, "waited for the quiz page", "the view still loading");
}

// The window's loading page finished, and the quiz page was asked of the view, which never
// finished it: the engine never reached the host.
TEST(DISABLED_Subject, NeverReachesTheHostOnce)
{
    if (CountRun("NeverReachesTheHostOnce") == 1) {
        EXPECT_TRUE(EndOfAWaitWithNothingAsked(true, true));
    }
}

// The view never finished its first page, the window's own loading page.
TEST(DISABLED_Subject, NeverFinishesItsLoadingPageOnce)
{
    if (CountRun("NeverFinishesItsLoadingPageOnce") == 1) {
        EXPECT_TRUE(EndOfAWaitWithNothingAsked(false, false));
    }
}

// The window's loading page finished and the quiz page was never asked of the view, which loads
// something else: the code's fault, whatever the engine does.
TEST(DISABLED_Subject, NeverAsksForTheQuizPage)
{
    CountRun("NeverAsksForTheQuizPage");
    EXPECT_TRUE(EndOfAWaitWithNothingAsked(false, true));
}

// The engine never reaches the host, in the retry too.
TEST(DISABLED_Subject, NeverReachesTheHostEveryTime)
{
    CountRun("NeverReachesTheHostEveryTime");
    EXPECT_TRUE(EndOfAWaitWithNothingAsked(true, true));
}

// Its first run stalls one way, its retry the other.
TEST(DISABLED_Subject, StallsOneWayThenTheOther)
{
    if (CountRun("StallsOneWayThenTheOther") == 1)
        EngineStall::Report(EngineStall::Kind::ServedNeverCommitted, "the page never committed");
    EXPECT_TRUE(EndOfAWaitWithNothingAsked(true, true));
}

// What a wait for the quiz page had come to as it gave up, judged as the wait judges it, with the
// host's requests: the view, which had finished its loading page, still loading the quiz page;
// the host asked for the quiz page, the first askedBefore requests before the wait began.
::testing::AssertionResult EndOfAWaitForTheQuizPage(qsizetype askedBefore)
{
    EngineStall::PageWaitEnd end;
    end.loading = true;
    end.loadingPageWaitedFor = true;
    end.finishedAPage = true;
    const QString quizPage = QStringLiteral("/quiz.php?id=AB12");
    EngineStall::TakeRequests(end, { QStringLiteral("/loading.html"), quizPage }, askedBefore, quizPage);
    return EngineStall::Judge(end, "waited for the quiz page", "the view still loading");
}

// The host served the quiz page while the test waited for it, and the view never committed it.
TEST(DISABLED_Subject, ServedDuringTheWaitOnce)
{
    if (CountRun("ServedDuringTheWaitOnce") == 1) {
        EXPECT_TRUE(EndOfAWaitForTheQuizPage(1));
    }
}

// The host served the quiz page earlier in the case, before the wait, and was asked for nothing
// during it: nothing shows the engine stalled on the page the wait was for.
TEST(DISABLED_Subject, ServedBeforeTheWaitOnly)
{
    CountRun("ServedBeforeTheWaitOnly");
    EXPECT_TRUE(EndOfAWaitForTheQuizPage(2));
}

TEST(DISABLED_Subject, FailsOnce)
{
    if (CountRun("FailsOnce") == 1)
        ADD_FAILURE() << "the code's own fault";
}

// Its first failure is the code's; the stall after it does not make it a stall.
TEST(DISABLED_Subject, FailsThenStalls)
{
    if (CountRun("FailsThenStalls") == 1) {
        ADD_FAILURE() << "the code's own fault";
        EngineStall::Report(EngineStall::Kind::ServedNeverCommitted, "the page never committed");
    }
}

TEST(DISABLED_Subject, EndsTheProcessOnce)
{
    if (CountRun("EndsTheProcessOnce") == 1)
        std::_Exit(3);
}

// Starts a helper that would run for ten minutes with the program's output open, as a case's
// helper process left behind by a crash does, and ends the process inside the case (no clean-up,
// as a sanitizer's report ends it). The helper's process id goes to the state folder.
TEST(DISABLED_Subject, LeavesAHelperRunningAndEndsTheProcess)
{
    CountRun("LeavesAHelperRunningAndEndsTheProcess");
    const QByteArray helper
        = QDir(qEnvironmentVariable(kStateFolder)).filePath(QStringLiteral("helper")).toLocal8Bit();
    if (std::system(("sleep 600 & echo $! > '" + helper + "'").constData()) != 0)
        ADD_FAILURE() << "no helper";
    std::_Exit(3);
}

// Defined after the others: where the cases run in their written order, it runs after them.
TEST(DISABLED_Subject, PassesLast)
{
    CountRun("PassesLast");
}

// What the runner did with some subject cases: its exit code, its output, how often each case ran
// and the lines it added to the retry log.
struct Outcome
{
    int exitCode = -1;
    QString output;
    QString summary;
    QStringList retryLog;
    int runs(const char* name) const { return QFile(QDir(state).filePath(QLatin1String(name))).size(); }
    QString state;
};

class CaseRunnerTest : public ::testing::Test
{
protected:
    // `options` go to the program after the runner's own.
    Outcome RunCases(const QStringList& cases, const QStringList& options = {})
    {
        Outcome outcome;
        outcome.state = folder.path();
        QProcess runner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kStateFolder), folder.path());
        environment.insert(
            QStringLiteral("PELLIDOR_TEST_RETRY_LOG"), folder.filePath(QStringLiteral("retries")));
        environment.remove(QStringLiteral("GTEST_OUTPUT"));
        runner.setProcessEnvironment(environment);
        runner.setProcessChannelMode(QProcess::MergedChannels);
        QStringList filter;
        for (const QString& name : cases)
            filter << QStringLiteral("DISABLED_Subject.") + name;
        const QStringList arguments = QStringList { QStringLiteral("--name"), QStringLiteral("subject"),
            QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=") + filter.join(QLatin1Char(':')) }
            + options;
        runner.start(QStringLiteral(PELLIDOR_SOURCE_DIR "/scripts/run-cases.sh"), arguments);
        if (!runner.waitForFinished(TestPeers::Deadline(120000))
            || runner.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "the runner did not end";
            runner.kill();
            runner.waitForFinished();
            return outcome;
        }
        outcome.exitCode = runner.exitCode();
        outcome.output = QString::fromLocal8Bit(runner.readAll());
        const QStringList lines = outcome.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        outcome.summary = lines.isEmpty() ? QString() : lines.last();
        QFile log(folder.filePath(QStringLiteral("retries")));
        if (log.open(QIODevice::ReadOnly))
            outcome.retryLog = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return outcome;
    }

    QTemporaryDir folder;
};

TEST_F(CaseRunnerTest, GreenCasesRunOnceInOneProcess)
{
    const Outcome outcome = RunCases({ QStringLiteral("Passes"), QStringLiteral("AlsoPasses") });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_EQ(outcome.runs("Passes"), 1);
    EXPECT_EQ(outcome.runs("AlsoPasses"), 1);
    EXPECT_TRUE(
        outcome.summary.startsWith(QLatin1String("run-cases: subject: 2 passed, 0 failed, 0 skipped; 0 "
                                                 "retried after a stalled web engine; 1 processes")))
        << outcome.summary.toStdString();
    EXPECT_TRUE(outcome.retryLog.isEmpty());
}

// The cases after a failed one, which its process stops before and lists as SKIPPED, run in a fresh
// process, and the runner says so.
TEST_F(CaseRunnerTest, TheCasesAfterAFailureRunInAFreshProcessAndTheRunnerSaysSo)
{
    const Outcome outcome = RunCases({ QStringLiteral("FailsOnce"), QStringLiteral("PassesLast") },
        { QStringLiteral("--gtest_shuffle=0") });
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(QLatin1String("[  SKIPPED ] DISABLED_Subject.PassesLast")))
        << outcome.output.toStdString();
    EXPECT_EQ(outcome.runs("PassesLast"), 1);
    EXPECT_TRUE(outcome.output.contains(
        QLatin1String("run-cases: subject: the process stopped at its first failure; the 1 cases it "
                      "listed as SKIPPED after it, not run there, run in a fresh process")))
        << outcome.output.toStdString();
    EXPECT_TRUE(
        outcome.summary.startsWith(QLatin1String("run-cases: subject: 1 passed, 1 failed, 0 skipped; 0 "
                                                 "retried after a stalled web engine; 2 processes")))
        << outcome.summary.toStdString();
}

// The retry message says which kind of stall it retried: a page the host served and the view never
// committed, or a page given to the view that it never finished without asking the host.
TEST_F(CaseRunnerTest, TheRetryMessageSaysWhichKindOfStallItRetried)
{
    const Outcome outcome = RunCases({ QStringLiteral("StallsOnce"),
        QStringLiteral("NeverReachesTheHostOnce"), QStringLiteral("NeverFinishesItsLoadingPageOnce") });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    const QString served = QStringLiteral("its page never committed after the host served it");
    const QString unreached = QStringLiteral(
        "its web view never finished the page it was given, and the host was asked for nothing");
    for (const auto& [name, said] :
        { std::pair { "StallsOnce", served }, std::pair { "NeverReachesTheHostOnce", unreached },
            std::pair { "NeverFinishesItsLoadingPageOnce", unreached } }) {
        EXPECT_TRUE(outcome.output.contains(QStringLiteral("run-cases: subject: retrying DISABLED_Subject.")
            + QLatin1String(name) + QStringLiteral(" once, in a fresh process: ") + said))
            << name << "\n"
            << outcome.output.toStdString();
    }
}

// What a case's process leaves running goes with it: the runner ends, and the helper with it.
TEST_F(CaseRunnerTest, WhatACrashedCaseLeftRunningEndsWithIt)
{
    const Outcome outcome = RunCases({ QStringLiteral("LeavesAHelperRunningAndEndsTheProcess") });
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(QLatin1String("(the process ended inside it, status 3)")))
        << outcome.output.toStdString();
    QFile helper(QDir(outcome.state).filePath(QStringLiteral("helper")));
    ASSERT_TRUE(helper.open(QIODevice::ReadOnly));
    const QByteArray pid = helper.readAll().trimmed();
    ASSERT_FALSE(pid.isEmpty());
    // Gone, or a zombie that nobody has reaped yet.
    QFile status(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
    const bool running = status.open(QIODevice::ReadOnly)
        && QString::fromLatin1(status.readAll()).section(QLatin1Char(' '), 2, 2) != QLatin1String("Z");
    EXPECT_FALSE(running) << "the helper " << pid.toStdString() << " still runs";
    if (running)
        std::system(("kill " + pid).constData());
}

// Each row: the cases run, whether the runner passes, how often each named case ran, the retries
// it counts, the retry log's lines, and the failures the runner names, each as its line says it
// after "FAILED ".
struct Road
{
    const char* name;
    QStringList cases;
    int exitCode;
    QList<QPair<const char*, int>> runs;
    QString counts;
    QStringList retryLog;
    QStringList failures;
};

class CaseRunnerRoadTest : public CaseRunnerTest, public ::testing::WithParamInterface<Road>
{
};

TEST_P(CaseRunnerRoadTest, AFailedCaseCostsThatCaseAndOnlyAStallIsTriedAgain)
{
    const Road& road = GetParam();
    const Outcome outcome = RunCases(road.cases);
    EXPECT_EQ(outcome.exitCode, road.exitCode) << outcome.output.toStdString();
    for (const auto& [name, runs] : road.runs)
        EXPECT_EQ(outcome.runs(name), runs) << name;
    EXPECT_TRUE(outcome.summary.startsWith(QStringLiteral("run-cases: subject: ") + road.counts))
        << outcome.summary.toStdString();
    EXPECT_EQ(outcome.retryLog, road.retryLog);
    for (const QString& retried : road.retryLog) {
        const QString name = retried.section(QLatin1Char(' '), 1, 1);
        EXPECT_TRUE(outcome.output.contains(QStringLiteral("retrying ") + name + QStringLiteral(" once")))
            << name.toStdString();
    }
    const QString failedLine = QStringLiteral("run-cases: subject: FAILED ");
    QStringList failures;
    for (const QString& line : outcome.output.split(QLatin1Char('\n')))
        if (line.startsWith(failedLine))
            failures << line.mid(failedLine.size());
    EXPECT_EQ(failures, road.failures) << outcome.output.toStdString();
}

const Road kRoads[] = {
    { "AStallPassesOnItsRetry", { "Passes", "StallsOnce", "AlsoPasses" }, 0,
        { { "Passes", 1 }, { "StallsOnce", 2 }, { "AlsoPasses", 1 } },
        "3 passed, 0 failed, 0 skipped; 1 retried after a stalled web engine (DISABLED_Subject.StallsOnce)",
        { "subject DISABLED_Subject.StallsOnce passed (served-never-committed)" }, {} },
    // A case whose retry fails as its first run did fails as the case, whatever it first blamed:
    // a fault of the code under test fails the same way again, and the runner names the kind.
    { "AStallIsTriedAgainOnceOnly", { "Passes", "StallsEveryTime", "AlsoPasses" }, 1,
        { { "Passes", 1 }, { "StallsEveryTime", 2 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 1 retried after a stalled web engine",
        { "subject DISABLED_Subject.StallsEveryTime failed (served-never-committed)" },
        { "DISABLED_Subject.StallsEveryTime (a failure of the case: its retry failed the same way, "
          "served-never-committed)" } },
    { "ACaseThatNeverReachesTheHostAgainFailsAsTheCase",
        { "Passes", "NeverReachesTheHostEveryTime", "AlsoPasses" }, 1,
        { { "Passes", 1 }, { "NeverReachesTheHostEveryTime", 2 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 1 retried after a stalled web engine",
        { "subject DISABLED_Subject.NeverReachesTheHostEveryTime failed (never-reached-the-host)" },
        { "DISABLED_Subject.NeverReachesTheHostEveryTime (a failure of the case: its retry failed the "
          "same way, never-reached-the-host)" } },
    { "ARetryThatStallsAnotherWayFailsWithBothKinds", { "Passes", "StallsOneWayThenTheOther", "AlsoPasses" },
        1, { { "Passes", 1 }, { "StallsOneWayThenTheOther", 2 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 1 retried after a stalled web engine",
        { "subject DISABLED_Subject.StallsOneWayThenTheOther failed (served-never-committed)" },
        { "DISABLED_Subject.StallsOneWayThenTheOther (a failure of the case: its retry failed too, "
          "never-reached-the-host after served-never-committed)" } },
    // A page counts as served only where the host was asked for it during the wait that gave up.
    { "APageServedDuringTheWaitIsAStall", { "Passes", "ServedDuringTheWaitOnce", "AlsoPasses" }, 0,
        { { "Passes", 1 }, { "ServedDuringTheWaitOnce", 2 }, { "AlsoPasses", 1 } },
        "3 passed, 0 failed, 0 skipped; 1 retried after a stalled web engine "
        "(DISABLED_Subject.ServedDuringTheWaitOnce)",
        { "subject DISABLED_Subject.ServedDuringTheWaitOnce passed (served-never-committed)" }, {} },
    { "APageServedOnlyBeforeTheWaitIsNoStall", { "Passes", "ServedBeforeTheWaitOnly", "AlsoPasses" }, 1,
        { { "Passes", 1 }, { "ServedBeforeTheWaitOnly", 1 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 0 retried after a stalled web engine", {},
        { "DISABLED_Subject.ServedBeforeTheWaitOnly" } },
    { "AnyOtherFailureFailsAtOnce", { "Passes", "FailsOnce", "AlsoPasses" }, 1,
        { { "Passes", 1 }, { "FailsOnce", 1 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 0 retried after a stalled web engine", {},
        { "DISABLED_Subject.FailsOnce" } },
    { "AStallAfterTheCodesFailureIsNoStall", { "Passes", "FailsThenStalls", "AlsoPasses" }, 1,
        { { "Passes", 1 }, { "FailsThenStalls", 1 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 0 retried after a stalled web engine", {},
        { "DISABLED_Subject.FailsThenStalls" } },
    { "AViewNeverAskedForThePageWaitedForFailsAtOnce", { "Passes", "NeverAsksForTheQuizPage", "AlsoPasses" },
        1, { { "Passes", 1 }, { "NeverAsksForTheQuizPage", 1 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 0 retried after a stalled web engine", {},
        { "DISABLED_Subject.NeverAsksForTheQuizPage" } },
    { "AProcessEndedInACaseFailsIt", { "Passes", "EndsTheProcessOnce", "AlsoPasses" }, 1,
        { { "Passes", 1 }, { "EndsTheProcessOnce", 1 }, { "AlsoPasses", 1 } },
        "2 passed, 1 failed, 0 skipped; 0 retried after a stalled web engine", {},
        { "DISABLED_Subject.EndsTheProcessOnce (the process ended inside it, status 3)" } },
};

INSTANTIATE_TEST_SUITE_P(Roads, CaseRunnerRoadTest, ::testing::ValuesIn(kRoads),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

} // namespace
