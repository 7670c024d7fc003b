#pragma once

// The model round trips of the quiz file, the download and the student's record, shared by their
// fuzz targets and by the test that plants faults in the readers and writers to see them caught.
// Each builds a quiz document from the input (QuizModel.h), writes it as the program writes that
// form, reads it back as the program reads it and compares what came back with the model, field
// by field; a quiz read back is saved again to the same bytes. Then it reads the same records
// again as the family's older readers do, without the whole texts, the exact point values,
// overrides and essay points that follow their copies: the copies and the grading codes are
// written for those readers, and are compared with the model too.
#include "QuizFileRoundTrip.h"
#include "QuizModel.h"
#include "WrittenRecords.h"
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/RecordCodes.h"
#include "streams/SmartBS.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace QuizModelChecks {

struct Outcome
{
    // Whether the round trip ran to its comparison.
    bool compared = false;
    // What went wrong; empty when nothing did.
    QString fault;
};

// ---- The records of the two forms ----------------------------------------------------------

inline QList<BSpacket> LineRecords(const QByteArray& lines)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(lines);
    return WrittenRecords::ReadAll(buffer);
}

inline QByteArray LinesOf(const QList<BSpacket>& records)
{
    SmartWriteBuffer buffer(4096);
    for (const BSpacket& record : records)
        buffer.writePacket(record);
    return buffer.GetBinaryData(true);
}

// The records of a file after its marker.
inline QList<BSpacket> FileRecords(const QByteArray& file)
{
    return QuizFileRoundTrip::Records(file);
}

inline QByteArray FileOf(const QList<BSpacket>& records)
{
    const auto buffer = QuizFileRoundTrip::MemoryFile(QByteArray());
    SmartBS file;
    file.setBS(buffer);
    file.writePString(QByteArrayLiteral("Brelvox2ResultsFile"));
    for (const BSpacket& record : records)
        file.writePacket(record);
    return buffer->data();
}

// The records as a reader of the family's older programs has them: without the whole texts after
// their one-string copies, the exact point values and overrides after their byte copies, and the
// essay points after their grading codes.
inline QList<BSpacket> AsAnOlderReaderHasThem(const QList<BSpacket>& records)
{
    using namespace RecordCode;
    QList<BSpacket> older;
    for (BSpacket record : records) {
        const int32_t code = record.code;
        if (code == kQuestionTextWhole || code == kExplanationWhole || code == kMoreInfoWhole
            || code == kPointsTimes1000 || code == kForceCorrectWhole
            || (code > kChoiceWholeBase && code <= kChoiceWholeBase + questionRecord::kMaxChoices))
            continue;
        if (code == kEssayAnswer)
            record.bString3.clear();
        older.append(record);
    }
    return older;
}

// ---- A second save ----------------------------------------------------------------------------

// The quiz in the line form as the teacher's program sends it, with a resumed attempt's results
// when there are students, read as a download is read.
inline QByteArray DownloadOf(::Quiz& quiz)
{
    SmartWriteBuffer buffer(4096);
    quiz.writeQuizToStream(buffer, true, nullptr);
    quiz.writeResultsToStream(buffer, nullptr);
    return buffer.GetBinaryData(true);
}

// A quiz read from what the program wrote in the form (a results file, or the lines of a
// download) is saved in that form, read back and saved again: a second save changes nothing, so
// what tells the two saves apart is a fault. (The first save of a quiz made in memory may differ
// from the second: its text files become styled texts, its styled texts' line ends CR LF, as the
// model predicts.) Each quiz read takes the private number of the first, which a form without it
// does not carry.
inline QString SecondSaveFault(const QByteArray& written, QuizModel::Form form)
{
    const bool file = form == QuizModel::Form::File;
    const auto read = [file](::Quiz& quiz, const QByteArray& bytes) {
        if (file)
            return QuizFileRoundTrip::ReadFile(quiz, bytes, false);
        SmartReadBuffer buffer;
        buffer.SetBinaryData(bytes);
        return quiz.ReadFromBuffer(buffer, 1, 1, nullptr);
    };
    const auto save
        = [file](::Quiz& quiz) { return file ? QuizFileRoundTrip::ResultsFile(quiz) : DownloadOf(quiz); };
    try {
        ::Quiz first;
        if (!read(first, written))
            return QStringLiteral("what was written was not read back: ") + first.ReadErrorMessage();
        const QByteArray firstSave = save(first);
        ::Quiz second;
        if (!read(second, firstSave))
            return QStringLiteral("a quiz read back and saved was not read again: ")
                + second.ReadErrorMessage();
        second.PrivateID = first.PrivateID;
        const QByteArray secondSave = save(second);
        if (secondSave == firstSave)
            return QString();
        const QString difference = file
            ? WrittenRecords::Difference(FileRecords(firstSave), FileRecords(secondSave))
            : WrittenRecords::Difference(LineRecords(firstSave), LineRecords(secondSave));
        return QStringLiteral("the second save changed what the first wrote: ")
            + (difference.isEmpty() ? QStringLiteral("the same records as other bytes") : difference);
    } catch (const RuntimeException& e) {
        return QStringLiteral("a quiz read back could not be saved: ") + e.Message();
    }
}

// ---- The quiz file ---------------------------------------------------------------------------

// A quiz with its results from the input, saved as a results file, opened again (with an input's
// say, and then appended to itself, which brings its students twice) and compared with the model.
inline Outcome QuizFile(FuzzedDataProvider& in)
{
    using namespace QuizModel;
    const bool append = in.ConsumeBool();
    const Document model = Generator(in, Form::File).QuizDocument(true);
    const auto quiz = Built(model);
    const QByteArray file = QuizFileRoundTrip::ResultsFile(*quiz);
    if (file.isEmpty())
        return { true, QStringLiteral("a quiz within the file's limits could not be saved") };
    const auto opened = [&](const QByteArray& bytes, Reading reading) -> QString {
        ::Quiz read;
        try {
            if (!QuizFileRoundTrip::ReadFile(read, bytes, false)
                || (append && !QuizFileRoundTrip::ReadFile(read, bytes, true)))
                return QStringLiteral("the saved file was not read back: ") + read.ReadErrorMessage();
        } catch (const RuntimeException& e) {
            return QStringLiteral("the saved file was not read back: ") + e.Message();
        }
        return Difference(model, read, Form::File, reading, append ? 2 : 1);
    };
    if (QString fault = opened(file, Reading::Whole); !fault.isEmpty())
        return { true, fault };
    if (QString fault = SecondSaveFault(file, Form::File); !fault.isEmpty())
        return { true, fault };
    if (QString fault = opened(FileOf(AsAnOlderReaderHasThem(FileRecords(file))), Reading::AsAnOlderReader);
        !fault.isEmpty())
        return { true, QStringLiteral("read as an older reader reads it: ") + fault };
    return { true, QString() };
}

// ---- The download ----------------------------------------------------------------------------

inline Outcome Download(FuzzedDataProvider& in)
{
    using namespace QuizModel;
    const Document model = Generator(in, Form::Lines).QuizDocument(true);
    const auto quiz = Built(model);
    QByteArray lines;
    try {
        lines = DownloadOf(*quiz);
    } catch (const RuntimeException& e) {
        return { true, QStringLiteral("the quiz could not be written in the line form: ") + e.Message() };
    }
    const auto downloaded = [&](const QByteArray& bytes, Reading reading) -> QString {
        ::Quiz read;
        SmartReadBuffer buffer;
        buffer.SetBinaryData(bytes);
        if (!read.ReadFromBuffer(buffer, 1, 1, nullptr))
            return QStringLiteral("the download was not read: ") + read.ReadErrorMessage();
        return Difference(model, read, Form::Lines, reading);
    };
    if (QString fault = downloaded(lines, Reading::Whole); !fault.isEmpty())
        return { true, fault };
    if (QString fault = SecondSaveFault(lines, Form::Lines); !fault.isEmpty())
        return { true, fault };
    if (QString fault
        = downloaded(LinesOf(AsAnOlderReaderHasThem(LineRecords(lines))), Reading::AsAnOlderReader);
        !fault.isEmpty())
        return { true, QStringLiteral("read as an older reader reads it: ") + fault };
    return { true, QString() };
}

// ---- The student's record --------------------------------------------------------------------

// One student's answers to questions of every type from the input, written as the program uploads
// them and read into the teacher's quiz of the same questions, as the teacher's side reads an
// upload; the questions must stay as they were.
inline Outcome StudentRecord(FuzzedDataProvider& in)
{
    using namespace QuizModel;
    Generator generator(in, Form::Lines);
    const QList<Question> questions = generator.Questions();
    const Student student = generator.OneStudent(questions);
    const auto quiz = BuiltQuestions(questions);
    Fill(*quiz->AddStudent(), student);
    QByteArray lines;
    try {
        SmartWriteBuffer buffer(4096);
        quiz->Student(1)->WriteToStream(buffer);
        lines = buffer.GetBinaryData(true);
    } catch (const RuntimeException& e) {
        return { true, QStringLiteral("the student could not be written in the line form: ") + e.Message() };
    }
    // The questions as records, to see that reading the upload left them as they were.
    const auto questionRecords = [](::Quiz& teacher) {
        SmartWriteBuffer buffer(4096);
        teacher.writeQuizToStream(buffer, true, nullptr);
        return buffer.GetBinaryData(true);
    };
    const QByteArray questionsBefore = questionRecords(*BuiltQuestions(questions));
    const auto uploaded = [&](const QByteArray& bytes, Reading reading) -> QString {
        const auto teacher = BuiltQuestions(questions);
        teacher->AddStudent();
        SmartReadBuffer buffer;
        buffer.SetBinaryData(bytes);
        if (!teacher->ReadStudentFromBuffer(buffer, *teacher->Student(1)))
            return QStringLiteral("the upload was not read: ") + teacher->ReadErrorMessage();
        Comparison c;
        c.Field(QStringLiteral("students"), 1, teacher->StudentCount());
        c.Field(
            QStringLiteral("questions"), static_cast<int32_t>(questions.size()), teacher->QuestionCount());
        if (teacher->QuestionCount() == questions.size()) {
            if (questionRecords(*teacher) != questionsBefore)
                c.Note(QStringLiteral("reading the upload changed the questions"));
            CompareStudent(c, QString(), student, questions, *teacher->Student(1), Form::Lines, reading);
        }
        // The student read is uploaded, read into a teacher's quiz again and uploaded once more:
        // a second save changes nothing.
        if (reading == Reading::Whole && c.Result().isEmpty()) {
            const auto upload = [](studentRecord& s) {
                SmartWriteBuffer buffer(4096);
                s.WriteToStream(buffer);
                return buffer.GetBinaryData(true);
            };
            const QByteArray firstSave = upload(*teacher->Student(1));
            const auto again = BuiltQuestions(questions);
            again->AddStudent();
            SmartReadBuffer buffer;
            buffer.SetBinaryData(firstSave);
            if (!again->ReadStudentFromBuffer(buffer, *again->Student(1)))
                return QStringLiteral("an upload of the student read was not read: ")
                    + again->ReadErrorMessage();
            const QByteArray secondSave = upload(*again->Student(1));
            if (secondSave != firstSave) {
                const QString difference
                    = WrittenRecords::Difference(LineRecords(firstSave), LineRecords(secondSave));
                return QStringLiteral("the second save changed the upload: ")
                    + (difference.isEmpty() ? QStringLiteral("the same records as other bytes") : difference);
            }
        }
        return c.Result();
    };
    if (QString fault = uploaded(lines, Reading::Whole); !fault.isEmpty())
        return { true, fault };
    if (QString fault
        = uploaded(LinesOf(AsAnOlderReaderHasThem(LineRecords(lines))), Reading::AsAnOlderReader);
        !fault.isEmpty())
        return { true, QStringLiteral("read as an older reader reads it: ") + fault };
    return { true, QString() };
}

// Calls a check on the bytes of one input.
template <typename Check> Outcome OnBytes(Check check, const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    return check(in);
}

} // namespace QuizModelChecks
