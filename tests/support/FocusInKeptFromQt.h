#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <xcb/xcb.h>

// Keeps from Qt the X server's word that a window got the keyboard (its FocusIn events), as when
// Qt reads that word only once the window is gone, or misses it: the window has the X input focus,
// and Qt takes no window for the active one. Every such word while this object lives, or only the
// first.
class FocusInKeptFromQt : public QAbstractNativeEventFilter
{
public:
    enum Words
    {
        Every,
        First,
    };

    FocusInKeptFromQt(xcb_window_t window, Words words)
        : myWindow(window)
        , myWords(words)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FocusInKeptFromQt() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    FocusInKeptFromQt(const FocusInKeptFromQt&) = delete;
    FocusInKeptFromQt& operator=(const FocusInKeptFromQt&) = delete;

    // How many words were kept from Qt.
    int Kept() const { return myKept; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_FOCUS_IN
            || reinterpret_cast<const xcb_focus_in_event_t*>(event)->event != myWindow
            || (myWords == First && myKept > 0))
            return false;
        ++myKept;
        return true;
    }

private:
    xcb_window_t myWindow;
    Words myWords;
    int myKept = 0;
};
