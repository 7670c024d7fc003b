#!/usr/bin/env python3
"""Listens to a running program over the desktop's accessibility bus (AT-SPI, through pyatspi) as a
screen reader does, and prints what the reader would announce as it happens, one line each:

    focus TAB <window> TAB <role> TAB <name> TAB <description>
    window TAB <window> TAB <role> TAB <description>

"focus" is an object of the program that gained the keyboard's focus (what a reader speaks as the
student moves), "window" a window of the program that became active, with the description a
reader speaks after its name. <window> is the name of the top-level window that holds the object.
The line "ready" comes first, once the listener is registered with the bus; the program learns of
the listener a moment later. The script runs until it is killed, or until the process that started
it is gone (a test that crashed).

With --keys it also takes part in the keyboard as a screen reader does: it registers for every
key's press and release, with every set of modifiers, and lets each one through. A program's
accessibility bridge then holds each key until the bus's registry has shown it to the listener.

    listen_for_focus.py <process id> [--keys]
"""
import os
import sys

import pyatspi
from gi.repository import GLib


def one_line(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def window_of(node):
    # The top-level window: the ancestor whose parent is the application.
    try:
        while node is not None:
            parent = node.parent
            if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
                return node
            node = parent
    except Exception:
        pass
    return None


def describe(node):
    try:
        return node.getRoleName(), one_line(node.name), one_line(node.description)
    except Exception as error:  # an object that went away meanwhile
        return "error", one_line(str(error)), ""


def main():
    keys = sys.argv[2:] == ["--keys"]
    if len(sys.argv) != 2 and not keys:
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(sys.argv[1])

    def ours(source):
        try:
            return source is not None and source.get_process_id() == pid
        except Exception:
            return False

    def on_focus(event):
        if not event.detail1 or not ours(event.source):
            return
        window = window_of(event.source)
        role, name, description = describe(event.source)
        window_name = describe(window)[1] if window is not None else ""
        print("focus\t%s\t%s\t%s\t%s" % (window_name, role, name, description), flush=True)

    def on_window(event):
        if not ours(event.source):
            return
        role, name, description = describe(event.source)
        print("window\t%s\t%s\t%s" % (name, role, description), flush=True)

    starter = os.getppid()

    def starter_gone():
        if os.getppid() != starter:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add_seconds(1, starter_gone)
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_window, "window:activate")
    # As a screen reader does: a program tells of a changed name or description only to a listener
    # that asked, and the names and descriptions read at each focus are kept up to date from what
    # it tells.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(
        lambda event: None, "object:property-change:accessible-description")
    if keys:
        # As Orca registers: every modifier combination, presses and releases; a key it does not
        # consume goes on to the program.
        pyatspi.Registry.registerKeystrokeListener(
            lambda event: False, mask=list(range(256)),
            kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))
    print("ready", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
