/*
 * Stores the message with its UTF-8 bytes, which what() points into.
 */
#include "platform/RuntimeException.h"

RuntimeException::RuntimeException(const QString& message)
{
    SetMessage(message);
}

void RuntimeException::SetMessage(const QString& message)
{
    myMessage = message;
    myUtf8 = message.toUtf8();
}
