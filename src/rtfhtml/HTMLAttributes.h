#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The attributes of one HTML element, by name. Names keep the spelling they were written with,
// but are looked up regardless of case, as HTML means them: the readers of the tree ask for
// "color" and also find the COLOR of older pages.
class HTMLAttributes
{
public:
    bool HasKey(const QString& name) const;
    // The value stored under name; OutOfBoundsException when there is none.
    QString Value(const QString& name) const;
    // The value stored under name, or defaultValue when there is none.
    QString Lookup(const QString& name, const QString& defaultValue) const;
    // Stores value under name; a name already there, in any case, gets the new value and keeps
    // its first spelling.
    void SetValue(const QString& name, const QString& value);

    qsizetype Count() const { return myEntries.size(); }
    // The names as written, in the order they were first stored.
    QStringList Keys() const;

private:
    struct Entry
    {
        QString name;
        QString value;
    };

    qsizetype IndexOf(const QString& name) const;

    QList<Entry> myEntries;
    // Case-folded name to its position in myEntries, made only once an element has many
    // attributes: a few are found faster, and in far less memory, by looking at each.
    QHash<QString, qsizetype> myIndex;
};
