#pragma once

#include "server/IDable.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class FormattedText;
class Movie;

// One media attachment of a quiz or a question: a picture, a web link, a sound or movie, a plain
// text or a styled text. The payload is kept as it travelled and turned into what the interface
// needs on first use: a picture decoded from the bytes, a movie opened from a temporary file.
class resource : public IDable
{
public:
    // The kinds of attachment (`type`).
    enum Kind : int32_t {
        kPicture = 0,
        kWebLink = 1,
        kSoundMovie = 2,
        kTextFile = 3,
        kStyledText = 4,
    };

    resource();
    ~resource() override;

    int32_t type = 0;

protected:
    QImage thePicture; // decoded picture; null until decoded or set

public:
    QString myWebLink;
    QByteArray mySoundMovieDAT; // encoded picture (kind 0) or sound/movie file (kind 2)
    QString myTextFile;
    QString name;         // display name (the caption of a web link)
    QString originalName; // name of the source file; gives temporary files their extension
    std::shared_ptr<FormattedText> myTextFileStyled;

protected:
    std::shared_ptr<Movie> theSoundMovie; // opened movie; none until opened

public:
    bool DeleteAfterPrinting = false;
    int32_t ServerID = 0;

private:
    std::shared_ptr<FormattedText> CachedTextFileStyled;
    QByteArray cachedDatabasePictureData; // the picture re-encoded at quality 768

public:
    // The picture decoded from mySoundMovieDAT on first use and kept; a null image when the
    // bytes hold no picture, in which case the next call tries again.
    QImage myPicture();

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;
};
