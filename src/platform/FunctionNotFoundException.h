#pragma once

#include "platform/RuntimeException.h"

// Raised when an operating-system service that the program looks up by name at each call cannot
// be found. The file stand-ins raise it for a service that a test has declared missing.
class FunctionNotFoundException : public RuntimeException
{
public:
    explicit FunctionNotFoundException(const QString& functionName);

    const QString& FunctionName() const { return myFunctionName; }

private:
    QString myFunctionName;
};
