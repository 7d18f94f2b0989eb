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

import pyatspi

from atspi_session import grid_cells, wait_for


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "ocenium":
            return app
    return None


def cells(app):
    """The grid's data cells row by row, once it shows a table."""
    texts = [text for row in grid_cells(app) for text in row]
    return texts if any(texts) else None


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
