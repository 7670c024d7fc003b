#pragma once

class QWindow;

// The keyboard to the window of the program that should have it: a window the program opens for
// the student (the start, sign-in, test and Internet quiz windows), and the window a box hands it
// back to as the box goes (KeyboardReturn). A window manager activates a window as it maps it, and
// another as the one with the keyboard goes; without one (a bare X session, as kiosk machines run)
// nothing does but the program. And a request can come to nothing: asked while a box that was
// going still stood, Qt handed it on to the box, which went and left the keyboard on the root
// window; or the X server's word that the window has it never reached Qt. The keys then reach the
// window under the pointer while Qt, and a screen reader with it, takes no window for the active
// one, and the reader says nothing on the whole page.
//
// So the window is asked for, and looked at again a few times over some seconds (soon at first,
// then less often), and asked for again while it does not have the keyboard: until it has it, is
// hidden, or another window is asked for. A box that stands over it (a modal window) is asked for
// in its place, as Qt does: the box hands the keyboard back as it goes. The program's other
// windows are left alone once one has the keyboard after the window was asked for (the student's
// choice, or the program's); so is another program's window that has it where no window manager
// runs (with one, the window manager decides). On the offscreen platform Qt makes the window active
// at once.
namespace WindowActivation {

// Makes the window the active one, with the keyboard on its focus widget, in place of the window
// asked for before. A window not shown yet gets it as the window system shows it, unless another
// window was asked for meanwhile. A window that shows already and is
// brought to the front is asked for here too: asked for behind the looks' back, it can have the
// keyboard again by the next look at the window asked for before, which, finding the keyboard where
// it was when it asked, takes its own request for gone astray and asks again, over the window
// brought forward.
void Activate(QWindow* window);

// Tests: the look at the window asked for that is due next, now instead of at its time, so that a
// test places it among the window system's events, which a busy machine delivers late. Nothing
// when no look is due.
void LookNowForTesting();

} // namespace WindowActivation
