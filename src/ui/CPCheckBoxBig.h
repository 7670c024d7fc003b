#pragma once

#include "ui/ControlOpening.h"

#include <QCheckBox>

// The program's check box (the choices of a multiple-select question).
class CPCheckBoxBig : public QCheckBox, public ControlOpening
{
    Q_OBJECT

public:
    explicit CPCheckBoxBig(QWidget* parent = nullptr);

signals:
    void Open();

protected:
    // Before Mac OS X the control takes the system's default text size; then Open is raised.
    void Event_Open() override;
    void showEvent(QShowEvent* event) override;
};
