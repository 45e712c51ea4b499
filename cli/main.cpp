// zelto-cli: the bank tools on the command line.
#include "Commands.h"
#include "TempFiles.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelto::cli {

struct TCommand {
  const char* Name;
  const char* Usage;
  std::function<int(const TArgs&)> Run;
  // The command's exit code 2 is not only for bad arguments (diff's "trouble"): it says so itself.
  bool OwnUsage = false;
};

TTerminalInterface Terminal;

const std::vector<TCommand>& Commands()
{
  static const std::vector<TCommand> commands = {
      {"info", "info FILE [--json]                    file type, versions, INFO strings and counts", InfoCommand},
      {"dump", "dump FILE [--json]                    every preset, instrument and sample as read", DumpCommand},
      {"convert",
       "convert IN OUT [--backup] [--quality high|medium]   save IN as OUT (the extension picks the kind;\n"
       "       the quality is that of a compressed container, .sfqp, high by default)",
       [](const TArgs& args) { return ConvertWithQualityCommand(args, Terminal); }},
      {"unpack", "unpack IN.sfqp OUT.sf2                a compressed container unpacked into a SoundFont 2 bank",
       UnpackCommand},
      {"export-sample", "export-sample FILE INDEX OUT.raw [--24]  a sample's points as raw little-endian PCM",
       ExportSampleCommand},
      {"note",
       "note BANK OUT.wav --preset BANK:PROG (--key K | --chord K1,K2,...) [--vel V] [--hold SECONDS] [--tail SECONDS]\n"
       "       [--interp normal|better] [--reverb PROGRAM|off]   one note or chord, held then released, as a WAV file",
       NoteCommand},
      {"copy-presets", "copy-presets IN OUT                   copy every preset of IN into a new bank OUT",
       CopyPresetsCommand},
      {"add-samples",
       "add-samples IN OUT FILE.wav... [--on-duplicate replace|new-name|copy|skip]\n"
       "       each WAV file as a sample (or a left/right pair) of IN, saved as OUT; names that exist are only\n"
       "       checked with --on-duplicate",
       [](const TArgs& args) { return AddSamplesCommand(args, Terminal); }},
      {"render",
       "render FILE.mid OUT.wav --bank BANK [--bank BANK2 ...] [--range FROM:TO] [--workers N]\n"
       "       [--reverb PROGRAM|off] [--volume DB] [--interp normal|better]   the song through the banks as a\n"
       "       16-bit stereo WAV file; FROM and TO are bars (BAR or BAR.BEAT), either may be left out",
       RenderCommand},
      {"play", "play FILE.mid --bank BANK [--bank BANK2 ...] [--reverb PROGRAM|off] [--volume DB]\n"
               "       the song to the default audio output until its end or Ctrl+C",
       PlayCommand},
      {"midi-info",
       "midi-info FILE.mid [--json]           format, PPQN, tracks (names, channels, notes, programs), tempo\n"
       "       changes, time signatures, length in seconds and bars",
       MidiInfoCommand},
      {"autosort",
       "autosort IN OUT [--instrument N] [--json]   the splits of every instrument (or instrument N) sorted\n"
       "       by key range, saved as OUT",
       [](const TArgs& args) { return SplitToolCommand("autosort", args, Terminal); }},
      {"remove-defaults",
       "remove-defaults IN OUT [--instrument N] [--json]   split values equal to the default that the\n"
       "       global split does not override removed, saved as OUT",
       [](const TArgs& args) { return SplitToolCommand("remove-defaults", args, Terminal); }},
      {"move-to-global",
       "move-to-global IN OUT [--instrument N] [--json]   values every split has alike moved into the\n"
       "       global split, saved as OUT",
       [](const TArgs& args) { return SplitToolCommand("move-to-global", args, Terminal); }},
      {"find-dups",
       "find-dups IN [OUT --replace-all] [--json]   pairs of samples with the same data; with --replace-all\n"
       "       every split plays the first sample of its pair, saved as OUT (purge removes the rest)",
       [](const TArgs& args) { return FindDupsCommand(args, Terminal); }},
      {"purge",
       "purge IN OUT [--json]                 instruments and samples nothing uses removed, saved as OUT",
       [](const TArgs& args) { return PurgeCommand(args, Terminal); }},
      {"purge-igens",
       "purge-igens IN OUT [--json]           values every split of an instrument has alike moved into its\n"
       "       global split, saved as OUT",
       [](const TArgs& args) { return PurgeIgensCommand(args, Terminal); }},
      {"autoname",
       "autoname IN OUT samples|instruments|presets [--extended] [--json]   systematic names (presets\n"
       "       \"BBB:PPP\", with --extended followed by the old name), saved as OUT",
       [](const TArgs& args) { return AutonameCommand(args, Terminal); }},
      {"change-bank",
       "change-bank IN OUT --from B --to B [--conflict keep|overwrite|first-free] [--json]   the presets\n"
       "       of bank B moved to another bank, saved as OUT",
       [](const TArgs& args) { return ChangeBankCommand(args, Terminal); }},
      {"change-param",
       "change-param IN OUT --gen N (--value V | --erase) [--json]   generator N removed from every split\n"
       "       and, with --value, set in every instrument's global split, saved as OUT",
       [](const TArgs& args) { return ChangeParamCommand(args, Terminal); }},
      {"check-links",
       "check-links IN OUT [--json]           stereo samples linked again by their names, saved as OUT",
       [](const TArgs& args) { return CheckLinksCommand(args, Terminal); }},
      {"devices", "devices [--json]                      the audio outputs with their devices, endpoints and ports, and which work",
       DevicesCommand},
      {"live",
       "live BANK --preset BANK:PROG [--output default|bridge|jack] [--seconds S] [--lead-in S] [--vel V]\n"
       "       [--volume DB] [--buffer FRAMES] [--latency BLOCKS] [--device PCM] [--endpoint NAME] [--voices N]\n"
       "       the live synthesizer playing a short phrase of notes and controllers, then stopping (with N voices\n"
       "       held under it, the render time per pass is reported)",
       LiveCommand},
      {"pitch-detect",
       "pitch-detect BANK [--sample N] [--json]  the key and correction each sample's spectrum suggests",
       PitchDetectCommand},
      {"resample",
       "resample IN OUT --rate R [--sample N]   every sample (or sample N with its stereo partner) resampled to\n"
       "       R Hz, loops and the splits' address offsets following, saved as OUT",
       [](const TArgs& args) { return ResampleCommand(args, Terminal); }},
      {"pitch-shift",
       "pitch-shift IN OUT --sample N --semitones S   sample N (with its partner) resampled to sound S semitones\n"
       "       higher (lower when negative; cents as decimals), its root key moved by the whole semitones",
       [](const TArgs& args) { return PitchShiftCommand(args, Terminal); }},
      {"export-wav",
       "export-wav BANK INDEX OUT.wav [--stereo]   a sample (or its stereo pair) as a 16-bit WAV file, the loop\n"
       "       as two cue points",
       ExportWavCommand},
      {"add-silence",
       "add-silence IN OUT --sample N --at start|end|loop [--frames F] [--loop keep|silence|later]\n"
       "       F silent frames before or after sample N (and its partner), or its loop region cleared; the loop\n"
       "       stays, moves into the new silence, or (at the start) moves later with the sound",
       [](const TArgs& args) { return AddSilenceCommand(args, Terminal); }},
      {"trim-to-loop",
       "trim-to-loop IN OUT --sample N          sample N (and its partner) cut ten frames after the loop end;\n"
       "       refused when an instrument plays it without a loop or on to its end",
       [](const TArgs& args) { return TrimToLoopCommand(args, Terminal); }},
      {"defs-export",
       "defs-export BANK OUT.csv [--samples DIR]   the bank as a definitions file; with --samples every sample as a\n"
       "       mono WAV file in DIR, which the file's search path names",
       DefsExportCommand},
      {"defs-import",
       "defs-import IN.csv OUT.sf2 [--into BANK] [--replace]   a definitions file read into a new bank (or into BANK)\n"
       "       and saved as OUT; presets that exist are kept unless --replace; on any error nothing is saved",
       [](const TArgs& args) { return DefsImportCommand(args, Terminal); }},
      {"presets-as-files",
       "presets-as-files BANK DIR             every preset as a bank of its own, DIR/BBB-PPP-name.sf2",
       PresetsAsFilesCommand},
      {"diff",
       "diff A B [--json]                     what differs between two banks: INFO texts, presets (by bank:preset),\n"
       "       layers, instruments and samples (by name), splits, generators and modulators with old and new values,\n"
       "       sample headers and a digest of their points; exit 0 when equal, 1 when different, 2 on trouble",
       DiffCommand, true},
  };
  return commands;
}

void PrintUsage(FILE* out)
{
  std::fprintf(out, "usage: zelto-cli COMMAND ARGS...\n\ncommands:\n");
  for (const TCommand& c : Commands())
    std::fprintf(out, "  %s\n", c.Usage);
}

static int Main(int argc, char** argv)
{
  if (argc < 2) {
    PrintUsage(stderr);
    return ExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return ExitOk;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const TCommand& c : Commands()) {
    if (name != c.Name)
      continue;
    const int code = c.Run(args);
    if (code == ExitUsage && !c.OwnUsage)
      std::fprintf(stderr, "usage: zelto-cli %s\n", c.Usage);
    return code;
  }
  std::fprintf(stderr, "zelto-cli: unknown command '%s'\n", name.c_str());
  PrintUsage(stderr);
  return ExitUsage;
}

}  // namespace zelto::cli

int main(int argc, char** argv)
{
  zelto::SetUserInterface(&zelto::cli::Terminal);
  // Temporary audio files of this run go with it, on every way out.
  struct TTempCleanup {
    ~TTempCleanup() { zelto::DeleteTempFiles(); }
  } cleanup;
  try {
    return zelto::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelto-cli: %s\n", e.what());
    return 1;
  }
}
