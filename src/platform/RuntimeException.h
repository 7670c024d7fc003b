#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The program's runtime exception: a settable message and ordinary propagation. Every failure
// the program raises derives from it, so a handler that only shows messages catches them all.
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(const QString& message = QString());

    const QString& Message() const { return myMessage; }
    void SetMessage(const QString& message);

    const char* what() const noexcept override { return myUtf8.constData(); }

private:
    QString myMessage;
    QByteArray myUtf8;
};

// A required object was missing ("Quiz.OpenQuiz: f is nil.").
class NilObjectException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
};

// Input in a form the program cannot read.
class UnsupportedFormatException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
};

// An index outside a list's range: a defined error instead of undefined behaviour, so a caller
// can turn a bad question or choice number from a peer into a refusal.
class OutOfBoundsException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
};

// Memory for an object (a picture, a buffer) could not be had.
class OutOfMemoryException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
};
