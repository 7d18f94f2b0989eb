"""Helpers for driving the real program from outside, as a person with a screen reader does.

Used by the scripts that run inside `xsession.sh --atspi`: the program is started as a process
of its own, keys are sent with xdotool as a person types them, and what the program shows is
read through the accessibility bus (Debian's python3-pyatspi). An action that opens a modal
window would not answer on the bus until the window closed, so keys open them.
"""

import contextlib
import os
import subprocess
import time

import pyatspi

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)


def finish(name):
    if failures:
        raise SystemExit("%d check(s) failed" % len(failures))
    print(name + ": all checks passed")


def wait_for(what, find, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under the reader while windows open and close
            found = None
        if found:
            return found
        time.sleep(0.02)
    raise SystemExit("timed out waiting for " + what)


def settled(read, expected, timeout=3.0):
    """What `read` gives once it gives `expected`, or at the end of the time."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = read()
        except Exception:  # the tree changes under the reader
            value = None
        if value == expected or time.monotonic() > end:
            return value
        time.sleep(0.02)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def window(app, role, name=None):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRole() == role and (name is None or child.name == name):
            states = child.getState()
            if states.contains(pyatspi.STATE_VISIBLE) or states.contains(pyatspi.STATE_SHOWING):
                return child
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def active(node):
    """Waits until the window has the keyboard: keys sent before would go elsewhere."""
    wait_for("%r to be active" % node.name,
             lambda: node.getState().contains(pyatspi.STATE_ACTIVE))
    return node


def keys(*names, delay=30):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *names], check=True)


def typed(text):
    """xdotool key names for typing `text` (digits, a comma, letters)."""
    return ["comma" if c == "," else c for c in text]


def active_window_name():
    """The window the window manager has made active, as any X client reads it."""
    done = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                          text=True, check=False)
    return done.stdout.strip() if done.returncode == 0 else None


def alert_labels(app):
    box = active(wait_for("a message box", lambda: window(app, pyatspi.ROLE_ALERT)))
    check(box.name == "Внимание!", "message box caption: %r" % box.name)
    nameless = [n.getRoleName() for n in walk(box)
                if n.getState().contains(pyatspi.STATE_FOCUSABLE) and not n.name]
    check(not nameless, "message box: focusable controls without a name: %r" % nameless)
    return [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_LABEL and n.name]


def close_alert(app):
    keys("Return")
    wait_for("the box to close", lambda: window(app, pyatspi.ROLE_ALERT) is None)


def focused(root):
    """The control with the keyboard. A table's current cell reports itself focused even when
    the focus has left the table, so a cell counts only when nothing else has the focus."""
    cell = None
    for node in walk(root):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            if node.getRole() != pyatspi.ROLE_TABLE_CELL:
                return node
            cell = cell or node
    return cell


def cell_value(name):
    """A grid cell's text from its name, "Альтернатива 2, Критерий 1: 80" ("" when empty)."""
    return name.split(": ", 1)[1] if ": " in name else ""


def grid_cells(main_window):
    """The estimates grid's data cells, row by row, read through the table interface."""
    grid = next(n for n in walk(main_window)
                if n.getRole() == pyatspi.ROLE_TABLE and n.name == "Таблица оценок")
    table = grid.queryTable()
    return [[cell_value(table.getAccessibleAt(r, c).name) for c in range(table.nColumns)]
            for r in range(table.nRows)]


@contextlib.contextmanager
def program(path, stderr=None):
    """The program started afresh under a Russian locale: yields (app, main window). `stderr`
    is a file that takes the program's standard error."""
    env = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8")
    process = subprocess.Popen([path], env=env, stderr=stderr)
    try:
        app = wait_for("the program on the bus", lambda: application(process.pid))
        main_window = wait_for("the main window", lambda: window(app, pyatspi.ROLE_FRAME))
        active(main_window)
        yield app, main_window
    finally:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
