#include "app/PellidorMenuConstants.h"

#include "util/LocalizedText.h"

namespace PellidorMenuConstants {

QString kMenus_AppleAboutPellidor()
{
    return LocalizedText::Lookup(QStringLiteral("PellidorMenuConstants.kMenus_AppleAboutPellidor"),
        QStringLiteral("About Brelvox Pellidor..."));
}

QString kMenus_TerminateQuiz()
{
    return LocalizedText::Lookup(
        QStringLiteral("PellidorMenuConstants.kMenus_TerminateQuiz"), QStringLiteral("Terminate Quiz"));
}

} // namespace PellidorMenuConstants
