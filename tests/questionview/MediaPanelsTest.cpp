/*
 * These tests build the panels for a question's attachments (pictures, movies, sounds, links and
 * texts) and check their sizes, what a click does and what remains when something fails. Most
 * movie tests run on a recording playback, which opens a file if its name is listed as playable
 * and logs each call; the last two use the real one. Links go to recorders instead of a real
 * browser. Movies can open after their panel is built, so several tests compare the layout before
 * and after the opening and follow the change up to the question's panel and its host. Playback,
 * link and picture settings are shared by the whole program and are therefore set and reset around
 * each fixture test.
 */
#include "PanelTestSupport.h"
#include "RecordingPlayback.h"
#include "peers/WaitFor.h"
#include "platform/gui/SystemBrowser.h"
#include "questions/Movie.h"
#include "questions/resource.h"
#include "questionview/LockedDesktopLinks.h"
#include "questionview/MovieContainer.h"
#include "questionview/MoviePlayer.h"
#include "questionview/PanelPictures.h"
#include "questionview/PictureZoomWindow.h"
#include "questionview/ResourceContainer.h"
#include "support/DesktopFonts.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "textfit/ScreenReading.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"
#include "ui/textLink.h"
#include "util/gui/GeneralWindows.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

namespace {

// The name matters beyond the label: it becomes the title of the zoom window and what a screen
// reader says for the picture.
std::shared_ptr<resource> pictureAttachment(int width, int height)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = resource::kPicture;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x80, 0xC0));
    attachment->SetPicture(picture, false);
    attachment->name = QStringLiteral("Diagram");
    return attachment;
}

// The bytes are no real movie. Whether it opens, and at what size, depends on the file name being
// in the recording playback's playable list, so a name left out of that list stands for a broken
// file.
std::shared_ptr<resource> movieAttachment(const QString& fileName)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = resource::kSoundMovie;
    attachment->originalName = fileName;
    attachment->mySoundMovieDAT = QByteArray("movie bytes of ") + fileName.toUtf8();
    return attachment;
}

// With an empty name the panel shows the address in its place.
std::shared_ptr<resource> linkAttachment(const QString& name, const QString& address)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = resource::kWebLink;
    attachment->name = name;
    attachment->myWebLink = address;
    return attachment;
}

// The program's plain browser windows as a test sees them: plain widgets, shown, and the
// addresses each was asked to show.
class RecordingBrowserWindows : public LockedDesktopLinks::BrowserWindows
{
public:
    // The windows are made without a parent, so nothing else deletes them. They stay alive until
    // the recorder goes, even after a test has closed them.
    ~RecordingBrowserWindows() override { qDeleteAll(windows); }

    // Records the window, the window its link belongs to and the address. A closed window is not
    // taken out of the list, so its size tells how many were ever opened, not how many are open
    // now.
    QWidget* OpenWindow(const QUrl& address, QWidget* from) override
    {
        auto* window = new QWidget;
        window->show();
        windows.append(window);
        owners.append(from);
        shown.append({ window, address.toString() });
        return window;
    }
    // Adds the address but no window, so a link shown in a window already open makes shown longer
    // than windows.
    void ShowIn(QWidget* window, const QUrl& address) override
    {
        shown.append({ window, address.toString() });
    }

    QList<QWidget*> windows;
    // The window of the link each window belongs to.
    QList<QWidget*> owners;
    // One entry for each address shown, in order, with the window it went to, whether that was new
    // or used again.
    QList<std::pair<QWidget*, QString>> shown;
};

// Puts recorders in place of the media playback and the system's browser, and offers short ways to
// build a single attachment's panel without a question around it.
class MediaPanelsTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        playback = RecordingPlayback::Install();
        SystemBrowser::ResetForTesting();
        // No real browser starts during a test: the address is noted and reported as opened. An
        // address refused before this point never reaches the list.
        SystemBrowser::SetOpenerForTesting([this](const QUrl& url) {
            systemOpened.append(url.toString());
            return true;
        });
        LockedDesktopLinks::ResetForTesting();
    }
    void TearDown() override
    {
        // Without a factory the program goes back to its real playback. The base class is torn
        // down last, in the reverse order of the set-up.
        MoviePlayback::SetFactory(nullptr);
        SystemBrowser::ResetForTesting();
        LockedDesktopLinks::ResetForTesting();
        PanelPictures::SetFailureForTesting(nullptr);
        PanelTest::TearDown();
    }

    // The width is set before the attachment, since the player's size is worked out from it: 568
    // leaves 560 for the movie. Inside the fixture the name Movie means this method and hides the
    // class of the same name.
    std::unique_ptr<MovieContainer> Movie(const std::shared_ptr<resource>& attachment, int width = 568)
    {
        auto panel = std::make_unique<MovieContainer>();
        EdgeLocks::SetWidth(panel.get(), width);
        panel->Initialize(*attachment);
        return panel;
    }
    // As with movies, the width comes first. The flag hidingDesktop decides where a link goes: to
    // the system's browser, or to the program's own windows while the desktop is locked.
    std::unique_ptr<ResourceContainer> Media(
        const std::shared_ptr<resource>& attachment, bool hidingDesktop = false, int width = 568)
    {
        auto panel = std::make_unique<ResourceContainer>();
        EdgeLocks::SetWidth(panel.get(), width);
        panel->Initialize(*attachment, hidingDesktop);
        return panel;
    }

    // The test and the playbacks made for it share this state: which files play and at what size,
    // whether openings are held back, and the log of calls.
    std::shared_ptr<RecordingPlayback::Shared> playback;
    QStringList systemOpened;
};

TEST_F(MediaPanelsTest, AttachmentsStackBetweenTheQuestionAndItsAnswers)
{
    playback->playable.insert(QStringLiteral("clip.mov"), QSize(320, 240));
    auto question = AddQuestion(questionRecord::kTrueFalse);
    question->resources = { pictureAttachment(300, 200), movieAttachment(QStringLiteral("clip.mov")) };
    // The same kind of question without attachments gives the base to compare with, so the checks
    // below measure just what the attachments add.
    auto bare = Build(AddQuestion(questionRecord::kTrueFalse));
    auto panel = Build(question);
    ASSERT_EQ(panel->resources.size(), 2);
    QWidget* picture = panel->resources.at(0);
    QWidget* movie = panel->resources.at(1);
    ASSERT_TRUE(qobject_cast<ResourceContainer*>(picture));
    ASSERT_TRUE(qobject_cast<MovieContainer*>(movie));
    const int textBottom = Named<Canvas>(panel.get(), "canQuestion")->y()
        + Named<Canvas>(panel.get(), "canQuestion")->height();
    // Each panel is 10 higher than what it shows. The picture gives 200 + 10 = 210, the movie 240
    // + 16 for the controller bar + 10 = 266, and the answers move down by their sum, 476.
    EXPECT_EQ(picture->geometry(), QRect(52, textBottom + 8, 568, 210));
    EXPECT_EQ(movie->geometry(), QRect(52, textBottom + 8 + 210, 568, 266));
    EXPECT_EQ(Named<MoviePlayer>(qobject_cast<MovieContainer*>(movie), "MoviePlayer1")->geometry(),
        QRect(4, 0, 320, 256));
    EXPECT_TRUE(Named<CPStaticTextSmall>(qobject_cast<ResourceContainer*>(picture), "lblClickToZoomPicture")
                    ->isHidden());
    EXPECT_EQ(panel->PagePanel1()->y(), bare->PagePanel1()->y() + 476);
    EXPECT_EQ(panel->height(), bare->height() + 476);
    // Opening also puts the movie at its start, and nothing plays it. The question without
    // attachments, built first, adds nothing to the log.
    EXPECT_EQ(
        playback->log, (QStringList { QStringLiteral("Open clip.mov"), QStringLiteral("SetPosition 0") }));
    EXPECT_TRUE(bare->resources.isEmpty());

    // On a wider page the panels widen with the page panel, and a turn follows each attachment.
    QuestionContainer wide;
    wide.SetWidth(800);
    // The steps run only as they are asked for, so the caller can do other work between two
    // attachments. Step returns true while there is more to do, here once after each of the two.
    CooperativeSteps steps = wide.InitializeSteps(1, question, student);
    int turns = 0;
    while (steps.Step())
        ++turns;
    EXPECT_EQ(turns, 2);
    // The page panel is 72 narrower than the question's panel: 800 - 72 = 728, where 640 gave 568.
    EXPECT_EQ(wide.resources.at(0)->width(), 728);
}

TEST_F(MediaPanelsTest, PicturesWiderThanThePanelAreScaledDownWithANoteToZoom)
{
    // The limit is 560, and a picture exactly that wide is left as it is. Scaling keeps the
    // proportions and rounds down: 500 * 560 / 700 = 400, and 3 * 560 / 1120 = 1.5 becomes 1. A
    // scaled picture adds 30 to the panel's height to make room for the note, any other adds 10.
    const struct
    {
        QSize picture;
        QSize shown;
        bool scaled;
        int panelHeight;
    } cases[] = {
        { { 700, 500 }, { 560, 400 }, true, 430 },
        { { 560, 300 }, { 560, 300 }, false, 310 },
        { { 300, 200 }, { 300, 200 }, false, 210 },
        { { 1120, 3 }, { 560, 1 }, true, 31 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        auto panel = Media(pictureAttachment(c.picture.width(), c.picture.height()));
        EXPECT_EQ(Named<PagePanel>(panel.get(), "PagePanel1")->Value(), 0);
        EXPECT_EQ(Named<Canvas>(panel.get(), "Canvas1")->Backdrop().size(), c.shown);
        EXPECT_EQ(Named<Canvas>(panel.get(), "Canvas1")->geometry(), QRect(0, 0, 560, c.shown.height()));
        EXPECT_EQ(panel->height(), c.panelHeight);
        EXPECT_EQ(Named<PagePanel>(panel.get(), "PagePanel1")->height(), c.panelHeight);
        EXPECT_EQ(Named<CPStaticTextSmall>(panel.get(), "lblClickToZoomPicture")->isHidden(), !c.scaled);
        // The full picture is kept aside only when a smaller one is shown in its place. Otherwise
        // there is nothing to zoom, and the cursor, the note and the answer to a press all follow
        // from that.
        EXPECT_EQ(panel->ActualPicture().isNull(), !c.scaled);
        EXPECT_EQ(Named<Canvas>(panel.get(), "Canvas1")->cursor().shape(),
            c.scaled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_EQ(panel->Canvas1_MouseDown(3, 3), c.scaled);
        if (c.scaled) {
            EXPECT_EQ(Named<CPStaticTextSmall>(panel.get(), "lblClickToZoomPicture")->geometry(),
                QRect(4, c.shown.height() + 10, 560, 18));
            EXPECT_EQ(Named<CPStaticTextSmall>(panel.get(), "lblClickToZoomPicture")->text(),
                QStringLiteral("Click the resource to zoom in."));
            EXPECT_EQ(panel->ActualPicture().size(), c.picture);
        }
    }

    // A click on the scaled picture shows it at full size; a press elsewhere is not taken.
    auto panel = Media(pictureAttachment(700, 500));
    ClickAt(Named<Canvas>(panel.get(), "Canvas1"), { 20, 20 });
    // It belongs to the panel's window.
    PictureZoomWindow* zoom = Named<PictureZoomWindow>(panel->window(), "PictureZoomWindow");
    ASSERT_NE(zoom, nullptr);
    // The window shows the full 700 by 500, not the 560 by 400 copy on the panel.
    EXPECT_EQ(zoom->Picture().size(), QSize(700, 500));
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Diagram"));
    EXPECT_TRUE(zoom->isVisible());
    // A screen reader announces a window with its title, and reads both pictures by their name.
    const QStringList faults = ScreenReading::Faults(zoom);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QStringList reading = ScreenReading::Reading(zoom);
    EXPECT_EQ(reading.value(0), QStringLiteral("frame 'Diagram'"));
    EXPECT_TRUE(reading.contains(QStringLiteral("    image 'Diagram'")))
        << reading.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Named<Canvas>(panel.get(), "Canvas1"))->text(QAccessible::Name),
        QStringLiteral("Diagram"));
    zoom->close();
}

TEST_F(MediaPanelsTest, APictureThatCannotBeHadLeavesTheMediaPanelBlank)
{
    // The bytes cannot be read as a picture. The panel then keeps the height of 100 it has before
    // anything is shown, with an empty canvas.
    auto broken = std::make_shared<resource>();
    broken->type = resource::kPicture;
    broken->mySoundMovieDAT = QByteArray("not a picture");
    auto panel = Media(broken);
    EXPECT_EQ(panel->height(), 100);
    EXPECT_TRUE(Named<Canvas>(panel.get(), "Canvas1")->Backdrop().isNull());

    // Too little memory for the scaled copy: blank as well.
    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t) { return true; });
    // The picture itself is fine, but being wider than 560 it needs a scaled copy, which is
    // refused. The note must stay hidden as well, since there is nothing on the panel to click.
    panel = Media(pictureAttachment(700, 500));
    EXPECT_EQ(panel->height(), 100);
    EXPECT_TRUE(Named<Canvas>(panel.get(), "Canvas1")->Backdrop().isNull());
    EXPECT_TRUE(Named<CPStaticTextSmall>(panel.get(), "lblClickToZoomPicture")->isHidden());
}

TEST_F(MediaPanelsTest, MoviesAreSizedToTheirPictureAndTheControllerBar)
{
    // The controller bar adds 16 to the movie's height (240 becomes 256), and the player is never
    // smaller than 200 by 24: 5 + 16 = 21 is raised to 24. A movie wider than 560 is scaled to
    // that width, and its height of 600 * 560 / 800 = 420 gets nothing added. The panel is 10
    // higher than the player.
    const struct
    {
        const char* file;
        QSize natural;
        QSize player;
        int panelHeight;
    } cases[] = {
        { "big.mov", { 800, 600 }, { 560, 420 }, 430 },
        { "exact.mov", { 560, 300 }, { 560, 316 }, 326 },
        { "thin.mov", { 100, 5 }, { 200, 24 }, 34 },
        { "sound.mp3", { 0, 0 }, { 200, 24 }, 34 },
        { "clip.mov", { 320, 240 }, { 320, 256 }, 266 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        playback->playable.insert(QString::fromLatin1(c.file), c.natural);
        auto panel = Movie(movieAttachment(QString::fromLatin1(c.file)));
        EXPECT_EQ(Named<MoviePlayer>(panel.get(), "MoviePlayer1")->geometry(), QRect(QPoint(4, 0), c.player));
        EXPECT_EQ(panel->height(), c.panelHeight);
        EXPECT_EQ(panel->width(), 568);
        ASSERT_TRUE(Named<MoviePlayer>(panel.get(), "MoviePlayer1")->CurrentMovie());
        EXPECT_FALSE(Named<MoviePlayer>(panel.get(), "MoviePlayer1")
                         ->Playback()
                         .IsPlaying()); // never starts by itself
    }
    // A movie that does not open keeps the panel's first size and an empty player.
    auto panel = Movie(movieAttachment(QStringLiteral("broken.mov")), 700);
    // The first size is a player 100 high with 10 below it, and 8 narrower than the panel: 700 - 8
    // = 692.
    EXPECT_EQ(panel->height(), 110);
    EXPECT_EQ(Named<MoviePlayer>(panel.get(), "MoviePlayer1")->geometry(), QRect(4, 0, 692, 100));
    EXPECT_FALSE(Named<MoviePlayer>(panel.get(), "MoviePlayer1")->CurrentMovie());
}

// As the page's loader builds it, a movie's panel writes its file a few megabytes a turn and makes
// its player only then, with the movie: a panel never makes one before.
TEST_F(MediaPanelsTest, AMoviesFileIsWrittenInTurnsAndItsPlaybackMadeWithTheMovie)
{
    int made = 0;
    // Replaces the fixture's factory with one that also counts, while still using the same shared
    // log and list of playable files.
    MoviePlayback::SetFactory([this, &made](QWidget* videoParent) {
        ++made;
        return std::make_unique<RecordingPlayback>(playback, videoParent);
    });
    playback->playable.insert(QStringLiteral("long.mov"), QSize(320, 240));
    auto attachment = movieAttachment(QStringLiteral("long.mov"));
    // Two and a half write steps: the panel gives up its turn after each of the two full ones,
    // then writes the rest and makes the movie in the same go. That gives two turns, not three.
    attachment->mySoundMovieDAT = QByteArray(resource::kWriteStepBytes * 5 / 2, 'm');
    MovieContainer panel;
    EdgeLocks::SetWidth(&panel, 568);
    EXPECT_EQ(made, 0);
    CooperativeSteps steps = panel.InitializeSteps(*attachment);
    int turns = 0;
    while (steps.Step()) {
        ++turns;
        // A player made before the last bytes are written could open half a file, so the count has
        // to stay at 0 on every turn.
        EXPECT_EQ(made, 0) << "the file is not whole yet";
    }
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(playback->log.value(0), QStringLiteral("Open long.mov"));
    EXPECT_EQ(panel.height(), 266);
    EXPECT_FALSE(panel.IsPlaying());

    // Stopping a player that never had a movie asks nothing of the media framework.
    MovieContainer empty;
    empty.StopMovie();
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(made, 1);
}

// A movie opens beside the page and is never waited for: its panel stands at its first size, the
// player empty and its controls doing nothing, until the media framework has loaded the movie
// (a file that never loads leaves it so); then the panel takes the movie's size, what stands
// below it in the question's panel moves, and the test window is told. The movie keeps its size:
// a panel made again stands at it from the start.
TEST_F(MediaPanelsTest, AMovieIsNeverWaitedForAndItsPanelMakesRoomOnceItOpens)
{
    // Has to be set before the panel is built, because the opening begins while the panel is
    // initialized.
    playback->holdOpenings = true;
    playback->playable.insert(QStringLiteral("clip.mov"), QSize(320, 240));
    auto question = AddQuestion(questionRecord::kTrueFalse);
    question->resources = { movieAttachment(QStringLiteral("clip.mov")), pictureAttachment(300, 200) };
    RecordingHost host;
    auto* panel = new QuestionContainer(&host);
    panel->SetWidth(640);
    panel->Initialize(1, question, student);
    ASSERT_EQ(panel->resources.size(), 2);
    auto* movie = qobject_cast<MovieContainer*>(panel->resources.at(0));
    ASSERT_NE(movie, nullptr);
    QWidget* picture = panel->resources.at(1);
    auto* player = Named<MoviePlayer>(movie, "MoviePlayer1");
    const int top = movie->y();
    EXPECT_EQ(movie->geometry(), QRect(52, top, 568, 110));
    EXPECT_EQ(player->geometry(), QRect(4, 0, 560, 100));
    EXPECT_EQ(picture->y(), top + 110);
    const int answersTop = panel->PagePanel1()->y();
    // The movie's panel still has its first height of 110 and the picture below it takes 210, so
    // the answers start 320 below the movie's top.
    EXPECT_EQ(answersTop, top + 110 + 210);
    const int height = panel->height();
    EXPECT_FALSE(player->CurrentMovie());
    // There is no movie yet, so the request is dropped and not kept for later: the log below shows
    // the held opening and no call to play.
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(playback->log, QStringList { QStringLiteral("Open held") });
    EXPECT_TRUE(host.grown.isEmpty());

    // Lets the held opening succeed. The movie's panel grows from 110 to 266, and that difference
    // of 156 must reach the picture, the answers, the question's height and the host.
    RecordingPlayback::FinishHeldOpenings(*playback);
    EXPECT_EQ(player->geometry(), QRect(4, 0, 320, 256));
    EXPECT_EQ(movie->geometry(), QRect(52, top, 568, 266));
    EXPECT_EQ(picture->y(), top + 266);
    EXPECT_EQ(panel->PagePanel1()->y(), answersTop + 156);
    EXPECT_EQ(panel->height(), height + 156);
    EXPECT_EQ(host.grown, QList<QuestionContainer*> { panel });
    EXPECT_TRUE(player->CurrentMovie());
    EXPECT_EQ(playback->log,
        (QStringList {
            QStringLiteral("Open held"), QStringLiteral("Open clip.mov"), QStringLiteral("SetPosition 0") }));

    // Made again (it came back into view): at the movie's size from the start, the same panel.
    auto* again = new QuestionContainer(&host);
    // A second panel for the same question and attachments. The size found by the first opening
    // stays with the attachment, so this one starts at 266 although its own opening is still held.
    again->SetWidth(640);
    again->Initialize(1, question, student);
    EXPECT_EQ(again->resources.at(0)->geometry(), movie->geometry());
    EXPECT_EQ(again->PagePanel1()->y(), panel->PagePanel1()->y());
    EXPECT_EQ(again->height(), panel->height());
    // The second opening finds the size the panel already has, so nothing is laid out again and
    // the host is not told a second time.
    RecordingPlayback::FinishHeldOpenings(*playback);
    EXPECT_EQ(again->height(), panel->height());
    EXPECT_EQ(host.grown.size(), 1) << "nothing moved";
}

// The media framework that a run's first movie needs is set up beside the windows, which takes a
// while. A question's panel made at once (as it is made again coming into view) stands at once:
// its movie's panel at its first size with an empty player, and the movie opens once the
// framework is ready, in turns of the panel's own.
TEST_F(MediaPanelsTest, APanelMadeAtOnceNeverWaitsForTheMediaFrameworkAndItsMovieFollows)
{
    playback->playable.insert(QStringLiteral("clip.mov"), QSize(320, 240));
    // The factory's second function reads this to answer whether the media framework is ready. It
    // stays false until the panel has been built and checked.
    bool ready = false;
    // Should the panel wait for the framework, it comes ready after so many questions rather
    // than never: the test ends rather than hangs.
    constexpr int kPatience = 100000;
    int asked = 0;
    // Once ready is true the count is no longer raised. Until then each question adds one, and a
    // panel that waited in a loop would get its yes after 100000 refusals, which the check after
    // the build then reports.
    MoviePlayback::SetFactory(
        [this](QWidget* videoParent) { return std::make_unique<RecordingPlayback>(playback, videoParent); },
        [&] { return ready || ++asked > kPatience; });
    auto question = AddQuestion(questionRecord::kTrueFalse);
    question->resources = { movieAttachment(QStringLiteral("clip.mov")) };
    RecordingHost host;
    auto* panel = new QuestionContainer(&host);
    panel->SetWidth(640);
    panel->Initialize(1, question, student);
    EXPECT_LE(asked, kPatience) << "the panel waited for the media framework";
    ASSERT_EQ(panel->resources.size(), 1);
    auto* movie = qobject_cast<MovieContainer*>(panel->resources.at(0));
    ASSERT_NE(movie, nullptr);
    auto* player = Named<MoviePlayer>(movie, "MoviePlayer1");
    const int height = panel->height();
    // The panel is complete although no playback exists yet: the log is empty, so not even an
    // opening was tried.
    EXPECT_EQ(movie->height(), MovieContainer::kInitialHeight);
    EXPECT_FALSE(player->CurrentMovie());
    EXPECT_TRUE(playback->log.isEmpty()) << playback->log.join(QLatin1Char('|')).toStdString();

    ready = true;
    // Nothing calls the panel from here on. It has to notice by itself that the framework is
    // ready, make its player and open the movie.
    ASSERT_TRUE(TestPeers::WaitFor([&] { return player->CurrentMovie() != nullptr; }));
    EXPECT_EQ(playback->log.value(0), QStringLiteral("Open clip.mov"));
    EXPECT_EQ(movie->height(), 266);
    // The same growth as for a movie that opens late: 266 - 110 = 156, and the host is told once.
    EXPECT_EQ(panel->height(), height + 156);
    EXPECT_EQ(host.grown, QList<QuestionContainer*> { panel });
}

// A movie that does not open leaves its panel at its first size and its player empty, as it
// always has; found once, the media framework is not asked again. A movie that opened before and
// fails now goes back to the first size.
TEST_F(MediaPanelsTest, AMovieThatDoesNotOpenKeepsThePanelsFirstSizeAndIsNotAskedAgain)
{
    playback->holdOpenings = true;
    auto broken = movieAttachment(QStringLiteral("broken.mov"));
    auto panel = Movie(broken);
    QList<int> changes;
    // HeightChanged passes the height before the change. It is connected while the opening is
    // still held, so a change caused by the failure would be seen.
    QObject::connect(panel.get(), &MovieContainer::HeightChanged, panel.get(),
        [&changes](int32_t previous) { changes.append(previous); });
    RecordingPlayback::FinishHeldOpenings(*playback);
    EXPECT_EQ(panel->height(), 110);
    EXPECT_EQ(Named<MoviePlayer>(panel.get(), "MoviePlayer1")->geometry(), QRect(4, 0, 560, 100));
    EXPECT_FALSE(Named<MoviePlayer>(panel.get(), "MoviePlayer1")->CurrentMovie());
    EXPECT_TRUE(changes.isEmpty());
    // The failure is logged as the second entry. The height was 110 before and after, so no change
    // is announced.
    EXPECT_EQ(playback->log, (QStringList { QStringLiteral("Open held"), QStringLiteral("Open failed") }));

    // The same attachment in a new panel: the failure is remembered with it, so the playback is
    // not used at all and the log stays at two entries.
    auto again = Movie(broken);
    EXPECT_EQ(again->height(), 110);
    EXPECT_FALSE(Named<MoviePlayer>(again.get(), "MoviePlayer1")->CurrentMovie());
    EXPECT_EQ(playback->log.size(), 2) << "not opened again";

    // Opened once at its size; made again, it fails to open this time.
    playback->playable.insert(QStringLiteral("flaky.mov"), QSize(320, 240));
    // Needs an attachment of its own, since the broken one is already known not to play.
    auto flaky = movieAttachment(QStringLiteral("flaky.mov"));
    const auto first = Movie(flaky);
    RecordingPlayback::FinishHeldOpenings(*playback);
    EXPECT_EQ(first->height(), 266);
    // From now on no file opens, while the attachment still remembers the size of its earlier
    // success.
    playback->playable.clear();
    auto failing = Movie(flaky);
    // Built at the remembered height of 266 before the new opening has ended. Only when that fails
    // does the panel shrink to 110, announcing 266 as the height it had.
    EXPECT_EQ(failing->height(), 266);
    QObject::connect(failing.get(), &MovieContainer::HeightChanged, failing.get(),
        [&changes](int32_t previous) { changes.append(previous); });
    RecordingPlayback::FinishHeldOpenings(*playback);
    EXPECT_EQ(failing->height(), 110);
    EXPECT_EQ(Named<MoviePlayer>(failing.get(), "MoviePlayer1")->geometry(), QRect(4, 0, 560, 100));
    EXPECT_EQ(changes, QList<int> { 266 });
}

TEST_F(MediaPanelsTest, MoviesStopWhenAsked)
{
    playback->playable.insert(QStringLiteral("a.mov"), QSize(320, 240));
    // An empty size stands for a sound, which has no picture but is played and stopped like a
    // movie.
    playback->playable.insert(QStringLiteral("b.mp3"), QSize());
    auto question = AddQuestion(questionRecord::kEssay);
    // The link stands between the two movies on purpose: stopping must pass over an attachment
    // that is no movie and still reach the one after it.
    question->resources = { movieAttachment(QStringLiteral("a.mov")),
        linkAttachment(QString(), QStringLiteral("https://a.test/")),
        movieAttachment(QStringLiteral("b.mp3")) };
    auto panel = Build(question);
    for (QWidget* media : panel->resources)
        if (auto* movie = qobject_cast<MovieContainer*>(media))
            Named<MoviePlayer>(movie, "MoviePlayer1")->Play();
    // Drops the entries from opening and playing, so that what follows in the log comes from
    // stopping alone.
    playback->log.clear();
    panel->StopMovies();
    EXPECT_EQ(playback->log, (QStringList { QStringLiteral("Stop"), QStringLiteral("Stop") }));
    for (QWidget* media : panel->resources) {
        if (auto* movie = qobject_cast<MovieContainer*>(media)) {
            EXPECT_FALSE(Named<MoviePlayer>(movie, "MoviePlayer1")->Playback().IsPlaying());
        }
    }
    panel->StopMovies(); // again: no harm
    // The request is passed on to both players even though they have stopped already, which makes
    // four entries in all.
    EXPECT_EQ(playback->log.size(), 4);

    playback->log.clear();
    // A question without attachments has nothing to stop and must not touch the playback.
    Build(AddQuestion(questionRecord::kEssay))->StopMovies();
    EXPECT_TRUE(playback->log.isEmpty());
}

TEST_F(MediaPanelsTest, ALinkShowsItsNameAndOpensItsAddressOnlyWhenItIsAWebAddress)
{
    auto named
        = Media(linkAttachment(QStringLiteral("The periodic table"), QStringLiteral("https://table.test/")));
    EXPECT_EQ(Named<PagePanel>(named.get(), "PagePanel1")->Value(), 1);
    EXPECT_EQ(Named<textLink>(named.get(), "lblLink")->text(), QStringLiteral("The periodic table"));
    EXPECT_EQ(Named<textLink>(named.get(), "lblLink")->toolTip(), QStringLiteral("https://table.test/"));
    // The label starts 4 down and is 4 higher than its text, and the panel is 10 higher than the
    // label, which leaves 6 free below it.
    const int32_t height = TextHeight(QStringLiteral("The periodic table"), 560) + 4;
    EXPECT_EQ(Named<textLink>(named.get(), "lblLink")->geometry(), QRect(0, 4, 560, height));
    EXPECT_EQ(named->height(), height + 10);

    auto bare = Media(linkAttachment(QString(), QStringLiteral("https://bare.test/page")));
    EXPECT_EQ(Named<textLink>(bare.get(), "lblLink")->text(), QStringLiteral("https://bare.test/page"));
    EXPECT_EQ(Named<textLink>(bare.get(), "lblLink")->toolTip(), QStringLiteral("https://bare.test/page"));

    // Web addresses with a host and mail addresses open. Other schemes do not, and neither does a
    // web address whose host is empty, as in the last row.
    const struct
    {
        const char* address;
        bool opens;
    } addresses[] = {
        { "https://table.test/", true },
        { "http://table.test/a?b=c", true },
        { "mailto:teacher@school.test", true },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "ftp://files.test/", false },
        { "https:///nohost", false },
    };
    for (const auto& a : addresses) {
        systemOpened.clear();
        auto panel = Media(linkAttachment(QStringLiteral("link"), QString::fromLatin1(a.address)));
        // Activating the link's control must not open anything. The click after it is the one
        // request, so an address that opens is recorded once, not twice.
        Named<textLink>(panel.get(), "lblLink")->OpenControl();
        ClickAt(Named<textLink>(panel.get(), "lblLink"), { 5, 5 });
        EXPECT_EQ(systemOpened.size(), a.opens ? 1 : 0) << a.address;
    }
    const QList<SystemBrowser::Request> requests = SystemBrowser::Requests();
    // One request for each of the seven addresses, refused ones included. Index 3 is the first
    // refused one, and the two panels above were never clicked.
    ASSERT_EQ(requests.size(), 7);
    EXPECT_EQ(requests.at(3).address, QStringLiteral("javascript:alert(1)"));
    EXPECT_FALSE(requests.at(3).opened);
    EXPECT_TRUE(LockedDesktopLinks::Requests().isEmpty());
}

// The link's height comes from the styled text's default style, but the label paints it in its own
// font: in a desktop's larger font a name of several lines needs more, and gets it.
TEST_F(MediaPanelsTest, ALinkIsAsHighAsItsNameNeedsInItsOwnFont)
{
    // Long enough to wrap over several lines, so that a difference between the two fonts adds up
    // over the lines and a label that is too low would cut off text.
    const QString name = QStringLiteral(
        "Reading for the quiz: how the cells of a leaf take in carbon dioxide and light and give off oxygen, "
        "from the textbook's seventh unit, with the diagrams the class drew last week");
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        // Set before the panel is built, so that the label is measured in this font.
        QApplication::setFont(desktop.font);
        auto panel = Media(linkAttachment(name, QStringLiteral("https://reading.test/unit7")));
        const textLink* link = Named<textLink>(panel.get(), "lblLink");
        EXPECT_TRUE(ShowsWholeText(link)) << link->height();
        // The height from the default style remains the minimum: a smaller desktop font does not
        // make the label lower.
        EXPECT_GE(link->height(), TextHeight(name, 560) + 4);
        // The label's top is at 4, so the panel is again 10 higher than the label itself.
        EXPECT_EQ(panel->height(), link->y() + link->height() + 10 - 4);
    }
}

TEST_F(MediaPanelsTest, ALinksHelpTagShowsItsAddressAsItStands)
{
    // Addresses that look like markup: shown as rich text, the tag would read as another address.
    const char* addresses[] = {
        "https://school.test/a?b=1&c=2",
        "https://evil.test/<b>https://school.test/</b>",
        "<a href='https://evil.test/'>https://school.test/</a>",
        "https://evil.test/<br>https://school.test/",
        "https://evil.test/&lt;x&gt;<i></i>",
    };
    for (const char* address : addresses) {
        const QString text = QString::fromUtf8(address);
        auto panel = Media(linkAttachment(QStringLiteral("Reading"), text));
        // What Qt's tool tip shows: markup as rich text, anything else as it stands.
        const QString tag = Named<textLink>(panel.get(), "lblLink")->toolTip();
        QString shown = tag;
        // Qt makes the same guess for a tool tip's text. If the tag is taken for markup, it is
        // turned back into the plain text a reader would see, and that has to equal the address
        // character by character, entities such as &lt; included.
        if (Qt::mightBeRichText(tag)) {
            QTextDocument document;
            document.setHtml(tag);
            shown = document.toPlainText();
        }
        EXPECT_EQ(shown, text) << address;
        // The click still goes to the address itself.
        systemOpened.clear();
        panel->lblLink_Action();
        ASSERT_FALSE(SystemBrowser::Requests().isEmpty());
        // Escaping is for the tag alone. The address that is opened must be the attachment's own,
        // unchanged.
        EXPECT_EQ(SystemBrowser::Requests().last().address, text) << address;
    }
}

TEST_F(MediaPanelsTest, WhileTheDesktopIsLockedLinksOpenInTheProgramsOwnWindowsUpToALimit)
{
    auto panel = Media(linkAttachment(QStringLiteral("link"), QStringLiteral("https://a.test/")), true);
    // Without the program's browser windows nothing opens, and never the system's browser.
    panel->lblLink_Action();
    // The click is recorded as a request that did not open. There is no falling back to the
    // system's browser, which the end of the test confirms.
    EXPECT_FALSE(LockedDesktopLinks::Requests().last().opened);

    auto windows = std::make_shared<RecordingBrowserWindows>();
    LockedDesktopLinks::SetBrowserWindows(windows);
    // Two clicks more than there may be windows. The first ones open a window each, and the last
    // two are shown in the newest window instead.
    for (int click = 0; click < LockedDesktopLinks::kMostOpenWindows + 2; ++click)
        panel->lblLink_Action();
    EXPECT_EQ(windows->windows.size(), LockedDesktopLinks::kMostOpenWindows);
    for (QWidget* owner : windows->owners)
        EXPECT_EQ(owner, panel->window()) << "each window belongs to the window of its link";
    // Each click showed its address somewhere, so none was lost at the limit: two more entries
    // than windows.
    ASSERT_EQ(windows->shown.size(), LockedDesktopLinks::kMostOpenWindows + 2);
    QWidget* newest = windows->windows.last();
    EXPECT_EQ(windows->shown.last().first, newest);
    EXPECT_EQ(windows->shown.last().second, QStringLiteral("https://a.test/"));

    // A window the student closed makes room for a new one.
    windows->windows.first()->close();
    // The closed window still stands in the recorder's list, so the count goes one above the limit
    // although no more than the limit are open.
    panel->lblLink_Action();
    EXPECT_EQ(windows->windows.size(), LockedDesktopLinks::kMostOpenWindows + 1);

    // Stricter than with the desktop unlocked: a mail address opens in the system's browser there,
    // but is refused here.
    for (const char* refused : { "mailto:teacher@school.test", "file:///etc/passwd", "javascript:x" }) {
        auto other = Media(linkAttachment(QString(), QString::fromLatin1(refused)), true);
        other->lblLink_Action();
        EXPECT_FALSE(LockedDesktopLinks::Requests().last().opened) << refused;
    }
    EXPECT_TRUE(systemOpened.isEmpty());
    EXPECT_TRUE(SystemBrowser::Requests().isEmpty());
}

TEST_F(MediaPanelsTest, TextsAreDrawnIntoAPictureOrShownPlainWhenThatFails)
{
    auto plain = std::make_shared<resource>();
    plain->type = resource::kStyledText;
    plain->myTextFile
        = QStringLiteral("Plain words of the attachment, long enough to wrap over more than one line "
                         "of the panel when they are drawn at its width of five hundred and sixty.");
    // A styled text without characters gives way to the plain text, which is then drawn in its
    // place.
    plain->myTextFileStyled = std::make_shared<FormattedText>(QString(), FormattedText::kPlainText);
    auto panel = Media(plain);
    // The text is measured at the panel's inner width of 560. The picture and the canvas have
    // exactly this height, and the panel 10 more.
    const int32_t height = TextHeight(plain->myTextFile, 560);
    EXPECT_EQ(Named<PagePanel>(panel.get(), "PagePanel1")->Value(), 0);
    EXPECT_EQ(Named<Canvas>(panel.get(), "Canvas1")->Backdrop().size(), QSize(560, height));
    EXPECT_EQ(PanelPictures::Depth(Named<Canvas>(panel.get(), "Canvas1")->Backdrop()), 16);
    EXPECT_EQ(Named<Canvas>(panel.get(), "Canvas1")->height(), height);
    EXPECT_EQ(panel->height(), height + 10);
    // A screen reader reads the picture's words.
    QAccessibleInterface* reader
        = QAccessible::queryAccessibleInterface(Named<Canvas>(panel.get(), "Canvas1"));
    // The words exist only as pixels on the canvas, so a screen reader gets them from the
    // accessible name, and the role tells it that this is text and not an image.
    EXPECT_EQ(reader->text(QAccessible::Name), plain->myTextFile);
    EXPECT_EQ(reader->role(), QAccessible::StaticText);

    auto styled = std::make_shared<resource>();
    styled->type = resource::kTextFile;
    // Both texts are filled here, and the styled one must win. Its size of 40 makes its height
    // differ from that of text in the default style, so the check on the height can tell them
    // apart.
    styled->myTextFile = QStringLiteral("not shown");
    styled->myTextFileStyled
        = std::make_shared<FormattedText>(QStringLiteral("Styled"), FormattedText::kPlainText);
    styled->myTextFileStyled->StyleRuns().first()->TextSize = 40;
    panel = Media(styled);
    EXPECT_EQ(panel->height(), StyledTextDrawing::FormattedTextHeight(*styled->myTextFileStyled, 560) + 10);

    // Without a picture to draw into, the panel changes to page 2, where a label shows the plain
    // text. No words are lost, and the label is made as high as the panel.
    PanelPictures::SetFailureForTesting([](int32_t, int32_t, int32_t) { return true; });
    panel = Media(plain);
    EXPECT_EQ(Named<PagePanel>(panel.get(), "PagePanel1")->Value(), 2);
    EXPECT_EQ(Named<CPStaticTextBig>(panel.get(), "lblText")->text(), plain->myTextFile);
    EXPECT_EQ(Named<CPStaticTextBig>(panel.get(), "lblText")->height(), panel->height());
    EXPECT_EQ(panel->height(), General::IdealHeight(Named<CPStaticTextBig>(panel.get(), "lblText")) + 10);
}

TEST_F(MediaPanelsTest, AnAttachmentOfNoKnownKindGivesABlankPanel)
{
    auto odd = std::make_shared<resource>();
    // This type matches none of the known kinds. The panel is the same as for a picture that
    // cannot be read: the canvas page, empty, 100 high.
    odd->type = 9;
    auto panel = Media(odd);
    EXPECT_EQ(panel->height(), 100);
    EXPECT_EQ(Named<PagePanel>(panel.get(), "PagePanel1")->Value(), 0);
    EXPECT_TRUE(Named<Canvas>(panel.get(), "Canvas1")->Backdrop().isNull());
}

} // namespace

namespace {

// The real playback, where this machine may have no media backend at all: a file that holds no
// movie never opens, and the player stays empty.
TEST(MultimediaPlayback, AFileThatIsNoMovieDoesNotOpen)
{
    // The folder and the file in it are removed when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("not-a-movie.mov"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // Makes sure that the real playback is used, whatever ran before.
    MoviePlayback::SetFactory(nullptr);
    QWidget host;
    MoviePlayer player(&host);
    QList<bool> opened;
    // Connected before the movie is set, so that the signal cannot be missed however soon the
    // opening fails.
    QObject::connect(
        &player, &MoviePlayer::MovieOpened, &host, [&opened](bool plays) { opened.append(plays); });
    const auto movie = std::make_shared<::Movie>(path, false);
    player.SetMovie(movie);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<bool> { false });
    EXPECT_FALSE(player.CurrentMovie());
    EXPECT_EQ(player.NaturalSize(), QSize());
    // The result is kept on the movie as well as announced by the player, so that others holding
    // the same movie can know it without a new try.
    EXPECT_EQ(movie->Opened(), ::Movie::Opening::DoesNotPlay);
    // With no movie in the player, stopping it must do no harm.
    player.Stop();
}

// One second of silence as a WAV file: 8 kHz, 8 bits, mono.
QByteArray silentWave()
{
    // One second at 8000 samples a second, each one byte long, so this number serves both as the
    // count of samples and as the size of the data in bytes.
    const quint32 samples = 8000;
    QByteArray wave;
    // WAV numbers are stored with the lowest byte first: 8000, which is 0x1F40, is written as 40
    // 1F 00 00. Writing byte by byte keeps this true whatever the machine's own byte order.
    auto put32 = [&wave](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&wave](quint16 v) {
        wave.append(static_cast<char>(v & 0xFF));
        wave.append(static_cast<char>(v >> 8));
    };
    wave.append("RIFF");
    // The size of all that follows this field: 4 for the word WAVE, 24 for the format part and 8
    // for the head of the data, 36 in all, plus the samples. The whole file is 8 bytes longer,
    // 8044.
    put32(36 + samples);
    wave.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    // First the samples per second, then the bytes per second. The two are equal because there is
    // one channel with one byte per sample, and the block size of 1 follows from the same.
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    wave.append("data");
    put32(samples);
    // Samples of 8 bits are unsigned in a WAV file, so silence is the middle value 0x80. Zeros
    // would be the lowest level instead.
    wave.append(QByteArray(samples, static_cast<char>(0x80)));
    return wave;
}

TEST(MultimediaPlayback, ASoundOpensWithoutAPictureAndGetsTheSmallestPlayer)
{
    // The real playback again: this test needs something that can truly read the sound.
    MoviePlayback::SetFactory(nullptr);
    auto sound = std::make_shared<resource>();
    sound->type = resource::kSoundMovie;
    sound->originalName = QStringLiteral("silence.wav");
    sound->mySoundMovieDAT = silentWave();
    MovieContainer panel;
    panel.Initialize(*sound);
    // The sound opens beside the page; the panel takes its size then.
    TestPeers::WaitFor([&] { return sound->mySoundMovie()->Opened() != ::Movie::Opening::NotYet; });
    // The wait above may also end without success, so its result is not checked. Where the machine
    // cannot play the file the player stays empty, and the test is skipped rather than failed.
    if (!Named<MoviePlayer>(&panel, "MoviePlayer1")->CurrentMovie())
        GTEST_SKIP() << "no media backend reads WAV files here";
    EXPECT_EQ(Named<MoviePlayer>(&panel, "MoviePlayer1")->NaturalSize(), QSize());
    // Without a picture the player falls back to its smallest size, 200 by 24, and the panel is 24
    // + 10 = 34 high, as for the sound in the recorded tests.
    EXPECT_EQ(Named<MoviePlayer>(&panel, "MoviePlayer1")->geometry(), QRect(4, 0, 200, 24));
    EXPECT_EQ(panel.height(), 34);
    EXPECT_FALSE(Named<MoviePlayer>(&panel, "MoviePlayer1")->Playback().IsPlaying());
    panel.StopMovie();
}

} // namespace
