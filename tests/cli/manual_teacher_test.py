#!/usr/bin/env python3
"""The manual's teacher section typed as it stands: every command of its examples for
--generate, --check, --check-list and --csv, in order, in one folder, with the students' list
and reports a teacher would have by then. The reader has a Russian locale, whose decimal
separator is the comma; the test gives it with --decimal-separator, as LANG=C would not.

    manual_teacher_test.py MANUAL.md OCENIUM_CLI
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile


def commands(manual):
    """The manual's teacher commands, continuation lines joined."""
    section = manual.split("# Для преподавателя: ocenium-cli", 1)[1]
    found = []
    pending = ""
    for line in section.splitlines():
        if not line.startswith("    "):
            pending = ""
            continue
        text = line.strip()
        if pending:
            text = pending + " " + text
        if text.endswith("\\"):
            pending = text[:-1].strip()
            continue
        pending = ""
        if text.startswith("ocenium-cli ") and any(
                command in text for command in ("--generate", "--check", "--csv")):
            found.append(text)
    return found


def main():
    manual_path, cli = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(manual_path, encoding="utf-8") as f:
        typed = commands(f.read())
    failures = []
    if not any("--generate" in c for c in typed) or not any("--check-list" in c for c in typed):
        failures.append(f"the manual's teacher commands were not found: {typed}")
    with tempfile.TemporaryDirectory() as top:
        with open(os.path.join(top, "студенты.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(f"Студент {n:02}" for n in range(1, 31)) + "\n")
        for command in typed:
            if "--check" in command:
                # By now the students have handed in right reports where the list expects them.
                key = os.path.join(top, "группа", "answers.jsonl")
                with open(key, encoding="utf-8") as f:
                    lines = {json.loads(line)["file"]: [m["line"] for m in
                             json.loads(line)["methods"].values()] for line in f}
                with open(os.path.join(top, "группа", "отчеты.txt"), encoding="utf-8") as f:
                    for row in f.read().splitlines()[1:]:
                        report, variant, _ = row.split("\t")
                        path = os.path.join(top, "группа", report)
                        os.makedirs(os.path.dirname(path), exist_ok=True)
                        with open(path, "w", encoding="utf-8") as out:
                            out.write("\n".join(lines[variant]) + "\n")
                with open(os.path.join(top, "отчёт.txt"), "w", encoding="utf-8") as out:
                    out.write("\n".join(lines["variant-07.ocm"]) + "\n")
            words = shlex.split(command)
            shell = " ".join(shlex.quote(cli) if i == 0 else
                             (w if any(c in w for c in "*>") else shlex.quote(w))
                             for i, w in enumerate(words))
            shell = shell.replace(shlex.quote(cli), shlex.quote(cli) + " --decimal-separator ,", 1)
            done = subprocess.run(["sh", "-c", shell], cwd=top, env={"LC_ALL": "C"},
                                  capture_output=True, text=True, check=False)
            if done.returncode != 0:
                failures.append(f"{command}: exit {done.returncode}: {done.stderr.strip()}")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
