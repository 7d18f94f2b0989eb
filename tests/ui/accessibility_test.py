#!/usr/bin/python3
"""Reads the real program as a screen reader does, through the accessibility bus.

Run inside `xsession.sh --atspi` with the program's path and that of `ui_command_rows` (which
prints the tests' table of the window's commands): starts the program, then checks the main
window's name, every toolbar button's name, the text of a message box and, after a table is
typed from the keyboard and accepted, the texts of the output areas found by their names, and
that each result line was announced (a notification shown, which Orca speaks wherever the focus
is) while the keyboard stayed in the grid, and the Pareto plot and both charts as text after a
pick. Every window is walked for focusable controls without a name. Keys are sent with xdotool,
as a person types them; an action that opens a modal window would not answer on the bus until
the window closed.
"""

import json
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from atspi_session import (active, alert_labels, check, close_alert, finish, focused, keys,
                           program, settled, text_of, wait_for, walk, window)

TABLE_WARNING = "Вначале необходимо ввести в таблицу оценки альтернатив по критериям."
ACCEPTED = "Оценки альтернатив приняты. Теперь доступны методы анализа."
AREAS = {
    "Лабораторная работа №1: упорядоченные альтернативы": "Альт.2 -> Альт.3 -> Альт.1",
    "Лабораторная работа №1: множество Парето":
        "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, ",
    "Лабораторная работа №2: упорядоченные альтернативы":
        "Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)",
}

# Focusable controls that may go without a name: an empty cell of a table is spoken as blank.
NAMELESS_ROLES = {pyatspi.ROLE_TABLE_CELL}

PLOT_TITLE = "Графическое представление множества Парето"
PLOT_TEXT = PLOT_TITLE + "\nАльт.1: 60; 80\nАльт.2: 90; 40\nАльт.3: 70; 70"
CHART_TEXTS = {
    "По критериям": "По критериям\nАльт.1: 60; 80\nАльт.2: 90; 40\nАльт.3: 70; 70",
    "Общая оценка": "Общая оценка\nАльт.1: 70\nАльт.2: 65\nАльт.3: 70",
}


class Notices:
    """Every notification a screen reader is told has been shown, with the text of its labels:
    what Orca speaks for it, wherever the focus is."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._showing, "object:state-changed:showing")

    def _showing(self, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                self.heard.append(" ".join(n.name for n in walk(event.source)
                                           if n.getRole() == pyatspi.ROLE_LABEL and n.name))
        except Exception:  # gone already
            pass

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return self.heard


def unnamed_focusable(root):
    return ["%s in %s" % (n.getRoleName(), n.parent.name if n.parent else "?")
            for n in walk(root)
            if n.getState().contains(pyatspi.STATE_FOCUSABLE) and not n.name
            and n.getRole() not in NAMELESS_ROLES]


def described_in(root, title, expected=None):
    """The description of the picture under `root` named `title` that begins with its title
    (once it equals `expected`, when given, since the charts fill after a pick)."""
    for node in walk(root):
        if node is not None and node.name == title and (node.description or "").startswith(title):
            if expected is None or node.description == expected:
                return node.description
    return None


def click_into(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 3),
                    str(box.y + box.height // 2), "click", "1"], check=True)
    wait_for("%r to take the keyboard" % node.name,
             lambda: node.getState().contains(pyatspi.STATE_FOCUSED) or any(
                 n.getState().contains(pyatspi.STATE_FOCUSED) for n in walk(node)), timeout=5)


def walk_dialog(app, main_window, key, role, name, leave):
    """Opens a window from the keyboard, checks that each of its focusable controls has a name,
    and leaves it."""
    keys(key)
    shown = active(wait_for(name, lambda: window(app, role, name)))
    nameless = unnamed_focusable(shown)
    check(not nameless, "%s: focusable controls without a name: %r" % (name, nameless))
    keys(leave)
    wait_for(name + " to close", lambda: window(app, role, name) is None)
    active(main_window)


def toolbar_hints(command_rows):
    """The toolbar buttons' hints left to right, from the tests' command table, which the
    program `command_rows` prints."""
    rows = json.loads(subprocess.run([command_rows], check=True, capture_output=True,
                                     text=True).stdout)
    return [row["hint"] for row in sorted((r for r in rows if r["button"]),
                                          key=lambda r: r["place"])]


def main():
    toolbar = toolbar_hints(sys.argv[2])
    # Listening before the program starts: it learns of the listener when it connects.
    notices = Notices()
    with program(sys.argv[1]) as (app, main_window):
        check(main_window.name == "Оцениум", "main window name: %r" % main_window.name)

        buttons = [n for n in walk(main_window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        buttons.sort(key=lambda b: b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)
        names = [b.name for b in buttons]
        check(names == toolbar, "toolbar button names: %r, not %r" % (names, toolbar))
        separators = [n for n in walk(main_window) if n.getRole() == pyatspi.ROLE_SEPARATOR
                      and n.parent.getRole() not in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)]
        check(len(separators) == 6, "toolbar separators: %d" % len(separators))
        nameless = unnamed_focusable(main_window)
        check(not nameless, "main window: focusable controls without a name: %r" % nameless)

        # Ctrl+F1 before any table: the warning box, read as a screen reader reads it.
        keys("ctrl+F1")
        labels = alert_labels(app)
        check(TABLE_WARNING in labels, "message box text: %r" % labels)
        close_alert(app)

        # A table of three alternatives and two criteria, typed from the keyboard: in the
        # new-table dialog Tab to the alternatives, Up, Tab to "ОК" and Enter on it.
        active(main_window)
        walk_dialog(app, main_window, "ctrl+n", pyatspi.ROLE_DIALOG, "Ввод параметров", "Escape")
        keys("ctrl+n")
        active(wait_for("the new-table dialog",
                        lambda: window(app, pyatspi.ROLE_DIALOG, "Ввод параметров")))
        keys("Tab", "Up", "Tab", "Tab", "Return")
        wait_for("the dialog to close",
                 lambda: window(app, pyatspi.ROLE_DIALOG, "Ввод параметров") is None)
        active(main_window)
        keys("6", "0", "Tab", "8", "0", "Tab", "9", "0", "Tab", "4", "0", "Tab", "7", "0", "Tab",
             "7", "0", "Return")
        keys("ctrl+c")
        labels = alert_labels(app)
        check(ACCEPTED in labels, "acceptance box text: %r" % labels)
        close_alert(app)

        # The analyses from the keyboard, one at a time as a student hears each line: each is
        # announced while the keyboard stays in the grid, where a screen reader would otherwise
        # say nothing of it. The notice's text is read when its event arrives, as Orca reads it.
        active(main_window)
        areas = {n.name: n for n in walk(main_window)
                 if n.getRole() == pyatspi.ROLE_TEXT and n.name in AREAS}
        check(sorted(areas) == sorted(AREAS), "output areas by name: %r" % sorted(areas))
        for key, (name, expected) in zip(["ctrl+F1", "ctrl+F2", "ctrl+alt+o"], AREAS.items()):
            keys(key)
            if name in areas:
                shown = settled(lambda: text_of(areas[name]), expected, timeout=5)
                check(shown == expected, "%s: %r" % (name, shown))
            heard = settled(lambda: expected in notices.pump() and expected, expected)
            check(heard == expected, "%r not announced; heard %r" % (expected, notices.heard))
        # A warning is spoken by its box alone, not also as a notice.
        check(TABLE_WARNING not in notices.heard, "the warning was announced besides its box")
        focus = focused(main_window)
        check(focus is not None and (focus.getRole() == pyatspi.ROLE_TABLE_CELL
                                     or focus.name == "Таблица оценок"),
              "the keyboard left the grid: %r" % (focus.name if focus else None))

        # The Pareto plot and the charts as text: each picture's description holds its title,
        # then a line per alternative with its values as the picture shows them.
        active(main_window)
        keys("shift+F2")
        plot = wait_for("the Pareto plot", lambda: window(app, pyatspi.ROLE_DIALOG, PLOT_TITLE))
        described = wait_for("the plot's text", lambda: described_in(plot, PLOT_TITLE))
        check(described == PLOT_TEXT, "Pareto plot text: %r" % described)
        active(plot)
        keys("Escape")
        wait_for("the plot to close",
                 lambda: window(app, pyatspi.ROLE_DIALOG, PLOT_TITLE) is None)
        active(main_window)
        keys("ctrl+d")
        charts = active(wait_for("the charts window",
                                 lambda: window(app, pyatspi.ROLE_DIALOG, "Графики")))
        lists = [n for n in walk(charts) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
        lists.sort(key=lambda b: b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y)
        check(len(lists) == 2, "the charts window's lists: %d" % len(lists))
        if len(lists) == 2:
            # "Все критерии", then "Лексикографический анализ" and "Обобщенный критерий".
            # A click into a list's text field gives it the keyboard; Down picks the next entry.
            click_into(lists[0])
            keys("Down")
            click_into(lists[1])
            keys("Down", "Down")
            for title, expected in CHART_TEXTS.items():
                described = wait_for(title, lambda: described_in(charts, title, expected))
                check(described == expected, "%s: %r" % (title, described))
        keys("Escape")
        wait_for("the charts window to close",
                 lambda: window(app, pyatspi.ROLE_DIALOG, "Графики") is None)
        active(main_window)

        # Every other window, as the keyboard opens it.
        walk_dialog(app, main_window, "F3", pyatspi.ROLE_DIALOG, "Ввод коэффициентов важности",
                    "Escape")
        walk_dialog(app, main_window, "F8", pyatspi.ROLE_DIALOG, "Ввод коэффициента Гурвица",
                    "Escape")
        walk_dialog(app, main_window, "ctrl+d", pyatspi.ROLE_DIALOG, "Графики", "Escape")
        walk_dialog(app, main_window, "shift+F2", pyatspi.ROLE_DIALOG,
                    "Графическое представление множества Парето", "alt+F4")
        walk_dialog(app, main_window, "F10", pyatspi.ROLE_DIALOG, "О программе", "Return")
        # The report of identical alternatives: the first row typed again as the second.
        keys("ctrl+e", "9", "0", "Tab", "4", "0", "ctrl+c")
        close_alert(app)
        active(main_window)
        walk_dialog(app, main_window, "ctrl+F1", pyatspi.ROLE_DIALOG, "Ошибка!", "Return")
    finish("accessibility")


if __name__ == "__main__":
    main()
