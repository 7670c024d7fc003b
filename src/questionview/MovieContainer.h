#pragma once

#include "util/CooperativeSteps.h"

#include <QSize>
#include <QWidget>
#include <optional>

class MoviePlayer;
class resource;

// The panel of a sound or movie attachment: a movie player holding the attachment's movie,
// rewound and not playing, sized to the movie (scaled down to the panel's width when it is wider).
// Question panels stack it among their media panels; the test window shows the quiz's own.
//
// The movie opens beside the page, never waited for: the panel shows at the size its movie was
// found to have before (a panel is made again whenever it comes back into view), or at its first
// size, as a movie that does not play leaves it, until the movie has opened; then it takes the
// movie's size and tells its holder (HeightChanged), which makes room.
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
    // written a few megabytes a turn, and the media framework, which its first player would load
    // on this thread, loads on one of its own while the page waits in turns. The attachment must
    // outlive the work.
    CooperativeSteps InitializeSteps(resource& attachment);
    // Stops the movie; harmless when it is not playing.
    void StopMovie();
    bool IsPlaying() const;

signals:
    // The panel's height changed from previousHeight as its movie opened (or did not).
    void HeightChanged(int32_t previousHeight);

private:
    void ShowMovie(resource& attachment);
    void MovieOpened(bool plays);
    // Sizes the player for a movie of that size and the panel around it; the first size for
    // none.
    void SizeFor(std::optional<QSize> natural);

    MoviePlayer* myMoviePlayer1;
};
