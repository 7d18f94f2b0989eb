#!/usr/bin/env python3
"""ocenium-cli --csv read back with Python's csv module: one row per file under a header row,
every field where it belongs, also for names with commas, quotes and Cyrillic letters."""

import csv
import io
import os
import subprocess
import sys
import tempfile


def run(cli, args, cwd):
    env = {"LC_ALL": "C"}
    return subprocess.run([cli, *args], cwd=cwd, env=env, capture_output=True, check=False)


def main():
    cli = os.path.abspath(sys.argv[1])
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as top:
        # The set goes into a folder of its own: it is put in place whole.
        folder = os.path.join(top, "group")
        made = run(cli, ["--generate", "4", "--seed", "5", "--alternatives", "4",
                         "--criteria", "3", "--out", "group"], top)
        expect(made.returncode == 0, f"--generate failed: {made.stderr.decode()}")
        odd = 'работа "Иванова", вариант 1.ocm'
        os.rename(os.path.join(folder, "variant-01.ocm"), os.path.join(folder, odd))
        with open(os.path.join(folder, "bad.ocm"), "w", encoding="utf-8") as bad:
            bad.write("3\n2\n1\n2\n3\n4\n5\nсто\n")
        # Damaged files: an RTF cut off before its end, a table with fewer cells than its counts.
        with open(os.path.join(folder, "variant-04.ocm"), "rb") as whole:
            rtf = whole.read()
        with open(os.path.join(folder, "cut.ocm"), "wb") as cut:
            cut.write(rtf[:len(rtf) - 40])
        with open(os.path.join(folder, "short.ocm"), "w", encoding="utf-8") as short:
            short.write("2\n2\n1\n2\n3\n")
        files = [odd, "variant-02.ocm", "variant-03.ocm", "bad.ocm", "missing.ocm", "cut.ocm",
                 "short.ocm"]
        result = run(cli, ["--csv", "--weights", "0.5;0.25;0.25", *files], folder)
        expect(result.returncode == 1, f"exit status {result.returncode}, not 1")
        raw = result.stdout
        expect(raw.endswith(b"\r\n"), "records do not end with CR LF")
        text = raw.decode("utf-8")  # fails the test outright when it is no UTF-8
        rows = list(csv.reader(io.StringIO(text, newline="")))
        header, body = rows[0], rows[1:]
        expect(header[:5] == ["file", "alternatives", "criteria", "status", "error"],
               f"header starts {header[:5]}")
        expect("weighted-sum_order" in header and "pareto_members" in header,
               f"header {header}")
        expect(len(body) == len(files), f"{len(body)} rows for {len(files)} files")
        expect(all(len(row) == len(header) for row in body), "rows of another width")
        by_file = {row[0]: dict(zip(header, row)) for row in body}
        expect(list(by_file) == files, f"files in the rows: {list(by_file)}")
        first = by_file.get(odd, {})
        expect(first.get("status") == "ok", f"status of the renamed file: {first}")
        expect(first.get("alternatives") == "4" and first.get("criteria") == "3",
               f"counts {first}")
        for method in ["lex", "generalized", "weighted-sum", "weighted-product", "gambler",
                       "cautious"]:
            order = first.get(f"{method}_order", "").split()
            expect(sorted(order) == ["1", "2", "3", "4"], f"{method} order {order}")
            expect(order[:1] == [first.get(f"{method}_first")], f"{method} first place")
        members = first.get("pareto_members", "").split()
        expect(2 <= len(members) <= 3 and first.get("pareto_count") == str(len(members)),
               f"pareto {members}")
        # The key for the same file agrees with the table.
        with open(os.path.join(folder, "answers.txt"), encoding="utf-8") as key:
            lex_line = key.read().split("\n")[1]
        expect(lex_line == " -> ".join("Альт." + n for n in first.get("lex_order", "").split()),
               f"lex order against the key line {lex_line!r}")
        expect(by_file.get("bad.ocm", {}).get("status") == "cell", "bad.ocm not a cell failure")
        expect("критерий 2" in by_file.get("bad.ocm", {}).get("error", ""), "bad.ocm message")
        expect(by_file.get("missing.ocm", {}).get("status") == "read", "missing.ocm not read")
        expect(by_file.get("missing.ocm", {}).get("alternatives") == "", "counts of a lost file")
        # A damaged file is refused with the companion's own message, not as a bad cell.
        for damaged in ["cut.ocm", "short.ocm"]:
            row = by_file.get(damaged, {})
            plain = run(cli, [damaged], folder)
            expect(row.get("status") == "refused", f"{damaged} status {row.get('status')}")
            expect(plain.stderr.decode() == f"{damaged}: {row.get('error')}\n",
                   f"{damaged}: {row.get('error')!r} against {plain.stderr.decode()!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
