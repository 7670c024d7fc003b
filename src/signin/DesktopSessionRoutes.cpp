/*
 * Shows the connecting window, and passes Internet quiz text to the hook if one is set.
 */
#include "signin/DesktopSessionRoutes.h"

#include "signin/winConnecting.h"

void DesktopSessionRoutes::ShowConnectingWindow()
{
    winConnecting::Instance()->show();
}

void DesktopSessionRoutes::ShowInternetQuiz(const QString& text)
{
    if (ShowInternetQuizHook)
        ShowInternetQuizHook(text);
}
