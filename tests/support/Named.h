#pragma once

#include <QLatin1String>
#include <QObject>
#include <QRegularExpression>
#include <QString>

// The control of that object name below parent (its design name: "fldName", "radChoice_3"), or
// null: how a test reaches the controls a window keeps to itself.
template <typename Control> Control* Named(const QObject* parent, const char* name)
{
    return parent == nullptr ? nullptr : parent->findChild<Control*>(QLatin1String(name));
}

// Element index (from 0) of the control array of that name below parent: "radChoice" and 3 find
// "radChoice_3". Null beyond its last.
template <typename Control> Control* Named(const QObject* parent, const char* array, qsizetype index)
{
    return parent == nullptr
        ? nullptr
        : parent->findChild<Control*>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(index));
}

// How many elements the control array of that name has below parent.
template <typename Control> qsizetype NamedCount(const QObject* parent, const char* array)
{
    const QRegularExpression element(QStringLiteral("^%1_\\d+$").arg(QLatin1String(array)));
    return parent == nullptr ? 0 : parent->findChildren<Control*>(element).size();
}
