#pragma once

#include "ui/CellEventsListbox.h"

// The program's list in the small font: the word bank of the test window.
class CPListboxSmall : public CellEventsListbox
{
    Q_OBJECT

public:
    explicit CPListboxSmall(QWidget* parent = nullptr);

protected:
    // After the list's own opening, before Mac OS X the list takes the font "Geneva" at 10
    // points; then Open is raised.
    void Event_Open() override;
};
