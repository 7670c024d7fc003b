#pragma once

<<<<<<< HEAD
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
};

// Locks control (a child of its holder) to the given edges, an or-combination of Edge values,
// from its present place in its holder.
void SetLocks(QWidget* control, int edges);
// The control's locks; LockLeft | LockTop when none were set.
int Locks(const QWidget* control);

// Moves and stretches the locked children of holder by the change of its size since the last
// application (or since the first lock was set in it).
void ApplyLocks(QWidget* holder);

} // namespace EdgeLocks
=======
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <cstdint>

class QWidget;

// The locks that keep a container's controls at their distance to its edges. Every control keeps
// its distance to the container's left and top edges; a control locked to the right edge also
// keeps its distance to the right edge, so it widens or narrows by as much as the container
// does, and a control locked to the bottom grows with the container's height. A locked control
// that is a container with locks of its own passes the change on to its controls.
//
// The locks follow the container's size changes as they happen. A hidden widget hears of a new
// size only when it is shown, so code that sizes a container that may be hidden sizes it through
// SetGeometry, SetSize, SetWidth or SetHeight, which move its locked controls at once.
class EdgeLocks : public QObject
{
    Q_OBJECT

public:
    // The locks of container (one set per container, made on first use and owned by it).
    static EdgeLocks& Of(QWidget* container);

    // Locks control, a child of the container, to its right and/or bottom edge from its place
    // now.
    void Lock(QWidget* control, bool right, bool bottom);

    // Sizes the widget and moves the controls locked to its edges, at once.
    static void SetSize(QWidget* widget, int32_t width, int32_t height);
    static void SetWidth(QWidget* widget, int32_t width);
    static void SetHeight(QWidget* widget, int32_t height);
    // Places the widget and sizes it as SetSize does.
    static void SetGeometry(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EdgeLocks(QWidget* container);
    // Moves the locked controls by the container's size change since the last time.
    void Follow();

    struct LockedControl
    {
        QPointer<QWidget> control;
        bool right = false;
        bool bottom = false;
    };
    QWidget* myContainer;
    QSize myLaidOutSize;
    QList<LockedControl> myControls;
};
>>>>>>> panels
