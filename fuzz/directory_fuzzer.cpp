// Arbitrary bytes as a quiz's school-directory settings: in their own binary record (first byte's
// low bit clear) or in the one-line form (set, the rest read as UTF-8). Nothing may crash; the
// binary record read must survive its own record (written, read back and written again to the
// same bytes), and settings taken from a line must give that line's form back once written.
#include "BinaryFormRoundTrip.h"
#include "students/LDAPInfo.h"

#include <QString>
#include <cstdint>

namespace {

void lineRoundTrip(const QString& line)
{
    LDAPInfo first;
    first.FromString(line);
    const QString written = first.ToString();
    InvariantCount::Reached();
    LDAPInfo second;
    second.FromString(written);
    BinaryFormRoundTrip::check(second.ToString() == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1)
        lineRoundTrip(QString::fromUtf8(bytes));
    else
        BinaryFormRoundTrip::Check<LDAPInfo>(bytes);
    return 0;
}
