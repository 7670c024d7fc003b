#include "testwindow/TestPageAccessibility.h"

#include "questionview/QuestionContainer.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/winTest.h"
#include "ui/Canvas.h"
#include "ui/ControlAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace TestPageAccessibility {

namespace {

// A question whose panel is not made: its place on the page, named as its panel would be.
class QuestionNotMade : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    QuestionNotMade(winTest* window, QWidget* page, int32_t index)
        : myWindow(window)
        , myPage(page)
        , myIndex(index)
    { }

    int32_t Index() const { return myIndex; }

    bool isValid() const override { return myWindow && myPage && myIndex < myWindow->QuestionPanelCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return myWindow ? myWindow->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(myPage); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? myWindow->QuestionAccessibleName(myIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // Where the panel would stand, the page scrolled as it is.
        const int64_t top = myWindow->QuestionPanelTop(myIndex) - myWindow->LastScrollValue();
        const QPoint inPage(
            0, static_cast<int32_t>(std::clamp<int64_t>(top, -(1 << 29), 1 << 29)) - myPage->y());
        return QRect(
            myPage->mapToGlobal(inPage), QSize(myPage->width(), myWindow->QuestionPanelHeight(myIndex)));
    }

    QAccessible::Role role() const override { return QAccessible::Grouping; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.offscreen = true;
        s.invisible = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { setFocusAction() }; }
    void doAction(const QString& actionName) override
    {
        if (actionName == setFocusAction() && isValid())
            myWindow->ShowQuestion(myIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<winTest> myWindow;
    QPointer<QWidget> myPage;
    int32_t myIndex;
};

// The page: the header and attachments, every question in page order, then the buttons.
class PageAccessible : public QAccessibleWidget
{
public:
    PageAccessible(QWidget* page, winTest* window)
        : QAccessibleWidget(page)
        , myWindow(window)
    { }

    ~PageAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(myNotMade))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const Parts parts = Split();
        return static_cast<int>(parts.before.size() + QuestionCount() + parts.after.size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const Parts parts = Split();
        if (index < 0)
            return nullptr;
        if (index < parts.before.size())
            return QAccessible::queryAccessibleInterface(parts.before.at(index));
        index -= static_cast<int>(parts.before.size());
        if (index < QuestionCount())
            return Question(index);
        index -= QuestionCount();
        return index < parts.after.size() ? QAccessible::queryAccessibleInterface(parts.after.at(index))
                                          : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        const Parts parts = Split();
        const auto questions = static_cast<int>(parts.before.size());
        if (const auto* notMade = dynamic_cast<const QuestionNotMade*>(child))
            return notMade->Index() < QuestionCount() ? questions + notMade->Index() : -1;
        QObject* object = child->object();
        if (auto* panel = qobject_cast<QuestionContainer*>(object)) {
            const int32_t index = panel->mQuestionNumber - 1;
            return myWindow && myWindow->QuestionPanel(index) == panel ? questions + index : -1;
        }
        const qsizetype before = parts.before.indexOf(qobject_cast<QWidget*>(object));
        if (before >= 0)
            return static_cast<int>(before);
        const qsizetype after = parts.after.indexOf(qobject_cast<QWidget*>(object));
        return after >= 0 ? questions + QuestionCount() + static_cast<int>(after) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Only what stands on the page: a question not made is never on the screen.
        const Parts parts = Split();
        QList<QWidget*> shown = parts.before + parts.after;
        if (myWindow) {
            for (QuestionContainer* panel : myWindow->MadeQuestionPanels())
                shown.append(panel);
        }
        for (QWidget* w : std::as_const(shown)) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (iface != nullptr && w->isVisible() && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

private:
    struct Parts
    {
        QList<QWidget*> before;
        QList<QWidget*> after;
    };

    int QuestionCount() const { return myWindow ? myWindow->QuestionPanelCount() : 0; }

    // The page's own children: the question panels stand in the questions' places, the buttons and
    // the wait text after them, everything else (the header, the attachments) before them.
    Parts Split() const
    {
        Parts parts;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w == nullptr || w->isWindow() || qobject_cast<QuestionContainer*>(w) != nullptr)
                continue;
            const QString name = w->objectName();
            const bool after = name == QLatin1String("btnDone") || name == QLatin1String("btnStop")
                || name == QLatin1String("lblWait") || name == QLatin1String("btnWaitDone");
            (after ? parts.after : parts.before).append(w);
        }
        return parts;
    }

    QAccessibleInterface* Question(int32_t index) const
    {
        if (QuestionContainer* panel = myWindow->QuestionPanel(index))
            return QAccessible::queryAccessibleInterface(panel);
        QAccessible::Id& id = myNotMade[index];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new QuestionNotMade(myWindow, widget(), index));
        return QAccessible::accessibleInterface(id);
    }

    QPointer<winTest> myWindow;
    // The stand-ins made so far, kept for the page's life: a reader may hold them.
    mutable QHash<int32_t, QAccessible::Id> myNotMade;
};

// The header, read as one label by the name its window gives it while it is a Tab stop (the quiz's
// name, author and instructions during the test, the results' summary on the results page); a
// plain part of the page when it has nothing to say.
class HeaderAccessible : public QAccessibleWidget
{
public:
    explicit HeaderAccessible(QWidget* header)
        : QAccessibleWidget(header)
    { }

    QAccessible::Role role() const override
    {
        return widget()->focusPolicy() != Qt::NoFocus ? QAccessible::StaticText : QAccessible::Client;
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(QuizInfoBlock::staticMetaObject.className()))
        return new HeaderAccessible(static_cast<QWidget*>(object));
    // Asked for each class of the object from the most derived one up: a canvas is looked at once.
    // The page is the one its test window holds as its page, whatever it is named.
    if (className != QLatin1String(Canvas::staticMetaObject.className()))
        return nullptr;
    auto* canvas = static_cast<QWidget*>(object);
    auto* window = qobject_cast<winTest*>(canvas->window());
    return window != nullptr && window->Page() == canvas ? new PageAccessible(canvas, window) : nullptr;
}

} // namespace

void Install()
{
    ControlAccessibility::InstallFactory(&interfaceFor);
}

} // namespace TestPageAccessibility
