#!/usr/bin/python3
"""Keys with Orca running, run after run: are any lost or held up? Not a test of the suite (it
takes minutes); a tool for the keyboard-with-a-reader fault.

    xsession.sh --atspi -- /usr/bin/python3 lost_keys_loop.py OCENIUM LOG_DIR [RUNS] [ENV=VALUE...]

Each run starts Orca (orca_session.py) and the program afresh, types a 3 x 3 table at 12 ms a
key with Tab between the cells, accepts it and runs five analyses by their shortcuts, then
reads the grid and the output areas through the accessibility bus. For each run LOG_DIR keeps
Orca's debug log, the program's standard error, and a line in summary.tsv: cells as typed or
not, the analyses' delays from key to line, Qt's keyEventError count, how many key events Orca's
log shows, and how many keys the program's key forwarder let go unanswered (counted when
QT_LOGGING_RULES=ocenium.keys.debug=true is among the ENV=VALUE pairs). ENV=VALUE pairs go to
the program's environment (to try a setting against the fault). With NO_ORCA=1 in the
environment the same runs go without Orca, for the figures to compare with.
"""

import contextlib
import os
import subprocess
import sys
import time

import pyatspi

from atspi_session import (active, alert_labels, application, close_alert, keys, settled,
                           grid_cells, text_of, wait_for, walk, window)
from keyboard_test import new_table
from orca_session import orca

QUICK = 12
TABLE = [["80", "20", "10"], ["50", "70", "30"], ["60", "40", "90"]]
ANALYSES = [("ctrl+F1", "Лабораторная работа №1: упорядоченные альтернативы"),
            ("ctrl+F2", "Лабораторная работа №1: множество Парето"),
            ("ctrl+alt+o", "Лабораторная работа №2: упорядоченные альтернативы"),
            ("ctrl+F4", "Лабораторная работа №2: упорядоченные альтернативы"),
            ("ctrl+F5", "Лабораторная работа №2: упорядоченные альтернативы")]


def one_run(path, log_dir, run, extra_env):
    run_dir = os.path.join(log_dir, "run%02d" % run)
    os.makedirs(run_dir, exist_ok=True)
    env = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8", **extra_env)
    result = {"run": run}
    reader = contextlib.nullcontext() if os.environ.get("NO_ORCA") == "1" else orca(run_dir)
    with reader as speech, open(os.path.join(run_dir, "program.err"), "w") as err:
        if speech is not None:
            speech.idle()
        process = subprocess.Popen([path], env=env, stderr=err)
        try:
            app = wait_for("the program", lambda: application(process.pid))
            main_window = active(wait_for("the main window",
                                          lambda: window(app, pyatspi.ROLE_FRAME)))
            new_table(app, main_window, ["3"], alternatives_up=1)
            typed = []
            for r, row in enumerate(TABLE):
                for c, text in enumerate(row):
                    typed += list(text)
                    last = r == len(TABLE) - 1 and c == len(row) - 1
                    typed.append("Return" if last else "Tab")
            keys(*typed, delay=QUICK)
            cells = settled(lambda: grid_cells(main_window), TABLE, timeout=20)
            result["cells"] = "ok" if cells == TABLE else repr(cells)
            keys("ctrl+c")
            labels = alert_labels(app)
            close_alert(app)
            active(main_window)
            result["accepted"] = any("приняты" in label for label in labels)
            areas = {n.name: n for n in walk(main_window) if n.getRole() == pyatspi.ROLE_TEXT}
            delays = []
            for key, area in ANALYSES:
                before = text_of(areas[area])
                start = time.monotonic()
                keys(key)
                wait_for("%s's line" % key, lambda: text_of(areas[area]) != before, timeout=30)
                delays.append(int((time.monotonic() - start) * 1000))
            result["delays_ms"] = ",".join(map(str, delays))
        except SystemExit as stop:
            result["error"] = str(stop)
        finally:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    with open(os.path.join(run_dir, "program.err"), encoding="utf-8", errors="replace") as f:
        err_text = f.read()
    result["keyEventError"] = err_text.count("keyEventError")
    result["unanswered"] = err_text.count("NoReply") - result["keyEventError"]
    log = os.path.join(run_dir, "orca-debug.out")
    if os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            result["orca_keys"] = sum(1 for line in f if line.startswith("KEYBOARD_EVENT:"))
    return result


def main():
    path, log_dir = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    extra_env = dict(a.split("=", 1) for a in sys.argv[4:])
    os.makedirs(log_dir, exist_ok=True)
    columns = ["run", "cells", "accepted", "delays_ms", "keyEventError", "orca_keys", "unanswered",
               "error"]
    with open(os.path.join(log_dir, "summary.tsv"), "w") as summary:
        summary.write("\t".join(columns) + "\n")
        for run in range(1, runs + 1):
            result = one_run(path, log_dir, run, extra_env)
            line = "\t".join(str(result.get(c, "")) for c in columns)
            summary.write(line + "\n")
            summary.flush()
            print(line, flush=True)


if __name__ == "__main__":
    main()
