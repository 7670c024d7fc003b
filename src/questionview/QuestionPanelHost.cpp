/*
 * Finds a panel's host by casting its top-level window; without one, gives null.
 */
#include "questionview/QuestionPanelHost.h"

#include <QWidget>

QuestionPanelHost::~QuestionPanelHost() = default;

QuestionPanelHost* QuestionPanelHost::Of(const QWidget* panel)
{
    if (panel == nullptr)
        return nullptr;
    return dynamic_cast<QuestionPanelHost*>(panel->window());
}
