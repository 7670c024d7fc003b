#pragma once

#include <QString>
#include <cstdint>

// The version of this program as the project declares it (major.minor.third), which the quiz
// writer stamps into every quiz it writes.
namespace ProgramVersion {

int32_t Major();
int32_t Minor();
int32_t Third();

// Major x 256 + minor x 16 + third, as upper-case hexadecimal digits without a prefix: the form
// in which a written quiz names the program that wrote it (5.2.1 gives "521", 10.0.0 "A00").
QString FileVersionText(int32_t major, int32_t minor, int32_t third);
QString FileVersionText();

} // namespace ProgramVersion
