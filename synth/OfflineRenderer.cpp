// The off-line render path.
#include "OfflineRenderer.h"

#include <algorithm>
#include <cmath>

namespace zelto {

TOfflineRenderer::TOfflineRenderer(uint32_t outputRate, int blockLength)
    : FEngine(outputRate), FBlockLength(std::clamp(blockLength, 1, MaxBlockLength))
{
  FReverb.SetRate(static_cast<int>(FEngine.OutputRate()));
  // The mix buffers are channel 0's own buffers, so channel 0 needs no copy and RenderBlock adds
  // only channels 1..15 into them.
  FMixLeft = FEngine.ChannelLeft(0);
  FMixRight = FEngine.ChannelRight(0);
}

void TOfflineRenderer::SetReverbProgram(int program)
{
  FReverbProgram = program;
  // A negative program selects nothing, and RenderBlock then skips the reverb.
  if (program >= 0)
    FReverb.SelectProg(program);
}

bool TOfflineRenderer::NoteOn(RPresetData preset, int key, int velocity, int channel, const RZoneSelector* selector)
{
  PTrackDataRec note = FEngine.NewNote(key, velocity, channel);
  if (!note)
    return false;
  // A note whose zone list is empty is returned to the pools even when CreateWave reports voices.
  if (FEngine.CreateWave(note, preset, true, selector) == 0 || note->WTRz.Count == 0) {
    FEngine.FreeNote(note);
    return false;
  }
  TNoteEngine::MakeVolumes(note);
  // Class 0 means no exclusive class. The new note is not yet added, so the loop cannot release
  // the note itself.
  if (note->WExclusiveClass != 0)
    for (int i = 0; i < FEngine.NoteCount(); ++i) {
      PTrackDataRec other = FEngine.Note(i);
      if (other && other->WExclusiveClass == note->WExclusiveClass)
        FEngine.ShutKeyOff(other, false);
    }
  // AddNote leaves a rejected note with the caller, so it must be freed here.
  if (!FEngine.AddNote(note)) {
    FEngine.FreeNote(note);
    return false;
  }
  return true;
}

void TOfflineRenderer::NoteOff(int key, int channel) noexcept
{
  for (int i = 0; i < FEngine.NoteCount(); ++i) {
    PTrackDataRec note = FEngine.Note(i);
    // Only the low four bits of the channel are compared, so channel 17 matches notes on channel
    // 1.
    if (note && note->Note == key && (note->Chnl & 15) == (channel & 15))
      FEngine.TurnKeyOff(note, true);
  }
}

void TOfflineRenderer::AllNotesOff() noexcept
{
  for (int i = 0; i < FEngine.NoteCount(); ++i)
    FEngine.TurnKeyOff(FEngine.Note(i), true);
}

int16_t ToOutputSample(float value) noexcept
{
  // NaN compares unequal to itself, so a NaN sample becomes 0.
  if (!(value == value))
    return 0;
  // Clamping before the conversion keeps lrint's result inside int16_t; for example, 40000.0
  // becomes 32767.
  const float limited = std::clamp(value, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrint(limited));
}

void TOfflineRenderer::RenderBlock(int n, int16_t* interleaved) noexcept
{
  n = std::clamp(n, 0, FBlockLength);
  FEngine.ClearChannels(n);
  FEngine.RenderVoices(n);
  if (ChannelStage)
    ChannelStage->ApplyChannels(FEngine, n);
  for (int ch = 1; ch < NumMidiChannels; ++ch) {
    // Channels untouched since the last clear hold no new samples and are skipped.
    if (!(FEngine.WrittenChannels() & (1u << ch)))
      continue;
    const float* l = FEngine.ChannelLeft(ch);
    const float* r = FEngine.ChannelRight(ch);
    for (int i = 0; i < n; ++i) {
      FMixLeft[i] += l[i];
      FMixRight[i] += r[i];
    }
  }
  if (FReverbProgram >= 0)
    FReverb.Process(FMixLeft, FMixRight, n);
  if (interleaved)
    for (int i = 0; i < n; ++i) {
      interleaved[2 * i] = ToOutputSample(FMixLeft[i] * MasterGain);
      interleaved[2 * i + 1] = ToOutputSample(FMixRight[i] * MasterGain);
    }
}

bool RenderNotes(const TNoteRenderJob& job, std::vector<int16_t>& frames)
{
  frames.clear();
  auto renderer = std::make_unique<TOfflineRenderer>(job.OutputRate, job.BlockLength);
  renderer->SetInterpolation(job.Interpolation);
  renderer->SetReverbProgram(job.ReverbProgram);
  bool any = false;
  for (int key : job.Keys)
    any |= renderer->NoteOn(job.Preset, key, job.Velocity);
  if (!any)
    return false;
  const auto rate = static_cast<double>(job.OutputRate);
  // For example, 1.5 s at 44100 Hz gives 66150 frames; negative durations count as 0.
  const auto holdFrames = static_cast<int64_t>(std::llround(std::max(job.HoldSeconds, 0.0) * rate));
  const auto tailFrames = static_cast<int64_t>(std::llround(std::max(job.TailSeconds, 0.0) * rate));
  frames.reserve(static_cast<size_t>(holdFrames + tailFrames) * 2);
  std::vector<int16_t> block(static_cast<size_t>(renderer->BlockLength()) * 2);
  auto render = [&](int64_t total, bool stopWhenSilent) {
    for (int64_t done = 0; done < total;) {
      // With a reverb program the tail always runs in full, because the reverb can still ring
      // after the last note ends.
      if (stopWhenSilent && !renderer->Sounding() && job.ReverbProgram < 0)
        return;
      // The last block may be short: 2500 frames with blocks of 1024 render as 1024, 1024 and 452.
      const int n = static_cast<int>(std::min<int64_t>(renderer->BlockLength(), total - done));
      renderer->RenderBlock(n, block.data());
      frames.insert(frames.end(), block.begin(), block.begin() + 2 * n);
      done += n;
    }
  };
  // The hold phase never stops early; after it, every key is released, and then the tail plays.
  render(holdFrames, false);
  for (int key : job.Keys)
    renderer->NoteOff(key);
  render(tailFrames, true);
  return true;
}

}  // namespace zelto
