#pragma once

#include "ui/SelectAllField.h"

// The program's text field at the system's size: the server address, typed answers, names,
// e-mail addresses and passwords.
class CPEditFieldBig : public SelectAllField
{
    Q_OBJECT

public:
    explicit CPEditFieldBig(QWidget* parent = nullptr);

protected:
    // Before Mac OS X the field takes the system's default text size; then Open is raised.
    void Event_Open() override;
};
