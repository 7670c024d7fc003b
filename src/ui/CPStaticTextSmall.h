#pragma once

#include "ui/ControlOpening.h"
#include "ui/StaticText.h"

// The program's label in the small font; the base of WebLinkSmall.
class CPStaticTextSmall : public StaticText, public ControlOpening
{
    Q_OBJECT

public:
    explicit CPStaticTextSmall(QWidget* parent = nullptr);

signals:
    void Open();

protected:
    // Before Mac OS X the label takes the font "Geneva" at 10 points; then Open is raised.
    void Event_Open() override;
    // The font rule alone, for subclasses that open with more work of their own.
    void ApplyFontRule();
    void showEvent(QShowEvent* event) override;
};
