"""A real screen reader beside the program: Debian's Orca, speaking through speech-dispatcher and
espeak-ng into a null audio sink, its spoken texts read from its debug log.

Used inside `xsession.sh --atspi`. Orca runs with a home of its own (preferences, the speech
server's configuration, libao's null driver), so nothing of the user's is read or changed, and
is stopped by its process group when the block ends. `available()` says why it cannot run.
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

# A record of the log begins with a time stamp; a text of several lines goes on in indented
# lines. An utterance is "SPEECH OUTPUT: 'text'" with the voice's settings after it.
STAMP = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
UTTERANCE = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*)' ?\[?\{.*$", re.DOTALL)
# A key Orca was told of: a record of its own, the event string in brackets.
KEY_PRESS = re.compile(r"^KEYBOARD_EVENT: +type=ATSPI_KEY_PRESSED_EVENT\n(?: +\w+=.*\n)*?"
                       r" +event_string=\((.*)\)$", re.MULTILINE)


def utterances(text):
    records, current = [], None
    for line in text.split("\n"):
        if STAMP.match(line):
            if current is not None:
                records.append(current)
            current = line
        elif current is not None and line.startswith(" " * 18):
            current += "\n" + line[18:]
        elif current is not None:
            records.append(current)
            current = None
    # The last record may still be being written: left for the next read.
    return [m.group(1) for m in map(UTTERANCE.match, records) if m]


# Orca as its own script starts it, but with its debug log written line by line: left to
# Python's buffering, a spoken text reached the file only kilobytes later, when the buffer filled.
LINE_BUFFERED_ORCA = """
import builtins, runpy, sys
plain = builtins.open
def opened(name, mode="r", *args, **kwargs):
    if name == sys.argv[-1] and "w" in mode:
        kwargs["buffering"] = 1
    return plain(name, mode, *args, **kwargs)
builtins.open = opened
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def available():
    """None when Orca can run here, else the reason it cannot."""
    for tool in ("orca", "speech-dispatcher"):
        if shutil.which(tool) is None:
            return "%s is not installed (scripts/setup.sh --test installs it)" % tool
    if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
        return "speech-dispatcher's espeak-ng module is not installed"
    return None


class Speech:
    """What Orca has said, in order: each utterance as its debug log writes it."""

    def __init__(self, log):
        self.log = log
        self.seen = 0  # utterances before this index are already heard
        self.seen_bytes = 0  # and the log's bytes before this offset

    def all(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return []
        return utterances(text)

    def idle(self, quiet=1.0, timeout=60.0):
        """Waits until Orca has worked off its queue: its log, which it writes for every event
        it takes, has not grown for `quiet` seconds. Orca prunes its queue when it floods (a
        dropped notification is never spoken), so a step starts on a reader that caught up."""
        end = time.monotonic() + timeout
        size, since = -1, time.monotonic()
        while time.monotonic() < end:
            try:
                now = os.path.getsize(self.log)
            except OSError:
                now = -1
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.05)

    def mark(self):
        """From here on: what `heard`, `wait_for` and `keys_heard` look at, once Orca is idle."""
        self.idle()
        self.seen = len(self.all())
        try:
            self.seen_bytes = os.path.getsize(self.log)
        except OSError:
            self.seen_bytes = 0

    def keys_heard(self):
        """The keys Orca was told of since the mark, pressed ones only, by their event strings
        (its log's KEYBOARD_EVENT records): what it echoes and matches its commands against."""
        with open(self.log, "rb") as f:
            f.seek(self.seen_bytes)
            text = f.read().decode("utf-8", errors="replace")
        return KEY_PRESS.findall(text)

    def heard(self):
        return self.all()[self.seen:]

    def wait_for(self, wanted, timeout=30.0, quiet=1.0):
        """Waits until an utterance since the mark contains `wanted` (a text or a predicate
        over the list of utterances), then until Orca has been quiet for `quiet` seconds, so
        that what belongs to the same event is in. Returns the utterances since the mark."""
        test = wanted if callable(wanted) else (lambda said: any(wanted in s for s in said))
        end = time.monotonic() + timeout
        while time.monotonic() < end and not test(self.heard()):
            time.sleep(0.05)
        return self.settle(quiet)

    def settle(self, quiet=1.0, timeout=30.0):
        """The utterances since the mark once no new one came for `quiet` seconds."""
        end = time.monotonic() + timeout
        count, since = -1, time.monotonic()
        while time.monotonic() < end:
            now = len(self.heard())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
            time.sleep(0.05)
        return self.heard()


@contextlib.contextmanager
def orca(log_dir=None):
    """Orca started and ready to speak: yields a Speech. `log_dir` keeps the debug log."""
    home = tempfile.mkdtemp(prefix="orca-home-")
    with open(os.path.join(home, ".libao"), "w") as f:
        f.write("default_driver=null\n")
    config = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(config)
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "libao"\nDefaultModule espeak-ng\nAddModule "espeak-ng" '
                '"sd_espeak-ng" "espeak-ng.conf"\nDefaultLanguage "ru"\nTimeout 5\n')
    prefs = os.path.join(home, "orca")
    os.makedirs(prefs)
    log = os.path.join(log_dir or home, "orca-debug.out")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               LC_ALL="C.UTF-8", LANG="C.UTF-8", GSETTINGS_BACKEND="memory")
    process = subprocess.Popen(["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, "-u",
                                prefs, "--debug-file", log], env=env,
                               stdout=open(os.path.join(home, "orca.out"), "w"),
                               stderr=subprocess.STDOUT, start_new_session=True)
    speech = Speech(log)
    try:
        # Ready once it has said that it runs, its first utterance.
        end = time.monotonic() + 60
        while not speech.all():
            if time.monotonic() > end or process.poll() is not None:
                # Orca refuses to run beside another Orca of the same user, and says so.
                with open(os.path.join(home, "orca.out"), errors="replace") as out:
                    said = out.read().strip()
                raise SystemExit("Orca did not start (log %s): %s" % (log, said[-300:]))
            time.sleep(0.1)
        speech.settle(quiet=1.0)
        speech.mark()
        yield speech
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        if log_dir is None:
            shutil.rmtree(home, ignore_errors=True)
