#!/usr/bin/python3
"""A quick student at the keyboard, on the real program under a window manager.

Run inside `xsession.sh --atspi` with the program's path. Keys go in with xdotool at 12 ms a key,
as a quick typist sends them; what the program shows is read through the accessibility bus.

- Each dialog's first opening in a freshly started process, typed into at once, replaces the
  field's text (the first opening once kept it: "3" in "2" gave 23, "0,25" in "0,5" gave
  "0,50,25"), and a reopened dialog starts in its first field again.
- Enter in an open cell moves on to the next cell: a table typed as 60⏎80⏎90⏎40⏎70⏎70⏎.
- Tab, Shift+Tab and Ctrl+Tab reach the output areas.
- The charts' save dialog at its first opening, a name typed right after Space on "Сохранить",
  keeps its first letter (pressed before the dialog had the keyboard, it went to the charts
  window, which the dialog blocks, and was dropped).
- Esc in an open cell puts back what the cell held (the typed 9 once stayed, and Accept took it).
- F3, Enter, Enter fifty times: after each, the main window is active and the output area that
  had the focus has it again.
"""

import sys

import pyatspi

from atspi_session import (active, active_window_name, alert_labels, check, close_alert,
                           finish, focused, grid_cells, keys, program, settled, text_of, typed,
                           wait_for, walk, window)

QUICK = 12  # ms between keys
NEW_TABLE = "Ввод параметров"
WEIGHTS = "Ввод коэффициентов важности"
HURWITZ = "Ввод коэффициента Гурвица"
ACCEPTED = "Оценки альтернатив приняты. Теперь доступны методы анализа."
WEIGHTS_ENTERED = ("Коэффициенты важности введены. Теперь возможен анализ альтернатив "
                   "взвешанными методами!")
HURWITZ_ENTERED = "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!"
AREA1 = "Лабораторная работа №1: упорядоченные альтернативы"
AREA2 = "Лабораторная работа №1: множество Парето"
AREA3 = "Лабораторная работа №2: упорядоченные альтернативы"


def dialog(app, name):
    return active(wait_for(name, lambda: window(app, pyatspi.ROLE_DIALOG, name)))


def closed(app, name):
    wait_for(name + " to close", lambda: window(app, pyatspi.ROLE_DIALOG, name) is None)


def criteria_field(new_table):
    spins = [n for n in walk(new_table) if n.getRole() == pyatspi.ROLE_SPIN_BUTTON]
    return next(n for n in spins if n.name == "Количество критериев")


def new_table(app, main_window, criteria_keys, alternatives_up=0):
    """Ctrl+N, the criteria typed at once, the alternatives stepped up, ОК from the keyboard."""
    keys("ctrl+n")
    dialog(app, NEW_TABLE)
    keys(*criteria_keys, "Tab", *(["Up"] * alternatives_up), "Tab", "Tab", "Return", delay=QUICK)
    closed(app, NEW_TABLE)
    active(main_window)


def accepted_table(app, main_window):
    """A table of two alternatives and two criteria, typed with Tab between the cells."""
    new_table(app, main_window, [])
    keys("6", "0", "Tab", "8", "0", "Tab", "9", "0", "Tab", "4", "0", delay=QUICK)
    keys("ctrl+c")
    check(ACCEPTED in alert_labels(app), "the table was not accepted")
    close_alert(app)
    active(main_window)


def first_opening_of_the_new_table_dialog(path):
    with program(path) as (app, main_window):
        keys("ctrl+n")
        form = dialog(app, NEW_TABLE)
        keys("3", "Tab", delay=QUICK)
        shown = settled(lambda: criteria_field(form).queryText().getText(0, -1), "3")
        check(shown == "3", "first opening, criteria typed as 3: %r" % shown)
        # Back to the field with Shift+Tab: reached by the keyboard, its text is replaced too.
        keys("shift+Tab", "4", "Tab", "Tab", "Tab", "Return", delay=QUICK)
        closed(app, NEW_TABLE)
        active(main_window)
        columns = settled(lambda: len(grid_cells(main_window)[0]), 4)
        check(columns == 4, "criteria after typing 4: %r" % columns)
        # Reopened, it starts in the criteria field again, not on the button last pressed.
        keys("ctrl+n")
        dialog(app, NEW_TABLE)
        keys("5", "Tab", "Tab", "Tab", "Return", delay=QUICK)
        closed(app, NEW_TABLE)
        active(main_window)
        columns = settled(lambda: len(grid_cells(main_window)[0]), 5)
        check(columns == 5, "criteria at the second opening: %r" % columns)


def first_opening_of_a_coefficient_dialog(path, key, name, typed_keys, expected):
    with program(path) as (app, main_window):
        accepted_table(app, main_window)
        keys(key)
        dialog(app, name)
        keys(*typed_keys, "Return", delay=QUICK)
        labels = alert_labels(app)
        check(expected in labels, "%s at its first opening: %r" % (name, labels))
        close_alert(app)


def first_opening_of_the_charts_save_dialog(path):
    with program(path) as (app, main_window):
        accepted_table(app, main_window)
        keys("ctrl+d")
        charts = dialog(app, "Графики")
        button = next(n for n in walk(charts)
                      if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Сохранить")
        button.queryComponent().grabFocus()
        wait_for("the save button's focus",
                 lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
        keys("space", "a", "b", "c", "d", delay=QUICK)
        save = dialog(app, "Сохранение графиков")

        def name_field():
            return [text_of(n) for n in walk(save) if n.getRole() == pyatspi.ROLE_TEXT
                    and n.getState().contains(pyatspi.STATE_EDITABLE)
                    and n.getState().contains(pyatspi.STATE_SHOWING)]

        shown = settled(name_field, ["abcd"])
        check(shown == ["abcd"], "the name typed at the first opening: %r" % shown)
        keys("Escape")
        closed(app, "Сохранение графиков")
        keys("Escape")
        closed(app, "Графики")


def escape_cancels_typing(path):
    with program(path) as (app, main_window):
        new_table(app, main_window, [])
        keys("5", "Tab", "2", "0", "Tab", "3", "0", "Tab", "4", "0", "Return", delay=QUICK)
        expected = [["5", "20"], ["30", "40"]]
        cells = settled(lambda: grid_cells(main_window), expected)
        check(cells == expected, "typed with Tab: %r" % cells)
        # Back to the first cell, 9 typed over its 5 and Esc; then the last cell, 7 typed over
        # 40 and Esc.
        keys("shift+Tab", "shift+Tab", "shift+Tab", "9", "Escape", delay=QUICK)
        cells = settled(lambda: grid_cells(main_window), expected)
        check(cells == expected, "9 typed over 5, then Esc: %r" % cells)
        keys("Tab", "Tab", "Tab", "7", "Escape", delay=QUICK)
        cells = settled(lambda: grid_cells(main_window), expected)
        check(cells == expected, "7 typed over 40, then Esc: %r" % cells)
        # The editor is closed: the keyboard is on the grid, not in an editor.
        role = settled(lambda: focused(main_window).getRole(), pyatspi.ROLE_TABLE)
        check(role in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL),
              "after Esc the focus is on %r" % role)
        keys("ctrl+c")
        check(ACCEPTED in alert_labels(app), "the table after Esc was not accepted")
        close_alert(app)
        cells = settled(lambda: grid_cells(main_window), expected)
        check(cells == expected, "accepted after Esc: %r" % cells)


def session(path):
    with program(path) as (app, main_window):
        # Three alternatives and two criteria, typed as a spreadsheet user types them.
        new_table(app, main_window, [], alternatives_up=1)
        keys(*"60", "Return", *"80", "Return", *"90", "Return", *"40", "Return", *"70", "Return",
             *"70", "Return", delay=QUICK)
        expected = [["60", "80"], ["90", "40"], ["70", "70"]]
        cells = settled(lambda: grid_cells(main_window), expected)
        check(cells == expected, "typed with Enter: %r" % cells)

        keys("ctrl+c")
        check(ACCEPTED in alert_labels(app), "the table typed with Enter was not accepted")
        close_alert(app)
        active(main_window)
        keys("ctrl+F1", "ctrl+F2", "ctrl+alt+o")

        # From the grid to the output areas and round again, in the order they stand.
        def focus_name():
            node = focused(main_window)
            return node.name if node is not None else None

        steps = [("ctrl+Tab", AREA1), ("Tab", AREA2), ("Tab", AREA3), ("Tab", "Таблица оценок"),
                 ("shift+Tab", AREA3), ("shift+Tab", AREA2)]
        for key, expected in steps:
            keys(key)
            shown = settled(focus_name, expected)
            check(shown == expected, "%s: focus on %r, not %r" % (key, shown, expected))

        # The coefficients, then F3, Enter, Enter again and again: each time the main window
        # is active afterwards and the output area still has the keyboard.
        keys("F3")
        dialog(app, WEIGHTS)
        keys(*typed("0,25"), "Tab", *typed("0,75"), "Return", delay=QUICK)
        check(WEIGHTS_ENTERED in alert_labels(app), "coefficients not accepted")
        close_alert(app)
        closed(app, WEIGHTS)
        lost = 0
        for run in range(50):
            keys("F3")
            dialog(app, WEIGHTS)
            keys("Return")
            alert_labels(app)
            keys("Return")
            if (settled(active_window_name, "Оцениум") != "Оцениум"
                    or settled(focus_name, AREA2) != AREA2):
                lost += 1
                print("run %d: active window %r, focus %r"
                      % (run, active_window_name(), focus_name()), flush=True)
                keys("alt+Tab")  # as the student had to
        check(lost == 0, "F3, Enter, Enter: focus lost in %d of 50 runs" % lost)


def main():
    path = sys.argv[1]
    first_opening_of_the_new_table_dialog(path)
    first_opening_of_a_coefficient_dialog(path, "F3", WEIGHTS,
                                          [*typed("0,25"), "Tab", *typed("0,75")], WEIGHTS_ENTERED)
    first_opening_of_a_coefficient_dialog(path, "F8", HURWITZ, typed("0,25"), HURWITZ_ENTERED)
    escape_cancels_typing(path)
    first_opening_of_the_charts_save_dialog(path)
    session(path)
    finish("keyboard")


if __name__ == "__main__":
    main()
