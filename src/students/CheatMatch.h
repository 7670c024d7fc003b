#pragma once

#include <QList>
#include <memory>

class studentRecord;

// One group of possibly copied answer sheets: the attempt that came first and the ones after it.
class CheatMatch
{
public:
    CheatMatch();
    ~CheatMatch();

    std::shared_ptr<studentRecord> PrototypeStudent;
    QList<std::shared_ptr<studentRecord>> OtherStudents;
};
