"""The class of one run, from how it ended, what it said and what its output checks found."""
import re
import signal

ACCEPTED = "accepted"
CLEAN_ERROR = "clean error"
SILENT_ERROR = "error without message"
CRASH = "crash"
SANITIZER = "sanitizer"
HANG = "hang"
BAD_OUTPUT = "bad output"
# Most serious first: the order of the tables and of the report.
CLASSES = [SANITIZER, CRASH, HANG, BAD_OUTPUT, SILENT_ERROR, CLEAN_ERROR, ACCEPTED]

SANITIZER_SIGNS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "ERROR: UndefinedBehaviorSanitizer",
                   "runtime error:", "AddressSanitizer:DEADLYSIGNAL", "WARNING: AddressSanitizer")
ERROR_LINE = re.compile(r"^Error: ", re.M)


def sanitizer_summary(stderr):
    """The lines that say what a sanitizer found and where: its error line, its summary, the first frame
    in our own code."""
    lines = stderr.splitlines()
    picked = []
    for line in lines:
        if ("ERROR: " in line and "Sanitizer" in line) or "runtime error:" in line or line.startswith("SUMMARY:"):
            picked.append(line.strip())
    frames = [l.strip() for l in lines if re.match(r"\s*#\d+ ", l) and "/zelto" in l.lower() or
              re.match(r"\s*#\d+ .* in zelto::", l)]
    if frames:
        picked.append(frames[0])
    return " | ".join(dict.fromkeys(picked))[:600]


def classify(exit_code, timed_out, stderr, problems, fsize_limit_hit=False):
    """(class, detail). exit_code is negative for a signal; problems lists what the output checks found."""
    if any(sign in stderr for sign in SANITIZER_SIGNS):
        return SANITIZER, sanitizer_summary(stderr)
    if timed_out:
        return HANG, "no end within the time limit"
    if exit_code is not None and exit_code < 0:
        sig = -exit_code
        if sig == signal.SIGXFSZ or fsize_limit_hit:
            return BAD_OUTPUT, "wrote past the output size limit (killed by SIGXFSZ)"
        return CRASH, "killed by %s" % signal.Signals(sig).name if sig in signal.Signals._value2member_map_ \
            else "killed by signal %d" % sig
    if exit_code == 0:
        if problems:
            return BAD_OUTPUT, "; ".join(problems)
        if ERROR_LINE.search(stderr):
            return BAD_OUTPUT, "exit 0 with an error message: " + ERROR_LINE.split(stderr, 1)[1].splitlines()[0][:200]
        return ACCEPTED, ""
    said = stderr.strip()
    if exit_code == 1:
        return (CLEAN_ERROR, "") if said else (SILENT_ERROR, "exit 1 and nothing on standard error")
    if exit_code == 2:
        return SILENT_ERROR, "exit 2 (usage) on a valid command line: " + said.splitlines()[0][:120] if said else \
            "exit 2 (usage) and nothing on standard error"
    if exit_code >= 128:
        return CRASH, "exit %d" % exit_code
    return (CLEAN_ERROR if said else SILENT_ERROR), "exit %d" % exit_code
