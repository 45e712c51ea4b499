"""Exit 0 when FluidSynth loads the SoundFont given, 1 when it refuses it, 3 when FluidSynth is missing.
Run in a process of its own, so a FluidSynth crash cannot take the sweep with it."""
import ctypes
import ctypes.util
import sys


def main(path):
    name = ctypes.util.find_library("fluidsynth")
    try:
        lib = ctypes.CDLL(name or "libfluidsynth.so.3")
    except OSError:
        return 3
    lib.new_fluid_settings.restype = ctypes.c_void_p
    lib.new_fluid_synth.restype = ctypes.c_void_p
    lib.new_fluid_synth.argtypes = [ctypes.c_void_p]
    lib.fluid_synth_sfload.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.fluid_synth_sfcount.argtypes = [ctypes.c_void_p]
    settings = lib.new_fluid_settings()
    synth = lib.new_fluid_synth(settings)
    loaded = lib.fluid_synth_sfload(synth, path.encode(), 0)
    # FluidSynth answers -1 (FLUID_FAILED) and keeps no bank when the load fails.
    return 0 if loaded >= 0 and lib.fluid_synth_sfcount(synth) == 1 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
