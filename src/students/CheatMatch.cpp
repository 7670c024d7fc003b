/*
 * Defines the constructor and destructor where studentRecord is a complete type.
 */
#include "students/CheatMatch.h"

#include "students/studentRecord.h"

CheatMatch::CheatMatch() = default;

CheatMatch::~CheatMatch() = default;
