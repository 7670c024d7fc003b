// Quiz and results files: the file markers, reading a file (or a results stream) into the quiz,
// opening, appending and saving.
#include "platform/FolderItem.h"
#include "quiz/OneBasedList.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/SmartBS.h"
#include "util/General.h"
#include "util/LocalizedText.h"
#include "util/ProgressSink.h"
#include "util/RuntimeException.h"
#include "util/Val.h"

#include <QByteArray>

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

} // namespace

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

QString Quiz::kQuiz_OldFileFormat(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("Quiz.kQuiz_OldFileFormat"),
        QStringLiteral("Unsupported File Format Version"), language);
}

QString Quiz::kQuiz_OldFileFormatExplain(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("Quiz.kQuiz_OldFileFormatExplain"),
        QStringLiteral(
            "This quiz file is from an unsupported, older version of Brelvox. It cannot be opened. "
            "If you need it to be converted, contact Wendrake support for a conversion tool."),
        language);
}
