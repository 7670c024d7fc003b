// The runner of the sanitized test programs (scripts/run-sanitized.sh), run here on this very
// program: its subject cases below are disabled, and run only when a test starts the runner on
// them. Each stands in for a sanitized program whose leak checker crashed as it ended, after a run
// that was clean or not; each run notes its order's seed in a folder the test gives it.
#include "peers/WaitFor.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const char* const kSanitizedState = "SANITIZED_RUNNER_STATE";

// What LeakSanitizer prints when its stop-the-world tracer crashes, and how the process then ends.
void EndAsTheTracerCrashed()
{
    std::fputs(
        "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0\n"
        "==1==LeakSanitizer has encountered a fatal error.\n"
        "==1==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Notes this run's seed, and returns how many runs there have been.
int NoteRun()
{
    QFile file(QDir(qEnvironmentVariable(kSanitizedState)).filePath(QStringLiteral("seeds")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return 0;
    file.write(QByteArray::number(::testing::UnitTest::GetInstance()->random_seed()) + '\n');
    file.close();
    file.open(QIODevice::ReadOnly);
    return static_cast<int>(file.readAll().count('\n'));
}

// Every case passed; the tracer crashes as the first run ends.
TEST(DISABLED_SanitizedSubject, PassesAndTheTracerCrashesOnce)
{
    if (NoteRun() == 1)
        std::atexit(EndAsTheTracerCrashed);
}

TEST(DISABLED_SanitizedSubject, AlsoPasses)
{ }

TEST(DISABLED_SanitizedSubject, FailsAndTheTracerCrashes)
{
    NoteRun();
    ADD_FAILURE() << "the code's own fault";
    std::atexit(EndAsTheTracerCrashed);
}

// A leak report of an earlier check in the run, then the crash of the last one.
TEST(DISABLED_SanitizedSubject, ReportsALeakAndTheTracerCrashes)
{
    NoteRun();
    std::fputs("==1==ERROR: LeakSanitizer: detected memory leaks\n\nDirect leak of 8 byte(s) in 1 object(s)\n"
               "SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s).\n",
        stderr);
    std::atexit(EndAsTheTracerCrashed);
}

// The process ends inside the case: GoogleTest never reaches its end, and no case is marked failed.
TEST(DISABLED_SanitizedSubject, EndsInsideTheCase)
{
    NoteRun();
    EndAsTheTracerCrashed();
}

struct SanitizedRun
{
    int exitCode = -1;
    QString output;
    QStringList seeds;
    QStringList retryLog;
};

SanitizedRun RunSanitized(const QStringList& cases, const QTemporaryDir& folder)
{
    SanitizedRun run;
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kSanitizedState), folder.path());
    environment.insert(QStringLiteral("PELLIDOR_TEST_RETRY_LOG"), folder.filePath(QStringLiteral("retries")));
    // As CTest runs the sanitized programs: in an order of GoogleTest's choosing.
    environment.insert(QStringLiteral("GTEST_SHUFFLE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("GTEST_RANDOM_SEED"));
    environment.remove(QStringLiteral("GTEST_OUTPUT"));
    runner.setProcessEnvironment(environment);
    runner.setProcessChannelMode(QProcess::MergedChannels);
    QStringList filter;
    for (const QString& name : cases)
        filter << QStringLiteral("DISABLED_SanitizedSubject.") + name;
    runner.start(QStringLiteral(PELLIDOR_SOURCE_DIR "/scripts/run-sanitized.sh"),
        { QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=") + filter.join(QLatin1Char(':')) });
    if (!runner.waitForFinished(TestPeers::Deadline(120000)) || runner.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the runner did not end";
        runner.kill();
        runner.waitForFinished();
        return run;
    }
    run.exitCode = runner.exitCode();
    run.output = QString::fromLocal8Bit(runner.readAll());
    for (const char* name : { "seeds", "retries" }) {
        QFile file(folder.filePath(QLatin1String(name)));
        if (file.open(QIODevice::ReadOnly))
            (name == QLatin1String("seeds") ? run.seeds : run.retryLog)
                = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return run;
}

// A crash of the leak checker after a clean run is tried once more, in the first run's order, so
// that the leaks of that order are checked; its outcome is the program's.
TEST(SanitizedRunnerTest, ACleanRunWhoseLeakCheckerCrashedRunsAgainInTheSameOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SanitizedRun run = RunSanitized(
        { QStringLiteral("PassesAndTheTracerCrashesOnce"), QStringLiteral("AlsoPasses") }, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_EQ(run.seeds.size(), 2) << run.output.toStdString();
    EXPECT_EQ(run.seeds.at(1), run.seeds.at(0)) << run.output.toStdString();
    ASSERT_EQ(run.retryLog.size(), 1);
    EXPECT_TRUE(run.retryLog.first().endsWith(QStringLiteral(" (the leak checker crashed) passed")))
        << run.retryLog.first().toStdString();
}

// A run that was not clean stands as it ended, though its leak checker crashed too: a case
// failed, a leak was reported, or the program ended before GoogleTest's end (no case marked
// failed).
TEST(SanitizedRunnerTest, ARunThatWasNotCleanIsNotTriedAgain)
{
    for (const char* subject :
        { "FailsAndTheTracerCrashes", "ReportsALeakAndTheTracerCrashes", "EndsInsideTheCase" }) {
        SCOPED_TRACE(subject);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const SanitizedRun run
            = RunSanitized({ QLatin1String(subject), QStringLiteral("AlsoPasses") }, folder);
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(run.seeds.size(), 1) << run.output.toStdString();
        EXPECT_TRUE(run.retryLog.isEmpty()) << run.retryLog.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
