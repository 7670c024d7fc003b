#pragma once

#include "questionview/MoviePlayback.h"

#include <QSize>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

// Playback through Qt Multimedia: a media player with its audio output and a video widget.
class MultimediaPlayback : public MoviePlayback
{
    Q_OBJECT

public:
    explicit MultimediaPlayback(QWidget* videoParent);
    ~MultimediaPlayback() override;

    // Waits for the media to load, at most kLoadWaitMilliseconds, letting timers and sockets run
    // meanwhile but no input (the panels ask for their size before they are shown).
    bool Open(const QString& filePath) override;
    QSize NaturalSize() const override { return myNaturalSize; }
    QWidget* VideoView() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetPosition(int64_t milliseconds) override;
    int64_t Position() const override;
    int64_t Duration() const override;
    void SetVolume(double volume) override;
    double Volume() const override;
    void Step(int32_t frames) override;

    static constexpr int kLoadWaitMilliseconds = 3000;

private:
    QMediaPlayer* myPlayer;
    QAudioOutput* myAudio;
    QVideoWidget* myVideo;
    QSize myNaturalSize;
};
