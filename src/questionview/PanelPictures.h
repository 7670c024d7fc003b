#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

// The pictures that the question pages draw their texts and marks into. Each starts white, so
// nothing of what the memory held shows through where no text is drawn.
namespace PanelPictures {

// A new white picture of the size at 32, 16 or 1 bits per pixel (any other depth is taken as
// 32). OutOfMemoryException when it cannot be allocated; OutOfBoundsException for a width or
// height below 1. The size is in the page's logical pixels: the picture holds ratio device pixels
// for each (the device pixel ratio of the screen it is shown on, so its texts are drawn as sharp
// as the controls around them) and paints at the size asked for.
QImage NewPicture(int32_t width, int32_t height, int32_t depth, double ratio = 1);

// The size a picture paints at, in logical pixels: the size it was made for by NewPicture.
QSize LogicalSize(const QImage& picture);

// Raises what NewPicture raises before it sets memory aside (a width or height below 1, the
// failure set for testing) for a picture to be made later with NewPicture.
void CheckPicture(int32_t width, int32_t height, int32_t depth);

// The picture's colour depth in bits per pixel (32, 16 or 1); 0 for none.
int32_t Depth(const QImage& picture);

// --- Test controls ---
// While set, NewPicture raises OutOfMemoryException whenever fail answers true for the size and
// depth asked for. Null removes it.
void SetFailureForTesting(std::function<bool(int32_t width, int32_t height, int32_t depth)> fail);

} // namespace PanelPictures
