/*
 * Hands the base class its message, as given or joined from class, method and detail; the closing
 * full stop is added here.
 */
#include "util/InvalidParameterException.h"

InvalidParameterException::InvalidParameterException(const QString& message)
    : RuntimeException(message)
{ }

InvalidParameterException::InvalidParameterException(
    const QString& className, const QString& methodName, const QString& detail)
    : RuntimeException(
        className + QLatin1Char('.') + methodName + QStringLiteral(": ") + detail + QLatin1Char('.'))
{ }
