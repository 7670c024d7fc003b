#pragma once

class QSize;
class QWidget;

// A large window's first paint, prepared over several turns of the event loop.
//
// The first paint of a window writes every pixel of its backing store, memory the process has
// never touched, and a fresh page of memory costs its first writer a page fault. Where page faults
// are slow (the shared memory of an X display's backing store under a virtual machine's page
// tables: up to 15 ms a megabyte, against 0.1 ms for memory already touched), the first paint of a
// full-screen window alone stops the event loop for 50 to 100 ms. Here the window's backing store
// is made at the window's size and filled with the window's background in bands of a quarter of a
// megabyte, each handed to the display as well, as many in a turn of the event loop as fit in
// 10 ms (all windows being prepared together, the newest first), while the window's first
// exposure is held back; then the window is exposed and painted whole, into memory already
// touched. Where memory is quick to touch that is all one turn; elsewhere the window shows its
// background band by band first. Nothing the window does meanwhile is lost: its widgets paint as
// the exposure comes.
//
// A window in front that fills its screen (the full-screen test window over the lock-down shield)
// can hold the windows behind it back until what the student sees first stands painted: their
// bands, invisible behind it, would otherwise take the turns that build it.
namespace SteppedFirstPaint {

// For a top-level window that is shown (or about to be) and not yet painted. Nothing for a window
// whose backing store takes one band or less, or that is already being prepared. If the window's
// size changes meanwhile, the preparation starts again at the new size; if it is hidden, the
// preparation ends.
void Apply(QWidget* window);

// The same, and the windows already being prepared wait (the ones behind this window) until
// ReleaseWindowsBehind(window) is called, or the window is hidden or deleted.
void ApplyInFront(QWidget* window);
// The windows behind `window` may be prepared now. Nothing if it holds none back.
void ReleaseWindowsBehind(const QWidget* window);

// For a top-level window made ahead of its showing and still hidden: writes the next band of its
// backing store, made at `size` (the size it is expected to have when shown), with its background,
// so that its first paint writes memory already touched. Nothing is handed to the display and the
// window stays hidden. `nextRow` is the caller's place, 0 at the start; false once the whole store
// is written or the window cannot have one. A window shown at another size makes a new store then,
// as any window does.
bool WriteBandAhead(QWidget* window, const QSize& size, int& nextRow);

// Whether the window's first paint is still being prepared (tests that take a picture of the
// window wait for it).
bool IsPending(const QWidget* window);

// For tests that watch the preparation as it goes: one band a turn, whatever the time.
void SetOneBandATurnForTesting(bool oneBand);

} // namespace SteppedFirstPaint
