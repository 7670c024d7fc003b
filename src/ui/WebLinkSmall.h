#pragma once

#include "ui/CPStaticText.h"
#include "ui/PressableLink.h"

#include <QColor>

// The small link label that opens its address itself, in the system's browser or mail program,
// when the mouse is released inside it, or for Space or Return while it has the focus (it is a
// tab stop with a focus mark). The address is the label's text as it stands when the
// label opens, unless the owner sets another (in its Open handler or later); SetText sets both.
class WebLinkSmall : public PressableLink<CPStaticTextSmall>
{
    Q_OBJECT

public:
    explicit WebLinkSmall(QWidget* parent = nullptr);

    // The address opened on a click.
    QString LinkAddress;

    // Shows the text and makes it the address. Use it in place of setText for this label.
    void SetText(const QString& text);

    // The pressed colour on a light background (ReadableColors gives the one on a dark background);
    // the link is its palette's link colour otherwise.
    static inline const QColor kPressedColor = QColor(0x00, 0x64, 0x00);

protected:
    void Event_Open() override;
    // The owner hears of a press first (MouseDown); unless it answers true the link shows it is
    // pressed.
    bool OwnerTookPress(int32_t x, int32_t y) override;
    // Opens LinkAddress only for a release strictly inside (edges excluded).
    void Released(int32_t x, int32_t y) override;
};
