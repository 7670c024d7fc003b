#pragma once

#include "questionview/PictureZoomWindow.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class CPStaticTextBig;
class CPStaticTextSmall;
class Canvas;
class PagePanel;
class resource;
class textLink;

// The panel of a picture, web link, text or styled text attachment. A picture wider than the
// panel is scaled down to its width, with the pointing finger and a note that a click shows it
// at full size; a link opens its address in the system's browser, or in the program's own browser
// window while the desktop is locked down; a text is drawn into a picture (as plain text in a
// label when the picture cannot be made). Question panels stack it among their media panels; the
// test window shows the quiz's own.
class ResourceContainer : public QWidget
{
    Q_OBJECT

public:
    explicit ResourceContainer(QWidget* parent = nullptr);

    static constexpr int32_t kInitialWidth = 568;
    static constexpr int32_t kInitialHeight = 100;

    // Shows the attachment for the panel's present width and sets the panel's height.
    // hidingDesktop: the quiz is taken with the desktop locked down.
    void Initialize(resource& attachment, bool hidingDesktop);

    // The full-size picture while a scaled-down copy is shown; null otherwise.
    const QImage& ActualPicture() const { return actualPicture; }

public slots:
    // True (the canvas takes the press) exactly while a scaled-down picture is shown.
    bool Canvas1_MouseDown(int32_t x, int32_t y);
    // A release over the picture shows it at full size.
    void Canvas1_MouseUp(int32_t x, int32_t y);
    void lblLink_Action();

protected:
    bool mHidingDesktop = false;
    QImage actualPicture;

private:
    void ShowPicture(resource& attachment);
    void ShowLink(const resource& attachment);
    void ShowText(const resource& attachment);

    PagePanel* myPagePanel1;
    Canvas* myCanvas1;
    textLink* myLblLink;
    CPStaticTextBig* myLblText;
    CPStaticTextSmall* myLblClickToZoomPicture;
    QString myName;
    // A link's address, shown in the link label's help tag.
    QString myLinkAddress;
    QPointer<PictureZoomWindow> myZoomWindow;
};
