#pragma once

#include "server/IDable.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class StudentEntry;

// A named class roster.
class StudentList : public IDable
{
public:
    StudentList();
    ~StudentList() override;

    QList<std::shared_ptr<StudentEntry>> Students; // 0-based, in roster order
    QString Name;

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;

private:
    int32_t mServerID = 0;
};
