/*
 * Empties the kept answers, which makes GetStudentName ask again.
 */
#include "session/LoginInformation.h"

void LoginInformation::Reset()
{
    Name.clear();
    Password.clear();
    LDAPUserID.clear();
}
