#include "students/StudentList.h"

#include "students/StudentEntry.h"

StudentList::StudentList() = default;

StudentList::~StudentList() = default;

int32_t StudentList::GetServerID() const
{
    return mServerID;
}

void StudentList::SetServerID(int32_t id, int32_t /*type*/)
{
    mServerID = id;
}
