"""Every zelto-cli command the sweep runs, the formats it takes, and what its output must look like."""
from dataclasses import dataclass, field
from typing import Callable

MB = 1 << 20
BANKS = ("sf2", "dls", "snap", "sfqp")


@dataclass
class Out:
    name: str
    kind: str          # sf2: FluidSynth and the tool load it; bank: the tool loads it; wav; raw
    cap: object        # bytes, or "input": eight times the input and its companions plus 4 MB


@dataclass
class Command:
    name: str
    formats: tuple
    argv: Callable     # (job) -> arguments after the program
    outputs: list = field(default_factory=list)
    stdout: str = ""   # "text" or "json:key,key" when standard output is the result
    opens: bool = False  # this command only opens the input: when that fails cleanly, the rest would too


def table():
    bank_out = lambda name, kind: [Out(name, kind, "input")]
    song = lambda j, *extra: ["render", j.song, j.out("r.wav"), "--bank", j.input] + list(extra)
    return [
        Command("info-json", BANKS, lambda j: ["info", j.input, "--json"], stdout="json:file,fileType,presets,samples",
                opens=True),
        Command("info", BANKS, lambda j: ["info", j.input], stdout="text"),
        Command("dump-json", BANKS, lambda j: ["dump", j.input, "--json"], stdout="json:presets,instruments,samples"),
        Command("convert-sf2", BANKS, lambda j: ["convert", j.input, j.out("out.sf2")], bank_out("out.sf2", "sf2")),
        Command("convert-snap", BANKS, lambda j: ["convert", j.input, j.out("out.snap")],
                bank_out("out.snap", "bank")),
        Command("convert-sfqp", BANKS, lambda j: ["convert", j.input, j.out("out.sfqp")],
                bank_out("out.sfqp", "bank")),
        Command("export-sample", BANKS, lambda j: ["export-sample", j.input, str(j.params.get("sample", 0)),
                                                   j.out("s.raw")] + (["--24"] if j.params.get("bits24") else []),
                [Out("s.raw", "raw", "input")]),
        Command("copy-presets", BANKS, lambda j: ["copy-presets", j.input, j.out("copy.sf2")],
                bank_out("copy.sf2", "sf2")),
        Command("pitch-detect-json", BANKS, lambda j: ["pitch-detect", j.input, "--json"], stdout="json:"),
        Command("pitch-shift", BANKS, lambda j: ["pitch-shift", j.input, j.out("p.sf2"), "--sample",
                                                 str(j.params.get("sample", 0)), "--semitones", "-1"],
                bank_out("p.sf2", "sf2")),
        Command("add-silence", BANKS, lambda j: ["add-silence", j.input, j.out("s.sf2"), "--sample",
                                                 str(j.params.get("sample", 0)), "--at", "start", "--frames", "1000",
                                                 "--loop", "later"], bank_out("s.sf2", "sf2")),
        Command("trim-to-loop", BANKS, lambda j: ["trim-to-loop", j.input, j.out("t.sf2"), "--sample",
                                                  str(j.params.get("sample", 0))], bank_out("t.sf2", "sf2")),
        Command("export-wav", BANKS, lambda j: ["export-wav", j.input, str(j.params.get("sample", 0)),
                                                j.out("e.wav"), "--stereo"], [Out("e.wav", "raw", "input")]),
        Command("note", BANKS, lambda j: ["note", j.input, j.out("n.wav"), "--preset", j.params.get("preset", "0:0"),
                                          "--chord", "36,60,84", "--hold", "0.3", "--tail", "0.2"],
                [Out("n.wav", "wav", 16 * MB)]),
        Command("render-bank", BANKS, lambda j: song(j, "--range", "1:2"), [Out("r.wav", "wav", 64 * MB)]),
        Command("unpack", ("sfqp",), lambda j: ["unpack", j.input, j.out("u.sf2")], bank_out("u.sf2", "sf2")),
        Command("add-samples", ("wav",), lambda j: ["add-samples", j.bank, j.out("a.sf2"), j.input],
                bank_out("a.sf2", "sf2")),
        Command("add-samples-snap", ("wav",), lambda j: ["add-samples", j.bank, j.out("a.snap"), j.input],
                bank_out("a.snap", "bank")),
        Command("add-samples-replace", ("wav",), lambda j: ["add-samples", j.bank, j.out("r.sf2"), j.input,
                                                            "--on-duplicate", "replace"], bank_out("r.sf2", "sf2")),
        Command("midi-info-json", ("midi",), lambda j: ["midi-info", j.input, "--json"],
                stdout="json:format,ppqn,tracks", opens=True),
        Command("midi-info", ("midi",), lambda j: ["midi-info", j.input], stdout="text"),
        Command("render", ("midi",), lambda j: ["render", j.input, j.out("r.wav"), "--bank", j.bank],
                [Out("r.wav", "wav", 256 * MB)]),
        Command("render-range", ("midi",), lambda j: ["render", j.input, j.out("r.wav"), "--bank", j.bank,
                                                      "--range", "1:3"], [Out("r.wav", "wav", 64 * MB)]),
        Command("render-beats", ("midi",), lambda j: ["render", j.input, j.out("r.wav"), "--bank", j.bank,
                                                      "--range", "2.2:4", "--reverb", "off", "--interp", "better"],
                [Out("r.wav", "wav", 64 * MB)]),
    ]


def for_format(fmt, only=None):
    return [c for c in table() if fmt in c.formats and (not only or c.name in only)]
