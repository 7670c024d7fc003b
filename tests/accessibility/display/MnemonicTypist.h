#pragma once

// Alt and a menu's mnemonic typed as a student types them, through the X server by another client
// (tests/support/XTestKeys.h), and whether the menu stood open after each chord: with a listener
// on the accessibility bus that takes part in the keyboard (FocusListener::Start(true)), Qt's
// bridge holds every key until the listener has seen it, and a key can reach the program after
// what it started is on the screen.

#include "peers/WaitFor.h"
#include "support/OtherClient.h"
#include "support/XTestKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QObject>
#include <QWidget>
#include <gtest/gtest.h>

class MnemonicTypist : public QObject
{
public:
    static constexpr xcb_keysym_t kLeftAlt = 0xffe9;
    static constexpr xcb_keysym_t kEscape = 0xff1b;

    MnemonicTypist() { qApp->installEventFilter(this); }
    ~MnemonicTypist() override { qApp->removeEventFilter(this); }
    MnemonicTypist(const MnemonicTypist&) = delete;
    MnemonicTypist& operator=(const MnemonicTypist&) = delete;

    bool Connected() const { return myTypist.Connected(); }

    // Types Alt and the letter `presses` times with the keyboard on home, in its window, and counts
    // the times the menu stood open once every key of the chord had reached the program (its last,
    // the release of Alt, comes after the others); the keyboard goes back to home between presses.
    // The menu must open each time: a failure otherwise.
    int TimesOpen(QWidget* home, QMenu* menu, xcb_keysym_t letter, int presses)
    {
        int shown = 0;
        QObject watch;
        QObject::connect(menu, &QMenu::aboutToShow, &watch, [&] { ++shown; });
        int open = 0;
        for (int press = 0; press < presses; ++press) {
            home->window()->activateWindow();
            home->setFocus();
            if (!TestPeers::WaitFor([&] {
                    return QApplication::focusWidget() == home && home->window()->isActiveWindow();
                })) {
                ADD_FAILURE() << "press " << press << ": the keyboard is not on "
                              << home->objectName().toStdString();
                return open;
            }
            const int shownBefore = shown;
            const int releasedBefore = myAltReleases;
            if (!XTestKeys::Chord(myTypist.Connection(), { kLeftAlt, letter })) {
                ADD_FAILURE() << "the keys could not be typed";
                return open;
            }
            if (!TestPeers::WaitFor([&] { return shown > shownBefore && myAltReleases > releasedBefore; })) {
                ADD_FAILURE() << "press " << press << ": the menu did not open (" << shown - shownBefore
                              << ") or Alt's release did not arrive";
                return open;
            }
            if (menu->isVisible())
                ++open;
            if (!KeyboardBackTo(home)) {
                ADD_FAILURE() << "press " << press << ": the keyboard did not come back";
                return open;
            }
        }
        return open;
    }

protected:
    // Counts the releases of Alt that reach a control of the program: the bridge holds a key at
    // the window, and delivers it to a control once the listener has seen it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType()
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            ++myAltReleases;
        return false;
    }

private:
    // Gives the keyboard back to home: Escape, typed as the student types it, closes a menu that
    // stands open and then takes the keyboard out of the menu bar.
    bool KeyboardBackTo(QWidget* home)
    {
        for (int escape = 0; escape < 4 && QApplication::focusWidget() != home; ++escape) {
            QWidget* was = QApplication::focusWidget();
            QWidget* popup = QApplication::activePopupWidget();
            if (!XTestKeys::Chord(myTypist.Connection(), { kEscape }))
                return false;
            TestPeers::WaitFor([&] {
                return QApplication::activePopupWidget() != popup || QApplication::focusWidget() != was;
            });
        }
        return TestPeers::WaitFor([&] { return QApplication::focusWidget() == home; });
    }

    OtherClient myTypist;
    int myAltReleases = 0;
};
