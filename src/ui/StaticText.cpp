#include "ui/StaticText.h"

#include "ui/ControlAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// Space, Return or Enter without a modifier: the keys that activate a keyboard link.
bool activatesLink(const QKeyEvent* key)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == 0
        && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

// A keyboard link as a screen reader sees it: a link named by its text, pressed as the keys press
// it.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(StaticText* link)
        : QAccessibleWidget(link, QAccessible::Link)
    { }

    QString text(QAccessible::Text t) const override
    {
        const QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            return link()->text();
        return text;
    }

    QStringList actionNames() const override { return { pressAction() }; }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            emit link()->KeyActivated();
    }

private:
    StaticText* link() const { return static_cast<StaticText*>(widget()); }
};

QAccessibleInterface* linkInterface(const QString& className, QObject* object)
{
    // Asked for each class of the object from the most derived one up; a link is one at any.
    auto* label = qobject_cast<StaticText*>(object);
    if (label == nullptr || !label->IsKeyboardLink()
        || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new LinkAccessible(label);
}

} // namespace

StaticText::StaticText(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void StaticText::SetKeyboardLink(bool link)
{
    ControlAccessibility::InstallFactory(&linkInterface);
    myKeyboardLink = link;
    setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
    // An interface made before, for the label it was then, is dropped: the next one asked for is
    // made for what it is now.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    update();
}

void StaticText::keyPressEvent(QKeyEvent* event)
{
    if (myKeyboardLink && activatesLink(event)) {
        event->accept();
        emit KeyActivated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void StaticText::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!myKeyboardLink || !hasFocus())
        return;
    // Around the text, as far as the label shows it.
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    focus.rect = painter.boundingRect(contentsRect(), flags, text()).adjusted(-2, 0, 2, 0) & rect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

bool StaticText::Event_MouseDown(int32_t x, int32_t y)
{
    bool keepMouse = false;
    emit MouseDown(x, y, keepMouse);
    return keepMouse;
}

void StaticText::Event_MouseDrag(int32_t x, int32_t y)
{
    emit MouseDrag(x, y);
}

void StaticText::Event_MouseUp(int32_t x, int32_t y)
{
    emit MouseUp(x, y);
}

void StaticText::Event_MouseEnter()
{
    emit MouseEnter();
}

void StaticText::Event_MouseExit()
{
    emit MouseExit();
}

bool StaticText::event(QEvent* event)
{
    // A focused link takes its keys before a window's default button or shortcut does.
    if (event->type() == QEvent::ShortcutOverride && myKeyboardLink
        && activatesLink(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // The label is its own buddy while its accelerator is handled (Qt then draws the letter
    // underlined and registers it); the shortcut becomes the AcceleratorKey event.
    if (event->type() == QEvent::Shortcut) {
        emit AcceleratorKey();
        return true;
    }
    return QLabel::event(event);
}

void StaticText::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    myMouseKept = Event_MouseDown(at.x(), at.y());
    if (myMouseKept)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void StaticText::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click is a press like the first.
    mousePressEvent(event);
}

void StaticText::mouseMoveEvent(QMouseEvent* event)
{
    if (!myMouseKept || event->buttons() == Qt::NoButton) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    Event_MouseDrag(at.x(), at.y());
}

void StaticText::mouseReleaseEvent(QMouseEvent* event)
{
    if (!myMouseKept) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    myMouseKept = false;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void StaticText::enterEvent(QEnterEvent* event)
{
    Event_MouseEnter();
    QLabel::enterEvent(event);
}

void StaticText::leaveEvent(QEvent* event)
{
    Event_MouseExit();
    QLabel::leaveEvent(event);
}

void StaticText::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&StaticText::AcceleratorKey))
        UpdateAccelerator();
    QLabel::connectNotify(signal);
}

void StaticText::disconnectNotify(const QMetaMethod& signal)
{
    // Qt still holds the connection lists here, so the count of handlers is taken afterwards.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&StaticText::AcceleratorKey))
        QMetaObject::invokeMethod(this, &StaticText::UpdateAccelerator, Qt::QueuedConnection);
    QLabel::disconnectNotify(signal);
}

void StaticText::UpdateAccelerator()
{
    const bool handled = isSignalConnected(QMetaMethod::fromSignal(&StaticText::AcceleratorKey));
    setBuddy(handled ? this : nullptr);
}
