#!/usr/bin/env python3
"""--generate writes a variant set whole or not at all. Faults are injected: a file-size limit
(RLIMIT_FSIZE), a full small file system (tmpfs in a user namespace, where the machine allows
one), a kill at a random moment, two runs at once. After each, the folder holds either the old
set or the new one, byte for byte, and nothing of the teacher's is lost."""

import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def args_for(count, seed, out, force=False):
    return ["--generate", str(count), "--seed", str(seed), "--out", out] + (
        ["--force"] if force else [])


def run(cli, args, cwd, limit=None):
    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run([cli, *args], cwd=cwd, env={"LC_ALL": "C"}, capture_output=True,
                          text=True, check=False, preexec_fn=limited)


def snapshot(folder):
    """Every file under `folder` by its relative path, with its bytes."""
    files = {}
    if not os.path.isdir(folder):
        return None
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def leftovers(parent, name):
    return [entry for entry in os.listdir(parent)
            if entry.startswith("." + name + ".new-")]


def main():
    cli = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as top:
        # The sets each run gives, made once where nothing can go wrong.
        def reference(count, seed):
            where = os.path.join(top, f"ref-{count}-{seed}")
            if not os.path.isdir(where):
                made = run(cli, args_for(count, seed, where), top)
                expect(made.returncode == 0, f"reference {count} {seed}: {made.stderr}")
            return snapshot(where)

        old, new, other = reference(30, 1), reference(5, 2), reference(5, 3)
        big = reference(400, 4)

        def fresh_class(name):
            folder = os.path.join(top, name)
            shutil.copytree(os.path.join(top, "ref-30-1"), folder)
            with open(os.path.join(folder, "заметки.txt"), "w", encoding="utf-8") as f:
                f.write("the teacher's own notes\n")
            os.mkdir(os.path.join(folder, "отчеты"))
            with open(os.path.join(folder, "отчеты", "иванов.txt"), "w") as f:
                f.write("Альт.1 -> Альт.2\n")
            return folder

        def with_teachers_files(files):
            out = dict(files)
            out["заметки.txt"] = b"the teacher's own notes\n"
            out[os.path.join("отчеты", "иванов.txt")] = b"\xd0\x90\xd0\xbb\xd1\x8c\xd1\x82.1 -> " \
                b"\xd0\x90\xd0\xbb\xd1\x8c\xd1\x82.2\n"
            return out

        # --force replaces the whole set: 30 variants become 5, the teacher's files stay.
        folder = fresh_class("force")
        forced = run(cli, args_for(5, 2, "force", force=True), top)
        expect(forced.returncode == 0, "--force: " + forced.stderr)
        expect(snapshot(folder) == with_teachers_files(new),
               f"--force left {sorted(snapshot(folder))}")
        # Without --force, a folder with a set or with other files is refused, untouched.
        for name, setup in [("has-set", lambda f: shutil.copytree(os.path.join(top, "ref-5-2"), f)),
                            ("has-other", lambda f: (os.mkdir(f), open(os.path.join(f, "x.doc"),
                                                                       "w").close()))]:
            folder = os.path.join(top, name)
            setup(folder)
            before = snapshot(folder)
            refused = run(cli, args_for(5, 3, name), top)
            expect(refused.returncode == 2 and "--force" in refused.stderr,
                   f"{name}: {refused.returncode} {refused.stderr}")
            expect(snapshot(folder) == before, f"{name} changed")
        # The current folder is not replaced under the teacher's shell.
        here = run(cli, ["--generate", "3", "--seed", "1"], os.path.join(top, "ref-5-2"))
        expect(here.returncode == 2 and "текущая" in here.stderr, "current folder: " + here.stderr)

        # A file-size limit stops a file of the new set: the old set stays whole.
        folder = fresh_class("limit")
        before = snapshot(folder)
        limited = run(cli, args_for(400, 4, "limit", force=True), top, limit=64 * 1024)
        expect(limited.returncode == 3 and "Cannot create file" in limited.stderr,
               f"RLIMIT_FSIZE: {limited.returncode} {limited.stderr}")
        expect(snapshot(folder) == before, "RLIMIT_FSIZE: the old set changed")
        expect(not leftovers(top, "limit"), "RLIMIT_FSIZE: a fresh folder left behind")

        # A full small file system: the same.
        mount = os.path.join(top, "small")
        os.mkdir(mount)
        script = (f'mount -t tmpfs -o size=1m none "{mount}" || exit 77; '
                  f'"{cli}" {" ".join(args_for(30, 1, mount + "/класс"))} >/dev/null || exit 10; '
                  f'cp -r "{mount}/класс" "{top}/small-before"; '
                  f'"{cli}" {" ".join(args_for(400, 4, mount + "/класс", True))} 2>"{top}/small-err"; '
                  f'echo $? >"{top}/small-status"; cp -r "{mount}/класс" "{top}/small-after"; '
                  f'ls -a "{mount}" >"{top}/small-ls"')
        full = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script],
                              env={"LC_ALL": "C", "PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                              capture_output=True, text=True, check=False)
        if full.returncode == 77 or not os.path.exists(os.path.join(top, "small-status")):
            print("skipped: no tmpfs in a user namespace here: " + full.stderr.strip())
        else:
            with open(os.path.join(top, "small-status")) as f:
                status = f.read().strip()
            with open(os.path.join(top, "small-err")) as f:
                message = f.read()
            expect(status == "3", f"full disk: status {status} {message}")
            expect(snapshot(os.path.join(top, "small-after")) ==
                   snapshot(os.path.join(top, "small-before")), "full disk: the old set changed")
            with open(os.path.join(top, "small-ls")) as f:
                expect(".класс.new-" not in f.read(), "full disk: a fresh folder left behind")

        # Killed at a random moment: the old set or the new one, never a mix, also into a fresh
        # folder (no set or the whole new one).
        rng = random.Random(2026)
        # Kills spread over the whole run, most of them in its writing at the end.
        durations = []
        for _ in range(3):
            start = time.monotonic()
            run(cli, args_for(400, 4, "timed", force=True), top)
            durations.append(time.monotonic() - start)
        duration = sorted(durations)[1]
        outcomes = {"old": 0, "new": 0, "none": 0}
        for attempt in range(40):
            into_fresh = attempt % 2 == 1
            name = f"kill-{attempt}"
            folder = os.path.join(top, name) if into_fresh else fresh_class(name)
            process = subprocess.Popen([cli, *args_for(400, 4, name, force=True)], cwd=top,
                                       env={"LC_ALL": "C"}, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.3, 1.1) * duration)
            process.send_signal(signal.SIGKILL)
            process.wait()
            got = snapshot(folder)
            if into_fresh:
                ok = got is None or got == big
                outcomes["none" if got is None else "new"] += 1
            else:
                ok = got in (with_teachers_files(old), with_teachers_files(big))
                outcomes["old" if got == with_teachers_files(old) else "new"] += 1
            expect(ok, f"kill {attempt}: a mixed set of {len(got or {})} files")
            # The next run tidies what the killed one left beside the folder.
            again = run(cli, args_for(5, 2, name, force=True), top)
            expect(again.returncode == 0, f"after kill {attempt}: {again.stderr}")
            expect(not leftovers(top, name), f"after kill {attempt}: leftovers")
            expected = new if into_fresh else with_teachers_files(new)
            after = snapshot(folder)
            expect(after == expected, f"after kill {attempt}: not the new set: " + str(
                sorted(set(after or {}) ^ set(expected)) or [k for k in expected
                                                           if after.get(k) != expected[k]]))
        print("killed runs left:", outcomes)

        # Two runs at once: one set wins whole; a run that finds the other writing says so.
        refused = {"refused": 0}
        for attempt in range(10):
            name = f"race-{attempt}"
            folder = fresh_class(name)
            runs = [subprocess.Popen([cli, *args_for(5, seed, name, force=True)], cwd=top,
                                     env={"LC_ALL": "C"}, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True) for seed in (2, 3)]
            results = [(p.wait(), p.stderr.read()) for p in runs]
            for p in runs:
                p.stderr.close()
            got = snapshot(folder)
            expect(got in (with_teachers_files(new), with_teachers_files(other)),
                   f"race {attempt}: a mixed set")
            refused["refused"] += sum(1 for status, _ in results if status == 2)
            for status, message in results:
                expect(status == 0 or (status == 2 and "другой запуск" in message),
                       f"race {attempt}: {status} {message}")

        print("runs at once refused:", refused["refused"], "of 10")

    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
