#pragma once

#include <QLatin1String>
#include <QObject>

// The control of that object name below parent (its design name: "fldName", "radChoice_3"), or
// null: how a test reaches the controls a window keeps to itself.
template <typename Control> Control* Named(const QObject* parent, const char* name)
{
    return parent == nullptr ? nullptr : parent->findChild<Control*>(QLatin1String(name));
}
