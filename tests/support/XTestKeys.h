#pragma once

#include "support/OtherClient.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

// Keys typed through the X server's XTEST extension by another program, on its own connection: the
// X server makes them the keys of the master keyboard paired with that client's pointer (the
// display's first unless the client chose another), through the XTEST keyboard it gives every
// master. Header only: just the display programs that type through it include it, which link the
// extension's library.
namespace XTestKeys {

// The keycode of the keysym in the display's keyboard mapping; 0 for none.
inline xcb_keycode_t KeycodeOf(xcb_connection_t* x, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(x);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    xcb_keycode_t found = 0;
    if (mapping != nullptr) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKeycode = mapping->keysyms_per_keycode;
        for (int i = 0; found == 0 && i < count * perKeycode; ++i)
            if (keysyms[i] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i / perKeycode);
    }
    free(mapping);
    return found;
}

// Presses and releases the key of each character of letters (lowercase letters and digits, whose
// keysyms are their own codes), one after another, and waits until the X server has made them;
// false when a character has no key or the connection failed.
inline bool Type(xcb_connection_t* x, const char* letters)
{
    for (const char* letter = letters; *letter != '\0'; ++letter) {
        const xcb_keycode_t key = KeycodeOf(x, static_cast<unsigned char>(*letter));
        if (key == 0)
            return false;
        for (const uint8_t type : { XCB_KEY_PRESS, XCB_KEY_RELEASE })
            xcb_test_fake_input(x, type, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    return xcb_connection_has_error(x) == 0;
}

// Presses the keys of the keysyms in order and releases them in the reverse order (a chord:
// {XK_Alt_L, 'e'} is Alt+E as a student types it, the keys one right after another), and waits
// until the X server has made them; false when a keysym has no key or the connection failed.
inline bool Chord(xcb_connection_t* x, std::initializer_list<xcb_keysym_t> keysyms)
{
    std::vector<xcb_keycode_t> keys;
    for (const xcb_keysym_t keysym : keysyms) {
        const xcb_keycode_t key = KeycodeOf(x, keysym);
        if (key == 0)
            return false;
        keys.push_back(key);
    }
    for (const xcb_keycode_t key : keys)
        xcb_test_fake_input(x, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        xcb_test_fake_input(x, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    return xcb_connection_has_error(x) == 0;
}

// Types the letters (as Type takes them) one at a time, a steady while apart, as a student types, on
// a thread of its own with a connection of its own, so that the keys come at their pace whatever
// the test's thread (and the program's event loop on it) does meanwhile.
class SteadyTyping
{
public:
    SteadyTyping(QByteArray letters, std::chrono::milliseconds apart)
        : myLetters(std::move(letters))
        , myApart(apart)
        , myThread([this] { Run(); })
    { }
    ~SteadyTyping()
    {
        myStopping = true;
        myThread.join();
    }
    SteadyTyping(const SteadyTyping&) = delete;
    SteadyTyping& operator=(const SteadyTyping&) = delete;

    // Whether it is done: every letter typed, or a letter could not be.
    bool Done() const { return myDone.load(); }
    // Whether every letter was typed.
    bool TypedEvery() const { return myTypedEvery.load(); }

private:
    void Run()
    {
        OtherClient typist;
        bool typed = typist.Connected();
        auto next = std::chrono::steady_clock::now();
        for (qsizetype i = 0; typed && i < myLetters.size() && !myStopping.load(); ++i) {
            std::this_thread::sleep_until(next);
            typed = Type(typist.Connection(), myLetters.mid(i, 1).constData());
            next += myApart;
        }
        myTypedEvery = typed && !myStopping.load();
        myDone = true;
    }

    const QByteArray myLetters;
    const std::chrono::milliseconds myApart;
    std::atomic<bool> myStopping { false };
    std::atomic<bool> myDone { false };
    std::atomic<bool> myTypedEvery { false };
    std::thread myThread;
};

} // namespace XTestKeys

// A master keyboard, and the pointer paired with it, that another program adds to the test's X
// display as a desktop pairs a second keyboard with a pointer of its own (`xinput create-master`),
// through the X Input extension's request, on a connection of its own; removed again as it goes,
// unless it was removed before. Keys typed through it come from its own XTEST keyboard.
class OtherMasterKeyboard
{
public:
    explicit OtherMasterKeyboard(const QByteArray& name)
    {
        if (!myClient.Connected())
            return;
        xcb_connection_t* x = myClient.Connection();
        // The request's piece: its head, then the name, padded to whole words.
        std::vector<uint32_t> change((sizeof(xcb_input_add_master_t) + name.size() + 3) / 4, 0);
        xcb_input_add_master_t add {};
        add.type = XCB_INPUT_HIERARCHY_CHANGE_TYPE_ADD_MASTER;
        add.len = static_cast<uint16_t>(change.size());
        add.name_len = static_cast<uint16_t>(name.size());
        add.send_core = 1;
        add.enable = 1;
        std::memcpy(change.data(), &add, sizeof add);
        std::memcpy(reinterpret_cast<char*>(change.data()) + sizeof add, name.constData(), name.size());
        xcb_generic_error_t* error = xcb_request_check(x,
            xcb_input_xi_change_hierarchy_checked(
                x, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(change.data())));
        free(error);
        if (error != nullptr)
            return;
        // The X server names the pair after the name given.
        myKeyboard = DeviceNamed(name + " keyboard");
        myPointer = DeviceNamed(name + " pointer");
    }
    ~OtherMasterKeyboard() { Remove(); }
    OtherMasterKeyboard(const OtherMasterKeyboard&) = delete;
    OtherMasterKeyboard& operator=(const OtherMasterKeyboard&) = delete;

    // Whether the X server made it.
    bool Made() const { return myKeyboard != 0 && myPointer != 0; }
    // Its X Input device.
    uint16_t Keyboard() const { return myKeyboard; }

    // Removes it from the display, with its pointer; true once removed.
    bool Remove()
    {
        if (!Made())
            return false;
        xcb_connection_t* x = myClient.Connection();
        xcb_input_remove_master_t remove {};
        remove.type = XCB_INPUT_HIERARCHY_CHANGE_TYPE_REMOVE_MASTER;
        remove.len = sizeof remove / 4;
        remove.deviceid = myKeyboard;
        remove.return_mode = XCB_INPUT_CHANGE_MODE_FLOAT;
        xcb_generic_error_t* error = xcb_request_check(x,
            xcb_input_xi_change_hierarchy_checked(
                x, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(&remove)));
        free(error);
        myKeyboard = 0;
        myPointer = 0;
        return error == nullptr;
    }

    // Types the letters through it: the X server takes its client's keys as the keys of the
    // keyboard paired with the client's pointer, which is its own.
    bool Type(const char* letters)
    {
        if (!Made())
            return false;
        xcb_connection_t* x = myClient.Connection();
        xcb_input_xi_set_client_pointer(x, XCB_WINDOW_NONE, myPointer);
        return XTestKeys::Type(x, letters);
    }

private:
    // The master device of that name; 0 for none.
    uint16_t DeviceNamed(const QByteArray& name)
    {
        xcb_connection_t* x = myClient.Connection();
        xcb_input_xi_query_device_reply_t* devices = xcb_input_xi_query_device_reply(
            x, xcb_input_xi_query_device(x, XCB_INPUT_DEVICE_ALL_MASTER), nullptr);
        uint16_t found = 0;
        if (devices != nullptr) {
            for (xcb_input_xi_device_info_iterator_t it = xcb_input_xi_query_device_infos_iterator(devices);
                 it.rem > 0; xcb_input_xi_device_info_next(&it))
                if (QByteArray(
                        xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data))
                    == name)
                    found = it.data->deviceid;
        }
        free(devices);
        return found;
    }

    OtherClient myClient;
    uint16_t myKeyboard = 0;
    uint16_t myPointer = 0;
};
