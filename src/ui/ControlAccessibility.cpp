#include "ui/ControlAccessibility.h"

#include "ui/Canvas.h"
#include "ui/CellEventsListbox.h"
#include "ui/FrameworkWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <memory>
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

// One row of a list, named by the texts of the columns the list shows (a column of no width holds
// data the list keeps out of sight, as a quiz's server or a name's password mark).
class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ListRowAccessible(CellEventsListbox* list, const QModelIndex& row)
        : myList(list)
        , myRow(row)
    { }

    bool Is(const QModelIndex& row) const { return myRow == row; }

    bool isValid() const override { return myList && myRow.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return myList ? myList->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(myList); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        QStringList shown;
        const QAbstractItemModel* model = myRow.model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (myList->isColumnHidden(column))
                continue;
            const QString cell = model->index(myRow.row(), column).data(Qt::DisplayRole).toString();
            if (!cell.isEmpty())
                shown.append(cell);
        }
        return shown.join(QStringLiteral(", "));
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect inView = myList->visualRect(myRow.sibling(myRow.row(), 0));
        const QRect whole(0, inView.y(), myList->viewport()->width(), inView.height());
        return QRect(myList->viewport()->mapToGlobal(whole.topLeft()), whole.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        s.selected
            = myList->selectionModel() != nullptr && myList->selectionModel()->isRowSelected(myRow.row());
        s.focused = myList->hasFocus() && myList->currentIndex().row() == myRow.row();
        const QRect inView = myList->visualRect(myRow.sibling(myRow.row(), 0));
        s.offscreen = !myList->viewport()->rect().intersects(inView);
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
        if (actionName == setFocusAction() && isValid()) {
            myList->setFocus(Qt::OtherFocusReason);
            myList->setCurrentIndex(myRow.sibling(myRow.row(), 0));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CellEventsListbox> myList;
    QPersistentModelIndex myRow;
};

// The program's list: a list of its rows. Qt reads it as a tree of cells, every column's cells
// apart, the hidden columns' among them (ten unnamed cells and two that said just "1" beside three
// names of a class list). The list's accessibility events name rows (CellEventsListbox); the
// program's lists are flat.
class ListboxAccessible : public QAccessibleWidget
{
public:
    explicit ListboxAccessible(CellEventsListbox* list)
        : QAccessibleWidget(list, QAccessible::List)
    { }

    ~ListboxAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(myRows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->topLevelItemCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const QModelIndex row = list()->model()->index(index, 0);
        // The rows made so far, kept while their rows live: a reader may hold them.
        for (qsizetype i = myRows.size() - 1; i >= 0; --i) {
            auto* made = static_cast<ListRowAccessible*>(QAccessible::accessibleInterface(myRows.at(i)));
            if (made == nullptr || !made->isValid()) {
                QAccessible::deleteAccessibleInterface(myRows.at(i));
                myRows.removeAt(i);
            } else if (made->Is(row)) {
                return made;
            }
        }
        const QAccessible::Id id
            = QAccessible::registerAccessibleInterface(new ListRowAccessible(list(), row));
        myRows.append(id);
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            if (this->child(index) == child)
                return index;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex at = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = list()->currentIndex();
        return list()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    CellEventsListbox* list() const { return static_cast<CellEventsListbox*>(widget()); }

    mutable QList<QAccessible::Id> myRows;
};

// The document a web view shows, its first child; null when it has none. Called on the web engine's
// interfaces, and so left out of the type check as tellUpdate is.
__attribute__((no_sanitize("vptr"))) QAccessibleInterface* pageOf(QWidget* view)
{
    QAccessibleInterface* viewRead = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* page
        = viewRead != nullptr && viewRead->childCount() > 0 ? viewRead->child(0) : nullptr;
    if (page == nullptr || !page->isValid())
        return nullptr;
    return page->role() == QAccessible::WebDocument || page->role() == QAccessible::Document ? page : nullptr;
}

// The element of the page a web view shows that has the keyboard, the deepest, as the page's tree
// says; null where the page's document itself or nothing has it. Called on the web engine's
// interfaces, and so left out of the type check as tellUpdate is.
__attribute__((no_sanitize("vptr"))) QAccessibleInterface* focusedInPage(QWidget* view)
{
    QAccessibleInterface* page = pageOf(view);
    QAccessibleInterface* focused = page != nullptr ? page->focusChild() : nullptr;
    for (int depth = 0; focused != nullptr && depth < 1000; ++depth) {
        QAccessibleInterface* inside = focused->focusChild();
        if (inside == nullptr || inside == focused)
            break;
        focused = inside;
    }
    if (focused == nullptr || focused == page || !focused->isValid() || !focused->state().focused)
        return nullptr;
    return focused;
}

// A field that does not show what is typed in it (a password field): null for any other object.
QLineEdit* secretField(QObject* object)
{
    auto* field = qobject_cast<QLineEdit*>(object);
    return field != nullptr && field->echoMode() != QLineEdit::Normal ? field : nullptr;
}

// Qt's line edit tells the bridge each text it inserts, removes or replaces as it was typed, a
// password's characters too, which a reader then spoke aloud and any program on the accessibility
// bus could read. A secret field's change is told as the screen shows it: a password character
// for each character (nothing at all where the field shows nothing). Null: the event is not told.
std::unique_ptr<QAccessibleEvent> maskedSecret(QLineEdit* field, QAccessibleEvent* event)
{
    if (field->echoMode() == QLineEdit::NoEcho)
        return nullptr;
    QStyleOptionFrame option;
    option.initFrom(field);
    const QChar shown(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, field));
    const auto mask = [shown](const QString& text) { return QString(text.size(), shown); };
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        return std::make_unique<QAccessibleTextInsertEvent>(
            field, inserted->changePosition(), mask(inserted->textInserted()));
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        return std::make_unique<QAccessibleTextRemoveEvent>(
            field, removed->changePosition(), mask(removed->textRemoved()));
    }
    case QAccessible::TextUpdated: {
        auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        return std::make_unique<QAccessibleTextUpdateEvent>(
            field, updated->changePosition(), mask(updated->textRemoved()), mask(updated->textInserted()));
    }
    default:
        // The text changes tell what a change of the value would.
        return nullptr;
    }
}

// The parts whose events are not told (Untold), the latest last.
QList<QPointer<QWidget>> untoldParts;

bool isUntold(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return false;
    for (const QPointer<QWidget>& part : std::as_const(untoldParts)) {
        if (part && (part == widget || part->isAncestorOf(widget)))
            return true;
    }
    return false;
}

// A focus event on an interface of the web engine's, made as Qt makes one from an interface but
// without Qt's inline constructor, which calls on the interface where UndefinedBehaviorSanitizer
// checks the call (see tellUpdate): the interface's id and object are read by the caller. The
// base is made on any object and then pointed at the interface.
class FocusOnInterface : public QAccessibleEvent
{
public:
    FocusOnInterface(QObject* anyObject, QAccessible::Id id, QObject* object)
        : QAccessibleEvent(anyObject, QAccessible::Focus)
    {
        m_object = object;
        m_uniqueId = id;
    }
};

// The parts no focus event is told on (FocusWithheld).
QList<QPointer<QWidget>> focusWithheldParts;

// The widget an event is about: its object, or the nearest widget among the interfaces it lies in
// (the web engine's documents and elements are interfaces without a widget of their own). Called
// on the web engine's interfaces, and so left out of the type check as tellUpdate is.
__attribute__((no_sanitize("vptr"))) QWidget* widgetOf(QAccessibleEvent* event)
{
    if (auto* widget = qobject_cast<QWidget*>(event->object()))
        return widget;
    QAccessibleInterface* inside = event->accessibleInterface();
    // A page's tree is deep, but not deeper than this.
    for (int depth = 0; inside != nullptr && inside->isValid() && depth < 1000; ++depth) {
        if (auto* widget = qobject_cast<QWidget*>(inside->object()))
            return widget;
        inside = inside->parent();
    }
    return nullptr;
}

bool focusWithheld(QAccessibleEvent* event)
{
    QWidget* widget = widgetOf(event);
    if (widget == nullptr)
        return false;
    for (const QPointer<QWidget>& part : std::as_const(focusWithheldParts)) {
        if (part && (part == widget || part->isAncestorOf(widget)))
            return true;
    }
    return false;
}

// The text field whose focus was told as the keyboard arrived in it (ArrivalWatch), until Qt tells
// that focus itself, which is then not told again; the arrival of the next widget ends it too.
QPointer<QObject> focusToldOnArrival;

// The widget that has just got the keyboard back as its window became active again (the student
// came back to it, by Alt+Tab or a click on the window), until the next widget gets the keyboard:
// where it is a web view's part, the element of the page that kept the keyboard is told.
QPointer<QObject> focusBackWithItsWindow;

// A text field, one a caret moves in: a line edit (a password field too) or a text area.
bool isTextField(QObject* object)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(object);
    return read != nullptr && read->isValid() && read->role() == QAccessible::EditableText;
}

// Tells a reader the focus on a text field as the keyboard arrives in it, before the field handles
// its arrival. On Tab, Shift+Tab or a mnemonic a line edit selects its text and moves its caret, and
// the e-mail field's hint goes, all before Qt tells the focus, which it does once the field has
// handled its arrival: a reader (Orca) took the first of those for the move, landed on the field
// without a word, then heard the focus as on the field it was already on, and said nothing of the
// field. Watching the application's events, it serves every field of every window.
class ArrivalWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    // Every object's events pass here, the web engine's items among them, which are built without
    // run-time type information: left out of the type check as tellUpdate is.
    __attribute__((no_sanitize("vptr"))) bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        focusToldOnArrival = nullptr;
        focusBackWithItsWindow
            = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason ? watched : nullptr;
        if (QAccessible::isActive() && isTextField(watched)) {
            QAccessibleEvent focus(watched, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            focusToldOnArrival = watched;
        }
        return false;
    }
};

// Qt tells a screen reader of the focus on the widget that has it. The part a web view passes the
// keyboard to (its focus proxy) reads as a nameless filler, and a reader landed on that: the focus
// is told as on the page's document, the view's first child, where a reader reads on; or, as the
// window becomes active again, on the element of the page that kept the keyboard meanwhile (a
// field the student was typing in), of which the engine tells nothing itself then, and a reader
// was told of the document around it. A secret field's text changes are told masked
// (maskedSecret), and its value changes not at all; an untold part's not at all (Untold), nor a
// focus where it is withheld (FocusWithheld), nor Qt's focus on a text field that was told as the
// keyboard arrived (ArrivalWatch). Every other update goes on as Qt sent it.
QAccessible::UpdateHandler qtUpdateHandler = nullptr;

// The web engine's interfaces (a page's document and elements) are built without run-time type
// information: UndefinedBehaviorSanitizer cannot read their type and would report the calls on
// them, which are sound. The check is left out of the functions that call on them (this one,
// pageOf and PageName); the event told instead names the view and its child, so that no call on
// the page's interfaces is made elsewhere here.
__attribute__((no_sanitize("vptr"))) void tellUpdate(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus && focusToldOnArrival != nullptr && event->child() < 0
        && event->object() == focusToldOnArrival) {
        focusToldOnArrival = nullptr;
        return;
    }
    if (!untoldParts.isEmpty() && isUntold(event->object()))
        return;
    if (event->type() == QAccessible::Focus && !focusWithheldParts.isEmpty() && focusWithheld(event))
        return;
    QAccessibleEvent* told = event;
    std::optional<QAccessibleEvent> onPage;
    std::optional<FocusOnInterface> inPage;
    std::unique_ptr<QAccessibleEvent> masked;
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::ValueChanged:
        if (QLineEdit* field = secretField(event->object())) {
            masked = maskedSecret(field, event);
            if (masked == nullptr)
                return;
            told = masked.get();
        }
        break;
    default:
        break;
    }
    auto* part = event->type() == QAccessible::Focus && event->child() < 0
        ? qobject_cast<QWidget*>(event->object())
        : nullptr;
    QWidget* view = part != nullptr ? part->parentWidget() : nullptr;
    if (view != nullptr && view->focusProxy() == part) {
        QAccessibleInterface* partRead = QAccessible::queryAccessibleInterface(part);
        if (partRead != nullptr && partRead->role() == QAccessible::Client && pageOf(view) != nullptr) {
            QAccessibleInterface* focused = part == focusBackWithItsWindow ? focusedInPage(view) : nullptr;
            if (focused != nullptr) {
                inPage.emplace(view, QAccessible::uniqueId(focused), focused->object());
                told = &*inPage;
            } else {
                onPage.emplace(view, QAccessible::Focus);
                onPage->setChild(0);
                told = &*onPage;
            }
        }
    }
    if (qtUpdateHandler != nullptr) {
        qtUpdateHandler(told);
        return;
    }
    // Without a handler of its own Qt hands the update to the platform's bridge; whatever handler
    // stands above the program's is put back after.
    const QAccessible::UpdateHandler above = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(told);
    QAccessible::installUpdateHandler(above);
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
    if (className == QLatin1String(CellEventsListbox::staticMetaObject.className()))
        return new ListboxAccessible(static_cast<CellEventsListbox*>(object));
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
    static QPointer<ArrivalWatch> arrivals;
    if (arrivals == nullptr && qApp != nullptr) {
        arrivals = new ArrivalWatch(qApp);
        qApp->installEventFilter(arrivals);
    }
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

Untold::Untold(QWidget* part)
    : myPart(part)
{
    untoldParts.append(myPart);
}

Untold::~Untold()
{
    // The latest of this part's scopes: they end in the reverse of their order.
    for (qsizetype i = untoldParts.size() - 1; i >= 0; --i) {
        if (untoldParts.at(i) == myPart) {
            untoldParts.removeAt(i);
            break;
        }
    }
    // Parts gone meanwhile leave nothing behind.
    untoldParts.removeIf([](const QPointer<QWidget>& part) { return part.isNull(); });
}

FocusWithheld::FocusWithheld(QWidget* part)
    : myPart(part)
{
    focusWithheldParts.append(myPart);
}

FocusWithheld::~FocusWithheld()
{
    for (qsizetype i = focusWithheldParts.size() - 1; i >= 0; --i) {
        if (focusWithheldParts.at(i) == myPart) {
            focusWithheldParts.removeAt(i);
            break;
        }
    }
    focusWithheldParts.removeIf([](const QPointer<QWidget>& part) { return part.isNull(); });
}

__attribute__((no_sanitize("vptr"))) void TellFocusInPage(QWidget* view)
{
    QAccessibleInterface* focused = focusedInPage(view);
    if (focused == nullptr)
        return;
    FocusOnInterface event(view, QAccessible::uniqueId(focused), focused->object());
    QAccessible::updateAccessibility(&event);
}

__attribute__((no_sanitize("vptr"))) QString PageName(QWidget* view)
{
    QAccessibleInterface* page = pageOf(view);
    return page != nullptr ? page->text(QAccessible::Name) : QString();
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
