/*
 * Opens a link label's address in the system's browser, on either the keyboard signal or a mouse
 * release inside it.
 */
#include "ui/WebLinkSmall.h"

#include "platform/gui/SystemBrowser.h"

WebLinkSmall::WebLinkSmall(QWidget* parent)
    : PressableLink(kPressedColor, parent)
{
    connect(this, &StaticText::KeyActivated, this, [this] { SystemBrowser::ShowURL(LinkAddress); });
}

void WebLinkSmall::SetText(const QString& text)
{
    setText(text);
    LinkAddress = text;
}

void WebLinkSmall::Event_Open()
{
    OpenAsLink();
    // Taken before Open is emitted, so that an address set by the owner's handler stands.
    LinkAddress = text();
    emit Open();
}

bool WebLinkSmall::OwnerTookPress(int32_t x, int32_t y)
{
    return CPStaticTextSmall::Event_MouseDown(x, y);
}

void WebLinkSmall::Released(int32_t x, int32_t y)
{
    if (x > 0 && x < width() && y > 0 && y < height())
        SystemBrowser::ShowURL(LinkAddress);
}
