#pragma once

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
