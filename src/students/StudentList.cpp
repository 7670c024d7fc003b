#include "students/StudentList.h"

#include "students/StudentEntry.h"
#include "util/RuntimeException.h"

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
    for (qsizetype i = 0; i < Students.size(); ++i)
        copy->Students.append(entryAt(i, "MakeCopy").MakeCopy());
    return copy;
}

void StudentList::WriteToStream(SmartStream& /*stream*/) const
{
}

int32_t StudentList::GetServerID() const
{
    return mServerID;
}

void StudentList::SetServerID(int32_t id, int32_t /*type*/)
{
    mServerID = id;
}
