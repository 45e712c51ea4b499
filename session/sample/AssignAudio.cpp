// The sample list of "Audio Samples" and the link changes it leads to.
#include "AssignAudio.h"

#include "EditOps.h"
#include "UserInterface.h"

#include <algorithm>
#include <utility>

namespace zelto {
namespace {

// Keeps the stereo links between a bank's samples. SampleLink points at the partner, and the low
// fifteen bits of SampleType say mono, right or left; the top bit is kept as it is. The request
// builder lists every sample by name and gives the dialog a Find link callback that calls
// ProposeStereoPartner. That function runs the bank's link search, then restores every type, every
// link and the changed flag. LinkAsStereoPair and UnlinkSample then make or break the link the
// user chose.
constexpr uint16_t Mono = 1, Right = 2, Left = 4;

uint16_t Kind(RSampleData s)
{
  return s->SampleType & 0x7FFF;
}

void SetKind(RSampleData s, uint16_t kind)
{
  s->SampleType = static_cast<uint16_t>((s->SampleType & 0x8000) | kind);
}

}  // namespace

RSampleData ProposeStereoPartner(TSf2Riff& bank, RSampleData sample)
{
  if (!sample || !bank.HasSample(sample))
    return nullptr;
  // The search links what it finds: it runs on the bank and everything it touched is put back.
  std::vector<std::pair<RSampleData, uint16_t>> types;
  std::vector<RSampleData> links;
  for (const auto& s : bank.AllSamples)
    if (s) {
      types.emplace_back(s.get(), s->SampleType);
      links.push_back(s->SampleLink);
    }
  // FChanged is restored too, so running the search alone never marks the bank as edited.
  const bool wasChanged = bank.FChanged;
  int count = 0;
  const bool found = FindStereoLinks(bank, sample, count, nullptr, nullptr);
  // A partner counts when the search reports success or exactly one candidate, and only when it is
  // not the sample itself. It is read before the links are put back.
  RSampleData partner = (found || count == 1) && sample->SampleLink != sample ? sample->SampleLink : nullptr;
  for (size_t i = 0; i < types.size(); ++i) {
    types[i].first->SampleType = types[i].second;
    types[i].first->SampleLink = links[i];
  }
  bank.FChanged = wasChanged;
  return partner && bank.HasSample(partner) ? partner : nullptr;
}

TAssignAudioRequest MakeAssignAudioRequest(TSf2Riff& bank, RSampleData preselect)
{
  TAssignAudioRequest r;
  std::vector<RSampleData> samples;
  for (const auto& s : bank.AllSamples)
    if (s)
      samples.push_back(s.get());
  // Names compare byte by byte, so upper case sorts before lower case; the stable sort keeps the
  // bank order of equal names.
  std::stable_sort(samples.begin(), samples.end(),
                   [](RSampleData a, RSampleData b) { return a->SName.str() < b->SName.str(); });
  for (RSampleData s : samples) {
    if (s == preselect)
      r.Preselected = static_cast<int>(r.Samples.size());
    r.Names.push_back(s->SName.str());
    r.Samples.push_back(s);
  }
  r.Selected = r.Preselected;
  TSf2Riff* b = &bank;
  std::vector<RSampleData> list = r.Samples;
  // The callback keeps a pointer to the bank and its own copy of the list, so the bank must
  // outlive the request.
  r.FindLink = [b, list](int item) {
    if (item < 0 || item >= static_cast<int>(list.size()))
      return -1;
    RSampleData partner = ProposeStereoPartner(*b, list[static_cast<size_t>(item)]);
    const auto it = std::find(list.begin(), list.end(), partner);
    if (!partner || it == list.end()) {
      UI().ShowMessage(mkInformation, NoSuitableSample);
      return -1;
    }
    return static_cast<int>(it - list.begin());
  };
  return r;
}

void LinkAsStereoPair(RSampleData sample, RSampleData other)
{
  if (!sample || !other || sample == other)
    return;
  // Partners this pair leaves behind keep no link to them.
  for (RSampleData s : {sample, other})
    if (RSampleData old = s->SampleLink; old && old != sample && old != other && old->SampleLink == s) {
      old->SampleLink = nullptr;
      SetKind(old, Mono);
    }
  sample->SampleLink = other;
  other->SampleLink = sample;
  // Trace: when both are mono, the sample becomes right and the other left. When both are left,
  // the other becomes right. When the sample is mono and the other right, the sample becomes left.
  if (Kind(sample) != Left && Kind(sample) != Right)
    SetKind(sample, Kind(other) == Right ? Left : Right);
  if (Kind(other) != Left && Kind(other) != Right)
    SetKind(other, Left);
  if (Kind(other) == Kind(sample))
    SetKind(other, Kind(sample) == Left ? Right : Left);
  sample->Changed = other->Changed = true;
}

void UnlinkSample(RSampleData sample)
{
  if (!sample)
    return;
  RSampleData partner = sample->SampleLink;
  // The partner is cleared only when it links back, so a one-sided link leaves the other sample
  // untouched.
  if (partner && partner != sample && partner->SampleLink == sample) {
    partner->SampleLink = nullptr;
    SetKind(partner, Mono);
    partner->Changed = true;
  }
  sample->SampleLink = nullptr;
  SetKind(sample, Mono);
  sample->Changed = true;
}

}  // namespace zelto
