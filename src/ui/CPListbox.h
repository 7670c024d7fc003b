#pragma once

#include "ui/CellEventsListbox.h"

// The program's list at the system's size: the discovered quizzes, the quiz choice, the class
// and directory lists.
class CPListbox : public CellEventsListbox
{
    Q_OBJECT

public:
    explicit CPListbox(QWidget* parent = nullptr);

protected:
    // After the list's own opening, before Mac OS X the list takes the system's default text
    // size; then Open is raised.
    void Event_Open() override;
};
