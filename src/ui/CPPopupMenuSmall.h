#pragma once

#include "ui/ControlOpening.h"

#include <QComboBox>

// The program's popup menu (the answer menus of a matching question).
class CPPopupMenuSmall : public QComboBox, public ControlOpening
{
    Q_OBJECT

public:
    explicit CPPopupMenuSmall(QWidget* parent = nullptr);

signals:
    void Open();

protected:
    // Before Mac OS X the control takes the font "Geneva" at 10 points; then Open is raised.
    void Event_Open() override;
    void showEvent(QShowEvent* event) override;
};
