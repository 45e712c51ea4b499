// note: renders one note or a chord of a preset, held and then released, into a WAV file.
#include "ArgParsing.h"
#include "Commands.h"
#include "MVerb.h"
#include "OfflineRenderer.h"
#include "Sf2Riff.h"
#include "WavWriter.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace zelto::cli {
namespace {

std::optional<double> ParseSeconds(const std::string& text) { return ParseNumber(text, 0, 3600); }

std::string Lower(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A reverb program by name or number 0..4; -1 for "off".
std::optional<int> ParseReverb(const std::string& text)
{
  if (Lower(text) == "off")
    return -1;
  for (int i = 0; i < NumReverbPrograms; ++i)
    if (Lower(text) == Lower(ReverbProgramNames[i]))
      return i;
  if (auto n = ParseInt(text, 0, NumReverbPrograms - 1))
    return static_cast<int>(*n);
  return std::nullopt;
}

}  // namespace

int NoteCommand(const TArgs& args)
{
  std::vector<std::string> files;
  TNoteRenderJob job;
  std::optional<int> bankNumber, program;
  bool haveKey = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      files.push_back(a);
      continue;
    }
    if (i + 1 >= args.size())
      return ExitUsage;
    const std::string& value = args[++i];
    if (a == "--preset") {
      int b = 0, p = 0;
      if (!ParsePresetNumber(value, b, p))
        return ExitUsage;
      bankNumber = b;
      program = p;
    } else if (a == "--key") {
      auto k = ParseInt(value, 0, 127);
      if (!k)
        return ExitUsage;
      job.Keys = {static_cast<int>(*k)};
      haveKey = true;
    } else if (a == "--chord") {
      job.Keys.clear();
      std::stringstream list(value);
      std::string item;
      while (std::getline(list, item, ',')) {
        auto k = ParseInt(item, 0, 127);
        if (!k)
          return ExitUsage;
        job.Keys.push_back(static_cast<int>(*k));
      }
      if (job.Keys.empty())
        return ExitUsage;
      haveKey = true;
    } else if (a == "--vel") {
      auto v = ParseInt(value, 1, 127);
      if (!v)
        return ExitUsage;
      job.Velocity = static_cast<int>(*v);
    } else if (a == "--hold" || a == "--tail") {
      auto s = ParseSeconds(value);
      if (!s)
        return ExitUsage;
      (a == "--hold" ? job.HoldSeconds : job.TailSeconds) = *s;
    } else if (a == "--interp") {
      if (value == "normal")
        job.Interpolation = ipNormal;
      else if (value == "better")
        job.Interpolation = ipBetter;
      else
        return ExitUsage;
    } else if (a == "--reverb") {
      auto r = ParseReverb(value);
      if (!r)
        return ExitUsage;
      job.ReverbProgram = *r;
    } else {
      return ExitUsage;
    }
  }
  if (files.size() != 2 || !program || !haveKey)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  RPresetData preset = nullptr;
  if (!bank->FindPreset(*bankNumber, *program, preset)) {
    std::fprintf(stderr, "zelto-cli: no preset %d:%d in %s\n", *bankNumber, *program, files[0].c_str());
    return ExitFailed;
  }
  job.Preset = preset;
  std::vector<int16_t> frames;
  if (!RenderNotes(job, frames)) {
    std::fprintf(stderr, "zelto-cli: preset %d:%d has no sound for these keys and velocity\n", *bankNumber, *program);
    return ExitFailed;
  }
  if (!WriteWav16Stereo(files[1], frames.data(), frames.size() / 2, job.OutputRate)) {
    std::fprintf(stderr, "zelto-cli: could not write %s\n", files[1].c_str());
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace zelto::cli
