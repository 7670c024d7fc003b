// Arbitrary bytes as a class roster's record (first byte's low bit clear) or as one roster entry's
// record (set). Nothing may crash, and what is read must survive its own record: written, read
// back and written again, it gives the same bytes.
#include "BinaryFormRoundTrip.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1)
        BinaryFormRoundTrip::Check<StudentEntry>(bytes);
    else
        BinaryFormRoundTrip::Check<StudentList>(bytes);
    return 0;
}
