#pragma once

#include "questionview/MoviePlayback.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

// A movie playback without a media backend: it "opens" the files whose names end in one of the
// registered names, with the registered natural size, and records every call in one log shared
// by all its instances ("Open name", "Play", "Stop", "SetPosition 0", ...). It tells at once
// whether a file opened, unless openings are held: then it tells when the test finishes them,
// as a media framework tells once it has loaded the file, or never.
class RecordingPlayback : public MoviePlayback
{
public:
    struct Shared
    {
        // File name endings that open, with the movie's natural size (empty for a sound).
        QHash<QString, QSize> playable;
        QStringList log;
        // While true, the playbacks opening wait in `held` for FinishHeldOpenings.
        bool holdOpenings = false;
        QList<QPointer<RecordingPlayback>> held;
    };

    RecordingPlayback(std::shared_ptr<Shared> shared, QWidget* videoParent)
        : myShared(std::move(shared))
        , myView(new QWidget(videoParent))
    { }

    // Every player made from now on plays through a recording playback sharing `shared`.
    static std::shared_ptr<Shared> Install()
    {
        auto shared = std::make_shared<Shared>();
        MoviePlayback::SetFactory([shared](QWidget* videoParent) {
            return std::make_unique<RecordingPlayback>(shared, videoParent);
        });
        return shared;
    }

    void Open(const QString& filePath) override
    {
        myFilePath = filePath;
        if (myShared->holdOpenings) {
            myShared->log.append(QStringLiteral("Open held"));
            myShared->held.append(this);
            return;
        }
        FinishOpening();
    }
    // Tells every held opening whether its file opened.
    static void FinishHeldOpenings(Shared& shared)
    {
        const QList<QPointer<RecordingPlayback>> held = std::exchange(shared.held, {});
        for (const QPointer<RecordingPlayback>& playback : held) {
            if (playback)
                playback->FinishOpening();
        }
    }
    QSize NaturalSize() const override { return myNatural; }
    QWidget* VideoView() override { return myView; }
    void Play() override
    {
        myShared->log.append(QStringLiteral("Play"));
        myPlaying = true;
    }
    void Pause() override
    {
        myShared->log.append(QStringLiteral("Pause"));
        myPlaying = false;
    }
    void Stop() override
    {
        myShared->log.append(QStringLiteral("Stop"));
        myPlaying = false;
    }
    bool IsPlaying() const override { return myPlaying; }
    void SetPosition(int64_t milliseconds) override
    {
        myShared->log.append(QStringLiteral("SetPosition %1").arg(milliseconds));
        myPosition = milliseconds;
    }
    int64_t Position() const override { return myPosition; }
    int64_t Duration() const override { return 10000; }
    void SetVolume(double volume) override { myVolume = volume; }
    double Volume() const override { return myVolume; }
    void Step(int32_t frames) override { myShared->log.append(QStringLiteral("Step %1").arg(frames)); }

private:
    void FinishOpening()
    {
        for (auto it = myShared->playable.constBegin(); it != myShared->playable.constEnd(); ++it) {
            if (myFilePath.endsWith(it.key())) {
                myShared->log.append(QStringLiteral("Open ") + it.key());
                myNatural = it.value();
                emit Opened(true);
                return;
            }
        }
        myShared->log.append(QStringLiteral("Open failed"));
        emit Opened(false);
    }

    std::shared_ptr<Shared> myShared;
    QString myFilePath;
    QWidget* myView;
    QSize myNatural;
    bool myPlaying = false;
    int64_t myPosition = 0;
    double myVolume = 1;
};
