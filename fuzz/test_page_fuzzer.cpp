// Arbitrary bytes as a downloaded quiz in the line form; every quiz the decoder accepts is opened
// in a test window on the offscreen platform and its page built as the loader builds it, so the
// window code meets hostile quizzes. Nothing may crash, and the page must be whole: the loader
// ends with one panel per quiz attachment and one per question, in that order, or fails with a
// reason, having built panels in that order up to where it failed.
#include "InvariantCount.h"
#include "questions/questionRecord.h"
#include "questionview/MoviePlayback.h"
#include "quiz/Quiz.h"
#include "streams/SmartReadBuffer.h"
#include "students/studentRecord.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "util/General.h"
#include "util/Reporter.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Messages are answered at once: a modal box would wait for a user who is not there.
class AnsweringReporter : public Reporter
{
public:
    void MessageBox(const QString&, const QString&, QObject*) override { }
    bool AskQuestion(const QString&, const QString&, const QString&, const QString&, QObject*) override
    {
        return false;
    }
    bool AskDestructiveQuestion(
        const QString&, const QString&, const QString&, const QString&, QObject*) override
    {
        return false;
    }
};

// Movies and sounds are not played: the media framework's decoders are not this program's code.
class SilentPlayback : public MoviePlayback
{
public:
    bool Open(const QString&) override { return true; }
    QSize NaturalSize() const override { return QSize(320, 240); }
    QWidget* VideoView() override { return nullptr; }
    void Play() override { }
    void Pause() override { }
    void Stop() override { }
    bool IsPlaying() const override { return false; }
    void SetPosition(int64_t) override { }
    int64_t Position() const override { return 0; }
    int64_t Duration() const override { return 0; }
    void SetVolume(double) override { }
    double Volume() const override { return 1; }
    void Step(int32_t) override { }
};

// A quiz beyond these is left out: its page is built the same way, only longer. They are about
// what the loader builds in a second in the fuzzing build, with the sanitizers, once the window
// is open (on 8 cores shared with other work: 150 questions of every type in 1.6 s after the
// first 8, 180 quiz attachments in 0.5 s after the first 20).
constexpr int32_t kMostQuestions = 150;
constexpr qsizetype kMostAttachments = 300;

// Opens the quiz in a test window, lets the loader build the page, checks the panels and closes
// the window again.
void buildPage(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student)
{
    QPointer<winTest> window(new winTest);
    // The panels as they stand when the loader fails, before the window closes itself.
    qsizetype attachmentPanels = -1;
    qsizetype questionPanels = -1;
    QString failure;
    QObject::connect(window.data(), &winTest::LoadingFailed, [&](const QString& reason) {
        failure = reason;
        attachmentPanels = window->ResourceContainers().size();
        questionPanels = window->QuestionPanelCount();
    });
    bool finished = false;
    QObject::connect(window.data(), &winTest::LoadingFinished, [&] { finished = true; });
    window->ShowFor(quiz, student, true, nullptr);
    QDeadlineTimer deadline(60000);
    while (window && window->TestLoadThread1()->IsRunning()) {
        check(!deadline.hasExpired());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    check(finished != (attachmentPanels >= 0));
    if (finished) {
        check(window != nullptr);
        check(window->ResourceContainers().size() == quiz->Resources.size());
        check(window->QuestionPanelCount() == quiz->QuestionCount());
    } else {
        // The attachments come first; the panel whose step failed is not among them.
        check(!failure.isEmpty());
        check(attachmentPanels <= quiz->Resources.size());
        check(questionPanels <= quiz->QuestionCount());
        check(questionPanels == 0 || attachmentPanels == quiz->Resources.size());
        check(attachmentPanels + questionPanels < quiz->Resources.size() + quiz->QuestionCount());
    }
    InvariantCount::Reached();
    if (window)
        window->CloseMyself();
    while (winTestProgress* loading = winTestProgress::Find())
        loading->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete window.data();
}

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
    static AnsweringReporter reporter;
    General::SetReporter(&reporter);
    MoviePlayback::SetFactory([](QWidget*) { return std::make_unique<SilentPlayback>(); });
    winTest::SetScreenForTesting(winTest::ScreenArea { 800, QRect(0, 22, 1280, 778) });
    // The fonts and the window system keep what they set up on first use to the end; set up here,
    // it is not taken for a leak of the first input.
    auto quiz = std::make_shared<Quiz>();
    for (int32_t type = 1; type <= 8; ++type)
        quiz->AddQuestion()->questionType = type;
    buildPage(quiz, quiz->AddStudent());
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

    SmartReadBuffer buffer;
    buffer.SetBinaryData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    auto quiz = std::make_shared<Quiz>();
    if (!quiz->ReadFromBuffer(buffer, 1, 1, nullptr) || quiz->QuestionCount() > kMostQuestions
        || quiz->Resources.size() > kMostAttachments)
        return 0;
    const auto student = quiz->StudentCount() > 0 ? quiz->Student(1) : quiz->AddStudent();

    buildPage(quiz, student);
    return 0;
}
