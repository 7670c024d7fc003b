/*
 * Checks both ways an attachment travels between a resource and a server row. On the way out a
 * resource gets the content of its kind, WriteToDatabase is called with its parent, a question or
 * a quiz, and the returned action's table, columns and links are compared. On the way in
 * LoadFromRecord reads the row under a record set's cursor and says whether the given table may
 * hold the row's kind. A written row links to its parent instead of holding a number, so the
 * parent must outlive each look at the row.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/RowTestHelpers.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "util/General.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

using RowTests::Column;
using RowTests::ColumnNames;
using RowTests::Names;
using RowTests::Table;

namespace {

QImage filledPicture(QColor colour)
{
    QImage picture(16, 12, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels; filling it makes two calls with one colour equal,
    // so that a test can encode a second picture and expect the same bytes.
    picture.fill(colour);
    return picture;
}

// Only the kind and the name are set. The caller fills the field its kind is written from, or
// leaves it unset to test the fallback.
std::shared_ptr<resource> attachment(int32_t kind, const QString& name)
{
    auto made = std::make_shared<resource>();
    made->type = kind;
    made->name = name;
    return made;
}

} // namespace

TEST(AttachmentRows, EachKindGoesToItsTableWithItsColumns)
{
    questionRecord question;
    auto movie = attachment(resource::kSoundMovie, QStringLiteral("Clip"));
    movie->originalName = QStringLiteral("clip.mov");
    // The length is given because the text starts with a zero byte, where a C string would end: 1
    // + 11 + 1 = 13 bytes.
    movie->mySoundMovieDAT = QByteArray("\x00movie bytes\xff", 13);
    auto link = attachment(resource::kWebLink, QStringLiteral("Site"));
    link->myWebLink = QStringLiteral("https://example.test/page");
    auto text = attachment(resource::kTextFile, QStringLiteral("Notes"));
    text->myTextFile = QStringLiteral("plain\r\ntext");
    // The styled text stays null here, so the row has to take its textdata from the plain field.
    auto styledWithoutRuns = attachment(resource::kStyledText, QStringLiteral("Styled"));
    styledWithoutRuns->myTextFile = QStringLiteral("the plain form");
    // Kind 7 is none of the kinds used above: its row keeps rtype, name and parent, but has no
    // textdata although the text is set.
    auto unknown = attachment(7, QStringLiteral("Odd"));
    unknown->myTextFile = QStringLiteral("not written");

    const struct
    {
        std::shared_ptr<resource> attachment;
        const char* table;
        QStringList columns;
        // For the unknown kind this column is not in the row, and looking it up gives the empty
        // RowValue.
        const char* dataColumn;
        RowValue data;
    } cases[] = {
        { movie, "fileresources", Names({ "rtype", "name", "filename", "filedata", "question_id" }),
            "filedata", RowValue(SQLBinaryData(movie->mySoundMovieDAT)) },
        { link, "textresources", Names({ "rtype", "name", "textdata", "question_id" }), "textdata",
            RowValue(link->myWebLink) },
        { text, "textresources", Names({ "rtype", "name", "textdata", "question_id" }), "textdata",
            RowValue(text->myTextFile) },
        { styledWithoutRuns, "textresources", Names({ "rtype", "name", "textdata", "question_id" }),
            "textdata", RowValue(QStringLiteral("the plain form")) },
        { unknown, "textresources", Names({ "rtype", "name", "question_id" }), "textdata", RowValue() },
    };
    for (const auto& c : cases) {
        const auto action = c.attachment->WriteToDatabase(question);
        EXPECT_EQ(action->TableName, QString::fromUtf8(c.table)) << c.attachment->name.toStdString();
        EXPECT_EQ(ColumnNames(*action), c.columns) << c.attachment->name.toStdString();
        EXPECT_EQ(Column(*action, "rtype"), RowValue(c.attachment->type)) << c.attachment->name.toStdString();
        EXPECT_EQ(Column(*action, "name"), RowValue(c.attachment->name)) << c.attachment->name.toStdString();
        EXPECT_EQ(Column(*action, c.dataColumn), c.data) << c.attachment->name.toStdString();
        // The expected value is a link to this very question, not its identifier, so the row can
        // be made before the question has one.
        EXPECT_EQ(Column(*action, "question_id"), RowValue(static_cast<IDable*>(&question)))
            << c.attachment->name.toStdString();
        EXPECT_EQ(action->DestID, c.attachment.get()) << c.attachment->name.toStdString();
        EXPECT_EQ(action->DestIDIdentifier, 0);
    }
    // The loop compares one content column for each case, which for the movie is filedata; its
    // file name is looked at here.
    EXPECT_EQ(Column(*movie->WriteToDatabase(question), "filename"), RowValue(QStringLiteral("clip.mov")));
}

// Whether the parent is blank is asked of the parent each time and not stored in the row: the same
// action answers true before SetServerID and false after it.
TEST(AttachmentRows, AQuizAttachmentNamesTheQuizAndWaitsForItsRow)
{
    Quiz quiz;
    auto link = attachment(resource::kWebLink, QStringLiteral("Site"));
    const auto action = link->WriteToDatabase(quiz);
    EXPECT_EQ(ColumnNames(*action), Names({ "rtype", "name", "textdata", "results_id" }));
    EXPECT_EQ(Column(*action, "results_id"), RowValue(static_cast<IDable*>(&quiz)));
    EXPECT_TRUE(action->HasBlankIDField());
    quiz.SetServerID(31, 0);
    EXPECT_FALSE(action->HasBlankIDField());

    questionRecord question;
    // The quiz already has its identifier, yet this row is blank: it follows the question alone,
    // though both rows come from one attachment.
    const auto questionAction = link->WriteToDatabase(question);
    EXPECT_TRUE(questionAction->HasBlankIDField());
    question.SetServerID(8, 0);
    EXPECT_FALSE(questionAction->HasBlankIDField());
}

TEST(AttachmentRows, APictureSendsItsServerCopyMadeOnce)
{
    questionRecord question;
    resource picture;
    picture.type = resource::kPicture;
    picture.name = QStringLiteral("Map");
    picture.originalName = QStringLiteral("map.png");
    picture.SetPicture(filledPicture(Qt::red), false);
    // Encoded apart from the resource, with the size argument the row's copy is expected to match.
    const QByteArray copy = General::PictureToString(filledPicture(Qt::red), 768);
    // With an empty copy the comparisons below could pass without anything having been encoded.
    ASSERT_FALSE(copy.isEmpty());

    const auto first = picture.WriteToDatabase(question);
    EXPECT_EQ(first->TableName, QStringLiteral("fileresources"));
    EXPECT_EQ(Column(*first, "filedata"), RowValue(SQLBinaryData(copy)));
    EXPECT_EQ(Column(*first, "filename"), RowValue(QStringLiteral("map.png")));
    // A new picture without a new encoding: the copy made for the first row is sent again.
    picture.SetPicture(filledPicture(Qt::blue), false);
    EXPECT_EQ(Column(*picture.WriteToDatabase(question), "filedata"), RowValue(SQLBinaryData(copy)));

    // Without a picture to encode the copy is empty, and the next row tries again.
    resource empty;
    empty.type = resource::kPicture;
    EXPECT_EQ(Column(*empty.WriteToDatabase(question), "filedata"), RowValue(SQLBinaryData()));
    empty.SetPicture(filledPicture(Qt::green), false);
    EXPECT_EQ(Column(*empty.WriteToDatabase(question), "filedata"),
        RowValue(SQLBinaryData(General::PictureToString(filledPicture(Qt::green), 768))));
}

TEST(AttachmentRows, AStyledTextFileGoesAsHTML)
{
    questionRecord question;
    resource styled;
    styled.type = resource::kStyledText;
    // The plain text differs from the styled one, so the result shows which of the two was
    // written.
    styled.myTextFile = QStringLiteral("plain");
    styled.myTextFileStyled
        = std::make_shared<FormattedText>(QStringLiteral("Bold words"), FormattedText::kPlainText);
    // The new text has a single run over all its words, so making run 0 bold puts one pair of tags
    // around the whole.
    styled.myTextFileStyled->StyleRuns().at(0)->Bold = true;
    EXPECT_EQ(
        Column(*styled.WriteToDatabase(question), "textdata"), RowValue(QStringLiteral("<b>Bold words</b>")));
    // Without a styled text the plain text stands in.
    styled.myTextFileStyled.reset();
    EXPECT_EQ(Column(*styled.WriteToDatabase(question), "textdata"), RowValue(QStringLiteral("plain")));
}

TEST(AttachmentRows, ReadingARowFillsByKindAndRefusesTheOtherTablesKinds)
{
    // RTYPE is in capitals because columns are found whatever their case. Rows and cases are
    // matched by order alone, so a row added here needs its case at the same place.
    const auto rows = Table(Names({ "server_id", "RTYPE", "name", "filename", "textdata" }),
        {
            { "17", "0", "Map", "map.png", "" },
            { "18", "2", "Clip", "clip.mov", "" },
            { "19", "1", "Site", "", "https://example.test" },
            { "20", "3", "Notes", "", "plain text" },
            { "21", "4", "Styled", "", "<b>x</b>" },
            { "22", "-1", "Odd", "odd.bin", "odd text" },
            { "", "", "", "", "" },
        });
    const struct
    {
        // The last row's empty texts read as identifier 0 and kind 0, which is why the file table
        // takes it and the text table does not.
        int32_t id;
        int32_t kind;
        const char* name;
        bool fileTableTakesIt;
        bool textTableTakesIt;
        // Content is filled by kind, not by what the row holds: kind -1 is taken from both tables,
        // but its "odd.bin" and "odd text" are left unread.
        const char* originalName;
        const char* webLink;
        const char* textFile;
    } cases[] = {
        { 17, 0, "Map", true, false, "map.png", "", "" },
        { 18, 2, "Clip", true, false, "clip.mov", "", "" },
        { 19, 1, "Site", false, true, "", "https://example.test", "" },
        { 20, 3, "Notes", false, true, "", "", "plain text" },
        { 21, 4, "Styled", false, true, "", "", "" },
        { 22, -1, "Odd", true, true, "", "", "" },
        { 0, 0, "", true, false, "", "", "" },
    };
    for (const bool isFileTable : { true, false }) {
        // The pass before left the cursor past the last row, where each field would read as empty.
        rows->MoveFirst();
        for (const auto& c : cases) {
            // A new object for each row, so that content from the row before cannot hide a field
            // left unfilled.
            resource loaded;
            const bool taken = loaded.LoadFromRecord(*rows, isFileTable);
            const bool expected = isFileTable ? c.fileTableTakesIt : c.textTableTakesIt;
            EXPECT_EQ(taken, expected)
                << c.id << (isFileTable ? " from fileresources" : " from textresources");
            // These three are set whether or not the row is taken.
            EXPECT_EQ(loaded.ServerID, c.id);
            EXPECT_EQ(loaded.type, c.kind);
            EXPECT_EQ(loaded.name, QString::fromUtf8(c.name));
            EXPECT_EQ(loaded.originalName, QString::fromUtf8(expected ? c.originalName : "")) << c.id;
            EXPECT_EQ(loaded.myWebLink, QString::fromUtf8(expected ? c.webLink : "")) << c.id;
            EXPECT_EQ(loaded.myTextFile, QString::fromUtf8(expected ? c.textFile : "")) << c.id;
            // Neither the bytes nor a styled text come back from a row.
            EXPECT_TRUE(loaded.mySoundMovieDAT.isEmpty());
            EXPECT_EQ(loaded.myTextFileStyled, nullptr);
            // The last row's empty text matches the null QString, since Qt compares the two as
            // equal.
            EXPECT_EQ(rows->Field(QStringLiteral("server_id")), c.id ? QString::number(c.id) : QString())
                << "the cursor stays on the row";
            rows->MoveNext();
        }
    }
}
