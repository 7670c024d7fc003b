#pragma once

#include "ui/ControlOpening.h"
#include "ui/StaticText.h"

// The program's label at the system's size; the base of textLink.
class CPStaticTextBig : public StaticText, public ControlOpening
{
    Q_OBJECT

public:
    explicit CPStaticTextBig(QWidget* parent = nullptr);

signals:
    void Open();

protected:
    // Before Mac OS X the label takes the system's default text size; then Open is raised.
    void Event_Open() override;
    // The font rule alone, for subclasses that open with more work of their own.
    void ApplyFontRule();
    void showEvent(QShowEvent* event) override;
};
