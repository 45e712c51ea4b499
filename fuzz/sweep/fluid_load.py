"""Loads SoundFonts with FluidSynth: for each path read from standard input, one line back: "ok", "refused
<FluidSynth's error>" or, when FluidSynth is not installed, "missing". A process of its own, so that a
FluidSynth crash cannot take the sweep with it."""
import ctypes
import ctypes.util
import sys

FLUID_ERR = 1
LOG = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p)


def open_library():
    try:
        lib = ctypes.CDLL(ctypes.util.find_library("fluidsynth") or "libfluidsynth.so.3")
    except OSError:
        return None
    lib.new_fluid_settings.restype = ctypes.c_void_p
    lib.new_fluid_synth.restype = ctypes.c_void_p
    lib.new_fluid_synth.argtypes = [ctypes.c_void_p]
    lib.delete_fluid_synth.argtypes = [ctypes.c_void_p]
    lib.fluid_synth_sfload.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.fluid_synth_sfcount.argtypes = [ctypes.c_void_p]
    lib.fluid_set_log_function.argtypes = [ctypes.c_int, LOG, ctypes.c_void_p]
    return lib


def main():
    lib = open_library()
    said = []
    keep = LOG(lambda level, message, data: said.append(message.decode(errors="replace")))
    if lib:
        for level in range(5):
            lib.fluid_set_log_function(level, keep, None)
        settings = lib.new_fluid_settings()
    for line in sys.stdin:
        path = line.rstrip("\n")
        if not lib:
            print("missing", flush=True)
            continue
        said.clear()
        synth = lib.new_fluid_synth(settings)
        loaded = lib.fluid_synth_sfload(synth, path.encode(), 0)
        # FluidSynth answers -1 (FLUID_FAILED) and keeps no bank when the load fails.
        ok = loaded >= 0 and lib.fluid_synth_sfcount(synth) == 1
        lib.delete_fluid_synth(synth)
        print("ok" if ok else "refused " + (" | ".join(said) or "without a message").replace("\n", " "), flush=True)


if __name__ == "__main__":
    main()
