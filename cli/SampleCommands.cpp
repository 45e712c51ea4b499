// pitch-detect, resample, pitch-shift, export-wav, add-silence and trim-to-loop: the wave view's
// sample tools on the command line. Commands that change a bank save it like convert.
#include "ArgParsing.h"
#include "Commands.h"
#include "DspTexts.h"
#include "GenCatalogue.h"
#include "JsonWriter.h"
#include "PitchAnalysis.h"
#include "PitchChange.h"
#include "SampleRate.h"
#include "Sf2Riff.h"
#include "Silence.h"
#include "TrimToLoop.h"
#include "WavExport.h"
#include "WorkingCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zelto::cli {
namespace {

// Takes the value-less flags out of the arguments.
void TakeFlags(TArgs& args, const std::vector<std::string>& offered, std::vector<std::string>& given)
{
  // Arguments that are not offered flags keep their order in rest. A flag given twice is pushed to
  // given twice.
  TArgs rest;
  for (const std::string& a : args) {
    if (std::find(offered.begin(), offered.end(), a) != offered.end())
      given.push_back(a);
    else
      rest.push_back(a);
  }
  args = std::move(rest);
}

bool Has(const std::vector<std::string>& given, const char* flag)
{
  return std::find(given.begin(), given.end(), flag) != given.end();
}

// The sample at an index of the bank; nullptr after saying so.
RSampleData SampleOrSay(TSf2Riff& bank, long index, const std::string& fileName)
{
  // The index is range-checked before GetRSampleData is called. Negative or too-large indexes give
  // nullptr, and so does an index whose slot holds no sample; one message covers both cases.
  RSampleData sd = index >= 0 && index < bank.NumWavSamples() ? bank.GetRSampleData(static_cast<int>(index)) : nullptr;
  if (!sd)
    std::fprintf(stderr, "zelto-cli: no sample %ld in %s\n", index, fileName.c_str());
  return sd;
}

// Prints the message and returns ExitFailed, so a caller can return its result directly.
int CannotRead(long index)
{
  std::fprintf(stderr, "zelto-cli: the data of sample %ld could not be read\n", index);
  return ExitFailed;
}

// The sample's stereo partner when there is one in the bank.
RSampleData PartnerOf(TSf2Riff& bank, RSampleData sd)
{
  // A link that is null, points back to the sample itself, or names a sample the bank does not
  // hold counts as no partner.
  return sd->SampleLink && sd->SampleLink != sd && bank.HasSample(sd->SampleLink) ? sd->SampleLink : nullptr;
}

// Writes one object per sample. "detected" is null when the analysis found no pitch, and otherwise
// holds the frequency, key, note name, correction and peak bin.
void AnalysisJson(TJsonWriter& j, int index, const RSampleData0bj& s, const TPitchAnalysis& a)
{
  j.BeginObject();
  j.Key("index").Int(index);
  j.Key("name").String(s.SName.view());
  j.Key("rate").Int(s.SampleRate);
  j.Key("rootKey").Int(s.OriginalKey);
  j.Key("correction").Int(s.Correction);
  // FSize is widened to int64_t before doubling, so the product cannot overflow int.
  j.Key("analysisLength").Int(2 * static_cast<int64_t>(a.FSize));
  if (a.Found()) {
    j.Key("detected").BeginObject();
    j.Key("frequency").Real(a.FFTFreq, 2);
    j.Key("key").Int(a.FFTRootKey);
    j.Key("note").String(LongNoteName(a.FFTRootKey));
    j.Key("correction").Int(a.FFTCorr);
    j.Key("peakBin").Int(a.FMax1_I);
    j.EndObject();
  } else {
    j.Key("detected").Null();
  }
  j.EndObject();
}

}  // namespace

// Takes one bank file, an optional --sample index and the --json flag. It analyses every sample,
// or only the one given, and prints a line or JSON object for each.
int PitchDetectCommand(const TArgs& arguments)
{
  TArgs args = arguments;
  std::vector<std::string> flags, files;
  TakeFlags(args, {"--json"}, flags);
  std::optional<long> only;
  if (!WalkArguments(args, files, [&](const std::string& name, const std::string& value) {
        // The only option taking a value is --sample. Any other option, or an index outside
        // 0..65535, fails with ExitUsage.
        return name == "--sample" && (only = ParseInt(value, 0, 65535)).has_value();
      }) ||
      files.size() != 1)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  const bool json = Has(flags, "--json");
  TJsonWriter j;
  j.BeginArray();
  // With an empty bank, last is -1 and the loop never runs; the JSON output is then an empty
  // array.
  int first = 0, last = bank->NumWavSamples() - 1;
  if (only) {
    // With --sample, a missing index fails here with a message, instead of being skipped silently
    // like empty slots in the loop.
    if (!SampleOrSay(*bank, *only, files[0]))
      return ExitFailed;
    first = last = static_cast<int>(*only);
  }
  int unreadable = 0;
  for (int i = first; i <= last; ++i) {
    RSampleData sd = bank->GetRSampleData(i);
    if (!sd)
      continue;
    bool failed = false;
    // An unreadable sample is counted but still reported. The command finishes the whole range
    // before failing.
    const TPitchAnalysis a = CalcFFT(*bank, sd, -1, &failed);
    unreadable += failed ? 1 : 0;
    if (json)
      AnalysisJson(j, i, *sd, a);
    else
      std::printf("%d %s: %s (root key %d, correction %d)\n", i, sd->SName.str().c_str(), PitchAnalysisText(a).c_str(),
                  sd->OriginalKey, sd->Correction);
  }
  // The array is always closed, but it is printed only with --json.
  j.EndArray();
  if (json)
    std::printf("%s\n", j.Text().c_str());
  if (unreadable > 0) {
    std::fprintf(stderr, "zelto-cli: the data of %d sample%s could not be read\n", unreadable, unreadable == 1 ? "" : "s");
    return ExitFailed;
  }
  return ExitOk;
}

// --rate (1000..384000) is required. Without --sample, every sample of the bank is resampled, and
// the result is saved as the second file.
int ResampleCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files;
  std::optional<long> rate, only;
  if (!WalkArguments(args, files, [&](const std::string& name, const std::string& value) {
        if (name == "--rate")
          return (rate = ParseInt(value, 1000, 384000)).has_value();
        return name == "--sample" && (only = ParseInt(value, 0, 65535)).has_value();
      }) ||
      files.size() != 2 || !rate)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  const auto target = static_cast<uint32_t>(*rate);
  if (only) {
    RSampleData sd = SampleOrSay(*bank, *only, files[0]);
    if (!sd)
      return ExitFailed;
    if (!ChangeSampleRate(*bank, sd, target))
      return CannotRead(*only);
  } else if (ChangeAllSampleRates(*bank, target) < 0) {
    return ExitFailed;
  }
  return SaveBankAs(*bank, files[1], false, terminal);
}

// Needs --sample and --semitones (-127..127, fractions allowed), plus the input and output bank
// files.
int PitchShiftCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files;
  std::optional<long> only;
  std::optional<double> semitones;
  if (!WalkArguments(args, files, [&](const std::string& name, const std::string& value) {
        if (name == "--semitones")
          return (semitones = ParseNumber(value, -127, 127)).has_value();
        return name == "--sample" && (only = ParseInt(value, 0, 65535)).has_value();
      }) ||
      files.size() != 2 || !only || !semitones)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  RSampleData sd = SampleOrSay(*bank, *only, files[0]);
  if (!sd)
    return ExitFailed;
  if (sd->IsRomSample() || sd->NumSamples == 0)
    return CannotRead(*only);
  // Whole semitones move the root key; the cents that remain are the tool's correction.
  const long cents = std::lround(*semitones * 100);
  // Integer division truncates toward zero. For 2.37, cents is 237, so the root rises by 2 and the
  // correction is 37. For -1.5, cents is -150, so the root falls by 1 and the correction is -50.
  const int newRoot = sd->OriginalKey + static_cast<int>(cents / 100);
  if (newRoot < 0 || newRoot > 127) {
    std::fprintf(stderr, "zelto-cli: the new root key %d lies outside 0..127\n", newRoot);
    return ExitFailed;
  }
  // Without this preset answer, the terminal would answer No to the "saved immediately" question.
  terminal.SetAnswer(dsptext::SavedImmediately, mrYes);  // the command line asked for it
  switch (ChangePitch(*bank, sd, newRoot, static_cast<int>(cents % 100), true)) {
  case pcChanged: break;
  // When there is nothing to change, the output bank file is not written at all.
  case pcNothingToDo: return ExitOk;
  case pcCancelled:
  case pcFailed: return ExitFailed;
  }
  return SaveBankAs(*bank, files[1], false, terminal);
}

// Takes exactly three positional arguments: the bank, the sample index and the WAV file name.
// --stereo is the only flag.
int ExportWavCommand(const TArgs& arguments)
{
  TArgs args = arguments;
  std::vector<std::string> flags;
  TakeFlags(args, {"--stereo"}, flags);
  // After the flags are taken out, any remaining argument beginning with "--" is an unknown
  // option.
  if (args.size() != 3 || std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.starts_with("--"); }))
    return ExitUsage;
  const auto index = ParseInt(args[1], 0, 65535);
  if (!index)
    return ExitUsage;
  auto bank = OpenBank(args[0]);
  if (!bank)
    return ExitFailed;
  RSampleData sd = SampleOrSay(*bank, *index, args[0]);
  if (!sd)
    return ExitFailed;
  // --stereo on a sample without a partner still exports, as mono, with a warning.
  RSampleData partner = Has(flags, "--stereo") ? StereoExportPartner(*bank, sd) : nullptr;
  if (Has(flags, "--stereo") && !partner)
    std::fprintf(stderr, "zelto-cli: sample %ld is not one of a stereo pair; exported as mono\n", *index);
  // This check comes after the stereo warning, so a ROM or empty sample fails even when a partner
  // was found.
  if (sd->IsRomSample() || sd->NumSamples == 0)
    return CannotRead(*index);
  return ExportWav(*bank, sd, partner, sd->Startloop, sd->Endloop, args[2]) ? ExitOk : ExitFailed;
}

// --at (start, end or loop) and --sample are required. --frames (1..0x7FFFFFFF) is required unless
// --at is loop. --loop is keep, silence or later and defaults to no move.
int AddSilenceCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files;
  std::optional<long> only, frames;
  std::optional<TSilencePlace> place;
  TSilenceLoop loop = slNoMove;
  if (!WalkArguments(args, files, [&](const std::string& name, const std::string& value) {
        if (name == "--sample")
          return (only = ParseInt(value, 0, 65535)).has_value();
        if (name == "--frames")
          return (frames = ParseInt(value, 1, 0x7FFFFFFF)).has_value();
        if (name == "--at") {
          if (value == "start" || value == "end" || value == "loop")
            place = value == "start" ? spBeginning : value == "end" ? spEnd : spLoopRegion;
          return place.has_value();
        }
        if (name == "--loop") {
          // Any unknown value maps to slNoMove here, but the line after rejects it anyway.
          loop = value == "silence" ? slToSilence : value == "later" ? slTowardsEnd : slNoMove;
          return value == "keep" || value == "silence" || value == "later";
        }
        return false;
      }) ||
      files.size() != 2 || !only || !place || (*place != spLoopRegion && !frames))
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  RSampleData sd = SampleOrSay(*bank, *only, files[0]);
  if (!sd)
    return ExitFailed;
  // Both channels of a pair get the same silence, so that they stay aligned.
  for (RSampleData s : {sd, PartnerOf(*bank, sd)}) {
    // A sample without a partner leaves a null second entry, which is skipped.
    if (!s)
      continue;
    TSampleWorkingCopy copy = MakeWorkingCopy(*s);
    // frames may be absent for the loop region, and 0 is passed then. The working copy is
    // committed only when AddSilence succeeds.
    if (!AddSilence(*bank, s, copy, *place, static_cast<uint32_t>(frames.value_or(0)), loop) ||
        !CommitWorkingCopy(*bank, s, copy))
      return s == sd ? CannotRead(*only) : ExitFailed;
  }
  return SaveBankAs(*bank, files[1], false, terminal);
}

int TrimToLoopCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files;
  std::optional<long> only;
  if (!WalkArguments(args, files, [&](const std::string& name, const std::string& value) {
        return name == "--sample" && (only = ParseInt(value, 0, 65535)).has_value();
      }) ||
      files.size() != 2 || !only)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  RSampleData sd = SampleOrSay(*bank, *only, files[0]);
  if (!sd)
    return ExitFailed;
  RSampleData partner = PartnerOf(*bank, sd);
  TSampleWorkingCopy copy = MakeWorkingCopy(*sd);
  std::optional<TSampleWorkingCopy> partnerCopy;
  if (partner)
    partnerCopy = MakeWorkingCopy(*partner);
  // The partner's working copy is passed only when there is a partner, so both channels are
  // trimmed together.
  if (!TrimToLoop(*bank, sd, copy, partnerCopy ? &*partnerCopy : nullptr))
    return ExitFailed;
  // Commits happen only after the trim succeeded. The chosen sample is committed first, then the
  // partner.
  if (!CommitWorkingCopy(*bank, sd, copy) || (partner && !CommitWorkingCopy(*bank, partner, *partnerCopy)))
    return CannotRead(*only);
  return SaveBankAs(*bank, files[1], false, terminal);
}

}  // namespace zelto::cli
