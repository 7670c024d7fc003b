// Arbitrary bytes as a downloaded quiz in the line form, or a quiz the input builds as a model and
// sends in that form (the first byte's lowest bit says which); every quiz the decoder accepts is
// opened in a test window on the offscreen platform and its page built as the loader builds it, so
// the window code meets hostile quizzes. Nothing may crash, the page must be whole, and each
// question's panel, asked for in page order, must show its own question, number and text, with
// its own answer controls: as the model has them, for a model (TestPageChecks.h).
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "TestPageChecks.h"
#include "fonts/TextFonts.h"
#include "questionview/MoviePlayback.h"
#include "quiz/Quiz.h"
#include "testwindow/winTest.h"
#include "util/General.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

void setUp(int* argc, char*** argv)
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing of a preview touches the desktop; should anything look, it finds a folder of its own.
    static QTemporaryDir desktop;
    qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(desktop.path()));
    // Reasons of quizzes that cannot be shown would flood the fuzzer's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QCoreApplication::instance())
        new QApplication(*argc, *argv);
    TextFonts::UseInstalledFonts();
    static TestPageChecks::AnsweringReporter reporter;
    General::SetReporter(&reporter);
    MoviePlayback::SetFactory([](QWidget*) { return std::make_unique<TestPageChecks::SilentPlayback>(); });
    winTest::SetScreenForTesting(winTest::ScreenArea { 800, QRect(0, 22, 1280, 778) });
    // The fonts and the window system keep what they set up on first use to the end; set up here,
    // it is not taken for a leak of the first input.
    auto quiz = std::make_shared<Quiz>();
    for (int32_t type = questionRecord::kFirstType; type <= questionRecord::kLastType; ++type)
        quiz->AddQuestion()->questionType = type;
    TestPageChecks::BuildPage(quiz, quiz->AddStudent());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The replay program makes its own application object and calls no initializer.
    InvariantCount::Input();
    static int argc = 1;
    static char name[] = "test_page_fuzzer";
    static char* args[] = { name, nullptr };
    static char** argv = args;
    setUp(&argc, &argv);

    const TestPageChecks::Outcome outcome = TestPageChecks::OnBytes(data, size);
    if (outcome.compared)
        InvariantCount::Reached();
    if (!outcome.fault.isEmpty()) {
        std::fprintf(stderr, "test page: %s\n", qPrintable(outcome.fault));
        std::abort();
    }
    return 0;
}
