#pragma once

#include "questions/questionRecord.h"

#include <QList>
#include <cstdint>

// The types the program knows (questionRecord::kFirstType to kLastType) that no case of a table
// over the types stands for. A table that must hold every type expects this empty, so that a new
// type missing from it is named instead of passed over.
template <typename Cases, typename TypeOf> QList<int32_t> TypesWithoutACase(const Cases& cases, TypeOf typeOf)
{
    QList<int32_t> missing;
    for (int32_t type = questionRecord::kFirstType; type <= questionRecord::kLastType; ++type) {
        bool found = false;
        for (const auto& c : cases)
            found = found || typeOf(c) == type;
        if (!found)
            missing.append(type);
    }
    return missing;
}
