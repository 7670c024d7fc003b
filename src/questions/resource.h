#pragma once

#include "server/IDable.h"
#include "util/CooperativeSteps.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class BSpacket;
class DatabaseInsertAction;
class FormattedText;
class Movie;
class Quiz;
class pgSQLRecordSet;
class questionRecord;

// One media attachment of a quiz or a question: a picture, a web link, a sound or movie, a plain
// text or a styled text. The payload is kept as it travelled and turned into what the interface
// needs on first use: a picture decoded from the bytes, a movie opened from a temporary file.
class resource : public IDable
{
public:
    // The kinds of attachment (`type`).
    enum Kind : int32_t
    {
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
    QString name; // display name (the caption of a web link)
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

    // Writes the payload to a new temporary file named after originalName and sets path to it,
    // registered with the delete pool; leaves path empty when no file could be made or written
    // whole. Writes kWriteStepBytes at a time, a turn between: an attachment may be hundreds of
    // megabytes.
    CooperativeSteps writeTemporaryCopy(QString& path) const;

public:
    // How much of a payload one step writes to its temporary file.
    static constexpr qsizetype kWriteStepBytes = qsizetype(4) * 1024 * 1024;

    // The movie opened from the payload on first use and kept. Each attempt that finds no movie
    // yet writes the payload to a new temporary file; every such file goes to the delete pool.
    // None when no temporary file could be made or written or the file holds no movie; the next
    // call tries again.
    std::shared_ptr<Movie> mySoundMovie();
    // Unless the movie is open already, writes the payload to a temporary file and opens it as
    // theSoundMovie.
    void loadMovie();
    // The same in steps: the file is written a few megabytes at a time. The attachment must
    // outlive the work.
    CooperativeSteps loadMovieSteps();
    // A new editable movie from a fresh temporary copy of the payload; the attachment keeps
    // nothing of it. None when no copy could be made or it holds no movie.
    std::shared_ptr<Movie> myEditableMovie();

    // The picture decoded from mySoundMovieDAT on first use and kept; a null image when the
    // bytes hold no picture, in which case the next call tries again.
    QImage myPicture();
    // Replaces the picture; with reencode, also the payload (JPEG at quality 1023) and the
    // server copy (quality 768) are made from it.
    void SetPicture(const QImage& picture, bool reencode);

    // The payload bytes that go to a results server: the server copy of a picture (made at
    // quality 768 on first need and kept), the bytes of a sound or movie, 0 for other kinds.
    int32_t Size();

    // The four-string record that carries the attachment under `code`: the two names, then the
    // payload (picture and movie bytes exactly as stored). A styled text also carries its XML
    // form; so does a text file with `textFileAsStyled`, for a record that is read as a styled
    // text. An unknown kind travels with its two names only.
    BSpacket ToRecord(int32_t code, bool textFileAsStyled) const;

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;

    // --- Rows of a results server (ResourceRows.cpp) ---
    // The attachment's row, which names the attachment as its DestID: pictures and sounds or
    // movies in "fileresources" (a picture with its server copy, made on first need and kept),
    // everything else in "textresources". The owner column refers to the owning question
    // ("question_id") or quiz ("results_id").
    std::shared_ptr<DatabaseInsertAction> WriteToDatabase(questionRecord& owner);
    std::shared_ptr<DatabaseInsertAction> WriteToDatabase(Quiz& owner);
    // Fills the server identifier, kind and name from the table's current row, then what the
    // kind reads back (file name, web address or plain text). False when the row's kind belongs
    // in the other table (isFileTable says which table this is); the first three stay set.
    bool LoadFromRecord(const pgSQLRecordSet& rows, bool isFileTable);

private:
    std::shared_ptr<DatabaseInsertAction> writeToRecord();
};
