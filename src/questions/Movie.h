#pragma once

#include <QSize>
#include <QString>
#include <memory>

// A movie or sound opened from a file. The model only keeps it and hands it to whoever plays it;
// the desktop player derives from it. The file stays on disk until the application's delete pool
// removes it at quit.
class Movie
{
public:
    Movie(QString filePath, bool editable);
    virtual ~Movie();

    const QString& FilePath() const { return myFilePath; }
    bool IsEditable() const { return myEditable; }

    // What the first player to open the movie found, kept for the players made after it: a panel
    // is made again whenever it comes back into view, and shows the movie at its size from the
    // start, without waiting for the media framework, or stays empty without asking it again.
    enum class Opening
    {
        NotYet,
        Plays,
        DoesNotPlay,
    };
    Opening Opened() const { return myOpened; }
    // The movie's own size in pixels; empty for a sound or before it opened.
    QSize NaturalSize() const { return myNaturalSize; }
    void SetOpened(bool plays, QSize naturalSize);

private:
    QString myFilePath;
    bool myEditable = false;
    Opening myOpened = Opening::NotYet;
    QSize myNaturalSize;
};

// Opens movies for the attachments, so the model stays free of the media framework. The desktop
// installs its own opener at start; without one, a file opens as a plain Movie holding its path.
class MovieOpener
{
public:
    virtual ~MovieOpener();

    // The movie in that file, or none when the file holds no movie that can be opened.
    virtual std::shared_ptr<Movie> OpenMovie(const QString& filePath, bool editable) = 0;

    // The opener the attachments use. Installing none restores the plain default.
    static void Install(std::shared_ptr<MovieOpener> opener);
    static MovieOpener& Installed();
};
