#include "util/ProgramVersion.h"

// The numbers come from the project's declared version (src/CMakeLists.txt), so there is one
// place to change them.
#ifndef PELLIDOR_VERSION_MAJOR
#error "PELLIDOR_VERSION_MAJOR must be defined by the build"
#endif

namespace ProgramVersion {

int32_t Major()
{
    return PELLIDOR_VERSION_MAJOR;
}

int32_t Minor()
{
    return PELLIDOR_VERSION_MINOR;
}

int32_t Third()
{
    return PELLIDOR_VERSION_THIRD;
}

QString FileVersionText(int32_t major, int32_t minor, int32_t third)
{
    const int64_t packed = int64_t(major) * 256 + int64_t(minor) * 16 + int64_t(third);
    return QString::number(static_cast<qlonglong>(packed), 16).toUpper();
}

QString FileVersionText()
{
    return FileVersionText(Major(), Minor(), Third());
}

} // namespace ProgramVersion
