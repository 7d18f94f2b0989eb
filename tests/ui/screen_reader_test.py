#!/usr/bin/python3
"""A blind student with a real screen reader: Orca beside the real program, what it says read
from its debug log (orca_session.py).

Run inside `xsession.sh --atspi` with the program's path (and, optionally, a folder that keeps
Orca's log). Skips, with its reason, where Orca or its speech server is missing. Every wait is
for an utterance, with a generous limit; nothing is timed.

- A warning is spoken once, by its box; a result line once, by the notice.
- The About box says the product and its version.
- The cell is always named: moving with the arrows, Home and End, back from a box, and on the
  bad cell after Accept's warning.
- The Pareto plot takes the focus on opening and is read as its text; each chart is a Tab stop
  read as its text, and a pick in either list says the new chart.
- A whole table typed 12 ms a key and Ctrl+C at once: the table is accepted as typed, Orca is
  told of every key in order and echoes keys, Qt reports no key it failed to hand over, and an
  Orca command (Orca+T, the time) is Orca's alone.
"""

import os
import re
import sys
import tempfile

from accessibility_test import click_into
from atspi_session import (active, alert_labels, check, close_alert, finish, grid_cells, keys,
                           program, settled, wait_for, walk, window)
from keyboard_test import new_table
from orca_session import available, orca

import pyatspi

TABLE_WARNING = "Вначале необходимо ввести в таблицу оценки альтернатив по критериям."
ACCEPTED = "Оценки альтернатив приняты. Теперь доступны методы анализа."
LEXICOGRAPHIC = "Альт.2 -> Альт.1"
PLOT_LINES = ["Альт.1: 60; 80", "Альт.2: 90; 40"]
CHART1_LINES = ["По критериям", "Альт.1: 60; 80", "Альт.2: 90; 40"]
CHART2_LINES = ["Общая оценка", "Альт.1: 2", "Альт.2: 1"]  # the ranks, second and first
QUICK_TABLE = [["80", "20", "10"], ["50", "70", "30"], ["60", "40", "90"]]


def times(said, text):
    return sum(s.count(text) for s in said)


def warning_spoken_once(app, main_window, speech):
    speech.mark()
    keys("ctrl+F1")
    alert_labels(app)
    said = speech.wait_for("Внимание!")
    check(times(said, TABLE_WARNING) == 1,
          "the warning was spoken %d times: %r" % (times(said, TABLE_WARNING), said))
    close_alert(app)
    active(main_window)


def about_says_product_and_version(app, main_window, speech):
    speech.mark()
    keys("F10")
    about = active(wait_for("the About box", lambda: window(app, pyatspi.ROLE_DIALOG,
                                                            "О программе")))
    said = speech.wait_for("О программе")
    text = " ".join(said)
    check("Оцениум" in text and "Версия v.1.0" in text, "About is spoken as %r" % said)
    keys("Return")
    wait_for("the About box to close", lambda: not about.getState().contains(
        pyatspi.STATE_SHOWING))
    active(main_window)


def all_in(said, lines):
    text = "\n".join(said)
    return all(line in text for line in lines)


def a_result_spoken_once(app, main_window, speech):
    speech.mark()
    keys("ctrl+F1")
    said = speech.wait_for(LEXICOGRAPHIC)
    heard = times(said, LEXICOGRAPHIC)
    check(heard == 1, "the result line was spoken %d times: %r" % (heard, said))


def cells_named(app, main_window, speech):
    """On a 2 x 2 table with a bad second row: every place the cursor lands is said."""
    new_table(app, main_window, [])
    keys("6", "0", "Tab", "8", "0", "Tab", "x", "Tab", "4", "0", "Return")
    # Accept: the warning, and back in the grid the bad cell is said with its place.
    speech.mark()
    keys("ctrl+c")
    alert_labels(app)
    close_alert(app)
    active(main_window)
    bad = "Альтернатива 2, Критерий 1: x"
    said = speech.wait_for(bad)
    check(any(bad in s for s in said), "after the bad-cell warning: %r" % said)
    # The arrows, Home and End: each lands on a cell that is said with its place.
    for key, place in [("Up", "Альтернатива 1, Критерий 1: 60"),
                       ("End", "Альтернатива 1, Критерий 2: 80"),
                       ("Down", "Альтернатива 2, Критерий 2: 40"),
                       ("Home", "Альтернатива 2, Критерий 1: x")]:
        speech.mark()
        keys(key)
        said = speech.wait_for(place)
        check(any(place in s for s in said), "%s: %r" % (key, said))
    # Mended, accepted; back from the box the current cell is said.
    keys("9", "0", "Return")
    speech.mark()
    keys("ctrl+c")
    check(ACCEPTED in alert_labels(app), "the mended table was not accepted")
    close_alert(app)
    active(main_window)
    first = "Альтернатива 1, Критерий 1: 60"
    said = speech.wait_for(first)
    check(any(first in s for s in said), "back from the box: %r" % said)


def plot_spoken(app, main_window, speech):
    speech.mark()
    keys("shift+F2")
    title = "Графическое представление множества Парето"
    plot = wait_for("the plot", lambda: window(app, pyatspi.ROLE_DIALOG, title))
    said = speech.wait_for(lambda s: all_in(s, PLOT_LINES))
    check(all_in(said, PLOT_LINES), "the plot is spoken as %r" % said)
    active(plot)
    keys("Escape")
    wait_for("the plot to close", lambda: window(app, pyatspi.ROLE_DIALOG, title) is None)
    active(main_window)


def charts_spoken(app, main_window, speech):
    keys("ctrl+d")
    charts = active(wait_for("the charts window",
                             lambda: window(app, pyatspi.ROLE_DIALOG, "Графики")))
    lists = sorted((n for n in walk(charts) if n.getRole() == pyatspi.ROLE_COMBO_BOX),
                   key=lambda b: b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y)
    # Down picks "Все критерии", then the lexicographic ordering, which has run: each chart is
    # said once while the focus stays in its list, and read as its text when Tab goes to it.
    for chart_list, lines, what in ((lists[0], CHART1_LINES, "criterion"),
                                    (lists[1], CHART2_LINES, "method")):
        click_into(chart_list)
        speech.mark()
        keys("Down")
        said = speech.wait_for(lambda s, lines=lines: all_in(s, lines))
        check(all_in(said, lines) and times(said, lines[1]) == 1,
              "the %s pick is spoken as %r" % (what, said))
        speech.mark()
        keys("Tab")
        said = speech.wait_for(lambda s, lines=lines: all_in(s, lines))
        check(all_in(said, lines), "the focused %s chart is spoken as %r" % (what, said))
    keys("Escape")
    wait_for("the charts window to close",
             lambda: window(app, pyatspi.ROLE_DIALOG, "Графики") is None)
    active(main_window)


def quick_typing_heard_and_kept(app, main_window, speech, errors):
    """A 3 x 3 table typed at 12 ms a key, Tab between the cells: what a quick typist does."""
    new_table(app, main_window, ["3"], alternatives_up=1)
    typed = []
    for r, row in enumerate(QUICK_TABLE):
        for c, text in enumerate(row):
            typed += list(text)
            typed.append("Return" if (r, c) == (2, 2) else "Tab")
    speech.mark()
    # Ctrl+C right after the last key: the shortcut must not overtake the keys before it.
    keys(*typed, "ctrl+c", delay=12)
    check(ACCEPTED in alert_labels(app), "the quickly typed table was not accepted")
    close_alert(app)
    active(main_window)
    cells = settled(lambda: grid_cells(main_window), QUICK_TABLE, timeout=20)
    check(cells == QUICK_TABLE, "typed quickly with Orca listening, the grid holds %r" % cells)
    # Then Ctrl and the Return that closed the box.
    heard = settled(lambda: speech.keys_heard()[:len(typed)], typed, timeout=30)
    check(heard == typed, "Orca was told of the keys %r, typed %r" % (heard, typed))
    echoes = {key.lower() for key in typed}
    said = speech.settle()
    check(any(s.strip().lower() in echoes for s in said), "no key echoed: %r" % said)
    errors.flush()
    with open(errors.name, encoding="utf-8", errors="replace") as f:
        failed = f.read().count("keyEventError")
    check(failed == 0, "Qt reported %d keys it could not hand to the reader" % failed)
    # Orca's own command takes its key: Orca+T says the time, and no "t" reaches the grid (a
    # "t" would open the last cell's editor, and Tab would write it into the cell).
    speech.mark()
    keys("Insert+t")
    said = speech.wait_for(lambda s: any(re.search(r"\d:\d\d", u) for u in s))
    check(any(re.search(r"\d:\d\d", u) for u in said), "Orca+T said %r" % said)
    keys("Tab")
    cells = settled(lambda: grid_cells(main_window), QUICK_TABLE)
    check(cells == QUICK_TABLE, "after Orca+T and Tab the grid holds %r" % cells)


def main():
    reason = available()
    if reason:
        print("SKIP: " + reason)
        return
    log_dir = sys.argv[2] if len(sys.argv) > 2 else None
    if log_dir:
        os.makedirs(log_dir, exist_ok=True)
    # The program's standard error, where Qt reports a key it failed to hand to the reader.
    errors = (open(os.path.join(log_dir, "program.err"), "w+", encoding="utf-8") if log_dir
              else tempfile.NamedTemporaryFile("w+", suffix=".err"))
    with errors, orca(log_dir) as speech, program(sys.argv[1], errors) as (app, main_window):
        speech.settle()
        warning_spoken_once(app, main_window, speech)
        about_says_product_and_version(app, main_window, speech)
        cells_named(app, main_window, speech)
        a_result_spoken_once(app, main_window, speech)
        plot_spoken(app, main_window, speech)
        charts_spoken(app, main_window, speech)
        quick_typing_heard_and_kept(app, main_window, speech, errors)
    finish("screen reader")


if __name__ == "__main__":
    main()
