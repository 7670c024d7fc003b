#!/usr/bin/env python3
"""Reads a running program's windows as a screen reader does, over the desktop's accessibility
bus (AT-SPI, through pyatspi), and prints every object of its tree, one line each:

    <depth> TAB <role> TAB <name> TAB <states, comma-separated> TAB <value>

<value> is what a reader speaks after a combo box's name, its text, and what a password field gives
a reader as its text (empty for other objects).

Depth 1 is a top-level window. The program is found by its process id; it may take a moment to
register with the bus, so it is looked for a few times before the script gives up. What does not
show is left unwalked, as a reader leaves it, unless --everything is given: then every object any
program on the bus could read is printed, hidden ones and their insides too.

    read_accessible_tree.py <process id> [--everything]
"""
import sys
import time

import pyatspi

# The states a check needs; the others are left out to keep the lines short.
STATES = {
    pyatspi.STATE_FOCUSABLE: "focusable",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_EDITABLE: "editable",
}


def find_application(pid):
    for _ in range(50):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            try:
                if application is not None and application.get_process_id() == pid:
                    return application
            except Exception:
                continue
        time.sleep(0.1)
    return None


def one_line(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def walk(node, depth, out, everything):
    try:
        states = node.getState()
        names = [word for state, word in STATES.items() if states.contains(state)]
        value = ""
        if node.getRole() in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PASSWORD_TEXT):
            try:
                text = node.queryText()
                value = text.getText(0, text.characterCount)
            except NotImplementedError:
                pass
        out.append("%d\t%s\t%s\t%s\t%s"
                   % (depth, node.getRoleName(), one_line(node.name), ",".join(names), one_line(value)))
        # What does not show is not read; its inside is not walked (closed menus, hidden pages).
        if depth > 0 and "showing" not in names and not everything:
            return
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                walk(child, depth + 1, out, everything)
    except Exception as error:  # an object that went away meanwhile
        out.append("%d\terror\t%s\t" % (depth, one_line(str(error))))


def main():
    everything = sys.argv[2:] == ["--everything"]
    if len(sys.argv) != 2 and not everything:
        print(__doc__, file=sys.stderr)
        return 2
    application = find_application(int(sys.argv[1]))
    if application is None:
        print("the program is not on the accessibility bus", file=sys.stderr)
        return 1
    out = []
    walk(application, 0, out, everything)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
