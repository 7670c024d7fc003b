/*
 * Holds a roster in memory, turns it into its binary record and back, finds entries by name and
 * makes deep copies. Writing builds the whole record in memory and hands it over in one piece,
 * while reading replaces the roster entry by entry. Lookup and copying refuse empty elements
 * through entryAt; writing removes them.
 */
#include "students/StudentList.h"

#include "platform/RuntimeException.h"
#include "streams/BinaryForm.h"
#include "students/StudentEntry.h"

#include <QBuffer>

StudentList::StudentList() = default;

StudentList::~StudentList() = default;

const StudentEntry& StudentList::entryAt(qsizetype position, const char* operation) const
{
    const auto& entry = Students.at(position);
    if (!entry) {
        throw NilObjectException(QStringLiteral("StudentList.%1: entry %2 is nil.")
                                     .arg(QString::fromUtf8(operation))
                                     .arg(position));
    }
    return *entry;
}

void StudentList::WriteTo(QIODevice* stream)
{
    if (!stream)
        return;
    QByteArray bytes;
    BinaryForm::AppendPString(bytes, Name.toUtf8(), "StudentList.WriteTo: the roster's name");
    // Has to come before the count, which must equal the number of entry records that follow; the
    // loop below also relies on it when it dereferences the elements.
    Students.removeIf([](const std::shared_ptr<StudentEntry>& entry) { return !entry; });
    BinaryForm::AppendInt32(bytes, static_cast<int32_t>(Students.size()));
    // Every entry goes into memory first: an entry whose text does not fit leaves the stream as
    // it was instead of ending it inside a record.
    QBuffer entries(&bytes);
    // Append makes the entries follow the name and count already in bytes instead of overwriting
    // them.
    entries.open(QIODevice::WriteOnly | QIODevice::Append);
    for (const auto& entry : std::as_const(Students))
        entry->WriteTo(&entries);
    entries.close();
    // A partial write counts as a failure too.
    if (stream->write(bytes) != bytes.size()) {
        throw RuntimeException(QStringLiteral("StudentList.WriteTo: the stream could not be written: %1")
                                   .arg(stream->errorString()));
    }
}

void StudentList::ReadFrom(QIODevice* stream, const std::function<bool()>& userCancelled)
{
    if (!stream)
        throw NilObjectException(QStringLiteral("StudentList.ReadFrom: stream is nil."));
    // From here on the old roster is gone, even if a later read throws.
    Students.clear();
    Name = QString::fromUtf8(BinaryForm::ReadPString(*stream));
    const int32_t count = BinaryForm::ReadInt32(*stream);
    // The count is not trusted for anything but the loop: entries are made as they are read.
    for (int32_t i = 1; i <= count; ++i) {
        auto entry = std::make_shared<StudentEntry>();
        entry->ReadFrom(stream);
        Students.append(entry);
        // Tested after appending, so the entry that reached the end is kept: a count of 1000 over
        // three records gives three entries.
        if ((userCancelled && userCancelled()) || stream->atEnd())
            break;
    }
}

int32_t StudentList::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < Students.size(); ++i) {
        if (entryAt(i, "IndexOf").Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<StudentList> StudentList::MakeCopy() const
{
    auto copy = std::make_shared<StudentList>();
    copy->Name = Name;
    copy->Students.reserve(Students.size());
    // Copies the entries themselves, not the pointers, so editing one roster leaves the other
    // alone.
    for (qsizetype i = 0; i < Students.size(); ++i)
        copy->Students.append(entryAt(i, "MakeCopy").MakeCopy());
    return copy;
}

void StudentList::WriteToStream(SmartStream& /*stream*/) const
{ }

int32_t StudentList::GetServerID() const
{
    return mServerID;
}

void StudentList::SetServerID(int32_t id, int32_t /*type*/)
{
    mServerID = id;
}
