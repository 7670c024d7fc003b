// Quiz and results files: the file markers, reading a file (or a results stream) into the quiz,
// opening, appending and saving.
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"
#include "quiz/OneBasedList.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/GeneralFileStreams.h"
#include "streams/RecordValueException.h"
#include "streams/SmartBS.h"
#include "util/FileManager.h"
#include "util/General.h"
#include "util/ProgressSink.h"
#include "util/Val.h"

#include <QByteArray>
#include <QFileDevice>
#include <functional>
#include <unistd.h>

namespace {

enum class FileKind
{
    Unknown,
    Quiz,
    Results,
};

struct Marker
{
    FileKind kind = FileKind::Unknown;
    bool enciphered = false;
};

Marker ReadMarker(const QByteArray& text)
{
    const struct
    {
        const char* marker;
        FileKind kind;
        bool enciphered;
    } markers[] = {
        { "Brelvox2FileFormat", FileKind::Quiz, false },
        { "Brelvox2EncryptedFileFormat", FileKind::Quiz, true },
        { "Brelvox2ResultsFile", FileKind::Results, false },
        { "Brelvox2EncryptedResultsFile", FileKind::Results, true },
    };
    for (const auto& m : markers) {
        if (text.compare(QByteArrayView(m.marker), Qt::CaseInsensitive) == 0)
            return Marker { m.kind, m.enciphered };
    }
    return Marker {};
}

// Thousandths of the file read; the bar moves only forward and by more than 5, so a large file
// does not repaint it for every record.
void ReportProgress(SmartBS& file, ProgressSink& progress)
{
    const qint64 length = file.getLength();
    if (length <= 0)
        return;
    const int32_t value
        = ToInt32(static_cast<double>(file.getPosition()) / static_cast<double>(length) * 1000.0);
    if (static_cast<int64_t>(value) - progress.Value() > 5)
        progress.SetValue(value);
}

// What differs between saving a quiz file and a results file.
struct SaveJob
{
    QString operation; // "Quiz.SaveQuiz"
    QString targetName; // the property that names the file, for the messages
    QString targetPath;
    unsigned newFileMode; // permission bits of a file that did not exist before
    int progressMaximum;
    std::function<void(SmartBS&)> write; // the marker and the records
    std::function<void(FolderItem& temp, FolderItem& target)> setMacCodes;
};

// The buffered bytes must reach the disk before the new file takes the old one's place: a write
// that fails at the end (a full disk) must not put a cut-off document where a whole one was.
void FinishWriting(SmartBS& stream, const QString& operation)
{
    if (auto* file = qobject_cast<QFileDevice*>(stream.myBS.get())) {
        if (!file->flush() || ::fsync(file->handle()) != 0)
            throw RuntimeException(
                operation + QStringLiteral(": the new file could not be written. ") + file->errorString());
    }
    stream.close();
}

void Save(const SaveJob& job, ProgressSink* progress)
{
    if (job.targetPath.isEmpty())
        throw NilObjectException(
            job.operation + QStringLiteral(": ") + job.targetName + QStringLiteral(" is nil."));
    FolderItem target(job.targetPath);

    // The new document goes into a file of its own beside the target, made under a free name so
    // that nothing already there is overwritten.
    FolderItem temp = FileManager::CreateTempFile(target.Parent(), job.newFileMode);
    if (temp.IsNil())
        throw NilObjectException(job.operation + QStringLiteral(": f is nil."));
    try {
        const std::shared_ptr<SmartBS> stream = General::CreateFileStream(temp);
        if (!stream)
            throw NilObjectException(job.operation + QStringLiteral(": b is nil."));
        if (progress != nullptr)
            progress->SetMaximum(job.progressMaximum);
        try {
            job.write(*stream);
        } catch (RecordValueException& refused) {
            refused.SetOperation(job.operation);
            throw;
        }
        if (progress != nullptr)
            progress->SetValue(job.progressMaximum);
        FinishWriting(*stream, job.operation);
    } catch (...) {
        // An unfinished document is of no use to anyone; the target has not been touched.
        temp.Delete();
        throw;
    }

    job.setMacCodes(temp, target);
    if (target.Exists()) {
        // Failures pass to the caller as they are. The file layer never reports an exchange it
        // did not make, and undoes a half-done one, so the new document is then still in temp.
        FileManager::Exchange(temp, target);
        // temp now holds the previous contents; a failed deletion leaves only a stray file.
        temp.Delete();
        return;
    }
    // A move never replaces an entry: a file that appeared under the name meanwhile stays, and
    // the new document stays in temp.
    temp.MoveFileTo(target);
    if (temp.LastErrorCode() != 0)
        throw RuntimeException(job.operation + QStringLiteral(": f.MoveFileTo ") + job.targetName
            + QStringLiteral(" failed. Error ") + QString::number(temp.LastErrorCode()));
}

} // namespace

void Quiz::SaveQuiz(ProgressSink* progress)
{
    SaveJob job;
    job.operation = QStringLiteral("Quiz.SaveQuiz");
    job.targetName = QStringLiteral("QuizFile");
    job.targetPath = QuizFile;
    job.newFileMode = 0666;
    job.progressMaximum = QuestionCount();
    job.write = [this, progress](SmartBS& stream) {
        stream.writePString(QByteArrayLiteral("Brelvox2FileFormat"));
        writeQuizToStream(stream, true, progress);
    };
    // The codes go on the destination: a replaced quiz file becomes a quiz file whatever it was.
    job.setMacCodes = [](FolderItem&, FolderItem& target) {
        target.SetMacType(QStringLiteral("QUIZ"));
        target.SetMacCreator(QStringLiteral("vKmo"));
    };
    Save(job, progress);
}

void Quiz::SaveResults(ProgressSink* progress)
{
    SaveJob job;
    job.operation = QStringLiteral("Quiz.SaveResults");
    job.targetName = QStringLiteral("QuizResultsFile");
    job.targetPath = QuizResultsFile;
    // Results hold every student's name and answers: a new results file is its owner's alone.
    job.newFileMode = 0600;
    job.progressMaximum = QuestionCount() + StudentCount();
    job.write = [this, progress](SmartBS& stream) {
        stream.writePString(QByteArrayLiteral("Brelvox2ResultsFile"));
        writeQuizToStream(stream, true, progress);
        writeResultsToStream(stream, progress);
    };
    // The codes go on the new file: an exchange trades contents only, so an existing results file
    // keeps its own codes, and a new one arrives with these.
    job.setMacCodes = [](FolderItem& temp, FolderItem&) {
        temp.SetMacType(QStringLiteral("RSLT"));
        temp.SetMacCreator(QStringLiteral("vKmo"));
    };
    Save(job, progress);
}

bool Quiz::readFromStream(SmartStream* stream, bool append, ProgressSink* progress, AppendDialog* dialog)
{
    if (stream == nullptr)
        throw NilObjectException(QStringLiteral("Quiz.readFromStream: stream is nil."));
    myReadError.clear();

    const Marker marker = ReadMarker(stream->readPString());
    if (marker.kind == FileKind::Unknown) {
        myReadError = QStringLiteral("The file is neither a quiz file nor a results file.");
        return false;
    }
    if (marker.enciphered)
        stream->isEncrypted(true);

    int32_t questionIndex = 0;
    int32_t studentIndex = 0;
    bool compare = false;
    if (append && marker.kind == FileKind::Quiz) {
        questionIndex = OneBasedList::UpperBound(Questions);
    } else if (append) {
        studentIndex = OneBasedList::UpperBound(Students);
        compare = true;
    }

    SmartBS* file = dynamic_cast<SmartBS*>(stream);
    // A marker with nothing after it is an empty document. Reading on would decode a record made
    // of nothing, which blanks the quiz's name (or, appended, fails the name comparison).
    while (!stream->eof()) {
        const BSpacket packet = stream->readPacket();
        // A file cut off inside a record would end in a record partly made of zeros; it is not
        // applied, and the read fails like one of a damaged file.
        if (file != nullptr && file->readPastEnd()) {
            myReadError = QStringLiteral("The file ends in the middle of a record.");
            return false;
        }
        if (!HandlePacket(packet, questionIndex, studentIndex, append, compare, dialog))
            return false;
        if (progress != nullptr && file != nullptr)
            ReportProgress(*file, *progress);
    }
    currList.reset();
    currStud.reset();
    return true;
}

void Quiz::OpenQuiz(ProgressSink* progress)
{
    const std::shared_ptr<SmartBS> stream = General::OpenFileStream(FolderItem(QuizFile));
    if (!stream)
        throw NilObjectException(QStringLiteral("Quiz.OpenQuiz: f is nil."));
    if (progress != nullptr)
        progress->SetMaximum(1000);
    if (!readFromStream(stream.get(), false, progress, nullptr))
        throw UnsupportedFormatException(QStringLiteral("Quiz.OpenQuiz: Unsupported format."));
}

void Quiz::OpenResults(ProgressSink* progress)
{
    const std::shared_ptr<SmartBS> stream = General::OpenFileStream(FolderItem(QuizResultsFile));
    if (!stream)
        throw NilObjectException(QStringLiteral("Quiz.OpenResults: b is nil."));
    if (progress != nullptr)
        progress->SetMaximum(1000);
    if (!readFromStream(stream.get(), false, progress, nullptr))
        throw UnsupportedFormatException(QStringLiteral("Quiz.OpenResults: Failed in readFromStream."));
}

bool Quiz::AppendFile(const FolderItem& f, ProgressSink* progress, AppendDialog* dialog)
{
    const std::shared_ptr<SmartBS> stream = General::OpenFileStream(f);
    // Whatever the read brings, the class is no longer the one copy detection last looked at.
    DidCalculateCheating = false;
    if (progress != nullptr)
        progress->SetMaximum(1000);
    return readFromStream(stream.get(), true, progress, dialog);
}

bool Quiz::AppendComputerLabResults(SmartStream* stream, int32_t /*unused*/)
{
    return readFromStream(stream, true, nullptr, nullptr);
}
