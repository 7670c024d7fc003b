/*
 * Keeps one movie opener for the whole process, starting with a plain default, and stores what a
 * player reports about a movie.
 */
#include "questions/Movie.h"

#include <utility>

namespace {

// Without the desktop's player, a movie is the file that holds it.
class PlainMovieOpener : public MovieOpener
{
public:
    std::shared_ptr<Movie> OpenMovie(const QString& filePath, bool editable) override
    {
        return std::make_shared<Movie>(filePath, editable);
    }
};

std::shared_ptr<MovieOpener>& installedOpener()
{
    // Created on first use, so Install works however early it is called.
    static std::shared_ptr<MovieOpener> opener = std::make_shared<PlainMovieOpener>();
    return opener;
}

} // namespace

Movie::Movie(QString filePath, bool editable)
    : myFilePath(std::move(filePath))
    , myEditable(editable)
{ }

Movie::~Movie() = default;

void Movie::SetOpened(bool plays, QSize naturalSize)
{
    myOpened = plays ? Opening::Plays : Opening::DoesNotPlay;
    // A size passed with a failed opening is dropped.
    myNaturalSize = plays ? naturalSize : QSize();
}

MovieOpener::~MovieOpener() = default;

void MovieOpener::Install(std::shared_ptr<MovieOpener> opener)
{
    installedOpener() = opener ? std::move(opener) : std::make_shared<PlainMovieOpener>();
}

MovieOpener& MovieOpener::Installed()
{
    // A later Install may destroy this object, so do not keep the reference.
    return *installedOpener();
}
