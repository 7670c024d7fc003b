/*
 * Runs the opening work of one control, or of a whole widget tree starting at its root.
 */
#include "ui/ControlOpening.h"

#include <QWidget>

void ControlOpening::OpenControl()
{
    if (myOpen)
        return;
    // Set before Event_Open runs, so a call from inside it returns at once.
    myOpen = true;
    Event_Open();
}

void OpenControls(QWidget* root)
{
    if (root == nullptr)
        return;
    if (auto* control = dynamic_cast<ControlOpening*>(root))
        control->OpenControl();
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* control = dynamic_cast<ControlOpening*>(child))
            control->OpenControl();
}
