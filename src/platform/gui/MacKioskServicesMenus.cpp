// The menu bar's command identifiers and command keys.
#include "platform/gui/MacKioskServicesShared.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace KioskShared = MacKioskServicesShared;
using KioskServices = MacKioskServices;

namespace MacKioskServicesShared {
namespace {

// Finds menu entries by a four-character command code and sets or clears their command keys, with
// Qt menus and actions standing in for the Carbon ones. SetMenuItemCommandID stores the code as a
// property on an action, and the search later reads it back, so an untagged entry is never found.
// The menu and position the search yields are what SetItemCmd takes. Both of these services first
// resolve their name, which may raise, then let an injected result replace the real work, and
// finally record the call.
const char* const kCommandIDProperty = "pellidorMacCommandID";

QString fourCharText(KioskServices::MenuCommand code)
{
    // Takes the highest byte first, so 0x71756974 reads 'quit' in the records.
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(static_cast<char16_t>((code >> shift) & 0xFF));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString menuText(const QMenu* menu)
{
    if (menu == nullptr)
        return QStringLiteral("menu bar");
    return menu->objectName().isEmpty() ? menu->title() : menu->objectName();
}

} // namespace
} // namespace MacKioskServicesShared

KioskServices::MenuCommand MacKioskServices::FourCharCode(const char (&code)[5])
{
    // The step through quint8 matters where char is signed: a byte above 0x7F would otherwise
    // extend its sign and set the bits of the characters before it.
    return (static_cast<MenuCommand>(static_cast<quint8>(code[0])) << 24)
        | (static_cast<MenuCommand>(static_cast<quint8>(code[1])) << 16)
        | (static_cast<MenuCommand>(static_cast<quint8>(code[2])) << 8) | static_cast<quint8>(code[3]);
}

KioskServices::OSStatus MacKioskServices::GetIndMenuItemWithCommandID(
    QMenu* menu, MenuCommand commandID, quint32 itemIndex, QMenu** outMenu, MenuItemIndex* outIndex)
{
    const QStringList arguments { KioskShared::menuText(menu), KioskShared::fourCharText(commandID),
        QString::number(itemIndex) };
    KioskShared::resolve(QStringLiteral("GetIndMenuItemWithCommandID"), kCarbon, arguments);
    OSStatus status = menuItemNotFoundErr;
    if (const auto injected = KioskShared::takeInjected(QStringLiteral("GetIndMenuItemWithCommandID"))) {
        status = static_cast<OSStatus>(*injected);
    } else {
        QList<QMenu*> menus;
        if (menu != nullptr) {
            menus.append(menu);
        } else {
            // Submenus have to be gathered as menus of their own, since actions() lists just a
            // menu's direct entries.
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* m = qobject_cast<QMenu*>(widget))
                    menus.append(m);
            // The whole menu bar, in a fixed order: by title, then as made.
            std::stable_sort(menus.begin(), menus.end(),
                [](const QMenu* a, const QMenu* b) { return a->title() < b->title(); });
        }
        // Counts matches across all the menus, not per menu: with itemIndex 2 and one match in the
        // first menu, the next menu's first match is the answer.
        quint32 seen = 0;
        for (QMenu* m : std::as_const(menus)) {
            const QList<QAction*> items = m->actions();
            for (qsizetype i = 0; i < items.size() && status != noErr; ++i) {
                const QVariant command = items[i]->property(KioskShared::kCommandIDProperty);
                // The count must stay last in the condition, so that only entries carrying the
                // command advance it. It starts at 1, so itemIndex 1 means the first match.
                if (command.isValid() && command.toUInt() == commandID && ++seen == itemIndex) {
                    if (outMenu != nullptr)
                        *outMenu = m;
                    // Positions count from 1, separators included, as SetItemCmd expects them.
                    if (outIndex != nullptr)
                        *outIndex = static_cast<MenuItemIndex>(i + 1);
                    status = noErr;
                }
            }
            if (status == noErr)
                break;
        }
    }
    QStringList recorded = arguments;
    if (status == noErr && outMenu != nullptr && outIndex != nullptr)
        recorded << KioskShared::menuText(*outMenu) << QString::number(*outIndex);
    KioskShared::record(QStringLiteral("GetIndMenuItemWithCommandID"), recorded, status);
    return status;
}

void MacKioskServices::SetItemCmd(QMenu* menu, MenuItemIndex item, quint16 cmdChar)
{
    const QStringList arguments { KioskShared::menuText(menu), QString::number(item),
        QString::number(cmdChar) };
    KioskShared::resolve(QStringLiteral("SetItemCmd"), kCarbon, arguments);
    if (!KioskShared::takeInjected(QStringLiteral("SetItemCmd")) && menu != nullptr) {
        // Position 0 or one past the end gives null here, and the menu stays as it was.
        if (QAction* action = menu->actions().value(item - 1, nullptr)) {
            // Zero takes the command key away.
            if (cmdChar == 0)
                action->setShortcut(QKeySequence());
            else
                action->setShortcut(QKeySequence(QKeyCombination(
                    Qt::ControlModifier, static_cast<Qt::Key>(QChar(cmdChar).toUpper().unicode()))));
        }
    }
    KioskShared::record(QStringLiteral("SetItemCmd"), arguments, 0);
}

void MacKioskServices::SetMenuItemCommandID(QAction* item, MenuCommand commandID)
{
    if (item != nullptr)
        item->setProperty(KioskShared::kCommandIDProperty, commandID);
}
