#!/usr/bin/env python3
"""Checks that the user's manual tells the truth about the program it is built with.

    check_manual.py MANUAL.md Mainform.cpp OCENIUM_CLI OCENIUM INDEX_HTML

- every result line the manual quotes is a line the program writes for the manual's tables;
- every shortcut of the main window's command table is in the manual's table of keys;
- every picture the built page shows is there;
- `ocenium --manual` hands the built page to the desktop's opener (a stand-in xdg-open).
"""

import html.parser
import os
import re
import stat
import subprocess
import sys
import tempfile
import time
import urllib.parse

PREFIXES = ("Альт.", "Множество Парето:", "Обобщ. критерий:", "Взвешанная сумма:",
            "Взвешанное произведение:", "Азартный игрок:", "Осторожный игрок:",
            "Критерий Гурвица:")

# The manual's tables, as plain-text estimates files: counts, then the cells row by row.
TABLES = {
    "example": "3\n2\n60\n80\n90\n40\n70\n70\n",
    "pareto": "3\n3\n10\n0\n3\n5\n0\n9\n10\n0\n2\n",
}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def quoted_lines(manual):
    """The indented code lines of the manual that are result lines."""
    lines = []
    for line in manual.splitlines():
        if line.startswith("    ") and line.strip().startswith(PREFIXES):
            lines.append(line[4:].rstrip())
    return lines


def program_lines(cli, work):
    lines = set()
    for name, text in TABLES.items():
        path = os.path.join(work, name + ".ocm")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        out = subprocess.run([cli, "--decimal-separator", ",", "--weights", "0,25;0,75",
                              "--hurwitz", "0,5", path] if name == "example" else [cli, path],
                             check=True, capture_output=True, text=True).stdout
        lines.update(line.rstrip() for line in out.splitlines())
    return lines


def shortcuts(mainform):
    """The key combinations of the command table, written as the manual writes them."""
    names = {"CTRL": "Ctrl", "ALT": "Alt", "SHIFT": "Shift"}
    found = []
    for keys in re.findall(r"\.keys = ([^,\n]+),", mainform):
        parts = [part.strip() for part in keys.split("|")]
        words = [names[p[4:]] if p[4:] in names else p.replace("Qt::Key_", "") for p in parts]
        found.append("+".join(words))
    return found


class Pictures(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.sources = []

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            self.sources.extend(value for name, value in attrs if name == "src")


def opened_page(ocenium, work):
    """What `ocenium --manual` hands to xdg-open, through a stand-in that writes it down."""
    bin_dir = os.path.join(work, "bin")
    os.mkdir(bin_dir)
    record = os.path.join(work, "opened")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w", encoding="utf-8") as f:
        f.write('#!/bin/sh\nprintf "%%s" "$1" > "%s.part" && mv "%s.part" "%s"\n'
                % (record, record, record))
    os.chmod(opener, stat.S_IRWXU)
    env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
    result = subprocess.run([ocenium, "--manual"], env=env, capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        return None, result.stderr
    end = time.monotonic() + 30
    while not os.path.exists(record) and time.monotonic() < end:
        time.sleep(0.05)
    if not os.path.exists(record):
        return None, "xdg-open was not started"
    with open(record, encoding="utf-8") as f:
        return f.read(), ""


def main():
    manual_path, mainform_path, cli, ocenium, index = sys.argv[1:6]
    with open(manual_path, encoding="utf-8") as f:
        manual = f.read()
    with open(mainform_path, encoding="utf-8") as f:
        mainform = f.read()

    with tempfile.TemporaryDirectory() as work:
        written = program_lines(cli, work)
        quoted = quoted_lines(manual)
        if len(quoted) < 8:
            fail("the manual quotes only %d result lines" % len(quoted))
        for line in quoted:
            if line not in written:
                fail("the program writes no such line: %r" % line)

        key_table = set(re.findall(r"^\| [^|]+ \| ([A-Za-z0-9+]+) \|$", manual, re.M))
        for keys in shortcuts(mainform):
            if keys not in key_table:
                fail("the table of keys lacks %s" % keys)

        pictures = Pictures()
        with open(index, encoding="utf-8") as f:
            pictures.feed(f.read())
        for source in pictures.sources:
            if not os.path.isfile(os.path.join(os.path.dirname(index), source)):
                fail("the page shows a missing picture: %s" % source)

        url, error = opened_page(ocenium, work)
        if url is None:
            fail("ocenium --manual: " + error)
        else:
            parsed = urllib.parse.urlparse(url)
            path = urllib.parse.unquote(parsed.path)
            if parsed.scheme != "file" or os.path.realpath(path) != os.path.realpath(index):
                fail("ocenium --manual opened %r, not %s" % (url, index))

    if failures:
        sys.exit(1)
    print("the manual's %d lines, %d shortcuts and %d pictures are the program's"
          % (len(quoted), len(shortcuts(mainform)), len(pictures.sources)))


if __name__ == "__main__":
    main()
