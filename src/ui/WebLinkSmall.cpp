#include "ui/WebLinkSmall.h"

#include "platform/gui/SystemBrowser.h"
#include "ui/ControlText.h"
#include "ui/ReadableColors.h"

WebLinkSmall::WebLinkSmall(QWidget* parent)
    : CPStaticTextSmall(parent)
{
    SetKeyboardLink(true);
    connect(this, &StaticText::KeyActivated, this, [this] { SystemBrowser::ShowURL(LinkAddress); });
}

void WebLinkSmall::SetText(const QString& text)
{
    setText(text);
    LinkAddress = text;
}

void WebLinkSmall::Event_Open()
{
    ApplyFontRule();
    ControlText::SetUnderline(this, true);
    ReadableColors::ShowLink(this, false, kPressedColor);
    LinkAddress = text();
    setCursor(Qt::PointingHandCursor);
    emit Open();
}

bool WebLinkSmall::Event_MouseDown(int32_t x, int32_t y)
{
    if (!CPStaticTextSmall::Event_MouseDown(x, y))
        ReadableColors::ShowLink(this, true, kPressedColor);
    return true;
}

void WebLinkSmall::Event_MouseDrag(int32_t x, int32_t y)
{
    const bool inside = x >= 0 && x <= width() && y >= 0 && y <= height();
    ReadableColors::ShowLink(this, inside, kPressedColor);
}

void WebLinkSmall::Event_MouseUp(int32_t x, int32_t y)
{
    if (x > 0 && x < width() && y > 0 && y < height())
        SystemBrowser::ShowURL(LinkAddress);
    ReadableColors::ShowLink(this, false, kPressedColor);
}
