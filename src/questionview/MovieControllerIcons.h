#pragma once

#include <QIcon>

class QWidget;

// The pictures of the movie player's controller bar, drawn by the program at whatever size and
// scale a button asks for. Not the style's standard media icons: Qt looks those up in the
// desktop's icon theme, and the first look-up of a run reads the theme's index, tens of
// milliseconds on the windows' thread, which fell to the first movie's panel as the page was
// built.
namespace MovieControllerIcons {

enum class Kind
{
    Volume,
    Muted,
    Play,
    Pause,
    StepBack,
    StepForward
};

// The picture, in the colour of the button text of the widget's palette (faded when disabled).
QIcon Icon(Kind kind, const QWidget& on);

} // namespace MovieControllerIcons
