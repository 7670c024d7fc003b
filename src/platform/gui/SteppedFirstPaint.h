#pragma once

class QWidget;

// A large window's first paint, prepared over several turns of the event loop.
//
// The first paint of a window writes every pixel of its backing store, memory the process has
// never touched, and a fresh page of memory costs its first writer a page fault. Where page faults
// are slow (the shared memory of an X display's backing store under a virtual machine's page
// tables: up to 15 ms a megabyte, against 0.1 ms for memory already touched), the first paint of a
// full-screen window alone stops the event loop for 50 to 100 ms. Here the window's backing store
// is made at the window's size and written a band of about a quarter of a megabyte at a time, one band a
// turn, while the window's first exposure is held back; then the window is exposed and painted
// whole, into memory already touched. The window shows no picture of its own until then (on a
// fast machine a few turns of the event loop), and nothing the window does meanwhile is lost:
// widgets repaint as the exposure comes.
namespace SteppedFirstPaint {

// For a top-level window that is shown (or about to be) and not yet painted. Nothing for a window
// whose backing store takes one band or less, or that is already being prepared. If the window's
// size changes meanwhile, the preparation starts again at the new size; if it is hidden, the
// preparation ends.
void Apply(QWidget* window);

// Whether the window's first paint is still being prepared (tests that take a picture of the
// window wait for it).
bool IsPending(const QWidget* window);

} // namespace SteppedFirstPaint
