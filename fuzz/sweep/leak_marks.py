"""Texts that must never turn up in an output: each lies only in a file that is no bank's sample data."""
import os

# The bank a snapshot refers to carries this where its unmarked twin has filler of the same length.
OUTSIDE_MARK = "SWEEP-OUTSIDE-SAMPLE-DATA"
FILLER = "x" * len(OUTSIDE_MARK)
SECRET = b"SWEEP-SECRET-" * 64          # a text file a snapshot path escapes upward to
ENV_CANARY = "SWEEP-ENVIRON-CANARY"     # in every run's environment, for /proc/self/environ


def passwd_head(length=24):
    try:
        with open("/etc/passwd", "rb") as f:
            head = f.read(length)
        return [head] if len(head) == length else []
    except OSError:
        return []


def marks():
    return [OUTSIDE_MARK.encode(), SECRET[:26], ENV_CANARY.encode()] + passwd_head()


def found_in(folder, skip=("home", "tmp")):
    """(file, mark) of the first mark found in an output under folder, or None; the run's own standard
    streams (dot files) and its home and temporary folders are not outputs."""
    wanted = marks()
    for root, dirs, names in os.walk(folder):
        dirs[:] = [d for d in dirs if d not in skip]
        for name in names:
            if name.startswith("."):
                continue
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            for mark in wanted:
                if mark in data:
                    return os.path.relpath(path, folder), mark.decode("latin-1")
    return None
