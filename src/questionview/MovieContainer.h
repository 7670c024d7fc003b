#pragma once

#include "util/CooperativeSteps.h"

#include <QWidget>

class MoviePlayer;
class resource;

// The panel of a sound or movie attachment: a movie player holding the attachment's movie,
// rewound and not playing, sized to the movie (scaled down to the panel's width when it is wider).
// Question panels stack it among their media panels; the test window shows the quiz's own.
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

private:
    void ShowMovie(resource& attachment);

    MoviePlayer* myMoviePlayer1;
};
