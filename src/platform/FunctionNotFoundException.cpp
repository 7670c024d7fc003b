/*
 * Builds the message from the function's name, with the library's name when given: "F could not be
 * found in L." The shorter form leaves LibraryName empty.
 */
#include "platform/FunctionNotFoundException.h"

FunctionNotFoundException::FunctionNotFoundException(const QString& functionName)
    : RuntimeException(functionName + QStringLiteral(" could not be found."))
    , myFunctionName(functionName)
{ }

FunctionNotFoundException::FunctionNotFoundException(const QString& functionName, const QString& libraryName)
    : RuntimeException(
        functionName + QStringLiteral(" could not be found in ") + libraryName + QStringLiteral("."))
    , myFunctionName(functionName)
    , myLibraryName(libraryName)
{ }
