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
"""

import os
import sys

from accessibility_test import click_into
from atspi_session import (active, alert_labels, check, close_alert, finish, keys, program,
                           wait_for, walk, window)
from keyboard_test import new_table
from orca_session import available, orca

import pyatspi

TABLE_WARNING = "Вначале необходимо ввести в таблицу оценки альтернатив по критериям."
ACCEPTED = "Оценки альтернатив приняты. Теперь доступны методы анализа."
LEXICOGRAPHIC = "Альт.2 -> Альт.1"
PLOT_LINES = ["Альт.1: 60; 80", "Альт.2: 90; 40"]
CHART1_LINES = ["По критериям", "Альт.1: 60; 80", "Альт.2: 90; 40"]
CHART2_LINES = ["Общая оценка", "Альт.1: 2", "Альт.2: 1"]  # the ranks, second and first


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


def main():
    reason = available()
    if reason:
        print("SKIP: " + reason)
        return
    log_dir = sys.argv[2] if len(sys.argv) > 2 else None
    if log_dir:
        os.makedirs(log_dir, exist_ok=True)
    with orca(log_dir) as speech, program(sys.argv[1]) as (app, main_window):
        speech.settle()
        warning_spoken_once(app, main_window, speech)
        about_says_product_and_version(app, main_window, speech)
        cells_named(app, main_window, speech)
        a_result_spoken_once(app, main_window, speech)
        plot_spoken(app, main_window, speech)
        charts_spoken(app, main_window, speech)
    finish("screen reader")


if __name__ == "__main__":
    main()
