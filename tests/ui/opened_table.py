#!/usr/bin/python3
"""Opens an estimates file the way the desktop opens a double-clicked file, then reads the grid
of the program that started, through the accessibility bus. Run inside `xsession.sh --atspi`.

    opened_table.py FILE CELL... [-- COMMAND...]

Without a COMMAND the file is opened with `gio open FILE` (the desktop's default application
for its type); with one, as COMMAND FILE. Passes when the program "ocenium" shows the CELLs,
row by row, as its grid's data cells. Ends the program it started.
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi


def wait_for(what, find, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under the reader while the program starts
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit("FAIL: timed out waiting for " + what)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "ocenium":
            return app
    return None


def cells(app):
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TABLE:
            table = node.queryTable()
            texts = [table.getAccessibleAt(row, column).name
                     for row in range(table.nRows) for column in range(table.nColumns)]
            return texts if any(texts) else None
    return None


def main():
    args = sys.argv[1:]
    command = []
    if "--" in args:
        command = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    path, expected = args[0], args[1:]
    opener = (command + [path]) if command else ["gio", "open", path]
    started = subprocess.Popen(opener, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        app = wait_for("the program on the accessibility bus", program)
        seen = wait_for("the table in the grid", lambda: cells(app))
        if seen != expected:
            raise SystemExit("FAIL: the grid shows %r, not %r" % (seen, expected))
        print("the grid shows the opened table: %s" % " ".join(seen))
    finally:
        app = program()
        if app is not None:
            os.kill(app.get_process_id(), signal.SIGTERM)
        started.wait(timeout=30)


if __name__ == "__main__":
    main()
