#!/usr/bin/env python3
"""The class table and the grade sheet opened in LibreOffice Calc (headless), as a teacher opens
them: one row per file or student, every field in its own cell, and no cell a formula, also for
names a student chose to look like one.

    csv_calc_check.py OCENIUM_CLI SOFFICE
"""

import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile


def run(cli, args, cwd):
    return subprocess.run([cli, *args], cwd=cwd, env={"LC_ALL": "C"}, capture_output=True,
                          check=False)


def calc_rows(soffice, csv_path, work):
    """The cells of `csv_path` as Calc imports it (UTF-8, comma, double quotes): per row a list
    of (text, is_formula)."""
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run([soffice, "--headless", f"-env:UserInstallation={profile}",
                    "--infilter=CSV:44,34,76,1", "--convert-to", "ods", "--outdir", work,
                    csv_path], check=True, capture_output=True, timeout=300)
    ods = os.path.join(work, os.path.splitext(os.path.basename(csv_path))[0] + ".ods")
    with zipfile.ZipFile(ods) as archive:
        content = archive.read("content.xml").decode("utf-8")
    rows = []
    for row in re.findall(r"<table:table-row[^>]*>(.*?)</table:table-row>", content, re.S):
        cells = []
        for attributes, body in re.findall(
                r"<table:table-cell([^>]*?)(?:/>|>(.*?)</table:table-cell>)", row,
                re.S):
            repeat = re.search(r'table:number-columns-repeated="(\d+)"', attributes)
            text = html.unescape("\n".join(re.findall(r"<text:p>(.*?)</text:p>", body or "")))
            text = re.sub(r"<[^>]+>", "", text)
            cell = (text, "table:formula" in attributes)
            cells.extend([cell] * (int(repeat.group(1)) if repeat and not text else 1))
        while cells and cells[-1] == ("", False):
            cells.pop()
        rows.append(cells)
    return rows


def main():
    cli, soffice = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as top:
        made = run(cli, ["--generate", "3", "--seed", "5", "--out", "group"], top)
        expect(made.returncode == 0, made.stderr.decode())
        folder = os.path.join(top, "group")
        names = ['=HYPERLINK("evil.example";"открыть").ocm', "+1.ocm", "-2.ocm", "@SUM(A1).ocm",
                 "работа, Иванова.ocm"]
        for name in names:
            shutil.copy(os.path.join(folder, "variant-01.ocm"), os.path.join(folder, name))
        table = run(cli, ["--csv", "--", *names], folder)
        expect(table.returncode == 0, table.stderr.decode())
        csv_path = os.path.join(top, "group.csv")
        with open(csv_path, "wb") as f:
            f.write(table.stdout)
        rows = calc_rows(soffice, csv_path, top)
        expect(len(rows) == 1 + len(names), f"{len(rows)} rows for {len(names)} files")
        expect(rows and rows[0][0] == ("file", False), f"header {rows[:1]}")
        for name, row in zip(names, rows[1:]):
            shown = "'" + name if name[0] in "=+-@" else name
            expect(row[:1] == [(shown, False)], f"{name}: first cell {row[:1]}")
            expect(not any(formula for _, formula in row), f"{name}: a formula in {row}")
            expect(len(row) == len(rows[0]), f"{name}: {len(row)} cells, header {len(rows[0])}")

        # The grade sheet of a class whose list holds a name that looks like a formula; one report
        # is there, the other is missing: a row each all the same.
        students = ['=HYPERLINK("evil.example";"5")', "Петров П. П."]
        with open(os.path.join(top, "names.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(students) + "\n")
        made = run(cli, ["--generate", "2", "--seed", "6", "--class", "names.txt", "--out", "cls"],
                   top)
        expect(made.returncode == 0, made.stderr.decode())
        os.mkdir(os.path.join(top, "cls", "отчеты"))
        with open(os.path.join(top, "cls", "отчеты", "Петров П. П.txt"), "w") as f:
            f.write("Альт.1 -> Альт.2\n")
        sheet = run(cli, ["--check-list", "cls/отчеты.txt", "--csv"], top)
        sheet_path = os.path.join(top, "sheet.csv")
        with open(sheet_path, "wb") as f:
            f.write(sheet.stdout)
        rows = calc_rows(soffice, sheet_path, top)
        expect(len(rows) == 3, f"grade sheet: {len(rows)} rows in Calc")
        expect(rows and rows[0][:3] == [("student", False), ("report", False),
                                        ("variant", False)], f"grade sheet header {rows[:1]}")
        for student, row in zip(students, rows[1:]):
            shown = "'" + student if student[0] in "=+-@" else student
            expect(row[:1] == [(shown, False)], f"grade sheet: first cell {row[:1]}")
            expect(not any(formula for _, formula in row), f"grade sheet: a formula in {row}")

    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
