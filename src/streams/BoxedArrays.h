#pragma once

#include <QList>
#include <cstdint>
#include <memory>

class studentRecord;

// Boxes that let an array stand where one object is required (a dictionary value).

// The choice numbers a student picked on one multiple-selection question.
class integerArray
{
public:
    QList<int32_t> integers;
};

// One group of students kept under one text key (copy detection groups students this way).
class studentArray
{
public:
    QList<std::shared_ptr<studentRecord>> theStudents;
};
