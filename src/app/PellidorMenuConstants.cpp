#include "app/PellidorMenuConstants.h"

#include "util/LocalizedText.h"

namespace PellidorMenuConstants {

// Key and English default of each of PellidorMenuConstants's texts.
const LocalizedText::Text kMenus_AppleAboutPellidor(
    u"PellidorMenuConstants.kMenus_AppleAboutPellidor", u"About Brelvox Pellidor...");
const LocalizedText::Text kMenus_TerminateQuiz(
    u"PellidorMenuConstants.kMenus_TerminateQuiz", u"Terminate Quiz");

} // namespace PellidorMenuConstants
