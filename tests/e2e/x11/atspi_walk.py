#!/usr/bin/python3
"""Walks the accessibility tree of a running program over AT-SPI, as a
screen reader does, and checks the options window.

Usage: atspi_walk.py APP_NAME
Prints one line per control: role, name, description, value. Exits 1 when
an interactive control has no name, when a control is named by its content
(the template box), or when the speed slider does not tell its value; 2
when the program is not on the accessibility bus yet."""
import sys

import pyatspi

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SCROLL_BAR,
}


def walk(node, out, depth=0):
    if node is None or depth > 20:
        return
    out.append(node)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out, depth + 1)


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return value.currentValue, value.minimumValue, value.maximumValue


def main():
    want = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == want), None)
    if app is None:
        print("no application %r on the bus: %s" % (want, [a.name for a in apps if a]))
        return 2
    nodes = []
    walk(app, nodes)
    failures = []
    slider = None
    # The program's windows are the application's children.
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    shown = [w for w in windows if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]
    for node in nodes:
        role = node.getRole()
        if role not in INTERACTIVE:
            continue
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            continue  # the scroll bars of a list that has nothing to scroll
        value = value_of(node)
        print("%s\t%s\t%s\t%s" % (node.getRoleName(), node.name,
                                  node.description.replace("\n", " | ")[:60], value))
        if not node.name:
            failures.append("unnamed %s" % node.getRoleName())
        if "$c" in node.name or "$tt" in node.name:
            failures.append("%s named by its content: %r" % (node.getRoleName(), node.name))
        if role == pyatspi.ROLE_SLIDER:
            slider = (node, value)
    if not shown:
        failures.append("no window shown")
    elif shown[0].name != "Stampix" and not shown[0].name.startswith("Stampix - "):
        failures.append("the window is named %r" % shown[0].name)
    if slider is None:
        failures.append("no slider")
    else:
        node, value = slider
        if node.name != "Speed":
            failures.append("the slider is named %r" % node.name)
        if value is None:
            failures.append("the slider tells no value")
        elif value != (250.0, 1.0, 2000.0):
            failures.append("the slider says %r, not 250 of 1..2000" % (value,))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
