#pragma once

#include "util/CooperativeSteps.h"

#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

class Movie;
class MoviePlayer;
class QTimer;
class resource;

// The panel of a sound or movie attachment: a movie player holding the attachment's movie,
// rewound and not playing, sized to the movie (scaled down to the panel's width when it is wider).
// Question panels stack it among their media panels; the test window shows the quiz's own.
//
// The movie opens beside the page, never waited for: the panel shows at the size its movie was
// found to have before (a panel is made again whenever it comes back into view), or at its first
// size, as a movie that does not play leaves it, until the movie has opened; then it takes the
// movie's size and tells its holder (HeightChanged), which makes room. Nor is the media framework
// waited for, which the first movie of a run has set up beside the windows: until it is ready the
// panel waits in turns of its own, and only then gives its player the movie.
class MovieContainer : public QWidget
{
    Q_OBJECT

public:
    explicit MovieContainer(QWidget* parent = nullptr);

    static constexpr int32_t kInitialWidth = 568;
    static constexpr int32_t kInitialHeight = 110;

    // Shows the attachment's movie for the panel's present width and sets the panel's height.
    // Without a movie that plays the panel keeps its size and its empty player.
    void Initialize(resource& attachment);
    // The same in steps, as the page's loader builds it: the attachment's temporary file is
    // written a few megabytes a turn. The attachment must outlive the work. Either way the media
    // framework, which its first player would load on this thread, is set up on threads of its
    // own, and what of its set-up runs on this thread comes a piece a turn, in the panel's own
    // turns: neither the panel's maker nor the page waits for it.
    CooperativeSteps InitializeSteps(resource& attachment);
    // Stops the movie; harmless when it is not playing.
    void StopMovie();
    bool IsPlaying() const;

signals:
    // The panel's height changed from previousHeight as its movie opened (or did not).
    void HeightChanged(int32_t previousHeight);

private:
    // Gives the player the movie once the media framework is ready, at once if it is.
    void ShowMovieOnceReady(std::shared_ptr<Movie> movie);
    void MovieOpened(bool plays);
    // Sizes the player for a movie of that size and the panel around it; the first size for
    // none.
    void SizeFor(std::optional<QSize> natural);

    MoviePlayer* myMoviePlayer1;
    // Looks, a turn at a time, whether the media framework is ready for the waiting movie.
    QTimer* myFrameworkWait = nullptr;
    std::shared_ptr<Movie> myWaitingMovie;
};
