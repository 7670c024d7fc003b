/*
 * Keeps both values as given; the base class is default-constructed, so it receives no message
 * here.
 */
#include "platform/MacOSException.h"

MacOSException::MacOSException(const QString& functionName, qint32 osError)
    : pOSError(osError)
    , pFunctionName(functionName)
{ }
