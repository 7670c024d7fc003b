#pragma once

// The program's exceptions live with the platform layer, below everything else. This forwarding
// header keeps the session's sources building until their next pass includes the new path; it
// goes then.
#include "platform/RuntimeException.h"
