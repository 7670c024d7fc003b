#pragma once

#include "platform/RuntimeException.h"

#include <QString>

// Raised when an operating-system file call returns a non-zero result. It carries the call's
// exported name and its result; its message is left empty on purpose, so a handler that shows
// only messages shows nothing, and the details are read through ErrorCode and FunctionName.
class MacOSException : public RuntimeException
{
public:
    // The platform returns a signed 16-bit result; it is widened with its sign (-43 stays -43).
    MacOSException(const QString& functionName, qint32 osError);

    qint32 ErrorCode() const { return pOSError; }
    QString FunctionName() const { return pFunctionName; }

private:
    qint32 pOSError = 0;
    QString pFunctionName;
};
