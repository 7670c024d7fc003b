#pragma once

#include "ui/Canvas.h"

class BundlePicture;

// Shows the application icon at 64 x 64 pixels with its mask, composed once when the canvas
// opens from the two icon pictures of the Resources folder and kept as its backdrop.
class AppIconCanvas : public Canvas
{
    Q_OBJECT

public:
    explicit AppIconCanvas(QWidget* parent = nullptr);

    static constexpr int kIconSize = 64;
    static constexpr int kSourceSize = 128;

    // The icon's top-left 128 x 128 square scaled to 64 x 64 logical pixels, made transparent
    // where the mask is white and opaque where it is black, at ratio device pixels per logical
    // pixel (a screen of scale 2 shows the source's every pixel). A missing icon leaves the
    // picture transparent; a missing mask leaves the icon as it is.
    static QImage ComposeIcon(const BundlePicture& icon, const BundlePicture& mask, double ratio = 1);

protected:
    void Event_Open() override;
};
