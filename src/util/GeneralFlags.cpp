#include "platform/SystemInformation.h"
#include "util/General.h"

namespace General {

bool IsMacOSX = false;
bool IsJaguar = false;
bool IsPanther = false;

void SetVersionFlags(int32_t systemVersion)
{
    IsMacOSX = systemVersion >= 0x1000;
    IsJaguar = systemVersion >= 0x1020;
    IsPanther = systemVersion >= 0x1030;
}

void SetVersionFlagsFromSystem()
{
    // The query's own result is ignored: a failed query leaves 0, which clears every flag.
    int32_t version = 0;
    SystemInformation::Query(QByteArrayLiteral("sysv"), version);
    SetVersionFlags(version);
}

} // namespace General
