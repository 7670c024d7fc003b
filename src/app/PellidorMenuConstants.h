#pragma once

#include "util/LocalizedText.h"

#include <QString>

// The two menu captions of the program's own ("PellidorMenuConstants." and the constant's name).
namespace PellidorMenuConstants {

// "About Brelvox Pellidor...": the About item of the main menu bar.
extern const LocalizedText::Text kMenus_AppleAboutPellidor;
// "Terminate Quiz": the terminate item of the Internet quiz window's menu bar.
extern const LocalizedText::Text kMenus_TerminateQuiz;

} // namespace PellidorMenuConstants
