#include "questionview/QuestionAccessibility.h"

#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace QuestionAccessibility {

namespace {

// A question panel: a group, so that a reader announces its name as the focus enters it.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(QWidget* panel)
        : QAccessibleWidget(panel, QAccessible::Grouping)
    { }
};

// A letter menu: named by the program, valued by its letter, with its list as its one child.
class LetterMenuAccessible : public QAccessibleWidget
{
public:
    explicit LetterMenuAccessible(QuestionContainerElements::popMatch* menu)
        : QAccessibleWidget(menu, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return menu()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = menu()->view() != nullptr && menu()->view()->isVisible();
        return s;
    }

    int childCount() const override { return menu()->view() != nullptr ? 1 : 0; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && menu()->view() != nullptr ? QAccessible::queryAccessibleInterface(menu()->view())
                                                       : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == menu()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction())
            menu()->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QuestionContainerElements::popMatch* menu() const
    {
        return static_cast<QuestionContainerElements::popMatch*>(widget());
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    // Asked for each class of the object, from the most derived one up.
    if (className == QLatin1String(QuestionContainerElements::popMatch::staticMetaObject.className()))
        return new LetterMenuAccessible(static_cast<QuestionContainerElements::popMatch*>(object));
    if (className == QLatin1String(QuestionContainer::staticMetaObject.className()))
        return new PanelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    (void)installed;
}

} // namespace QuestionAccessibility
