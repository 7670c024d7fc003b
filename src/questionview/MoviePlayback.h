#pragma once

#include <QObject>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// What plays a movie player's movie: the media framework behind one small interface, so the
// player and the panels that hold it can be tested where no media backend is installed (tests
// install a recording stand-in through SetFactory).
class MoviePlayback : public QObject
{
    Q_OBJECT

public:
    ~MoviePlayback() override;

    // Starts opening the movie or sound in the file and returns at once: the media framework
    // reads it beside the windows, and Opened tells, once, whether it holds something that can be
    // played (a playback may tell before Open returns). Until then, and when it does not, the
    // playback stays empty; a file that never finishes loading leaves it empty.
    virtual void Open(const QString& filePath) = 0;
    // The movie's own size in pixels once it opened; empty for a sound.
    virtual QSize NaturalSize() const = 0;
    // Where the picture shows: a child of the widget the playback was made for, or null.
    virtual QWidget* VideoView() = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops playing; the position stays where it was.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetPosition(int64_t milliseconds) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Duration() const = 0;
    // From 0 (silent) to 1.
    virtual void SetVolume(double volume) = 0;
    virtual double Volume() const = 0;
    // Pauses and moves by that many frames, backwards for a negative count.
    virtual void Step(int32_t frames) = 0;

    using Factory = std::function<std::unique_ptr<MoviePlayback>(QWidget* videoParent)>;
    // The playback for a new player, whose video view (if any) is a child of videoParent: Qt
    // Multimedia's unless a factory is set.
    static std::unique_ptr<MoviePlayback> Create(QWidget* videoParent);
    // Whether Create can make a playback without first loading the media framework's backend or
    // making the shared graphics context on the calling thread: the first call starts both on
    // threads of their own, and each call waits for them at most `wait`. Once they are done, the
    // few pieces of the set-up that run on the calling thread follow, one a call, each answered
    // false: a caller that gives the windows a turn between calls holds no turn for long.
    static bool Ready(std::chrono::milliseconds wait);
    // --- Test controls ---
    // Every new player plays through factory's playbacks, and `ready` answers for the media
    // framework's set-up (none: ready at once); a null factory returns to Qt Multimedia.
    static void SetFactory(Factory factory, std::function<bool()> ready = nullptr);

signals:
    void Opened(bool playable);
    void PositionChanged(qint64 milliseconds);
    void DurationChanged(qint64 milliseconds);
    void PlayingChanged(bool playing);
};
