"""One generated input (its files, what it does, how to regenerate it) and the choice of a share of many."""
import hashlib
import os
import random
from dataclasses import dataclass, field


@dataclass
class Input:
    id: str                 # names the base and the damage; unique in one sweep
    fmt: str                # sf2, dls, wav, sfqp, snap, midi
    kind: str               # family of damage: cut, size, field, struct, flip, path, ...
    desc: str               # what the input does, in a few words
    main: str               # file name of the input itself
    files: dict             # name (may start with "../") -> bytes; holds main and its companions
    params: dict = field(default_factory=dict)    # preset to play, sample to export, 24-bit, ...
    specials: list = field(default_factory=list)  # ("fifo" | "dir", name) or ("symlink", name, target)
    seed: int = 0


def derive_seed(master, *parts):
    text = "/".join(str(p) for p in (master,) + parts)
    return int.from_bytes(hashlib.sha256(text.encode()).digest()[:6], "little")


class Picker:
    """Deterministic shares: the same master seed and scale always choose the same inputs."""

    def __init__(self, master_seed, scale):
        self.seed, self.scale = master_seed, scale

    def rng(self, *parts):
        return random.Random(derive_seed(self.seed, *parts))

    def quota(self, full):
        return max(1, round(full * self.scale))

    def pick(self, tag, candidates, n):
        """n of the candidates, spread over the list and kept in its order."""
        if n >= len(candidates):
            return list(candidates)
        chosen = sorted(self.rng("pick", tag).sample(range(len(candidates)), n))
        return [candidates[i] for i in chosen]


def materialize(inp, folder):
    """Writes the input's files (and its FIFOs, folders and links) under folder/in; returns the main path."""
    base = os.path.join(folder, "in")
    os.makedirs(base, exist_ok=True)
    for name, data in inp.files.items():
        path = os.path.normpath(os.path.join(base, name))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for special in inp.specials:
        path = os.path.normpath(os.path.join(base, special[1]))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if special[0] == "fifo":
            os.mkfifo(path)
        elif special[0] == "dir":
            os.makedirs(path, exist_ok=True)
        elif special[0] == "symlink":
            os.symlink(special[2], path)
    return os.path.join(base, inp.main)


def input_bytes(inp):
    return sum(len(d) for d in inp.files.values())


def digest(inp):
    h = hashlib.sha256()
    for name in sorted(inp.files):
        h.update(name.encode() + b"\0" + inp.files[name])
    for special in inp.specials:
        h.update(repr(special).encode())
    return h.hexdigest()[:16]
