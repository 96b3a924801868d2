#!/usr/bin/python3
"""A desktop notification server on the session bus, for tests: it logs each notification as
"id<TAB>summary<TAB>body<TAB>actions" (actions joined by commas) and, when asked through its own
test.Notifications.Invoke(id), emits the default action of that notification as a real server
does on a click.

Usage: fake_notifications.py LOG_FILE   (prints "ready" once it owns its name)
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.count = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.count += 1
        with open(self.log, "a") as log:
            log.write(f"{self.count}\t{summary}\t{body}\t{','.join(actions)}\n")
        return self.count

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("fake", "test", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, id):
        pass

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, id, action):
        pass

    @dbus.service.method("test.Notifications", in_signature="u")
    def Invoke(self, id):
        self.ActionInvoked(id, "default")


def main(log):
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus)
    server = Server(bus, log)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    main(sys.argv[1])
