/*
 * Answers one selector with a constant and keeps the asked selectors in a single list that lasts
 * until the reset.
 */
#include "platform/SystemInformation.h"

namespace SystemInformation {

namespace {
QList<QByteArray>& asked()
{
    static QList<QByteArray> selectors;
    return selectors;
}
} // namespace

bool Query(const QByteArray& selector, int32_t& value)
{
    // Listed before matching, so unknown selectors are recorded too.
    asked().append(selector);
    if (selector == "sysv") {
        value = kStandInSystemVersion;
        return true;
    }
    return false;
}

QList<QByteArray> QueriesAsked()
{
    return asked();
}

void ResetForTesting()
{
    asked().clear();
}

} // namespace SystemInformation
