#include "students/LDAPInfo.h"

LDAPInfo::LDAPInfo() = default;

LDAPInfo::~LDAPInfo() = default;
