// The program itself, started with "--connect=" against the test teacher server on loopback, on
// the virtual display, driven by the student's keys (sent through the X server with xdotool):
// - the whole road: the quiz chosen in the program's chooser, a name typed in its name window, the
//   questions answered in the test window and Done pressed, and the server decodes the answers;
// - the road on which the server goes down during the test: the line drops and the reconnection
//   is refused, a second quiz asked for from the start window is refused over the kept answers,
//   Done fails while the server is down, and Send Again, once it is back, delivers every answer;
// - the program's private temporary folder over runs that are killed, ended by the student or
//   ended by a signal;
// - TERM while a movie plays (its Play button clicked through the X server), twenty runs, and
//   while the shared graphics context is still being made in a driver a busy machine runs late:
//   each run ends by the signal.
// The server's transcript is checked, and the screen is saved at each step
// (build/test-screenshots/signin-program-*.png).
#include "lockdown/X11Properties.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/HostileBlocks.h"
#include "peers/QuizSamples.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/Encryption.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "support/ProgramProcess.h"
#include "support/TestScreenshots.h"
#include "support/WindowsByTitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <utility>

using TestPeers::WaitFor;
using WindowsByTitle::FocusedOn;
using WindowsByTitle::FocusedWindow;
using WindowsByTitle::FocusedWindowTitle;
using WindowsByTitle::FocusWindow;
using WindowsByTitle::OnDisplay;
using WindowsByTitle::ShownNow;
using WindowsByTitle::ShownOnDisplay;
using WindowsByTitle::Xdotool;

namespace {

QString screenshotPath(const QString& name)
{
    return TestScreenshotPath(QStringLiteral("signin-program-") + name + QStringLiteral(".png"));
}

void saveScreen(const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->grabWindow(0).save(screenshotPath(name)));
}

// The server's lines, with enciphered identities shown in plain.
QStringList plainTranscript(const TestPeers::TeacherServer& server)
{
    QStringList plain;
    for (const QString& line : server.Transcript()) {
        if (line.startsWith(QLatin1String("STNE:")))
            plain.append(QStringLiteral("STNE=") + Encryption::Decrypt(line.mid(5)));
        else
            plain.append(line);
    }
    return plain;
}

// Waits until the test window is up and its page built: the window is shown and its loading
// window ("Quiz Loading", which takes the keys while it stands) has gone and stays gone.
bool testWindowReady()
{
    if (!ShownOnDisplay(QStringLiteral("Brelvox")))
        return false;
    int goneFor = 0;
    return WaitFor([&] {
        goneFor = OnDisplay(QStringLiteral("Quiz Loading")) ? 0 : goneFor + 1;
        return goneFor >= 5;
    });
}

// Waits until the screen shows something else than before: what the keys just did is drawn.
bool screenChangedFrom(const QImage& before)
{
    return WaitFor([&] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage() != before; });
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// A quiz whose questions come in their own order: the fill-in question, then the multiple-choice
// question with its choices as written. The keyboard's road through the test window, which opens
// with the keyboard on its page: the answer field, the choices, Done, Stop.
QByteArray roadQuiz()
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = QStringLiteral("Road Quiz");
    quiz->giveRandomOrder = false;
    quiz->MCRandom = false;
    const auto blank = quiz->AddQuestion();
    blank->questionType = questionRecord::kFillInTheBlank;
    blank->question = QStringLiteral("The capital of France?");
    blank->TACorrectAnswer = QStringLiteral("Paris");
    const auto choice = quiz->AddQuestion();
    choice->questionType = questionRecord::kMultipleChoice;
    choice->question = QStringLiteral("Which one?");
    choice->SetChoice(1, QStringLiteral("This one"));
    choice->SetChoice(2, QStringLiteral("That one"));
    choice->MCCorrectAnswer = 2;
    SmartWriteBuffer buffer;
    quiz->writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

// The student answers the road quiz in the test window, by keys: "Paris", and the first choice.
void answerRoadQuiz()
{
    ASSERT_TRUE(FocusWindow(QStringLiteral("Brelvox"))) << FocusedWindowTitle().toStdString();
    const QImage before = screen();
    // The test window opens with the keyboard in the first question's field.
    EXPECT_TRUE(Xdotool({ QStringLiteral("type"), QStringLiteral("Paris") }));
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space") }));
    EXPECT_TRUE(screenChangedFrom(before));
}

// Whether the decoded upload holds the road quiz's answers as answerRoadQuiz gave them.
bool roadAnswersArrived(const std::shared_ptr<Quiz>& decoded)
{
    if (!decoded || decoded->StudentCount() != 1)
        return false;
    const auto student = decoded->Student(1);
    return student->TAAnswerGiven(1) == QStringLiteral("Paris") && student->MCAnswerGiven(2) == 1;
}

// How long, on a quiet machine, a run of the program may take to start the graphics driver for its
// first movie, and to end while it starts it: a stop for a hang only, as long as the case runner
// gives a whole test program (scripts/run-cases.sh). The driver's first start in a process, on
// AMD's processors, moves its thread onto each processor of the machine in turn (to read which
// caches they share), whatever processors the process was given; on a busy machine a processor's
// turn for it has come minutes late. Until the thread is back the program shows no movie, and the
// process cannot end either, by a signal or a kill: it ends once each of its threads has run to
// its end.
constexpr int kGraphicsDriverStartMs = 600000;

// The pellidor program against the server, which it finds through the loopback settings.
class ServedProgram : public ProgramProcess
{
public:
    // `settings` are added to the program's environment.
    ServedProgram(const TestPeers::TeacherServer& server, const QString& option,
        const QProcessEnvironment& settings = QProcessEnvironment())
        : ProgramProcess({ option }, withSessionPort(server, settings), kGraphicsDriverStartMs)
    { }

private:
    static QProcessEnvironment withSessionPort(
        const TestPeers::TeacherServer& server, QProcessEnvironment settings)
    {
        settings.insert(QStringLiteral("PELLIDOR_SESSION_PORT"), QString::number(server.Port()));
        return settings;
    }
};

TEST(ProgramRoad, ConnectChooseTypeANameAnswerAndSendTheAnswers)
{
    TestPeers::TeacherServer server;
    server.QuizList = QStringLiteral("Algebra;Q1,Biology;Q2");
    server.QuizRecords = roadQuiz();
    ServedProgram program(server, QStringLiteral("--connect=127.0.0.1"));
    ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));

    // The connecting window connects; the server's list brings up the chooser on it.
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("PLDR:12")); }));
    ASSERT_TRUE(FocusedOn(QStringLiteral("Choose Assessment"))) << FocusedWindowTitle().toStdString();
    saveScreen(QStringLiteral("choose-quiz"));
    // The first quiz is selected: Return begins it.
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("REQZ:Q1,0")); }));

    // The name window: separators typed into it are swallowed.
    ASSERT_TRUE(FocusedOn(QStringLiteral("Enter Name"))) << FocusedWindowTitle().toStdString();
    const QImage before = screen();
    EXPECT_TRUE(Xdotool({ QStringLiteral("type"), QStringLiteral("Ann; Lee") }));
    // The typed name on the screen, for the screenshot.
    EXPECT_TRUE(screenChangedFrom(before));
    saveScreen(QStringLiteral("typed-name"));
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));

    // The quiz downloads and the program opens its test window.
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("OKAY:")); }))
        << plainTranscript(server).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(testWindowReady());
    saveScreen(QStringLiteral("test-window"));
    EXPECT_EQ(plainTranscript(server),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q1,0"), QStringLiteral("STNE=Ann Lee"),
            QStringLiteral("OKAY:") }));

    // The student answers and presses Done (Ctrl+D): the answers reach the server, which decodes
    // them.
    answerRoadQuiz();
    saveScreen(QStringLiteral("answered"));
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+d") }));
    ASSERT_TRUE(WaitFor([&] { return !server.DecodedUploads().isEmpty(); }))
        << plainTranscript(server).join(QLatin1Char('|')).toStdString();
    const auto decoded = server.DecodedUploads();
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_TRUE(roadAnswersArrived(decoded.first()));
    EXPECT_EQ(decoded.first()->Student(1)->Name, QStringLiteral("Ann Lee"));
    saveScreen(QStringLiteral("sent"));

    EXPECT_EQ(program.process.state(), QProcess::Running)
        << program.process.readAllStandardError().toStdString();
    const QString log = QString::fromLocal8Bit(program.process.readAllStandardError());
    EXPECT_FALSE(log.contains(QStringLiteral("STNE"))) << "no identity line in the program's log";
}

TEST(ProgramRoad, TheServerGoesDownDuringTheTestAndTheKeptAnswersGoOutWhenItIsBack)
{
    TestPeers::TeacherServer server;
    server.QuizList = QStringLiteral("Algebra;S-1,Biology;S-2");
    server.QuizRecords = roadQuiz();
    // No name to ask: the road is about what follows the download.
    server.Mode = 3;
    ServedProgram program(server, QStringLiteral("--connect=127.0.0.1/S-1"));
    ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
    ASSERT_TRUE(WaitFor([&] { return server.Transcript().contains(QStringLiteral("OKAY:")); }))
        << plainTranscript(server).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(testWindowReady());
    answerRoadQuiz();

    // The server goes down: the line drops and the one silent reconnection is refused. The test
    // window keeps the answers and says how to send them; the start window comes back.
    server.RefuseConnections();
    server.Connections().first()->Abort();
    ASSERT_TRUE(ShownOnDisplay(QStringLiteral("Connection to the Teacher Lost")));
    ASSERT_TRUE(ShownOnDisplay(QStringLiteral("Brelvox Pellidor")));
    saveScreen(QStringLiteral("connection-lost"));

    // Done while the server is down: the error (message boxes bear the program's name), then the
    // offer to send again. The student declines it (Escape: Close Quiz), and Return at the
    // confirmation keeps the answers: Go Back is its default.
    ASSERT_TRUE(FocusWindow(QStringLiteral("Brelvox"))) << FocusedWindowTitle().toStdString();
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+d") }));
    EXPECT_TRUE(FocusedOn(QStringLiteral("Brelvox Pellidor"))) << FocusedWindowTitle().toStdString();
    saveScreen(QStringLiteral("send-failed"));
    QString box = FocusedWindow();
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    ASSERT_TRUE(WaitFor([&] {
        return FocusedWindow() != box && FocusedWindowTitle() == QStringLiteral("Brelvox Pellidor");
    })) << "the offer to send again has the keyboard";
    saveScreen(QStringLiteral("send-again-offered"));
    box = FocusedWindow();
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") }));
    ASSERT_TRUE(WaitFor([&] {
        return FocusedWindow() != box && FocusedWindowTitle() == QStringLiteral("Brelvox Pellidor");
    })) << "the confirmation has the keyboard";
    saveScreen(QStringLiteral("close-unsent-asked"));
    box = FocusedWindow();
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    EXPECT_TRUE(WaitFor([&] { return FocusedWindow() != box; }));
    ASSERT_TRUE(OnDisplay(QStringLiteral("Brelvox"))) << "the window and its answers stay";

    // The server takes connections again. The student asks the start window for the other quiz:
    // refused over the kept answers (the new quiz would come into their window), and Return
    // takes the offer to go back to them.
    ASSERT_TRUE(server.TakeConnectionsAgain());
    // Message boxes bear the start window's title: the keys go to the start window once the
    // boxes just answered have left the display (on a busy machine they go late).
    ASSERT_TRUE(WaitFor([] { return ShownNow(QStringLiteral("Brelvox Pellidor")).size() == 1; }))
        << "the boxes have gone";
    ASSERT_TRUE(FocusWindow(QStringLiteral("Brelvox Pellidor"))) << FocusedWindowTitle().toStdString();
    QImage before = screen();
    EXPECT_TRUE(Xdotool({ QStringLiteral("type"), QStringLiteral("127.0.0.1/S-2") }));
    EXPECT_TRUE(screenChangedFrom(before));
    box = FocusedWindow();
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    ASSERT_TRUE(WaitFor([&] { return FocusedWindow() != box; })) << "the refusal has the keyboard";
    saveScreen(QStringLiteral("second-quiz-refused"));
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    EXPECT_TRUE(FocusedOn(QStringLiteral("Brelvox")))
        << "back in the test window: " << FocusedWindowTitle().toStdString();
    ASSERT_EQ(program.process.state(), QProcess::Running)
        << program.process.readAllStandardError().toStdString();
    saveScreen(QStringLiteral("back-to-the-answers"));

    // Done offers to send again; Send Again (Return) delivers every answer of the test over a new
    // connection of the same session, signed in again for the same quiz.
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+d") }));
    EXPECT_TRUE(FocusedOn(QStringLiteral("Brelvox Pellidor"))) << FocusedWindowTitle().toStdString();
    EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    ASSERT_TRUE(WaitFor([&] { return !server.DecodedUploads().isEmpty(); }))
        << plainTranscript(server).join(QLatin1Char('|')).toStdString();
    const auto decoded = server.DecodedUploads();
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_TRUE(roadAnswersArrived(decoded.first()));
    EXPECT_TRUE(server.Connections().last()->Lines.contains(QStringLiteral("RECO:")));
    EXPECT_TRUE(server.Connections().last()->Lines.contains(QStringLiteral("REQZ:S-1,0")));
    EXPECT_FALSE(server.Transcript().contains(QStringLiteral("REQZ:S-2,0")))
        << "the second quiz never started";
    saveScreen(QStringLiteral("sent-again"));
    EXPECT_EQ(program.process.state(), QProcess::Running)
        << program.process.readAllStandardError().toStdString();
}

// A quiz without questions whose one attachment is a movie: the test window writes the movie into
// the program's private temporary folder for its player. It shows no results, so Done closes it.
QByteArray movieQuiz()
{
    Quiz quiz;
    quiz.name = QStringLiteral("A Movie");
    quiz.hideDesktop = false;
    quiz.showStudentsResults = false;
    auto movie = std::make_shared<resource>();
    movie->type = resource::kSoundMovie;
    movie->name = QStringLiteral("Clip");
    movie->originalName = QStringLiteral("clip.mov");
    movie->mySoundMovieDAT = QByteArray(4096, 'm');
    quiz.Resources.append(movie);
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

// A run's settings for the movie quiz: its temporary folders in `base`; and under the sanitizers,
// no leak check at its end, where the movie player's plugins leave a few bytes of their own.
QProcessEnvironment movieRunSettings(const QString& base)
{
    QProcessEnvironment settings;
    settings.insert(QStringLiteral("TMPDIR"), base);
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        settings.insert(QStringLiteral("ASAN_OPTIONS"),
            qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    return settings;
}

// The private folders of the program's runs in `base` (any but the ones given), each holding a
// movie written for the player.
QStringList runFoldersWithAMovie(const QString& base, const QStringList& besides)
{
    QStringList found;
    for (const QString& name : QDir(base).entryList({ QStringLiteral("pellidor-*") }, QDir::Dirs)) {
        const QString path = base + QLatin1Char('/') + name;
        if (!besides.contains(path)
            && !QDir(path).entryList({ QStringLiteral("*VKclip.mov") }, QDir::Files).isEmpty())
            found.append(path);
    }
    return found;
}

// A folder such as a run of the program leaves, with a movie in it; marked as a run's or not.
QString leftFolder(const QString& base, const QString& name, bool marked, int mode)
{
    const QString path = base + QLatin1Char('/') + name;
    QDir().mkpath(path);
    QFile movie(path + QStringLiteral("/123VKclip.mov"));
    movie.open(QIODevice::WriteOnly);
    movie.write("movie");
    if (marked) {
        QFile mark(path + QStringLiteral("/.pellidor-run"));
        mark.open(QIODevice::WriteOnly);
    }
    QFile::setPermissions(path,
        mode == 0700 ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::ExeOther);
    return path;
}

// The program's private folder for temporary files at the ends of its runs: a run that is killed
// leaves it, and the next run's start removes it; a run that ends as the student ends it, by
// closing its last window or by Quit, removes its own. A folder that only looks like one of the
// program's (unmarked, open to others) stays.
TEST(ProgramRoad, TheTemporaryFolderGoesAtTheEndOfARunOrAtTheStartAfterAKilledOne)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString base = temporary.path();
    const QString leftByAKilledRun = leftFolder(base, QStringLiteral("pellidor-Kill01"), true, 0700);
    const QStringList notTheProgramsOwn = { leftFolder(base, QStringLiteral("pellidor-NoMrk1"), false, 0700),
        leftFolder(base, QStringLiteral("pellidor-Open01"), true, 0755) };
    const QProcessEnvironment settings = movieRunSettings(base);
    TestPeers::TeacherServer server;
    server.Mode = 3;
    server.QuizRecords = movieQuiz();
    auto okays = [&] { return server.Transcript().count(QStringLiteral("OKAY:")); };

    // Killed while its test shows the movie: its folder stays behind. It started by removing the
    // folder a killed run had left before it.
    QStringList killed;
    {
        ServedProgram program(server, QStringLiteral("--connect=127.0.0.1/M-1"), settings);
        ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
        ASSERT_TRUE(WaitFor([&] {
            killed = runFoldersWithAMovie(base, notTheProgramsOwn + QStringList { leftByAKilledRun });
            return killed.size() == 1;
        })) << program.process.readAllStandardError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(leftByAKilledRun));
        program.process.kill();
        ASSERT_TRUE(program.process.waitForFinished(TestPeers::Deadline(kGraphicsDriverStartMs)));
    }
    ASSERT_TRUE(QFileInfo::exists(killed.first())) << "a killed run cannot remove its folder";

    // Two runs that end as the student ends them, after Done: one by closing the start window,
    // the program's last, the other by Quit. Each removes its own folder, and the first removes
    // the killed run's as it starts.
    for (const char* endKey : { "ctrl+w", "ctrl+q" }) {
        SCOPED_TRACE(endKey);
        const int okaysBefore = okays();
        ServedProgram program(server, QStringLiteral("--connect=127.0.0.1/M-1"), settings);
        ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
        QStringList own;
        ASSERT_TRUE(WaitFor([&] {
            own = runFoldersWithAMovie(base, notTheProgramsOwn);
            return okays() > okaysBefore && own.size() == 1 && !own.contains(killed.first());
        })) << program.process.readAllStandardError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(killed.first()));
        ASSERT_TRUE(testWindowReady());
        // The movie opens beside the page, and the windows settle as it does: a window xdotool
        // finds may be gone before it is asked about (BadWindow), so the click is tried again.
        ASSERT_TRUE(WaitFor([] { return FocusWindow(QStringLiteral("Brelvox")); }))
            << FocusedWindowTitle().toStdString();
        const int uploadsBefore = server.BlockCount();
        EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+d") }));
        ASSERT_TRUE(WaitFor([&] { return server.BlockCount() > uploadsBefore; }));
        // The test window closes by itself (the quiz shows no results): the start window is back.
        ASSERT_TRUE(WaitFor([] { return !OnDisplay(QStringLiteral("Brelvox")); }));
        ASSERT_TRUE(ShownOnDisplay(QStringLiteral("Brelvox Pellidor")));
        ASSERT_TRUE(WaitFor([] { return FocusWindow(QStringLiteral("Brelvox Pellidor")); }))
            << FocusedWindowTitle().toStdString();
        EXPECT_TRUE(Xdotool({ QStringLiteral("key"), QString::fromLatin1(endKey) }));
        ASSERT_TRUE(program.process.waitForFinished(TestPeers::Deadline(kGraphicsDriverStartMs)));
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit)
            << program.process.readAllStandardError().right(6000).toStdString();
        EXPECT_EQ(program.process.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(own.first())) << "the run removed its own folder";
    }
    for (const QString& path : notTheProgramsOwn)
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/123VKclip.mov"))) << path.toStdString();
}

// The signals that end a program (TERM from the system or a session's end, INT from a terminal's
// Ctrl+C, HUP from a closed terminal), sent while the test window shows its movie: the run
// removes its private folder, the movie in it included, before it ends, by that signal.
TEST(ProgramRoad, TheTemporaryFolderGoesWhenASignalEndsARunDuringTheQuiz)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString base = temporary.path();
    const QProcessEnvironment settings = movieRunSettings(base);
    TestPeers::TeacherServer server;
    server.Mode = 3;
    server.QuizRecords = movieQuiz();
    const struct
    {
        const char* name;
        int signal;
    } signals_[] = { { "TERM", SIGTERM }, { "INT", SIGINT }, { "HUP", SIGHUP } };
    for (const auto& sent : signals_) {
        SCOPED_TRACE(sent.name);
        ServedProgram program(server, QStringLiteral("--connect=127.0.0.1/M-1"), settings);
        ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
        QStringList own;
        ASSERT_TRUE(WaitFor([&] {
            own = runFoldersWithAMovie(base, {});
            return own.size() == 1;
        })) << program.process.readAllStandardError().toStdString();
        ASSERT_TRUE(testWindowReady());
        ASSERT_EQ(::kill(static_cast<pid_t>(program.process.processId()), sent.signal), 0);
        ASSERT_TRUE(program.process.waitForFinished(TestPeers::Deadline(kGraphicsDriverStartMs)));
        EXPECT_FALSE(QFileInfo::exists(own.first())) << "the run removed its own folder";
        EXPECT_EQ(program.process.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        const QStringList left
            = QDir(base).entryList({ QStringLiteral("pellidor-*") }, QDir::Dirs | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        if (HasFatalFailure())
            return;
    }
}

// A quiz whose one question shows a movie of 240 x 180 that plays for ten seconds (each frame a
// shade lighter), as the teacher's writer writes it.
QByteArray playingMovieQuiz()
{
    Quiz quiz;
    quiz.name = QStringLiteral("Moving Pictures");
    quiz.author = QStringLiteral("Teacher");
    quiz.hideDesktop = false;
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kFillInTheBlank;
    question->question = QStringLiteral("What moves?");
    question->resources.append(TestPeers::MovieClip(240, 180, 250));
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

bool dark(QRgb pixel)
{
    return qRed(pixel) < 48 && qGreen(pixel) < 48 && qBlue(pixel) < 48;
}

// The movie's picture on the display, as the X server has it: the one window of its own inside the
// test window (`window`), shown, in screen coordinates (Qt's controls draw in the window itself; the
// picture, which the graphics driver draws, has a window of its own, which the program makes once
// the media framework and the shared graphics context are ready). None while there is no such
// window.
std::optional<QRect> moviePicture(xcb_window_t window)
{
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return std::nullopt;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    std::optional<QRect> picture;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr),
            &std::free);
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, children[i]), nullptr), &std::free);
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> onScreen(
            xcb_translate_coordinates_reply(
                x, xcb_translate_coordinates(x, children[i], X11Properties::Root(x), 0, 0), nullptr),
            &std::free);
        if (!attributes || !geometry || !onScreen || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (picture)
            return std::nullopt;
        picture = QRect(onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height);
    }
    return picture;
}

// Whether every pixel of the area is dark on the screen.
bool darkThroughout(const QImage& shot, const QRect& area)
{
    if (!shot.rect().contains(area))
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!dark(shot.pixel(x, y)))
                return false;
    return true;
}

// The student presses the movie's Play button once the movie has opened, and it plays.
bool playMovie()
{
    // The picture's window comes once the program has loaded the media framework and made the
    // shared graphics context: the graphics driver's first start in the process. The test window
    // is looked for each time: a window manager may hide it for a moment as the program shows it
    // again.
    xcb_window_t window = XCB_WINDOW_NONE;
    if (!WaitFor(
            [&] {
                const QStringList shown = ShownNow(QStringLiteral("Brelvox"));
                window = XCB_WINDOW_NONE;
                if (shown.size() == 1)
                    window = static_cast<xcb_window_t>(shown.first().toULong());
                return window != XCB_WINDOW_NONE && moviePicture(window).has_value();
            },
            kGraphicsDriverStartMs))
        return false;
    // The movie opens and the player takes its size, the movie's (240 x 180) with its border, and
    // the controller bar under the picture. The same on two looks in a row: the player stands.
    std::optional<QRect> picture;
    std::optional<QRect> before;
    if (!WaitFor([&] {
            before = std::exchange(picture, moviePicture(window));
            return picture && picture == before && picture->size() == QSize(240 - 2, 180 - 2);
        }))
        return false;
    // Before it plays, the picture is dark (the movie's first frame and the player's own
    // background are), and so is the player's border around it down to the bar; the screen shows
    // it once the graphics driver has drawn it.
    const QRect withBorder = picture->adjusted(-1, -1, 1, 0);
    if (!WaitFor([&] { return darkThroughout(screen().convertToFormat(QImage::Format_RGB32), withBorder); }))
        return false;
    // Play, in the controller bar under the picture, after the volume button and its level.
    const QPoint play(withBorder.left() + 1 + 16 + 40 + 8, withBorder.bottom() + 1 + 8);
    if (!Xdotool({ QStringLiteral("mousemove"), QString::number(play.x()), QString::number(play.y()),
            QStringLiteral("click"), QStringLiteral("1") }))
        return false;
    // Playing, the picture lightens frame by frame.
    return WaitFor([&] { return !dark(screen().pixel(picture->center())); });
}

// TERM while the test window's movie plays: the player, its picture's output and the graphics
// context it draws through stop and go on their threads before the program's application object
// goes, and the program ends by the signal, every time.
TEST(ProgramRoad, TermWhileAMoviePlaysEndsTheProgramByTheSignal)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QProcessEnvironment settings = movieRunSettings(temporary.path());
    TestPeers::TeacherServer server;
    server.Mode = 3;
    server.QuizRecords = playingMovieQuiz();
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE(run);
        ServedProgram program(server, QStringLiteral("--connect=127.0.0.1/M-1"), settings);
        ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
        ASSERT_TRUE(testWindowReady()) << program.process.readAllStandardError().toStdString();
        const bool played = playMovie();
        if (!played)
            saveScreen(QStringLiteral("movie-not-played"));
        ASSERT_TRUE(played) << program.process.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.process.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.process.waitForFinished(TestPeers::Deadline(20000)));
        EXPECT_EQ(program.process.exitStatus(), QProcess::CrashExit) << "ended by a signal";
        EXPECT_EQ(program.process.exitCode(), SIGTERM)
            << "ended by TERM: " << program.process.readAllStandardError().right(6000).toStdString();
        if (HasFailure())
            return;
    }
}

// TERM while the program is still making the shared graphics context beside its windows, for the
// movie's question, in a graphics driver that a busy machine runs late (held until the program has
// closed its display, tests/slow-graphics-driver/): the program does not take the display and the
// driver down under that thread; it ends by the signal.
TEST(ProgramRoad, TermWhileTheGraphicsDriverIsLateEndsTheProgramByTheSignal)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QProcessEnvironment settings = movieRunSettings(temporary.path());
    settings.insert(QStringLiteral("LD_PRELOAD"),
        QStringLiteral(PELLIDOR_BINARY_DIR "/tests/libpellidor_slow_graphics_driver.so"));
    const QString held = temporary.filePath(QStringLiteral("driver-held"));
    settings.insert(QStringLiteral("SLOW_GRAPHICS_DRIVER_HELD"), held);
    // Under the sanitizers the driver comes before their runtime.
    if (settings.contains(QStringLiteral("ASAN_OPTIONS")))
        settings.insert(QStringLiteral("ASAN_OPTIONS"),
            settings.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    TestPeers::TeacherServer server;
    server.Mode = 3;
    server.QuizRecords = playingMovieQuiz();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(held);
        ServedProgram program(server, QStringLiteral("--connect=127.0.0.1/M-1"), settings);
        ASSERT_TRUE(program.process.waitForStarted(TestPeers::Deadline(10000)));
        // The driver holds the thread once it has started (kGraphicsDriverStartMs).
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(held); }, kGraphicsDriverStartMs))
            << program.process.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.process.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.process.waitForFinished(TestPeers::Deadline(20000)));
        EXPECT_EQ(program.process.exitStatus(), QProcess::CrashExit) << "ended by a signal";
        EXPECT_EQ(program.process.exitCode(), SIGTERM)
            << "ended by TERM: " << program.process.readAllStandardError().right(6000).toStdString();
        if (HasFailure())
            return;
    }
}

} // namespace
