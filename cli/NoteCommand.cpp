// note: renders one note or a chord of a preset, held and then released, into a WAV file.
#include "ArgParsing.h"
#include "Commands.h"
#include "MVerb.h"
#include "OfflineRenderer.h"
#include "Sf2Riff.h"
#include "WavWriter.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace zelto::cli {
namespace {

// Hold and tail times are limited to 0..3600 seconds; any text outside that range or not a number
// gives nullopt, which rejects the option.
std::optional<double> ParseSeconds(const std::string& text) { return ParseNumber(text, 0, 3600); }

}  // namespace

// Needs exactly two file names (the bank first, the WAV file second), a --preset, and a --key or
// --chord. It returns ExitUsage for bad arguments and ExitFailed when the bank, preset, render or
// write fails.
int NoteCommand(const TArgs& args)
{
  std::vector<std::string> files;
  TNoteRenderJob job;
  std::optional<int> bankNumber, program;
  bool haveKey = false;
  // The callback returns false to reject an option, which makes WalkArguments fail and the command
  // exit with ExitUsage. The remaining arguments are collected in files.
  const bool parsed = WalkArguments(args, files, [&](const std::string& a, const std::string& value) {
    if (a == "--preset") {
      if (!ParsePresetNumber(value, bankNumber, program))
        return false;
    } else if (a == "--key") {
      auto k = ParseInt(value, 0, 127);
      if (!k)
        return false;
      // A --key replaces whatever keys an earlier --key or --chord set, so the last of these
      // options wins.
      job.Keys = {static_cast<int>(*k)};
      haveKey = true;
    } else if (a == "--chord") {
      // The chord also replaces earlier keys. For example, "60,64,67" gives three keys, and every
      // item must lie in 0..127.
      job.Keys.clear();
      std::stringstream list(value);
      std::string item;
      while (std::getline(list, item, ',')) {
        auto k = ParseInt(item, 0, 127);
        if (!k)
          return false;
        job.Keys.push_back(static_cast<int>(*k));
      }
      // An empty value yields no items and is rejected here.
      if (job.Keys.empty())
        return false;
      haveKey = true;
    } else if (a == "--vel") {
      auto v = ParseInt(value, 1, 127);
      if (!v)
        return false;
      job.Velocity = static_cast<int>(*v);
    } else if (a == "--hold" || a == "--tail") {
      // Hold and tail share the same seconds range, and each sets only its own field.
      auto s = ParseSeconds(value);
      if (!s)
        return false;
      (a == "--hold" ? job.HoldSeconds : job.TailSeconds) = *s;
    } else if (a == "--interp") {
      auto i = ParseInterpolation(value);
      if (!i)
        return false;
      job.Interpolation = *i;
    } else if (a == "--reverb") {
      auto r = ParseReverb(value);
      if (!r)
        return false;
      job.ReverbProgram = *r;
    } else {
      return false;
    }
    return true;
  });
  if (!parsed)
    return ExitUsage;
  if (files.size() != 2 || !program || !haveKey)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  const RPresetData preset = FindPresetOrSay(*bank, *bankNumber, *program, files[0]);
  if (!preset)
    return ExitFailed;
  job.Preset = preset;
  std::vector<int16_t> frames;
  if (!RenderNotes(job, frames)) {
    std::fprintf(stderr, "zelto-cli: preset %d:%d has no sound for these keys and velocity\n", *bankNumber, *program);
    return ExitFailed;
  }
  // frames holds interleaved left/right values, so the frame count is half its size: 88200 values
  // make 44100 frames.
  if (!WriteWav16Stereo(files[1], frames.data(), frames.size() / 2, job.OutputRate)) {
    std::fprintf(stderr, "zelto-cli: could not write %s\n", files[1].c_str());
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace zelto::cli
