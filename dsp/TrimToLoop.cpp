// Trim to loop, refused for instruments that play the end of the sample.
#include "TrimToLoop.h"

#include "DspTexts.h"
#include "GenCatalogue.h"
#include "UserInterface.h"

#include <algorithm>

namespace zelto {
namespace {

constexpr uint32_t FramesAfterLoop = 10;

// The warning for the first split that plays the sample's end, or empty.
std::string EndIsPlayed(const TSf2Riff& bank, RSampleData sample)
{
  using namespace dsptext;
  for (const auto& inst : bank.AllInsts) {
    if (!inst || inst->SplitIGENs.empty())
      continue;
    const RInstGenData* global = &inst->SplitIGENs[0];
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s) {
      const RInstGenData& split = inst->SplitIGENs[s];
      if (split.iSampleData != sample)
        continue;
      uint16_t mode = 0;
      split.GetIGEN(genSampleModes, mode, global);
      const std::string head = TheInstrument + inst->IName.str() + UsesThisSample;
      if (mode == 0)
        return head + WithoutLooping + "\n" + WithoutLoopingAdvice;
      if ((mode & 3) == 3)
        return head + LoopToEnd + "\n" + LoopToEndAdvice;
    }
  }
  return {};
}

// The new frame count of a working copy: its loop end + 10, never more than it has.
bool Trim(TSampleWorkingCopy& copy)
{
  RSampleData0bj& h = *copy.Header;
  if (h.Endloop == 0 || h.Startloop >= h.Endloop || h.Endloop > h.NumSamples)
    return false;
  h.NumSamples = std::min(h.NumSamples, h.Endloop + FramesAfterLoop);
  if (copy.Wave.size() > h.NumSamples)
    copy.Wave.resize(h.NumSamples);
  return true;
}

}  // namespace

bool TrimToLoop(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, TSampleWorkingCopy* partnerCopy)
{
  if (!sample || !copy.Header)
    return false;
  if (const std::string warning = EndIsPlayed(bank, sample); !warning.empty()) {
    UI().Ask(mkWarning, warning, mbCancel);
    return false;
  }
  if (!Trim(copy)) {
    UI().ShowMessage(mkError, dsptext::InvalidLoopRange);
    return false;
  }
  if (partnerCopy && partnerCopy->Header)
    Trim(*partnerCopy);
  return true;
}

}  // namespace zelto
