/*
 * Keeps the registered file types in one list and counts the registry's lives. Both sit in
 * function-local statics, made on first use, so other files' static initialisers can register
 * safely in any order.
 */
#include "platform/FileTypeRegistry.h"

namespace FileTypeRegistry {

namespace {
QList<Record>& records()
{
    static QList<Record> registered;
    return registered;
}

int& generation()
{
    static int current = 0;
    return current;
}
} // namespace

void RuntimeRegisterFileType(
    const QString& name, const QString& creator, const QString& type, const QString& extensions)
{
    records().append(Record { name, creator, type, extensions });
}

QList<Record> Registered()
{
    return records();
}

std::optional<Record> Find(const QString& name)
{
    const QList<Record>& all = records();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->name == name)
            return *it;
    }
    return std::nullopt;
}

void ResetForTesting()
{
    records().clear();
    // A record registered in generation 0 no longer matches 1, so it registers again.
    ++generation();
}

int Generation()
{
    return generation();
}

} // namespace FileTypeRegistry
