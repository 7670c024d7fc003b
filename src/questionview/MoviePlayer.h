#pragma once

#include <QFrame>
#include <QSize>
#include <cstdint>
#include <memory>

class Movie;
class MoviePlayback;
class QSlider;
class QToolButton;

// The movie player of the media panels: a bordered picture area over the full controller bar
// (volume, play and pause, position, step back and forward). It never starts by itself, never
// loops and never resizes itself to its movie; its owner sizes it. Its playback is made with its
// first movie; the controls do nothing until the movie has opened.
class MoviePlayer : public QFrame
{
    Q_OBJECT

public:
    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    // Gives the player the movie and starts opening it, without waiting for it: MovieOpened
    // follows, once, with whether it plays, and the movie keeps what its opening found. A movie
    // found before not to play is not opened again: MovieOpened(false) comes at once, as it does
    // for no movie. Until the movie opens, and when it does not, the player stays empty.
    void SetMovie(const std::shared_ptr<Movie>& movie);
    // The movie once it has opened.
    const std::shared_ptr<Movie>& CurrentMovie() const { return myMovie; }
    // The movie's own size (empty for a sound or no movie).
    QSize NaturalSize() const;

    void Play();
    void Stop();
    void SetPosition(int64_t milliseconds);
    bool IsPlaying() const;

    // What plays the movie, made with the first movie: a player that never had one has no
    // playback, and makes none (the media framework starts with the first).
    MoviePlayback& Playback();

    // The controller bar's height at the bottom of the player.
    static constexpr int32_t kControllerHeight = 16;

signals:
    void MovieOpened(bool plays);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakePlayback();
    void LayOut();
    void ShowPlaying(bool playing);
    void Opened(bool plays);

    std::unique_ptr<MoviePlayback> myPlayback;
    std::shared_ptr<Movie> myMovie;
    // The movie being opened.
    std::shared_ptr<Movie> myOpening;
    QWidget* myPicture;
    QToolButton* myVolume;
    QSlider* myVolumeLevel;
    QToolButton* myPlay;
    QSlider* myPosition;
    QToolButton* myStepBack;
    QToolButton* myStepForward;
};
