#include "ui/PageWheelRule.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace PageWheelRule {

namespace {

bool takesTheWheel(const QWidget* control)
{
    if (!control->hasFocus())
        return false;
    if (const auto* popup = qobject_cast<const QComboBox*>(control))
        return popup->view() != nullptr && popup->view()->isVisible();
    return true;
}

// Refuses the turns the control may not take, over the control and over its parts (a text
// area's viewport and scroll bars). A refused turn is left unaccepted, so the application hands
// it on to the parent and up to the page, as it does with a turn a control itself ignores.
class WheelToThePage : public QObject
{
public:
    explicit WheelToThePage(QWidget* control)
        : QObject(control)
        , myControl(control)
    {
        setObjectName(kName);
    }

    static inline const QString kName = QStringLiteral("PageWheelRule");

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || takesTheWheel(myControl))
            return false;
        event->ignore();
        return true;
    }

private:
    QWidget* myControl;
};

} // namespace

void Apply(QWidget* control)
{
    if (control == nullptr || control->findChild<QObject*>(WheelToThePage::kName, Qt::FindDirectChildrenOnly))
        return;
    auto* rule = new WheelToThePage(control);
    control->installEventFilter(rule);
    // A pop-up's open list is a window of its own, and scrolls by the wheel as it likes.
    for (QWidget* part : control->findChildren<QWidget*>())
        if (part->window() == control->window())
            part->installEventFilter(rule);
}

} // namespace PageWheelRule
