#pragma once

#include "platform/FunctionNotFoundException.h"
#include "platform/MacOSException.h"
#include "platform/RuntimeException.h"
#include "util/InvalidParameterException.h"

#include <QString>
#include <functional>

// What an action raised, in a form a table can hold: "ok", or the kind of exception and what it
// says ("NilObjectException Quiz.OpenQuiz: f is nil.", "MacOSException FSExchangeObjects -43").
inline QString Outcome(const std::function<void()>& action)
{
    try {
        action();
    } catch (const MacOSException& e) {
        return QStringLiteral("MacOSException %1 %2").arg(e.FunctionName()).arg(e.ErrorCode());
    } catch (const FunctionNotFoundException& e) {
        return QStringLiteral("FunctionNotFoundException ") + e.FunctionName();
    } catch (const InvalidParameterException& e) {
        return QStringLiteral("InvalidParameterException ") + e.Message();
    } catch (const NilObjectException& e) {
        return QStringLiteral("NilObjectException ") + e.Message();
    } catch (const UnsupportedFormatException& e) {
        return QStringLiteral("UnsupportedFormatException ") + e.Message();
    } catch (const RuntimeException& e) {
        return QStringLiteral("RuntimeException ") + e.Message();
    }
    return QStringLiteral("ok");
}
