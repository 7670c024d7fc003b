#include "ui/ControlAccessibility.h"

#include "ui/Canvas.h"
#include "ui/FrameworkWindow.h"
#include "ui/KeyboardReturn.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QList>
#include <optional>

namespace ControlAccessibility {

namespace {

// The modal windows and the sheets are dialogs, the others frames.
QAccessible::Role windowRole(FrameworkWindow::FrameType frame)
{
    switch (frame) {
    case FrameworkWindow::MovableModalDialog:
    case FrameworkWindow::ModalDialog:
    case FrameworkWindow::SheetWindow:
        return QAccessible::Dialog;
    default:
        return QAccessible::Window;
    }
}

class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(Canvas* canvas)
        : QAccessibleWidget(canvas)
    { }

    QAccessible::Role role() const override
    {
        return widget()->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::StaticText;
    }
};

// A part that passes the focus on to a control (its focus proxy) and takes none itself.
class ProxyPartAccessible : public QAccessibleWidget
{
public:
    explicit ProxyPartAccessible(QWidget* part)
        : QAccessibleWidget(part)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
};

// Qt tells a screen reader of the focus on the widget that has it. A part that only passes the
// keyboard on to content of its own (a web view's page part: a filler whose focus child is the
// page's document or the element focused in it) was announced as a nameless filler: the focus is
// told as on that content, where a reader reads on. Every other update goes on as Qt sent it.
QAccessible::UpdateHandler qtUpdateHandler = nullptr;

void tellUpdate(QAccessibleEvent* event)
{
    QAccessibleEvent* told = event;
    std::optional<QAccessibleEvent> onContent;
    if (event->type() == QAccessible::Focus) {
        QAccessibleInterface* part = event->accessibleInterface();
        QAccessibleInterface* content
            = part != nullptr && part->role() == QAccessible::Client ? part->focusChild() : nullptr;
        if (content != nullptr && content != part && content->isValid()
            && content->role() != QAccessible::Client) {
            onContent.emplace(content, QAccessible::Focus);
            told = &*onContent;
        }
    }
    if (qtUpdateHandler != nullptr) {
        qtUpdateHandler(told);
        return;
    }
    // Without a handler of its own Qt hands the update to the platform's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(told);
    QAccessible::installUpdateHandler(&tellUpdate);
}

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    // Asked for each class of the object, from the most derived one up: a subclass of a window
    // or canvas is one at any of its classes, a part that passes the focus on only at its own.
    if (className == QLatin1String(FrameworkWindow::staticMetaObject.className())) {
        auto* window = static_cast<FrameworkWindow*>(object);
        return new QAccessibleWidget(window, windowRole(window->Frame()));
    }
    if (className == QLatin1String(Canvas::staticMetaObject.className()))
        return new CanvasAccessible(static_cast<Canvas*>(object));
    // Qt reports a widget focused when its focus proxy is: a text area's viewport, a plain widget
    // inside the area, would say it holds the focus that the area holds.
    if (className == QLatin1String("QWidget") && object->isWidgetType()
        && className == QLatin1String(object->metaObject()->className())) {
        auto* part = static_cast<QWidget*>(object);
        if (part->focusProxy() != nullptr && part->focusPolicy() == Qt::NoFocus)
            return new ProxyPartAccessible(part);
    }
    return nullptr;
}

} // namespace

void Install()
{
    InstallFactory(&interfaceFor);
    static const bool handling = [] {
        qtUpdateHandler = QAccessible::installUpdateHandler(&tellUpdate);
        return true;
    }();
    (void)handling;
    // A reader follows the keyboard: a box or window that closes hands it back.
    KeyboardReturn::Install();
}

void InstallFactory(QAccessible::InterfaceFactory factory)
{
    // The factories installed so far; the first control of each kind asks for its own.
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

void NameByLabel(QWidget* control, const QLabel* label)
{
    QString name = label->text();
    // "&&" stands for an ampersand, a single "&" marks the accelerator.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('&'))
            name.remove(i, 1);
    }
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    control->setAccessibleName(name.trimmed());
}

} // namespace ControlAccessibility
