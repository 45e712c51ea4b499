// Banks built in code and a renderer that keeps its output as floats, for the synthesizer tests.
#pragma once

#include "BankLoad.h"
#include "OfflineRenderer.h"
#include "Sf2Builder.h"

#include <cmath>
#include <memory>
#include <vector>

namespace zelto::test {

inline uint16_t Amount(int v)
{
  return static_cast<uint16_t>(static_cast<int16_t>(v));
}

// Timecents of a time in seconds.
inline int Tc(double seconds)
{
  return static_cast<int>(std::lround(1200 * std::log2(seconds)));
}

inline std::vector<int16_t> SinePoints(size_t count, double periodPoints, double amplitude = 16000)
{
  std::vector<int16_t> p(count);
  for (size_t i = 0; i < count; ++i)
    p[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * static_cast<double>(i) / periodPoints)));
  return p;
}

// One sample, one instrument (a global split, then the sounding split) and one preset (a global
// layer, then the layer with the instrument). Loop points count from the sample's first point.
struct TOneZoneBank {
  std::vector<int16_t> Points = std::vector<int16_t>(2000, 10000);
  uint32_t LoopStart = 100, LoopEnd = 1900;
  uint32_t SampleRate = 44100;
  uint8_t RootKey = 60;
  int8_t Correction = 0;
  std::vector<TBGen> SplitGens{{54, 1}};  // looped
  std::vector<TBMod> SplitMods;
  std::vector<TBGen> GlobalSplitGens;
  std::vector<TBMod> GlobalSplitMods;
  std::vector<TBGen> LayerGens;
  std::vector<TBMod> LayerMods;
  std::vector<TBGen> GlobalLayerGens;
  std::vector<TBMod> GlobalLayerMods;

  Sf2Builder Builder() const
  {
    Sf2Builder b;
    TBSample s;
    s.Name = "Tone";
    s.Start = b.AddPoints(Points);
    s.End = s.Start + static_cast<uint32_t>(Points.size());
    s.StartLoop = s.Start + LoopStart;
    s.EndLoop = s.Start + LoopEnd;
    s.Rate = SampleRate;
    s.Key = RootKey;
    s.Correction = Correction;
    b.Samples.push_back(s);
    std::vector<TBGen> split = SplitGens;
    split.push_back({53, 0});
    // A global zone must not be empty to be read as one: it always carries a harmless generator.
    std::vector<TBGen> globalSplit = GlobalSplitGens;
    if (globalSplit.empty())
      globalSplit.push_back({15, 0});
    b.Instruments.push_back({"Inst", {{globalSplit, GlobalSplitMods}, {split, SplitMods}}});
    std::vector<TBGen> layer = LayerGens;
    layer.push_back({41, 0});
    std::vector<TBGen> globalLayer = GlobalLayerGens;
    if (globalLayer.empty())
      globalLayer.push_back({15, 0});
    b.Presets.push_back({"Preset", 0, 0, {{globalLayer, GlobalLayerMods}, {layer, LayerMods}}});
    return b;
  }

  std::unique_ptr<TSf2Riff> Load() const { return test::Load(Builder()); }
};

inline RPresetData FirstPreset(TSf2Riff& bank)
{
  return bank.AllPresets.empty() ? nullptr : bank.AllPresets[0].get();
}

// Renders through the off-line renderer and keeps the mixed output as floats.
class TFloatRender {
public:
  explicit TFloatRender(int blockLength = 256, uint32_t rate = DefaultOutputRate) : R(rate, blockLength) {}

  void Render(int frames)
  {
    while (frames > 0) {
      const int n = std::min(frames, R.BlockLength());
      R.RenderBlock(n, nullptr);
      Left.insert(Left.end(), R.MixLeft(), R.MixLeft() + n);
      Right.insert(Right.end(), R.MixRight(), R.MixRight() + n);
      frames -= n;
    }
  }
  // Renders until no note sounds (at most maxFrames more).
  void RenderToSilence(int maxFrames)
  {
    while (R.Sounding() && maxFrames > 0) {
      Render(std::min(maxFrames, R.BlockLength()));
      maxFrames -= R.BlockLength();
    }
  }

  TOfflineRenderer R;
  std::vector<float> Left, Right;
};

}  // namespace zelto::test
