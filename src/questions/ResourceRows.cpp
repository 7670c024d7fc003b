/*
 * Turns a resource into a database insert action, and fills a resource from a row read back. Two
 * tables share the work: pictures and sound or movie files go to fileresources, the other kinds to
 * textresources. Both WriteToDatabase overloads let writeToRecord choose the table and the content
 * column, then add the column for the owner, so an action straight from writeToRecord has no owner
 * yet.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "rtfhtml/FormattedTextForms.h"
#include "server/DatabaseAction.h"
#include "server/RowReading.h"
#include "server/pgSQLRecordSet.h"
#include "styledtext/FormattedText.h"
#include "util/General.h"

namespace {

constexpr int32_t kDatabasePictureQuality = 768;

bool isFileKind(int32_t kind)
{
    return kind == resource::kPicture || kind == resource::kSoundMovie;
}

} // namespace

std::shared_ptr<DatabaseInsertAction> resource::writeToRecord()
{
    // The text table is the starting choice and the file branch replaces it, so a new file kind
    // must also be added to isFileKind.
    auto action = DatabaseInsertAction::Make(QStringLiteral("textresources"), this);
    RowData& row = *action->Data;
    row.Set(QStringLiteral("rtype"), type);
    row.Set(QStringLiteral("name"), name);
    if (isFileKind(type)) {
        row.Set(QStringLiteral("filename"), originalName);
        if (type == kSoundMovie) {
            row.Set(QStringLiteral("filedata"), SQLBinaryData(mySoundMovieDAT));
        } else {
            // The server gets the smaller copy, never the picture's full file; it is made once.
            if (cachedDatabasePictureData.isEmpty())
                cachedDatabasePictureData = General::PictureToString(myPicture(), kDatabasePictureQuality);
            // The cached copy is reused without comparing it with the picture, so code that
            // replaces the picture must also empty the cache.
            row.Set(QStringLiteral("filedata"), SQLBinaryData(cachedDatabasePictureData));
        }
        action->TableName = QStringLiteral("fileresources");
    } else if (type == kWebLink) {
        row.Set(QStringLiteral("textdata"), myWebLink);
    } else if (type == kTextFile) {
        row.Set(QStringLiteral("textdata"), myTextFile);
    } else if (type == kStyledText) {
        // Without a styled form the plain text is stored instead.
        row.Set(QStringLiteral("textdata"),
            myTextFileStyled ? FormattedTextForms::ToHTML(*myTextFileStyled) : myTextFile);
    }
    return action;
}

std::shared_ptr<DatabaseInsertAction> resource::WriteToDatabase(questionRecord& owner)
{
    auto action = writeToRecord();
    action->Data->Set(QStringLiteral("question_id"), static_cast<IDable*>(&owner));
    return action;
}

std::shared_ptr<DatabaseInsertAction> resource::WriteToDatabase(Quiz& owner)
{
    auto action = writeToRecord();
    action->Data->Set(QStringLiteral("results_id"), static_cast<IDable*>(&owner));
    return action;
}

// Returns false when the row's kind belongs to the other table. By then ServerID, type and name
// have already been overwritten, so a refused object is not unchanged.
bool resource::LoadFromRecord(const pgSQLRecordSet& rows, bool isFileTable)
{
    ServerID = RowReading::Whole(rows.Field(QStringLiteral("server_id")));
    type = RowReading::Whole(rows.Field(QStringLiteral("rtype")));
    name = rows.Field(QStringLiteral("name"));
    // Kinds outside 0 to 4 belong to neither table, so either table takes them.
    const bool belongsToFiles = isFileKind(type);
    const bool belongsToTexts = type == kWebLink || type > kSoundMovie;
    if ((belongsToFiles && !isFileTable) || (belongsToTexts && isFileTable))
        return false;
    if (belongsToFiles)
        originalName = rows.Field(QStringLiteral("filename"));
    else if (type == kWebLink)
        myWebLink = rows.Field(QStringLiteral("textdata"));
    else if (type == kTextFile)
        myTextFile = rows.Field(QStringLiteral("textdata"));
    return true;
}
