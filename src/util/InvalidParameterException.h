#pragma once

#include "platform/RuntimeException.h"

// Raised when a caller passes an argument that breaks an operation's precondition. The file layer
// uses the three-part form, whose message reads "FileManager.Exchange: f must exist.".
class InvalidParameterException : public RuntimeException
{
public:
    explicit InvalidParameterException(const QString& message);
    InvalidParameterException(const QString& className, const QString& methodName, const QString& detail);
};
