#!/usr/bin/python3
"""What a screen reader sees of the running Marquel, through the AT-SPI bus.

Usage: atspi_tree.py buttons      one line per push button: its name
       atspi_tree.py descriptions one line per push button: its description, line ends as " / "
       atspi_tree.py roles        one line per object below the window: its role and name
       atspi_tree.py window       the window's role and name
       atspi_tree.py failing      the window's description, then that of its failing-sources mark
       atspi_tree.py press N      the Press action of push button N (from 1)
       atspi_tree.py boxes        one line per object in the program's other windows (its boxes
                                  and dialogs): its role and name
       atspi_tree.py items ROLE   one line per object of that role in any window: its name
       atspi_tree.py do NAME [ROLE]  act on the showing push button (or ROLE) named NAME, any window
       atspi_tree.py type NAME TEXT  sets the text of the editable object named NAME
       atspi_tree.py focus_walk KEY N  presses KEY N times (xdotool), one line per object that
                                  takes the focus meanwhile: its role and name (popup menus are
                                  not in the tree; a screen reader follows their focus)
Exits 1 when the program is not on the bus.
"""
import sys

import pyatspi


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower() == "marquel":
            return app
    sys.exit("marquel is not on the accessibility bus")


def window():
    app = application()
    for child in app:
        if child is not None and child.name == "Marquel":
            return child
    sys.exit("marquel shows no window named Marquel")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def buttons():
    return [o for o in descendants(window()) if o.getRoleName() == "push button"]


def everywhere():
    return [o for o in descendants(application())]


def named(name, role=None):
    for node in everywhere():
        if node.name != name or not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if role is None or node.getRoleName() == role:
            return node
    sys.exit(f"nothing showing is named {name}")


def focus_walk(key, count):
    import subprocess
    from gi.repository import GLib

    seen = []

    def on_focus(event):
        if event.detail1 == 1:
            seen.append(f"{event.source.getRoleName()}\t{event.source.name}")

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    keys = [key] * count

    def press():
        if keys:
            subprocess.run(["xdotool", "key", keys.pop()], check=True)
            return True
        GLib.timeout_add(500, pyatspi.Registry.stop)
        return False

    GLib.timeout_add(300, press)
    pyatspi.Registry.start()
    for line in seen:
        print(line)


def main(command, *args):
    if command == "buttons":
        for button in buttons():
            print(button.name)
    elif command == "descriptions":
        for button in buttons():
            print(button.description.replace("\n", " / "))
    elif command == "roles":
        for node in descendants(window()):
            print(f"{node.getRoleName()}\t{node.name}")
    elif command == "window":
        top = window()
        print(f"{top.getRoleName()}\t{top.name}")
    elif command == "failing":
        top = window()
        print(top.description)
        for node in descendants(top):
            if node.name == "Failing sources":
                print(node.description)
    elif command == "boxes":
        for top in application():
            if top is not None and top.name != "Marquel":
                for node in descendants(top):
                    print(f"{node.getRoleName()}\t{node.name}")
    elif command == "press":
        button = buttons()[int(args[0]) - 1]
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))
    elif command == "roles_everywhere":
        for node in everywhere():
            print(f"{node.getRoleName()}\t{node.name}")
    elif command == "items":
        for node in everywhere():
            if node.getRoleName() == args[0] and node.getState().contains(pyatspi.STATE_SHOWING):
                print(node.name)
    elif command == "focus_walk":
        focus_walk(args[0], int(args[1]))
    elif command == "do":
        # A button unless told: a table cell may read the same ("OK" is also a source's status).
        named(args[0], args[1] if len(args) > 1 else "push button").queryAction().doAction(0)
    elif command == "type":
        named(args[0]).queryEditableText().setTextContents(args[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(*sys.argv[1:])
