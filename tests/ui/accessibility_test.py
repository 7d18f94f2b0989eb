#!/usr/bin/python3
"""Reads the real program as a screen reader does, through the accessibility bus.

Run inside `xsession.sh --atspi` with the program's path: starts it, then checks the main
window's name, every toolbar button's name, the text of a message box and, after a table is
typed from the keyboard and accepted, the texts of the output areas found by their names, and
the Pareto plot and both charts as text after a pick.
Keys are sent with xdotool, as a person types them; an action that opens a modal window would
not answer on the bus until the window closed.
"""

import os
import subprocess
import sys
import time

import pyatspi

TOOLBAR_HINTS = [
    "Ввод параметров", "Принять оценки", "Открыть таблицу оценок", "Сохранить таблицу оценок",
    "Редактировать оценки альтернатив", "Вставить критерий", "Вставить альтернативу",
    "Удалить критерий", "Удалить альтернативу", "Лексикографический анализ",
    "Множество Паретто", "Графическое представление множества Паретто", "Обобщенный критерий",
    "Взвешанная сумма", "Взвешанное произведение", "Азартный игрок", "Осторожный игрок",
    "Критерий Гурвица", "Диаграммы", "Помощь",
]
TABLE_WARNING = "Вначале необходимо ввести в таблицу оценки альтернатив по критериям."
ACCEPTED = "Оценки альтернатив приняты. Теперь доступны методы анализа."
AREAS = {
    "Лабораторная работа №1: упорядоченные альтернативы": "Альт.2 -> Альт.3 -> Альт.1",
    "Лабораторная работа №1: множество Парето":
        "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, ",
    "Лабораторная работа №2: упорядоченные альтернативы":
        "Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)",
}

PLOT_TITLE = "Графическое представление множества Парето"
PLOT_TEXT = PLOT_TITLE + "\nАльт.1: 60; 80\nАльт.2: 90; 40\nАльт.3: 70; 70"
CHART_TEXTS = {
    "По критериям": "По критериям\nАльт.1: 60; 80\nАльт.2: 90; 40\nАльт.3: 70; 70",
    "Общая оценка": "Общая оценка\nАльт.1: 70\nАльт.2: 65\nАльт.3: 70",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)


def wait_for(what, find, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under the reader while windows open and close
            found = None
        if found:
            return found
        time.sleep(0.05)
    raise SystemExit("timed out waiting for " + what)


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


def described_in(root, title, expected=None):
    """The description of the picture under `root` named `title` that begins with its title
    (once it equals `expected`, when given, since the charts fill after a pick)."""
    for node in walk(root):
        if node is not None and node.name == title and (node.description or "").startswith(title):
            if expected is None or node.description == expected:
                return node.description
    return None


def active(node):
    """Waits until the window has the keyboard: keys sent before would go elsewhere."""
    wait_for("%r to be active" % node.name,
             lambda: node.getState().contains(pyatspi.STATE_ACTIVE))
    return node


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def click_into(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 3),
                    str(box.y + box.height // 2), "click", "1"], check=True)
    wait_for("%r to take the keyboard" % node.name,
             lambda: node.getState().contains(pyatspi.STATE_FOCUSED) or any(
                 n.getState().contains(pyatspi.STATE_FOCUSED) for n in walk(node)), timeout=5)


def alert_text(app):
    box = active(wait_for("a message box", lambda: window(app, pyatspi.ROLE_ALERT)))
    check(box.name == "Внимание!", "message box caption: %r" % box.name)
    labels = [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    return labels


def main():
    program = sys.argv[1]
    env = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8")
    process = subprocess.Popen([program], env=env)
    try:
        app = wait_for("the program on the bus", lambda: application(process.pid))
        main_window = wait_for("the main window", lambda: window(app, pyatspi.ROLE_FRAME))
        check(main_window.name == "Оцениум", "main window name: %r" % main_window.name)

        buttons = [n for n in walk(main_window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        buttons.sort(key=lambda b: b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)
        names = [b.name for b in buttons]
        check(names == TOOLBAR_HINTS, "toolbar button names: %r" % names)

        # Ctrl+F1 before any table: the warning box, read as a screen reader reads it.
        active(main_window)
        keys("ctrl+F1")
        labels = alert_text(app)
        check(TABLE_WARNING in labels, "message box text: %r" % labels)
        keys("Return")
        wait_for("the box to close", lambda: window(app, pyatspi.ROLE_ALERT) is None)

        # A table of three alternatives and two criteria, typed from the keyboard: in the
        # new-table dialog Tab to the alternatives, Up, Tab to "ОК" and Enter on it.
        active(main_window)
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
        labels = alert_text(app)
        check(ACCEPTED in labels, "acceptance box text: %r" % labels)
        keys("Return")
        wait_for("the box to close", lambda: window(app, pyatspi.ROLE_ALERT) is None)

        active(main_window)
        keys("ctrl+F1", "ctrl+F2", "ctrl+alt+o")
        areas = {n.name: n for n in walk(main_window) if n.name in AREAS}
        check(sorted(areas) == sorted(AREAS), "output areas by name: %r" % sorted(areas))
        for name, expected in AREAS.items():
            if name in areas:
                shown = wait_for(name, lambda: text_of(areas[name]) or None, timeout=5)
                check(shown == expected, "%s: %r" % (name, shown))

        # The Pareto plot and the charts as text (#22): each picture's description holds its
        # title, then a line per alternative with its values as the picture shows them.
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
    finally:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if failures:
        raise SystemExit("%d check(s) failed" % len(failures))
    print("accessibility: all checks passed")


if __name__ == "__main__":
    main()
