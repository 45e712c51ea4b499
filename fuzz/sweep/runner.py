"""Runs one command on one input: in its own folder, niced, time- and size-limited, its output checked."""
import os
import resource
import shutil
import signal
import subprocess
import time
from dataclasses import dataclass

import checks
import classify
import leak_marks

MB = 1 << 20
STDERR_KEEP = 400


@dataclass
class Job:
    input: str          # the input file
    folder: str         # this run's output folder
    bank: str           # a small valid bank
    song: str           # a small valid song
    params: dict
    input_bytes: int

    def out(self, name):
        return os.path.join(self.folder, name)


class Runner:
    def __init__(self, cli, check_cli, timeout, fsize_mb, asan):
        self.cli, self.check_cli, self.timeout = cli, check_cli, timeout
        self.fsize = fsize_mb * MB
        self.asan = asan

    def env(self, folder):
        env = dict(os.environ)
        home = os.path.join(folder, "home")
        tmp = os.path.join(folder, "tmp")
        os.makedirs(home, exist_ok=True)
        os.makedirs(tmp, exist_ok=True)
        # Settings and temporary files stay in the run's folder; the canary lets a leak of the
        # environment be recognised.
        env.update(HOME=home, XDG_CONFIG_HOME=home, TMPDIR=tmp, TMP=tmp, TEMP=tmp,
                   SWEEP_CANARY=leak_marks.ENV_CANARY)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
        env.pop("ZELTO_TRACE", None)
        return env

    def limits(self):
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        resource.setrlimit(resource.RLIMIT_FSIZE, (self.fsize, self.fsize))
        if not self.asan:  # AddressSanitizer reserves terabytes of address space
            resource.setrlimit(resource.RLIMIT_AS, (6 << 30, 6 << 30))

    def run(self, command, job):
        os.makedirs(job.folder, exist_ok=True)
        args = command.argv(job)
        env = self.env(job.folder)
        out_path, err_path = job.out(".stdout"), job.out(".stderr")
        started = time.monotonic()
        timed_out = False
        with open(out_path, "wb") as out, open(err_path, "wb") as err:
            proc = subprocess.Popen([self.cli] + args, cwd=job.folder, env=env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, preexec_fn=self.limits, start_new_session=True)
            try:
                code = proc.wait(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                timed_out = True
                os.killpg(proc.pid, signal.SIGKILL)
                code = proc.wait()
        seconds = time.monotonic() - started
        stdout, stderr = read_head(out_path, 4 * MB), read_head(err_path, 4 * MB)
        problems = []
        if code == 0 and not timed_out:
            problems = self.check(command, job, stdout, env)
        cls, detail = classify.classify(None if timed_out else code, timed_out, stderr, problems)
        if cls == classify.HANG:
            grown = sum(os.path.getsize(job.out(o.name)) for o in command.outputs if os.path.isfile(job.out(o.name)))
            if grown:
                detail += "; its output had reached %d bytes" % grown
        if cls == classify.BAD_OUTPUT and "SIGXFSZ" in detail:
            big = max((os.path.getsize(p), os.path.basename(p)) for p in listing(job.folder))
            detail += " (%s at %d bytes)" % (big[1], big[0])
        return {"argv": [a.replace(job.folder, "OUT").replace(os.path.dirname(job.input), "IN") for a in args],
                "exit": None if timed_out else code, "seconds": round(seconds, 2), "class": cls, "detail": detail,
                "stderr": stderr.strip()[:STDERR_KEEP]}

    def check(self, command, job, stdout, env):
        problems = []
        if command.stdout == "text":
            problems.append(checks.some_text(stdout))
        elif command.stdout.startswith("json:"):
            problems.append(checks.json_text(stdout, [k for k in command.stdout[5:].split(",") if k]))
        for o in command.outputs:
            path = job.out(o.name)
            missing = checks.exists(path)
            if missing:
                problems.append(missing)
                continue
            cap = 8 * job.input_bytes + 4 * MB if o.cap == "input" else o.cap
            problems.append(checks.size_at_most(path, cap))
            if o.kind == "sf2":
                problems.append(checks.fluidsynth_loads(path))
            if o.kind in ("sf2", "bank"):
                problems.append(checks.tool_reads(self.check_cli, path, env))
            if o.kind == "wav":
                problems.append(checks.wav_16_stereo(path))
        if job.params.get("leaks"):
            problems.append(checks.no_leak(job.folder))
        return [p for p in problems if p]


def read_head(path, limit):
    with open(path, "rb") as f:
        return f.read(limit).decode("utf-8", errors="replace")


def listing(folder):
    for root, _, names in os.walk(folder):
        for name in names:
            yield os.path.join(root, name)


def clear(folder):
    shutil.rmtree(folder, ignore_errors=True)
