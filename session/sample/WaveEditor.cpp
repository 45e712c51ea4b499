/*
 * Edits one sample of the current bank for the wave view. ShowSampleData loads a sample and its
 * stereo partner, takes working copies of their headers and frames, and builds the summaries and
 * the analysis. The loop, root key and smooth-loop tools then change the working copy and the
 * FLoopStart/FLoopEnd pair, marking header or wave edits pending. UpdateSoundFont and
 * UpdateWaveData write these into the document through FSession.Edit, and CheckSaveState asks
 * about them before another sample is shown. Zoom and scrolling keep the window
 * FViewStart..FViewStop inside the frames or the spectrum, and PreviewSound gives the player its
 * own copies of the frames.
 */
#include "WaveEditor.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zelto {
namespace {

// The amount as the split defines it (signed), or nothing.
bool Defined(const RInstGenData& split, int gen, int& value)
{
  uint16_t amount = 0;
  if (!split.GetIGEN(gen, amount))
    return false;
  // The 16-bit amount is read as signed: 0xFFF6 gives -10.
  value = static_cast<int16_t>(amount);
  return true;
}

bool ParseInt(const std::string& text, long& value)
{
  // Spaces are allowed only around the number. "12 " parses, while "12a" and "" do not; an
  // out-of-range number saturates as strtol does.
  char* end = nullptr;
  const char* begin = text.c_str();
  while (*begin == ' ')
    ++begin;
  if (!*begin)
    return false;
  value = std::strtol(begin, &end, 10);
  while (end && *end == ' ')
    ++end;
  return end && *end == 0;
}

}  // namespace

double KeyFrequency(int key, int cents)
{
  // 8.176 Hz is key 0, and each 12 keys double it: key 60 with 0 cents gives about 261.6 Hz.
  return 8.176 * std::pow(2.0, key / 12.0 + cents / 1200.0);
}

std::string SampleTypeText(uint16_t type)
{
  // The high bit marks ROM, and the low bits must be exactly one of the four kinds. For example,
  // 0x8001 gives "ROM, Mono" and 3 gives "".
  const bool rom = (type & 0x8000) != 0;
  const char* kind = nullptr;
  switch (type & 0x7FFF) {
    case 1: kind = "Mono"; break;
    case 2: kind = "Right"; break;
    case 4: kind = "Left"; break;
    case 8: kind = "Linked"; break;
    default: return "";
  }
  return (rom ? std::string("ROM, ") : std::string()) + kind;
}

int64_t LargeStep(int64_t span)
{
  // The step is 1 up to 16 frames and span / 16 between. From 524288 frames up it is capped at
  // 32767, where span / 16 would reach 32768.
  if (span <= 16)
    return 1;
  if (span >= 524288)
    return 32767;
  return span / 16;
}

bool SmoothLoopFrames(std::vector<int16_t>& frames, int64_t loopStart, int64_t loopEnd, int k)
{
  const auto n = static_cast<int64_t>(frames.size());
  if (k <= 0 || n == 0)
    return false;
  // The k frames on each side of the loop end are crossfaded with the frames around the loop
  // start, so the wrap from end to start joins smoothly.
  const int64_t source = loopStart < k ? 0 : loopStart - k;
  const int64_t target = std::max<int64_t>(loopEnd - k, 0);
  // The fade reads up to the source's end and writes up to the target's: both inside the sample.
  if (loopStart + k >= n || target >= n - 1 || target + 2 * k > n || source + 2 * k > n)
    return false;
  const std::vector<int16_t> original = frames;
  for (int j = 0; j < 2 * k; ++j) {
    // The weight is a triangle. For k = 2 the weights are 1/3, 2/3, 1, 2/3, so at the loop-end
    // frame the output equals the frame at the loop start.
    const double w = std::min(j + 1, 2 * k + 1 - j) / static_cast<double>(k + 1);
    // Reading from the unchanged original keeps earlier writes out of later reads when the two
    // windows overlap.
    const double v = w * original[static_cast<size_t>(source + j)] + (1 - w) * original[static_cast<size_t>(target + j)];
    frames[static_cast<size_t>(target + j)] = static_cast<int16_t>(std::clamp<long>(std::lround(v), -32768, 32767));
  }
  return true;
}

TWaveEditor::TWaveEditor(TEditorSession& session) : FSession(session)
{
  // The presets are read once, when the editor is built.
  Equalizer.Load();
}

TSf2Riff* TWaveEditor::Bank() const
{
  return FSession.CurrentDoc();
}

// --- showing ------------------------------------------------------------------------------------

void TWaveEditor::TakeHeader()
{
  // Retaking the working copy discards pending edits and clears both pending flags. It is used on
  // show, after a commit and on undo; a root key above 127 is shown as 60.
  FCopy = MakeWorkingCopy(*FSample);
  if (FCopy.Header->OriginalKey > 127)
    FCopy.Header->OriginalKey = 60;
  FLoopStart = FSample->Startloop;
  FLoopEnd = FSample->Endloop;
  FPartnerCopy = FPartner ? MakeWorkingCopy(*FPartner) : TSampleWorkingCopy{};
  FHeaderPending = FWavePending = false;
}

bool TWaveEditor::ShowSampleData(RSampleData sample)
{
  if (!sample)
    return false;
  // Pending edits of the sample shown are asked about before FSample is replaced.
  CheckSaveState();
  TSf2Riff* bank = Bank();
  if (!bank)
    return false;
  // On failure FSample is left unchanged, so the previous sample stays shown.
  if (!bank->GetRSampleDataWav(sample, nullptr) || sample->Wave.empty()) {
    UI().ShowMessage(mkError, MsgInvalidAudio + sample->SName.str());
    return false;
  }
  FSample = sample;
  FPartner = nullptr;
  FAnalysis = {};
  FSpectrum = false;
  FLinkStatus.clear();
  Equalizer.Flat();  // reset without processing
  FSplitRows.clear();
  FHasSplitLoop = false;
  FSplitStart = FSplitStop = 0;
  FRom = sample->IsRomSample();
  if (FRom) {
    // The ROM message is shown only once for each editor. No working copy is made.
    if (!FRomShown)
      UI().ShowMessage(mkError, MsgRomSample);
    FRomShown = true;
    FCopy = {};
    FSummary.Clear();
    FPartnerSummary.Clear();
    return true;
  }
  const uint16_t kind = sample->SampleType & 0x7FFF;
  // A partner is taken only for Right (2) or Left (4) samples whose link is in the bank and has
  // readable frames.
  if ((kind == 2 || kind == 4) && sample->SampleLink && bank->HasSample(sample->SampleLink) &&
      bank->GetRSampleDataWav(sample->SampleLink, nullptr) && !sample->SampleLink->Wave.empty())
    FPartner = sample->SampleLink;
  // The stereo switch stays on only while there is a partner.
  Stereo = Stereo && FPartner;
  TakeHeader();
  NewRoot = FCopy.Header->OriginalKey;
  NewCorrection = 0;
  RebuildSummaries();
  Analyse();
  ScrollTo(0);
  return true;
}

void TWaveEditor::RebuildSummaries()
{
  const auto& frames = Frames(false);
  FSummary.Build(frames.data(), frames.size());
  if (FPartner) {
    const auto& partner = Frames(true);
    FPartnerSummary.Build(partner.data(), partner.size());
  } else {
    FPartnerSummary.Clear();
  }
}

const std::vector<int16_t>& TWaveEditor::Frames(bool partner) const
{
  // A static empty vector keeps the returned reference valid when there is no sample.
  static const std::vector<int16_t> none;
  const RSampleData sample = partner ? FPartner : FSample;
  const TSampleWorkingCopy& copy = partner ? FPartnerCopy : FCopy;
  if (!sample)
    return none;
  // The working copy's frames are used when it holds edited frames, else the document's.
  return copy.HoldsFrames() ? copy.Wave : sample->Wave;
}

void TWaveEditor::ShowSplitData(RInstData instrument, int split)
{
  FSplitRows.clear();
  FHasSplitLoop = false;
  FSplitStart = FSplitStop = 0;
  FInstrument = instrument;
  // FInstrument is recorded before the checks, so UsedBy can select it even when no split rows are
  // built.
  if (!FSample || FRom || !instrument || split <= 0 || split >= instrument->numSplits())
    return;
  const RInstGenData& zone = instrument->SplitIGENs[static_cast<size_t>(split)];
  if (zone.numIGENS == 0)
    return;
  int fine = 0, coarse = 0, value = 0;
  const bool startFine = Defined(zone, genStartAddrsOffset, fine), startCoarse = Defined(zone, genStartAddrsCoarseOffset, coarse);
  if (startFine || startCoarse) {
    // Coarse offsets count 32768 frames: coarse 2 and fine -5 give 65531.
    FSplitStart = (startCoarse ? coarse : 0) * 32768LL + (startFine ? fine : 0);
    FSplitRows.emplace_back("Start Offset", std::to_string(FSplitStart));
  }
  int loopFine = 0, loopCoarse = 0, endFine = 0, endCoarse = 0;
  const bool a = Defined(zone, genStartloopAddrsOffset, loopFine), b = Defined(zone, genStartloopAddrsCoarseOffset, loopCoarse);
  const bool c = Defined(zone, genEndloopAddrsOffset, endFine), d = Defined(zone, genEndloopAddrsCoarseOffset, endCoarse);
  FSplitLoopStart = static_cast<int64_t>(FSample->Startloop) + (b ? loopCoarse : 0) * 32768LL + (a ? loopFine : 0);
  FSplitLoopEnd = static_cast<int64_t>(FSample->Endloop) + (d ? endCoarse : 0) * 32768LL + (c ? endFine : 0);
  FHasSplitLoop = a || b || c || d;
  // The split loop is shown only when its offsets actually move it away from the sample's loop.
  if (FHasSplitLoop && (FSplitLoopStart != FSample->Startloop || FSplitLoopEnd != FSample->Endloop)) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld - %lld", static_cast<long long>(FSplitLoopStart),
                  static_cast<long long>(FSplitLoopEnd));
    FSplitRows.emplace_back("Loop S-E", text);
  } else {
    FHasSplitLoop = false;
  }
  if (Defined(zone, genCoarseTune, value))
    FSplitRows.emplace_back("Coarse Tune", std::to_string(value));
  if (Defined(zone, genOverridingRootKey, value)) {
    char text[64];
    const int key = std::clamp(value, 0, 127);
    // The raw value is shown, but the note is named from the clamped key. Key 60 shows octave 5,
    // or 3 with the C3 setting.
    std::snprintf(text, sizeof text, "%d (%s%d)", value, NoteName(key).c_str(),
                  key / 12 - (MiddleCSetting.load() == mcC3 ? 2 : 0));
    FSplitRows.emplace_back("Root Key", text);
  }
  if (Defined(zone, genFineTune, value))
    FSplitRows.emplace_back("Fine Tune", std::to_string(value));
  if (Defined(zone, genSampleModes, value))
    FSplitRows.emplace_back("Loop?", (value & 1) ? "Yes" : "No");
  const bool stopFine = Defined(zone, genEndAddrsOffset, fine), stopCoarse = Defined(zone, genEndAddrsCoarseOffset, coarse);
  if (stopFine || stopCoarse) {
    FSplitStop = (stopCoarse ? coarse : 0) * 32768LL + (stopFine ? fine : 0);
    FSplitRows.emplace_back("Stop Offset", std::to_string(FSplitStop));
  }
}

std::array<std::string, HeaderRowTitles.size()> TWaveEditor::HeaderValues() const
{
  std::array<std::string, HeaderRowTitles.size()> v;
  if (!FSample || FRom || !FCopy.Header)
    return v;
  const RSampleData0bj& h = *FCopy.Header;
  char text[96];
  v[hrSize] = std::to_string(h.NumSamples);
  std::snprintf(text, sizeof text, "%lld - %lld", static_cast<long long>(FLoopStart), static_cast<long long>(FLoopEnd));
  v[hrLoop] = text;
  v[hrRate] = std::to_string(h.SampleRate);
  const int key = h.OriginalKey;
  std::snprintf(text, sizeof text, "%d (%s%d=%.1fHz)", key, NoteName(key).c_str(),
                key / 12 - (MiddleCSetting.load() == mcC3 ? 2 : 0), KeyFrequency(key, h.Correction));
  v[hrRootKey] = text;
  v[hrCorrection] = std::to_string(h.Correction);
  if (FPartner)
    v[hrLink] = FPartner->SName.str();
  v[hrType] = SampleTypeText(h.SampleType);
  return v;
}

std::vector<std::string> TWaveEditor::UsedBy(int& selected) const
{
  std::vector<std::string> names;
  selected = -1;
  TSf2Riff* bank = Bank();
  if (!bank || !FSample)
    return names;
  for (const auto& inst : bank->AllInsts) {
    bool uses = false;
    // Every split counts, including index 0.
    for (const RInstGenData& zone : inst->SplitIGENs)
      uses = uses || zone.iSampleData == FSample;
    if (!uses)
      continue;
    char text[64];
    std::snprintf(text, sizeof text, "%.3d: %s", inst->IIndx, inst->IName.str().c_str());
    // The selected row is the instrument last passed to ShowSplitData, or -1 when that instrument
    // does not use the sample.
    if (inst.get() == FInstrument)
      selected = static_cast<int>(names.size());
    names.emplace_back(text);
  }
  return names;
}

// --- the loop -----------------------------------------------------------------------------------

void TWaveEditor::LoopChanged()
{
  // Loop edits only mark the header pending; UpdateSoundFont writes them.
  FHeaderPending = true;
}

bool TWaveEditor::DragLoopStart(int64_t frame)
{
  // Drags are ignored while the split loop or the spectrum is shown.
  if (Blank() || ShowSplitLoop || FSpectrum)
    return false;
  const int64_t n = FCopy.Header->NumSamples;
  if (frame <= 0 || frame >= n - 1)
    return false;
  FLoopStart = frame;
  // The end is pushed on to keep the loop at least 10 frames long: start 500 with end 505 gives
  // end 510.
  if (FLoopEnd < FLoopStart + 10)
    FLoopEnd = FLoopStart + 10;
  LoopChanged();
  return true;
}

bool TWaveEditor::DragLoopEnd(int64_t frame)
{
  if (Blank() || ShowSplitLoop || FSpectrum)
    return false;
  const int64_t n = FCopy.Header->NumSamples;
  // The end must lie more than 10 frames past the start and more than 10 frames before the end of
  // the sample.
  if (frame <= FLoopStart + 10 || frame >= n - 10)
    return false;
  FLoopEnd = frame;
  LoopChanged();
  return true;
}

void TWaveEditor::StepLoopStart(int direction)
{
  if (Blank())
    return;
  if (direction < 0)
    FLoopStart = FLoopStart > 0 ? FLoopStart - 1 : (FLoopEnd > 100 ? FLoopEnd - 100 : 0);
  else if (FLoopStart < FLoopEnd)
    ++FLoopStart;
  LoopChanged();
}

void TWaveEditor::StepLoopEnd(int direction)
{
  if (Blank())
    return;
  const int64_t last = static_cast<int64_t>(FCopy.Header->NumSamples) - 1;
  if (direction < 0) {
    if (FLoopEnd > 0)
      --FLoopEnd;
    // Stepping the end down onto the start wraps it round to the last frame.
    if (FLoopEnd <= FLoopStart)
      FLoopEnd = last;
  } else if (FLoopEnd < last) {
    ++FLoopEnd;
  }
  LoopChanged();
}

void TWaveEditor::RemoveLoop()
{
  FLoopStart = FLoopEnd = 0;
  LoopChanged();
}

bool TWaveEditor::TypeLoop(const std::string& text)
{
  // The dash is searched for from index 1, so a leading minus on the start is not taken as the
  // separator.
  const size_t dash = text.find('-', 1);
  if (Blank() || dash == std::string::npos)
    return false;
  long start = 0, end = 0;
  if (!ParseInt(text.substr(0, dash), start))
    start = 0;
  if (!ParseInt(text.substr(dash + 1), end))
    end = 0;
  // Typed points reach the document only inside the sample.
  const long n = static_cast<long>(FCopy.Header->NumSamples);
  // With n = 1000, "500-99999" gives 500-1000 and "800-300" gives 299-300. A half that does not
  // parse counts as 0.
  end = std::clamp(end, 0L, n);
  start = std::clamp(start, 0L, std::max(end - 1, 0L));
  FLoopStart = start;
  FLoopEnd = end;
  LoopChanged();
  return true;
}

bool TWaveEditor::TrimToLoopEnabled() const
{
  // Enabled only for loops longer than 100 frames that end more than 8 frames before the end of
  // the sample.
  return !Blank() && FLoopEnd - FLoopStart > 100 && FLoopEnd < static_cast<int64_t>(FCopy.Header->NumSamples) - 8;
}

// --- root key and correction --------------------------------------------------------------------

void TWaveEditor::WriteRootKeyAndCorrection()
{
  const uint8_t key = FCopy.Header->OriginalKey;
  const int8_t correction = FCopy.Header->Correction;
  RSampleData sample = FSample, partner = FPartner;
  // The edit returns false when the sample already holds this key and correction.
  FSession.Edit(UndoEditSample, 0, [&](TSf2Riff&) {
    if (sample->OriginalKey == key && sample->Correction == correction)
      return false;
    sample->OriginalKey = key;
    sample->Correction = correction;
    sample->Changed = true;
    if (partner) {
      partner->OriginalKey = key;
      partner->Changed = true;
    }
    return true;
  });
}

void TWaveEditor::StepRootKey(int direction)
{
  if (Blank())
    return;
  // Steps are clamped to 0..127 and written to the document at once.
  FCopy.Header->OriginalKey = static_cast<uint8_t>(std::clamp(FCopy.Header->OriginalKey + direction, 0, 127));
  WriteRootKeyAndCorrection();
}

void TWaveEditor::StepCorrection(int direction)
{
  if (Blank())
    return;
  FCopy.Header->Correction = static_cast<int8_t>(std::clamp(FCopy.Header->Correction + direction, -128, 127));
  WriteRootKeyAndCorrection();
}

bool TWaveEditor::TypeRootKey(const std::string& text)
{
  long key = 0;
  // Typed keys must be 1..127 and only mark the header pending, whereas steps and typed
  // corrections are written at once.
  if (Blank() || !ParseInt(text, key) || key < 1 || key > 127)
    return false;
  FCopy.Header->OriginalKey = static_cast<uint8_t>(key);
  FHeaderPending = true;
  return true;
}

bool TWaveEditor::TypeCorrection(const std::string& text)
{
  long cents = 0;
  if (Blank() || !ParseInt(text, cents) || cents < -119 || cents > 119)
    return false;
  FCopy.Header->Correction = static_cast<int8_t>(cents);
  WriteRootKeyAndCorrection();
  FHeaderPending = true;
  return true;
}

// --- the smooth loop ----------------------------------------------------------------------------

bool TWaveEditor::SmoothLoop(int k)
{
  if (Blank() || FSample->Wave.empty())
    return false;
  // The fade reads the document's frames rather than the working copy, so smoothing again with
  // another k replaces the earlier fade.
  std::vector<int16_t> frames = FSample->Wave;  // a fresh copy each time: fades do not pile up
  if (!SmoothLoopFrames(frames, FLoopStart, FLoopEnd, std::clamp(k, MinSmoothLoop, MaxSmoothLoop)))
    return false;
  FCopy.Wave = std::move(frames);
  FCopy.Header->NumSamples = static_cast<uint32_t>(FCopy.Wave.size());
  FCopy.Header->wChanged = FCopy.Header->Changed = true;
  FWavePending = true;
  RebuildSummaries();
  return true;
}

// --- zoom and scrolling -------------------------------------------------------------------------

int64_t TWaveEditor::ScrollMax() const
{
  // In the spectrum, the scroll range is the analysis size rather than the frames.
  if (FSpectrum)
    return std::max<int64_t>(FAnalysis.FSize, 1);
  const auto& frames = Frames(false);
  return std::max<int64_t>(static_cast<int64_t>(frames.size()) - 1, 1);
}

int64_t TWaveEditor::Span() const
{
  // Example: 10001 frames at zoom 4 give max 10000 and a span of 2500.
  return std::max<int64_t>(ScrollMax() / FZoom, 1);
}

void TWaveEditor::ScrollTo(int64_t position)
{
  const int64_t max = ScrollMax(), span = Span();
  FViewStart = std::clamp<int64_t>(position, 0, max);
  FViewStop = FViewStart + span;
  // Near the end, the window is pulled back so that it ends at max with its full span.
  if (FViewStop > max) {
    FViewStop = max;
    FViewStart = std::max<int64_t>(0, max - span);
  }
}

void TWaveEditor::ClampView()
{
  // With the overlay on and a valid loop, the view centres on the loop start.
  if (LoopOverlay && LoopValid())
    ScrollTo(FLoopStart - Span() / 2);
  else
    ScrollTo(FViewStart);
}

void TWaveEditor::ZoomIn()
{
  if (FZoom < MaxZoom)
    FZoom *= 2;
  ClampView();
}

void TWaveEditor::ZoomOut()
{
  if (FZoom > 1)
    FZoom /= 2;
  ClampView();
}

void TWaveEditor::ZoomOne()
{
  FZoom = 1;
  ClampView();
}

void TWaveEditor::SetLoopOverlay(bool on)
{
  LoopOverlay = on;
  ClampView();
}

int64_t TWaveEditor::FrameAt(double x, double width) const
{
  // x = 0 maps to FViewStart and x = width - 1 to FViewStop; XOf is its inverse.
  return FViewStart + std::llround(x * static_cast<double>(FViewStop - FViewStart) / std::max(width - 1, 1.0));
}

double TWaveEditor::XOf(int64_t frame, double width) const
{
  return std::round(static_cast<double>(frame - FViewStart) * (width - 1) /
                    static_cast<double>(std::max<int64_t>(FViewStop - FViewStart, 1)));
}

// --- the preview ---------------------------------------------------------------------------------

TPreviewSound TWaveEditor::PreviewSound() const
{
  TPreviewSound sound;
  if (Blank())
    return sound;
  const bool stereo = Stereo && FPartner;
  const bool shownIsRight = (FSample->SampleType & 0x7FFF) == 2;
  // The player gets its own copies of the frames, so later edits never touch what it reads.
  auto shown = std::make_shared<const std::vector<int16_t>>(Frames(false));
  auto partner = stereo ? std::make_shared<const std::vector<int16_t>>(Frames(true)) : nullptr;
  // A Right (2) sample plays on the right channel with its partner on the left.
  sound.Left = stereo && shownIsRight ? partner : shown;
  sound.Right = stereo ? (shownIsRight ? shown : partner) : nullptr;
  sound.SampleRate = FCopy.Header->SampleRate;
  // The loop edited live is the shown sample's, on whichever channel that sample plays.
  sound.LoopStart = LoopStart();
  sound.LoopEnd = LoopEnd();
  if (stereo) {
    sound.PartnerLoopStart = FPartner->Startloop;
    sound.PartnerLoopEnd = FPartner->Endloop;
    sound.ShownOnRight = shownIsRight;
  }
  sound.Key = FCopy.Header->OriginalKey;
  sound.Correction = FCopy.Header->Correction;
  return sound;
}

// --- writing the edits --------------------------------------------------------------------------

bool TWaveEditor::UpdateSoundFont()
{
  if (!FSample || !Bank()) {
    char text[80];
    std::snprintf(text, sizeof text, MsgNoSampleData, FSample ? FSample->Indx : 0);
    UI().ShowMessage(mkError, text);
    return false;
  }
  if (FRom)
    return false;
  RSampleData sample = FSample, partner = FPartner;
  const RSampleData0bj& h = *FCopy.Header;
  // While new frames are pending, the loop is clamped to the document's current length, since the
  // document still holds the old frames.
  const int64_t frames = FWavePending ? static_cast<int64_t>(sample->NumSamples) : static_cast<int64_t>(h.NumSamples);
  // Loops reach the document only inside the sample: 0 <= start < end <= frames, or no loop at all.
  int64_t end = std::clamp<int64_t>(FLoopEnd, 0, frames);
  int64_t start = std::clamp<int64_t>(FLoopStart, 0, frames);
  // An empty or inverted loop after clamping is stored as no loop (0, 0).
  if (start >= end)
    start = end = 0;
  const bool ok = FSession.Edit(UndoEditSample, 0, [&](TSf2Riff&) {
    // Evaluated before the sample's loop is overwritten: the partner's loop follows only if it
    // matched the sample's and the partner is long enough.
    const bool sameLoop = partner && partner->Startloop == sample->Startloop && partner->Endloop == sample->Endloop;
    sample->Startloop = static_cast<uint32_t>(start);
    sample->Endloop = static_cast<uint32_t>(end);
    sample->Correction = h.Correction;
    sample->OriginalKey = h.OriginalKey;
    sample->Changed = true;
    if (partner) {
      if (sameLoop && partner->NumSamples >= static_cast<uint32_t>(end)) {
        partner->Startloop = sample->Startloop;
        partner->Endloop = sample->Endloop;
      }
      partner->OriginalKey = h.OriginalKey;
      partner->Correction = h.Correction;
      partner->Changed = true;
    }
    return true;
  });
  if (ok) {
    FLoopStart = start;
    FLoopEnd = end;
    FHeaderPending = false;
  }
  return ok;
}

bool TWaveEditor::UpdateWaveData()
{
  if (!FWavePending || Blank() || !FCopy.Header)
    return false;
  // The loop as shown goes in with the frames: tools that cut or grow the audio moved it.
  SyncLoopIntoCopy();
  RSampleData sample = FSample, partner = FPartner;
  // The partner is committed only when its copy holds frames or its length differs from the
  // document's.
  const bool partnerEdited = partner && FPartnerCopy.Header &&
                             (FPartnerCopy.HoldsFrames() || FPartnerCopy.Header->NumSamples != partner->NumSamples);
  const bool ok = FSession.Edit(UndoEditWaves, 0, [&](TSf2Riff& bank) {
    bool done = CommitWorkingCopy(bank, sample, FCopy);
    // The partner is committed only after the sample succeeds; a failure makes the whole edit
    // fail.
    if (done && partnerEdited)
      done = CommitWorkingCopy(bank, partner, FPartnerCopy);
    return done;
  });
  if (ok) {
    // The working copy is retaken from the committed document, which clears both pending flags.
    TakeHeader();
    RebuildSummaries();
    ClampView();
  }
  return ok;
}

void TWaveEditor::UndoEdits()
{
  if (!FSample || FRom)
    return;
  // The header comes back from the document; frames already written there stay.
  TakeHeader();
  RebuildSummaries();
  ClampView();
}

void TWaveEditor::CheckSaveState()
{
  if (!FSample || FRom)
    return;
  if (FHeaderPending) {
    // Yes writes the header and then any pending frames. Ignore drops only the header flag, and
    // the frames are asked about separately below.
    if (UI().Ask(mkConfirmation, MsgHeaderPending, mbYes | mbIgnore) == mrYes) {
      UpdateSoundFont();
      if (FWavePending)
        UpdateWaveData();
    } else {
      FHeaderPending = false;
    }
  }
  if (FWavePending) {
    if (UI().Ask(mkConfirmation, MsgWavePending, mbYes | mbIgnore) == mrYes)
      UpdateWaveData();
    else
      FWavePending = false;
  }
}

}  // namespace zelto
