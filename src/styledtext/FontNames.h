#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// Font names as texts shared between the runs that name the same font: a quiz names a handful of
// fonts in thousands of runs, each of which would otherwise keep a copy of its own.
namespace FontNames {

// The name as a text shared with the last names asked for on this thread.
QString Shared(QStringView name);
QString Shared(QLatin1StringView name);

} // namespace FontNames
