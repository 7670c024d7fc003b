#pragma once

#include "platform/RuntimeException.h"

// Raised when an operating-system service that the program looks up by name at each call cannot
// be found. The file and collation stand-ins raise it for a service that a test has declared
// impossible to resolve.
class FunctionNotFoundException : public RuntimeException
{
public:
    explicit FunctionNotFoundException(const QString& functionName);
    // The form that names the system library the function was looked up in.
    FunctionNotFoundException(const QString& functionName, const QString& libraryName);

    const QString& FunctionName() const { return myFunctionName; }
    const QString& LibraryName() const { return myLibraryName; }

private:
    QString myFunctionName;
    QString myLibraryName;
};
