/*
 * Keeps attributes in a list in first-stored order and finds them through IndexOf, which the other
 * lookups and SetValue share. Small elements are scanned; larger ones use a hash of positions,
 * which stay valid because entries are only appended or given a new value.
 */
#include "rtfhtml/HTMLAttributes.h"

#include "platform/RuntimeException.h"

namespace {

constexpr qsizetype kAttributesWithoutIndex = 8;

} // namespace

qsizetype HTMLAttributes::IndexOf(const QString& name) const
{
    // An empty index means it has not been built yet, not that there are no attributes.
    if (!myIndex.isEmpty())
        return myIndex.value(name.toCaseFolded(), -1);
    for (qsizetype i = 0; i < myEntries.size(); ++i) {
        if (myEntries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool HTMLAttributes::HasKey(const QString& name) const
{
    return IndexOf(name) >= 0;
}

QString HTMLAttributes::Value(const QString& name) const
{
    const qsizetype at = IndexOf(name);
    if (at >= 0)
        return myEntries.at(at).value;
    throw OutOfBoundsException(
        QStringLiteral("HTMLAttributes.Value: the element has no attribute \"%1\".").arg(name));
}

QString HTMLAttributes::Lookup(const QString& name, const QString& defaultValue) const
{
    const qsizetype at = IndexOf(name);
    return at >= 0 ? myEntries.at(at).value : defaultValue;
}

void HTMLAttributes::SetValue(const QString& name, const QString& value)
{
    const qsizetype at = IndexOf(name);
    if (at >= 0) {
        myEntries[at].value = value;
        return;
    }
    myEntries.append(Entry { name, value });
    if (!myIndex.isEmpty()) {
        myIndex.insert(name.toCaseFolded(), myEntries.size() - 1);
    } else if (myEntries.size() > kAttributesWithoutIndex) {
        // The ninth distinct name gets here and indexes all nine entries at once; from the tenth
        // on, the branch above adds just the new position.
        for (qsizetype i = 0; i < myEntries.size(); ++i)
            myIndex.insert(myEntries.at(i).name.toCaseFolded(), i);
    }
}

QStringList HTMLAttributes::Keys() const
{
    QStringList keys;
    keys.reserve(myEntries.size());
    for (const Entry& entry : myEntries)
        keys.append(entry.name);
    return keys;
}
