#pragma once

#include "ui/ControlOpening.h"

#include <QRadioButton>

// The program's radio button (the choices of a multiple-choice question).
class CPRadioButtonBig : public QRadioButton, public ControlOpening
{
    Q_OBJECT

public:
    explicit CPRadioButtonBig(QWidget* parent = nullptr);

signals:
    void Open();

protected:
    // Before Mac OS X the control takes the system's default text size; then Open is raised.
    void Event_Open() override;
    void showEvent(QShowEvent* event) override;
};
