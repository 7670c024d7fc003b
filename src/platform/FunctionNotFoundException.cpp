#include "platform/FunctionNotFoundException.h"

FunctionNotFoundException::FunctionNotFoundException(const QString& functionName)
    : RuntimeException(functionName + QStringLiteral(" could not be found."))
    , myFunctionName(functionName)
{ }
