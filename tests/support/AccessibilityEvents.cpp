/*
 * Intercepts Qt accessibility updates through an update handler, keeps a readable copy of each
 * while a Recording is alive, and passes every one on to the platform's bridge. The handler and
 * the Recording share one list pointer: the constructor sets it, the handler appends to it, and
 * the destructor clears it. The handler has to be installed before events can be recorded, and it
 * stays installed between recordings, when it only forwards.
 */
#include "support/AccessibilityEvents.h"

#include <QAccessibleEvent>

namespace AccessibilityEvents {

namespace {

// Null means nothing is being recorded; the handler tests this before it copies anything.
QList<Told>* recorded = nullptr;

QString eventName(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::TextInserted:
        return QStringLiteral("TextInserted");
    case QAccessible::TextRemoved:
        return QStringLiteral("TextRemoved");
    case QAccessible::TextUpdated:
        return QStringLiteral("TextUpdated");
    case QAccessible::TextCaretMoved:
        return QStringLiteral("TextCaretMoved");
    case QAccessible::TextSelectionChanged:
        return QStringLiteral("TextSelectionChanged");
    case QAccessible::ValueChanged:
        return QStringLiteral("ValueChanged");
    case QAccessible::Focus:
        return QStringLiteral("Focus");
    case QAccessible::NameChanged:
        return QStringLiteral("NameChanged");
    case QAccessible::StateChanged:
        return QStringLiteral("StateChanged");
    case QAccessible::ObjectShow:
        return QStringLiteral("ObjectShow");
    case QAccessible::ObjectHide:
        return QStringLiteral("ObjectHide");
    case QAccessible::ObjectCreated:
        return QStringLiteral("ObjectCreated");
    case QAccessible::ObjectDestroyed:
        return QStringLiteral("ObjectDestroyed");
    case QAccessible::ObjectReorder:
        return QStringLiteral("ObjectReorder");
    case QAccessible::LocationChanged:
        return QStringLiteral("LocationChanged");
    case QAccessible::SelectionAdd:
        return QStringLiteral("SelectionAdd");
    case QAccessible::SelectionRemove:
        return QStringLiteral("SelectionRemove");
    default:
        // Any other type is written as its number in hexadecimal: 26 gives "0x1a".
        return QStringLiteral("0x%1").arg(static_cast<int>(type), 0, 16);
    }
}

void toBridge(QAccessibleEvent* event)
{
    if (recorded != nullptr) {
        Told told;
        told.type = event->type();
        told.object = event->object();
        // Class and name are copied as text now, so Line() needs nothing from the object later,
        // even once it is destroyed. An event without an object leaves the text empty.
        if (QObject* object = event->object())
            told.objectName = QStringLiteral("%1 '%2'").arg(
                QString::fromLatin1(object->metaObject()->className()), object->objectName());
        told.child = event->child();
        // The event's type alone decides the cast.
        switch (event->type()) {
        case QAccessible::TextInserted:
            told.texts.append(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
            break;
        case QAccessible::TextRemoved:
            told.texts.append(static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved());
            break;
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            // Removed text goes before inserted text, so "a" replaced by "b" ends the line with
            // 'a' 'b'.
            told.texts.append(update->textRemoved());
            told.texts.append(update->textInserted());
            break;
        }
        case QAccessible::ValueChanged:
            told.texts.append(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
            break;
        default:
            break;
        }
        recorded->append(told);
    }
    // Without a handler Qt hands the event to the platform's bridge; whatever handler stands
    // above this one is put back after.
    const QAccessible::UpdateHandler above = QAccessible::installUpdateHandler(nullptr);
    // Were toBridge still installed, this call would come straight back to it without end. Events
    // raised during the call also bypass toBridge and are not recorded.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(above);
}

} // namespace

QString Told::Line() const
{
    QString line = eventName(type) + QLatin1Char(' ') + objectName;
    // Child 0 is a real index and is written; a negative one is left out.
    if (child >= 0)
        line += QStringLiteral(" child %1").arg(child);
    for (const QString& text : texts)
        line += QStringLiteral(" '%1'").arg(text);
    return line;
}

void InstallBeneathTheProgram()
{
    // Qt holds a single handler, so one installed later receives events first, and toBridge sees
    // only those it passes down.
    QAccessible::installUpdateHandler(&toBridge);
}

Recording::Recording()
{
    recorded = new QList<Told>;
}

Recording::~Recording()
{
    delete recorded;
    recorded = nullptr;
}

const QList<Told>& Recording::Events() const
{
    // The reference is good only as long as this Recording lives, since its destructor deletes the
    // list.
    return *recorded;
}

QString Recording::Transcript() const
{
    QStringList lines;
    for (const Told& told : *recorded)
        lines.append(told.Line());
    return lines.join(QLatin1Char('\n'));
}

} // namespace AccessibilityEvents
