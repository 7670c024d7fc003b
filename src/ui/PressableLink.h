#pragma once

#include "ui/ControlText.h"
#include "ui/ReadableColors.h"

#include <QColor>
#include <cstdint>

// The press handling the link labels share (textLink, WebLinkSmall), over their label class: a tab
// stop with a focus mark that Space and Return activate; in its palette's link colour, underlined,
// with the pointing finger; in the pressed green while the mouse is held down over it (its edges
// counting, and the column and row one beyond its last pixel), its usual colour again once the mouse
// is dragged out or released. What a release does is the link's own (Released). It takes the
// mouse itself: the owner hears of no entering or leaving.
template <typename Label> class PressableLink : public Label
{
protected:
    PressableLink(const QColor& pressedColor, QWidget* parent)
        : Label(parent)
        , myPressedColor(pressedColor)
    {
        Label::SetKeyboardLink(true);
    }

    // The look of a link, for Event_Open: the label's font rule, underlined, in the link colour,
    // with the pointing finger.
    void OpenAsLink()
    {
        Label::ApplyFontRule();
        ControlText::SetUnderline(this, true);
        ShowPressed(false);
        this->setCursor(Qt::PointingHandCursor);
    }

    // The mouse released at x, y after a press on the link (already shown unpressed again).
    virtual void Released(int32_t x, int32_t y) = 0;
    // Whether the link's owner took a press itself (the link then does not show it pressed).
    virtual bool OwnerTookPress(int32_t /*x*/, int32_t /*y*/) { return false; }

    bool InsideWithEdges(int32_t x, int32_t y) const
    {
        return x >= 0 && x <= this->width() && y >= 0 && y <= this->height();
    }

    bool Event_MouseDown(int32_t x, int32_t y) override
    {
        if (!OwnerTookPress(x, y))
            ShowPressed(true);
        return true;
    }
    void Event_MouseDrag(int32_t x, int32_t y) override { ShowPressed(InsideWithEdges(x, y)); }
    void Event_MouseUp(int32_t x, int32_t y) override
    {
        ShowPressed(false);
        Released(x, y);
    }
    void Event_MouseEnter() override { }
    void Event_MouseExit() override { }

private:
    void ShowPressed(bool pressed) { ReadableColors::ShowLink(this, pressed, myPressedColor); }

    QColor myPressedColor;
};
