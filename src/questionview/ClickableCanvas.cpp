/*
 * Turns a press on a picture into a state change of the control beside it; setChecked emits
 * toggled but not clicked, so code that listens for clicked hears nothing of such a press.
 */
#include "questionview/ClickableCanvas.h"

#include <QCheckBox>
#include <QRadioButton>

ClickableCanvas::ClickableCanvas(QWidget* parent)
    : Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool ClickableCanvas::Event_MouseDown(int32_t, int32_t)
{
    if (AssociatedControl == nullptr)
        return false;
    if (auto* radio = qobject_cast<QRadioButton*>(AssociatedControl)) {
        if (radio->isEnabled())
            radio->setChecked(true);
    } else if (auto* box = qobject_cast<QCheckBox*>(AssociatedControl)) {
        if (box->isEnabled())
            box->setChecked(!box->isChecked());
    }
    return true;
}
