/*
 * Carries an attachment's movie from loading to a player of the right size. InitializeSteps loads
 * the movie, takes its size if already known, and hands it on once the media framework is ready,
 * polling with a timer if it is not. The player's answer comes back through MovieOpened, which
 * sizes the panel for good and tells the holder if the height moved.
 */
#include "questionview/MovieContainer.h"

#include "questions/Movie.h"
#include "questions/resource.h"
#include "questionview/MoviePlayback.h"
#include "questionview/MoviePlayer.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePalette.h"
#include "util/Val.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// The player stands 4 pixels in from the left and the panel ends 10 below it; a player is never
// narrower than 200 or lower than 24, and its controller bar adds 16 to an unscaled movie.
constexpr int32_t kPlayerLeft = 4;
constexpr int32_t kPlayerMargins = 8;
constexpr int32_t kMoviePanelBottomMargin = 10;
constexpr int32_t kLeastPlayerWidth = 200;
constexpr int32_t kLeastPlayerHeight = 24;
} // namespace

MovieContainer::MovieContainer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The panel stands on the white test page.
    PagePalette::Apply(this);
    resize(kInitialWidth, kInitialHeight);
    myMoviePlayer1 = new MoviePlayer(this);
    myMoviePlayer1->setObjectName(QStringLiteral("MoviePlayer1"));
    myMoviePlayer1->setGeometry(kPlayerLeft, 0, 560, 100);
    EdgeLocks::SetLocks(myMoviePlayer1, EdgeLocks::StretchWidth);
    connect(myMoviePlayer1, &MoviePlayer::MovieOpened, this, &MovieContainer::MovieOpened);
}

void MovieContainer::Initialize(resource& attachment)
{
    InitializeSteps(attachment).RunToEnd();
}

CooperativeSteps MovieContainer::InitializeSteps(resource& attachment)
{
    co_await attachment.loadMovieSteps();
    std::shared_ptr<Movie> movie = attachment.mySoundMovie();
    // A movie known to play sizes the panel now, so MovieOpened later finds the same height and
    // has no change to announce.
    if (movie && movie->Opened() == Movie::Opening::Plays)
        SizeFor(movie->NaturalSize());
    ShowMovieOnceReady(std::move(movie));
}

void MovieContainer::ShowMovieOnceReady(std::shared_ptr<Movie> movie)
{
    // A movie that does not play, or none, needs nothing of the media framework.
    if (!movie || movie->Opened() == Movie::Opening::DoesNotPlay
        || MoviePlayback::Ready(std::chrono::milliseconds(0))) {
        myMoviePlayer1->SetMovie(movie);
        return;
    }
    // The timer is made once and reused; a later movie simply replaces the one waiting.
    myWaitingMovie = std::move(movie);
    if (myFrameworkWait == nullptr) {
        myFrameworkWait = new QTimer(this);
        // Often enough that the movie follows the framework closely; each look takes no time.
        myFrameworkWait->setInterval(5);
        connect(myFrameworkWait, &QTimer::timeout, this, [this] {
            if (!MoviePlayback::Ready(std::chrono::milliseconds(0)))
                return;
            myFrameworkWait->stop();
            // The exchange leaves the panel without a reference of its own; from here the player
            // holds the movie.
            myMoviePlayer1->SetMovie(std::exchange(myWaitingMovie, nullptr));
        });
    }
    myFrameworkWait->start();
}

void MovieContainer::MovieOpened(bool plays)
{
    // Taken before SizeFor changes it, since the holder needs the old height to work out how far
    // to move things.
    const int32_t previous = height();
    if (plays) {
        myMoviePlayer1->SetPosition(0);
        SizeFor(myMoviePlayer1->NaturalSize());
    } else {
        SizeFor(std::nullopt);
    }
    if (height() != previous)
        emit HeightChanged(previous);
}

void MovieContainer::SizeFor(std::optional<QSize> natural)
{
    const int32_t room = width() - kPlayerMargins;
    if (!natural) {
        EdgeLocks::SetSize(myMoviePlayer1, room, kInitialHeight - kMoviePanelBottomMargin);
        EdgeLocks::SetHeight(this, kInitialHeight);
        return;
    }
    int32_t playerWidth = 0;
    int32_t playerHeight = 0;
    // At the first width of 568 the room is 560: a movie of 1120 by 630 becomes 560 by 315, in a
    // panel 325 high.
    if (room < natural->width()) {
        playerWidth = room;
        playerHeight = ToInt32(natural->height() * (static_cast<double>(room) / natural->width()));
    } else {
        // A movie of 100 by 50 gets a player of 200 by 66 and a panel 76 high; a sound without a
        // size gets 200 by 24 and a panel of 34.
        playerWidth = std::max(natural->width(), kLeastPlayerWidth);
        playerHeight = std::max(natural->height() + MoviePlayer::kControllerHeight, kLeastPlayerHeight);
    }
    EdgeLocks::SetSize(myMoviePlayer1, playerWidth, playerHeight);
    EdgeLocks::SetHeight(this, playerHeight + kMoviePanelBottomMargin);
}

void MovieContainer::StopMovie()
{
    myMoviePlayer1->Stop();
}

bool MovieContainer::IsPlaying() const
{
    return myMoviePlayer1->IsPlaying();
}
