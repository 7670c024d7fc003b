// The session's road through the real windows on a virtual display, against the test teacher
// server on loopback: connect, choose a quiz, sign in in each mode (a wrong password and a name
// already taken on the way), watch the download, reach the test window's interface and send the
// results. Each window is saved as a screenshot as the student sees it (build/test-screenshots/).
#include "peers/QuizSamples.h"
#include "signin/SignInRoadDriver.h"
#include "signin/SignInTestSupport.h"
#include "support/LogCapture.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"

#include <QDir>
#include <QPointer>

using SignInRoad::Road;
using SignInRoad::SheetDriver;
using TestPeers::WaitFor;

namespace {

// Each test queues the server's replies and the student's steps on `road` and `driver`, starts the
// road, waits for its end, and then compares what the server received and what the driver noted in
// `Seen` with exact text. Pictures go through Save, which also notes their names in `saved`, so a
// test can check that a passing moment was really caught.
class SessionRoadOnDisplayTest : public SignInWindowTest
{
protected:
    void SetUp() override
    {
        SignInWindowTest::SetUp();
        // The real screen's placements, on the virtual display.
        FrameworkWindow::SetAvailableAreaForTesting(std::nullopt);
        // QPixmap::save creates no folders, so without this the first picture would fail its
        // expectation.
        QDir().mkpath(Folder());
        driver.Look = [this](QWidget* window, const QString& what) { Save(window, what); };
        // The connecting window is saved while the quiz downloads.
        road.server.PieceSize = 4096;
        // Small pieces, many records and no compression draw the download out, so the timer in
        // SaveConnectingWhileDownloading has ticks in which the bar is partly filled.
        road.server.QuizRecords = TestPeers::SampleQuizRecords(200000);
        road.server.Uncompressed = true;
    }

    static QString Folder() { return QStringLiteral(PELLIDOR_BINARY_DIR "/test-screenshots"); }

    // The name is noted even when the file could not be written: EXPECT_TRUE reports that failure
    // and goes on, so `saved` tells that the moment came, not that the picture is on disk.
    void Save(QWidget* window, const QString& what)
    {
        const QString path = Folder() + QStringLiteral("/signin-road-") + what + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(path, "PNG")) << path.toStdString();
        saved.append(what);
    }

    // Saves the connecting window once while the download is under way.
    void SaveConnectingWhileDownloading()
    {
        // A timer looks for the window because the moment lies inside the download, with no step
        // of the driver to hang the picture on.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            // The window may not be there yet, so the null test has to come before the progress
            // bar is looked up. A maximum of 1000 with a value above 0 counts as a download under
            // way.
            winConnecting* window = FrontWindow<winConnecting>();
            if (window != nullptr && window->isVisible()
                && Named<QProgressBar>(window, "ProgressBar1")->maximum() == 1000
                && Named<QProgressBar>(window, "ProgressBar1")->value() > 0
                && !saved.contains(QStringLiteral("connecting"))) {
                Save(window, QStringLiteral("connecting"));
                watch.stop();
            }
        });
        // Ticks come only while an event loop runs, so the timer can be started before the road.
        watch.start(5);
    }

    // Members are destroyed in reverse order, so the log capture and the reporter outlive the road
    // and the driver declared below them.
    LogCapture log { true };
    ScriptedReporter reporter;
    Road road;
    SheetDriver driver;
    QTimer watch;
    QStringList saved;
};

// The one scripted reply turns down "Ann", so the driver needs a second TypeName step, and "Ann
// Lee" gets through once the script is used up. Steps and replies are queued before Start.
TEST_F(SessionRoadOnDisplayTest, TypedNameWithANameAlreadyTakenThenTheResults)
{
    road.server.SignInReplies = { QStringLiteral("ALRE:") };
    driver.ChooseQuiz(1, QStringLiteral("choose-quiz"));
    driver.TypeName(QStringLiteral("Ann"), QStringLiteral("ann@school.test"), QStringLiteral("typed-name"));
    driver.TypeName(QStringLiteral("Ann Lee"), QString());
    SaveConnectingWhileDownloading();
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ASSERT_TRUE(road.shownQuiz) << "the test window was not asked for";
    EXPECT_TRUE(TestPeers::SampleQuizMatches(*road.shownQuiz));
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(saved.contains(QStringLiteral("connecting")));
    // Index 2 is the third note. With too few notes, value() gives an empty string, and the
    // comparison fails instead of the program stopping.
    EXPECT_EQ(driver.Seen.value(2), QStringLiteral("name \"\" begin 0 parent 1"));
    ASSERT_EQ(reporter.calls.size(), 1);
    // The student's side can finish before the server has read the last line, so the exact
    // comparison below waits for OKAY: to arrive.
    ASSERT_TRUE(WaitFor([&] { return road.Transcript().contains(QStringLiteral("OKAY:")); }));
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q2,0"), QStringLiteral("STNE=Ann"),
            QStringLiteral("STEM=ann@school.test"), QStringLiteral("STNE=Ann Lee"),
            QStringLiteral("OKAY:") }));

    // The results go out with the sending window, saved as it stands.
    TestPeers::AnswerSampleQuiz(*road.shownQuiz, *road.shownStudent, 400000);
    // The hook is set before SendResults and has to run inside that call, since the picture is
    // expected as soon as it returns.
    road.windows.AfterSendProgressMax = [this] {
        if (winSendProgress* window = FrontWindow<winSendProgress>())
            Save(window, QStringLiteral("sending"));
    };
    EXPECT_TRUE(road.session->SendResults());
    EXPECT_TRUE(saved.contains(QStringLiteral("sending")));
    // The results may still be on their way when SendResults returns, so the server's block is
    // waited for.
    ASSERT_TRUE(WaitFor([&] { return !road.server.Connections().first()->Blocks.isEmpty(); }));
}

// The list holds entries parted by commas, each a name, a semicolon and a number. Position 1
// counts from zero and picks Castellanos-Whitfield Maria, whose name then goes out with the typed
// password after a semicolon, once for each try.
TEST_F(SessionRoadOnDisplayTest, ClassListWithAWrongPassword)
{
    road.server.Mode = 2;
    road.server.ClassList = QStringLiteral("Abbott Grace;0,Castellanos-Whitfield Maria;1,Dubois Léa;1");
    road.server.SignInReplies = { QStringLiteral("PSIN:") };
    driver.ChooseQuiz(0);
    driver.ChooseClassName(1, QStringLiteral("wrong"), QStringLiteral("class-list"));
    driver.ChooseClassName(1, QStringLiteral("right pw"));
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ASSERT_TRUE(road.shownQuiz);
    EXPECT_EQ(driver.Seen.value(2), QStringLiteral("class list 3 selected -1 password shown 0"));
    ASSERT_TRUE(WaitFor([&] { return road.Transcript().contains(QStringLiteral("OKAY:")); }));
    // The first two lines come before signing in, so mid(2, 2) takes the two tries.
    EXPECT_EQ(road.Transcript().mid(2, 2),
        (QStringList { QStringLiteral("STNE=Castellanos-Whitfield Maria;wrong"),
            QStringLiteral("STNE=Castellanos-Whitfield Maria;right pw") }));
    // The log may hold neither the accepted password nor the tag of the line that carries
    // passwords.
    EXPECT_FALSE(log.All().contains(QStringLiteral("right pw")));
    EXPECT_FALSE(log.All().contains(QStringLiteral("STNE")));
}

// The same mode is run twice: settings "0,1" lead to a list to choose from, "1,1" to a prompt for
// a typed user name. From the list the server gets the part after the semicolon, uid=bchen, and
// not the name Bo Chen.
TEST_F(SessionRoadOnDisplayTest, DirectoryListAndPrompt)
{
    road.server.Mode = 4;
    road.server.LDAPSettings = QStringLiteral("0,1");
    road.server.DirectoryList = QStringLiteral("Ann Lee;uid=alee,Bo Chen;uid=bchen");
    driver.ChooseQuiz(0);
    driver.ChooseDirectoryName(1, QStringLiteral("dir pw"), QStringLiteral("directory-list"));
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ASSERT_TRUE(road.shownQuiz);
    ASSERT_TRUE(WaitFor([&] { return road.Transcript().contains(QStringLiteral("OKAY:")); }));
    EXPECT_EQ(road.Transcript().value(2), QStringLiteral("STNE=uid=bchen;dir pw"));
    FlushDeletes();

    Road prompt;
    prompt.server.Mode = 4;
    prompt.server.LDAPSettings = QStringLiteral("1,1");
    prompt.server.SignInReplies = { QStringLiteral("NOTF:") };
    SheetDriver steps;
    // The second driver borrows the fixture's hook, so its pictures are saved and noted in the
    // same way.
    steps.Look = driver.Look;
    steps.ChooseQuiz(0);
    steps.PromptDirectory(QStringLiteral("alee"), QStringLiteral("bad"), QStringLiteral("directory-prompt"));
    steps.PromptDirectory(QStringLiteral("alee"), QStringLiteral("good"));
    prompt.Start();
    ASSERT_TRUE(prompt.WaitForEnd());
    ASSERT_TRUE(prompt.shownQuiz);
    EXPECT_EQ(steps.Seen.value(2), QStringLiteral("directory prompt user \"\" password \"\""));
    ASSERT_TRUE(WaitFor([&] { return prompt.Transcript().contains(QStringLiteral("OKAY:")); }));
    EXPECT_EQ(prompt.Transcript().mid(2, 2),
        (QStringList { QStringLiteral("STNE=alee;bad"), QStringLiteral("STNE=alee;good") }));
}

} // namespace
