#include "ui/FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace FocusMark {

namespace {

const QString kWatcherName = QStringLiteral("FocusMarkWatcher");
const QString kRingName = QStringLiteral("FocusMark");
constexpr int kWidth = 2;

// The ring: a child laid over the whole control, above its parts (a scroll area's viewport and
// scroll bars), that lets the mouse through and paints only its edge.
class Ring : public QWidget
{
public:
    explicit Ring(QWidget* control)
        : QWidget(control)
        , myControl(control)
    {
        setObjectName(kRingName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        QPen pen(myControl->palette().color(QPalette::Active, QPalette::Highlight), kWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

private:
    QWidget* myControl;
};

// Shows the ring while the control has the focus. The ring is made the first time: a page holds
// an essay area in every question's panel, most of which never get the focus.
class Watcher : public QObject
{
public:
    explicit Watcher(QWidget* control)
        : QObject(control)
        , myControl(control)
    {
        setObjectName(kWatcherName);
        control->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (myRing == nullptr)
                myRing = new Ring(myControl);
            myRing->setGeometry(myControl->rect());
            myRing->raise();
            myRing->show();
            break;
        case QEvent::FocusOut:
            if (myRing != nullptr)
                myRing->hide();
            break;
        case QEvent::Resize:
            if (myRing != nullptr)
                myRing->setGeometry(myControl->rect());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* myControl;
    Ring* myRing = nullptr;
};

} // namespace

void Apply(QWidget* control)
{
    if (control == nullptr
        || control->findChild<QObject*>(kWatcherName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new Watcher(control);
}

bool Shown(const QWidget* control)
{
    const QWidget* ring
        = control != nullptr ? control->findChild<QWidget*>(kRingName, Qt::FindDirectChildrenOnly) : nullptr;
    return ring != nullptr && ring->isVisibleTo(control);
}

} // namespace FocusMark
