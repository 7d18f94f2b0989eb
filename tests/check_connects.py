#!/usr/bin/env python3
"""Fails on a Qt connect without a context object.

connect(sender, &Sender::signal, functor) has no receiver: when the object the lambda or functor
uses is destroyed before the sender, the next signal runs it on freed memory. The five-argument
form connect(sender, signal, context, functor[, type]) ends the connection with the context.
Qt's QT_NO_CONTEXTLESS_CONNECT would refuse the short form at compile time, but only from Qt 6.7
on, so this reads the sources instead: every connect( call with exactly three arguments whose
signal is not a SIGNAL() string is reported with its file and line.

Usage: check_connects.py SOURCE_DIR [FOLDER]...   (folders default to the ones that use Qt)
"""

import pathlib
import re
import sys

FOLDERS = ["ui", "app", "tests", "bench"]
CALL = re.compile(r"(?<![\w.>])(?:QObject::)?connect\s*\(")


def blank_comments_and_strings(text):
    """The text with comments and string and character literals replaced by spaces (newlines
    kept, so offsets still give line numbers)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            end = ")" + text[i + 2:k] + '"'
            j = text.find(end, k)
            j = n if j < 0 else j + len(end)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(text, start):
    """The top-level arguments of the call whose opening parenthesis is at start."""
    depth, args, begin = 0, [], start + 1
    pairs = {"(": ")", "[": "]", "{": "}"}
    closing = set(pairs.values())
    for i in range(start, len(text)):
        c = text[i]
        if c in pairs:
            depth += 1
        elif c in closing:
            depth -= 1
            if depth == 0:
                args.append(text[begin:i].strip())
                return args
        elif c == "," and depth == 1:
            args.append(text[begin:i].strip())
            begin = i + 1
    return None


def contextless(path):
    text = blank_comments_and_strings(path.read_text(encoding="utf-8"))
    for match in CALL.finditer(text):
        args = arguments(text, match.end() - 1)
        if args is None or len(args) != 3 or args[1].startswith("SIGNAL"):
            continue
        line = text.count("\n", 0, match.start()) + 1
        yield line, ", ".join(" ".join(arg.split()) for arg in args)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    folders = sys.argv[2:] or FOLDERS
    found = 0
    read = 0
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            read += 1
            for line, call in contextless(path):
                found += 1
                print(f"{path.relative_to(root)}:{line}: connect without a context object: "
                      f"connect({call[:100]})")
    if read == 0:
        print(f"no C++ files under {root} in {folders}", file=sys.stderr)
        return 2
    if found:
        print(f"{found} connect(s) without a context object; pass the receiver (or this) "
              "before the lambda or functor")
        return 1
    print(f"{read} files read, every connect to a lambda or functor names a context object")
    return 0


if __name__ == "__main__":
    sys.exit(main())
