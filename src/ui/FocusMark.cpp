#include "ui/FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace FocusMark {

namespace {

const QString kName = QStringLiteral("FocusMark");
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
        setObjectName(kName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            setGeometry(myControl->rect());
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(myControl->rect());
            break;
        default:
            break;
        }
        return false;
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

} // namespace

void Apply(QWidget* control)
{
    if (control == nullptr || control->findChild<QWidget*>(kName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new Ring(control);
}

bool Shown(const QWidget* control)
{
    const QWidget* ring
        = control != nullptr ? control->findChild<QWidget*>(kName, Qt::FindDirectChildrenOnly) : nullptr;
    return ring != nullptr && ring->isVisibleTo(control);
}

} // namespace FocusMark
