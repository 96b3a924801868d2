#!/usr/bin/python3
"""What a screen reader sees of the running Marquel, through the AT-SPI bus.

Usage: atspi_tree.py buttons      one line per push button: its name
       atspi_tree.py descriptions one line per push button: its description
       atspi_tree.py roles        one line per object below the window: its role and name
       atspi_tree.py window       the window's role and name
       atspi_tree.py failing      the window's description, then that of its failing-sources mark
       atspi_tree.py press N      the Press action of push button N (from 1)
       atspi_tree.py boxes        one line per object in the program's other windows (its boxes
                                  and dialogs): its role and name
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


def main(command, *args):
    if command == "buttons":
        for button in buttons():
            print(button.name)
    elif command == "descriptions":
        for button in buttons():
            print(button.description)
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
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(*sys.argv[1:])
