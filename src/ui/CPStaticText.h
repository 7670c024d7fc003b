#pragma once

#include "ui/ControlOpening.h"
#include "ui/StaticText.h"

// The program's label, in one of its two sizes. Before Mac OS X a big label takes the system's
// default text size and a small one the font "Geneva" at 10 points; then Open is raised. The
// windows place it by its design names, CPStaticTextBig and CPStaticTextSmall (below).
class CPStaticText : public StaticText, public ControlOpening
{
    Q_OBJECT

public:
    enum class Size
    {
        Big,
        Small,
    };

    explicit CPStaticText(Size size, QWidget* parent = nullptr);

signals:
    void Open();

protected:
    void Event_Open() override;
    // The font rule alone, for subclasses that open with more work of their own.
    void ApplyFontRule();
    void showEvent(QShowEvent* event) override;

private:
    Size mySize;
};

// The label at the system's size; the base of textLink.
class CPStaticTextBig : public CPStaticText
{
public:
    explicit CPStaticTextBig(QWidget* parent = nullptr)
        : CPStaticText(Size::Big, parent)
    { }
};

// The label in the small font; the base of WebLinkSmall.
class CPStaticTextSmall : public CPStaticText
{
public:
    explicit CPStaticTextSmall(QWidget* parent = nullptr)
        : CPStaticText(Size::Small, parent)
    { }
};
