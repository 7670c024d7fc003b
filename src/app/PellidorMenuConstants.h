#pragma once

#include <QString>

// The two menu captions of the program's own ("PellidorMenuConstants." and the constant's name).
namespace PellidorMenuConstants {

// "About Brelvox Pellidor...": the About item of the main menu bar.
QString kMenus_AppleAboutPellidor();
// "Terminate Quiz": the terminate item of the Internet quiz window's menu bar.
QString kMenus_TerminateQuiz();

} // namespace PellidorMenuConstants
