#!/usr/bin/env python3
"""A teacher's class of 30, end to end: variants made with --generate as the manual shows, 30
reports written the way students hand them in, checked with --check-list in the class folder
(its course.json gives the coefficients). Each report must get the verdict a teacher gives."""

import csv
import io
import json
import os
import subprocess
import sys
import tempfile


def run(cli, args, cwd):
    return subprocess.run([cli, *args], cwd=cwd, env={"LC_ALL": "C"}, capture_output=True,
                          text=True, check=False)


def right_report(methods):
    """The program's lines, as a careful student copies them, with a name on top."""
    return ["Иванов И. И., группа 101"] + [methods[name]["line"] for name in methods]


def replaced(lines, prefix, new_lines):
    """`lines` with the line starting with `prefix` replaced by `new_lines`."""
    out = []
    for line in lines:
        if line.startswith(prefix):
            out.extend(new_lines)
        else:
            out.append(line)
    return out


def without(lines, prefix):
    return [line for line in lines if not line.startswith(prefix)]


def main():
    cli = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as top:
        students = [f"Студент {n:02}" for n in range(1, 31)]
        students[3] = "=Иванова А. Б."  # a name a spreadsheet would take for a formula
        with open(os.path.join(top, "студенты.txt"), "w", encoding="utf-8") as f:
            f.write("# группа 101\n" + "\n".join(students) + "\n")
        made = run(cli, ["--decimal-separator", ",", "--generate", "30", "--alternatives", "4-6",
                         "--criteria", "3-5", "--weights", "0,5;0,3;0,2", "--hurwitz", "0,5",
                         "--seed", "2026", "--class", "студенты.txt", "--out", "группа"], top)
        if made.returncode != 0:
            print("--generate failed: " + made.stderr)
            return 1
        if "столько, сколько коэффициентов --weights (--criteria 3-5 сужен до 3)" not in made.stdout:
            failures.append("--criteria 3-5 narrowed by the weights without a word: " + made.stdout)
        folder = os.path.join(top, "группа")
        with open(os.path.join(folder, "answers.jsonl"), encoding="utf-8") as f:
            keys = [json.loads(line) for line in f]

        # (how the student wrote it, the outcome a teacher gives)
        def variant(i):
            return keys[i]["methods"]

        def line(i, name):
            return variant(i)[name]["line"]

        # Where the pairs list that --class wrote expects each student's report.
        with open(os.path.join(folder, "отчеты.txt"), encoding="utf-8") as f:
            expected_paths = [line.split("\t") for line in f.read().splitlines()[1:]]
        if [row[2] for row in expected_paths] != students:
            failures.append(f"pairs list of --class: {expected_paths[:3]}")
        cases = []
        for i in range(30):
            base = right_report(variant(i))
            lex, pareto = line(i, "lex"), line(i, "pareto")
            gen = line(i, "generalized")
            kind = i % 15
            if kind == 0:
                report, outcome = base, "passed"
            elif kind == 1:  # no Hurwitz line
                report, outcome = without(base, "Критерий Гурвица"), "failed"
            elif kind == 2:  # laboratory work 1 only
                report, outcome = ["Лабораторная работа №1", lex, pareto], "failed"
            elif kind == 3:  # the window's caption above the Pareto answer
                members = pareto[len("Множество Парето: "):]
                report = replaced(base, "Множество Парето", ["Множество Парето:", members])
                outcome = "passed"
            elif kind == 4:  # the name typed twice
                report = replaced(base, "Множество Парето",
                                  ["Множество Парето: " + pareto])
                outcome = "passed"
            elif kind == 5:  # a closing sentence
                first = lex.split(" -> ")[0]
                report, outcome = base + [first + " — лучшая альтернатива"], "passed"
            elif kind == 6:  # a long line wrapped by the editor
                half = gen.rfind(" -> ")
                report = replaced(base, "Обобщ.", [gen[:half], gen[half + 1:]])
                outcome = "passed"
            elif kind == 7:  # the checker's own titles and the window's caption
                report = replaced(base, "Альт.", ["Лексикографический анализ: " + lex])
                report = replaced(report, "Обобщ.",
                                  ["Обобщённый критерий: " + gen[len("Обобщ. критерий: "):]])
                outcome = "passed"
            elif kind == 8:  # a numbered list, dashes and a coefficient in parentheses
                hurwitz = line(i, "hurwitz")
                report = [f"{n}. {text}" for n, text in enumerate(base[1:], 1)]
                report = replaced(report, "8. Критерий Гурвица",
                                  ["8. Критерий Гурвица (0,5) - " +
                                   hurwitz[len("Критерий Гурвица: "):]])
                outcome = "passed"
            elif kind == 9:  # the Pareto members in another order, without the count
                members = pareto.split(": ")[-1].strip().rstrip(",").split(", ")
                report = replaced(base, "Множество Парето",
                                  ["Множество Парето: " + ", ".join(reversed(members))])
                outcome = "passed"
            elif kind == 10:  # a wrong lexicographic order
                order = lex.split(" -> ")
                order[0], order[1] = order[1], order[0]
                report, outcome = replaced(base, "Альт.", [" -> ".join(order)]), "failed"
            elif kind == 11:  # a rounded score
                report = replaced(base, "Обобщ.", [gen.replace("3333333333333", "33")])
                outcome = "failed" if "3333333333333" in gen else "passed"
            elif kind == 12:  # a typo of many digits
                report, outcome = replaced(base, "Альт.", ["Альт.11111111111"]), "failed"
            elif kind == 13:  # one paragraph of 1,240 characters before the lines
                report, outcome = ["Выводы: " + "альтернативы сравнены " * 56] + base, "passed"
            else:  # two lines of one method that disagree
                order = lex.split(" -> ")
                report = base + [" -> ".join(reversed(order))]
                outcome = "failed"
            name = expected_paths[i][0]
            os.makedirs(os.path.join(folder, "отчеты"), exist_ok=True)
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write("\n".join(report) + "\n")
            cases.append((name, keys[i]["file"], outcome))
        checked = run(cli, ["--json", "--check-list", "группа/отчеты.txt"], top)
        objects = [json.loads(line) for line in checked.stdout.splitlines()]
        if len(objects) != 30:
            failures.append(f"{len(objects)} objects for 30 pairs: {checked.stderr}")
        for (name, _, outcome), got in zip(cases, objects):
            if got["outcome"] != outcome:
                failures.append(f"{name}: {got['outcome']} instead of {outcome}: "
                                + json.dumps(got, ensure_ascii=False))
        expected_passed = sum(1 for case in cases if case[2] == "passed")
        text = run(cli, ["--check-list", "группа/отчеты.txt"], top).stdout
        summary = f"Отчетов: 30, все строки верны в {expected_passed}, с ошибками " \
                  f"{30 - expected_passed}, проверены не полностью 0, не проверены 0."
        if summary not in text:
            failures.append("summary: " + text[-300:])
        # The grade sheet: a row per student, in the list's order, read back as a spreadsheet would.
        sheet = run(cli, ["--check-list", "группа/отчеты.txt", "--csv"], top)
        rows = list(csv.reader(io.StringIO(sheet.stdout, newline="")))
        header = rows[0] if rows else []
        expect_header = ["student", "report", "variant", "lex", "pareto", "generalized",
                         "weighted-sum", "weighted-product", "gambler", "cautious", "hurwitz",
                         "right", "methods", "passed", "outcome", "error"]
        if header != expect_header:
            failures.append(f"grade sheet header {header}")
        if len(rows) != 31 or any(len(row) != len(expect_header) for row in rows[1:]):
            failures.append(f"grade sheet: {len(rows)} rows")
        for student, (name, variant_file, outcome), row in zip(students, cases, rows[1:]):
            got = dict(zip(header, row))
            shown = "'" + student if student.startswith("=") else student
            if (got.get("student"), got.get("variant"), got.get("outcome")) != (
                    shown, variant_file, outcome):
                failures.append(f"grade sheet row {row}")
            if got.get("passed") != ("yes" if outcome == "passed" else "no"):
                failures.append(f"grade sheet passed {row}")
        # Other coefficients than the class's are refused, not used.
        other = run(cli, ["--weights", "0.2;0.3;0.5", "--check-list", "группа/отчеты.txt"], top)
        if other.returncode != 2 or "course.json" not in other.stderr:
            failures.append("other --weights: " + other.stderr)

    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
