/*
 * Reports the connection state as a constant, without consulting anything.
 */
#include "server/DatabaseManager.h"

namespace DatabaseManager {

bool IsConnected()
{
    return false;
}

} // namespace DatabaseManager
