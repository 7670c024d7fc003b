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
// first movie; the controls do nothing until then.
class MoviePlayer : public QFrame
{
    Q_OBJECT

public:
    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    // Gives the player the movie; false when it holds nothing that can be played, and the player
    // then stays empty.
    bool SetMovie(const std::shared_ptr<Movie>& movie);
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakePlayback();
    void LayOut();
    void ShowPlaying(bool playing);

    std::unique_ptr<MoviePlayback> myPlayback;
    std::shared_ptr<Movie> myMovie;
    QWidget* myPicture;
    QToolButton* myVolume;
    QSlider* myVolumeLevel;
    QToolButton* myPlay;
    QSlider* myPosition;
    QToolButton* myStepBack;
    QToolButton* myStepForward;
};
