#pragma once

class QWidget;

// The locks that keep a control at its distance from the edges of the window (or control) that
// holds it while that one changes size, as the windows' designs give them: locked to the left and
// right edges a control stretches with the width, locked to the right edge only it moves with the
// right edge, and likewise for the top and bottom edges. A control whose locks were never set is
// locked to the left and top edges, so it stays where it was placed.
//
// The holder's size at the last application is remembered, and every change of it since is
// applied to its locked children in one step; the children follow on every resize of the holder,
// and ApplyLocks brings them up to date at once (a hidden window gets its resize notice only when
// it is shown). Moving a control by hand in between is kept: only the holder's change is added.
namespace EdgeLocks {

enum Edge : int
{
    LockLeft = 0x1,
    LockTop = 0x2,
    LockRight = 0x4,
    LockBottom = 0x8,
    // Kept at the distance to all three edges: the width follows the holder's.
    StretchWidth = LockLeft | LockTop | LockRight,
    // Kept at the distance to all four edges.
    StretchBoth = LockLeft | LockTop | LockRight | LockBottom,
};

// Locks control (a child of its holder) to the given edges, an or-combination of Edge values,
// from its present place in its holder.
void SetLocks(QWidget* control, int edges);
// The control's locks; LockLeft | LockTop when none were set.
int Locks(const QWidget* control);

// Moves and stretches the locked children of holder by the change of its size since the last
// application (or since the first lock was set in it).
void ApplyLocks(QWidget* holder);

// Size (and place) widget and move its locked children at once, passing the change on to locked
// children that hold locked controls of their own. A hidden widget hears of a new size only when
// it is shown, so code that sizes a holder that may be hidden sizes it through these.
void SetSize(QWidget* widget, int width, int height);
void SetWidth(QWidget* widget, int width);
void SetHeight(QWidget* widget, int height);
void SetGeometry(QWidget* widget, int left, int top, int width, int height);

} // namespace EdgeLocks
