"""Spreads a format's inputs over its bases and kinds of damage, and turns candidates into inputs."""
from inputs import Input, derive_seed

EXTENSIONS = {"sf2": ".sf2", "dls": ".dls", "wav": ".wav", "sfqp": ".sfqp", "snap": ".snap", "midi": ".mid"}


def main_name(fmt, base):
    # Every WAV is named like a sample of the small bank, so the duplicate-name paths run.
    return "Sine.wav" if fmt == "wav" else base.name + EXTENSIONS[fmt]


def to_input(picker, fmt, base, cand):
    made = cand.make()
    main = main_name(fmt, base)
    files, specials = dict(base.companions), []
    if isinstance(made, dict):
        for name, value in made.items():
            if name == "":
                files[main] = value
            elif name == "specials":
                specials = value
            elif value is None:
                files.pop(name, None)
            else:
                files[name] = value
    else:
        files[main] = made
    ident = "%s-%s-%s" % (fmt, base.name, cand.id)
    return Input(ident, fmt, cand.kind, cand.desc, main, files, dict(base.params, **cand.params), specials,
                 derive_seed(picker.seed, ident))


def spread(picker, fmt, bases, shares, total, candidates_of):
    """shares: kind -> fraction of the format's total; candidates_of(base, kind, wanted) -> candidates."""
    inputs, seen = [], set()
    weights = sum(b.weight for b in bases) or 1
    for kind, fraction in shares.items():
        wanted = picker.quota(total * fraction)
        for base in bases:
            # Rounded up or down at random, so that many light bases share a few inputs fairly.
            share = wanted * base.weight / weights
            n = int(share) + (1 if picker.rng(fmt, base.name, kind, "round").random() < share % 1 else 0)
            if n == 0:
                continue
            for cand in picker.pick((fmt, base.name, kind), candidates_of(base, kind, n), n):
                inp = to_input(picker, fmt, base, cand)
                if inp.id not in seen:
                    seen.add(inp.id)
                    inputs.append(inp)
    return inputs
