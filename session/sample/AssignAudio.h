// "Audio Samples": the samples of a bank listed by name to pick one from, with the link tools' extra
// buttons; and what the stereo-link tools do with the choice.
#pragma once

#include "Sf2Riff.h"

#include <functional>
#include <string>
#include <vector>

namespace zelto {

// The dialog's three ways to close.
enum TAssignAudioResult { aaCancel = 0, aaOk = 1, aaRemoveLink = 2 };

inline constexpr const char* AssignPrompt = "Select audio sample to assign";
inline constexpr const char* LinkPrompt = "Select audio sample to link to";
inline constexpr const char* BadLinkNotice = "Bad stereo link! Choose a new one:";
inline constexpr const char* NoSuitableSample = "No suitable sample found";

struct TAssignAudioRequest {
  std::vector<std::string> Names;     // sorted by name
  std::vector<RSampleData> Samples;   // each item's sample
  int Preselected = -1;               // the item selected when shown
  int Selected = -1;                  // in: as Preselected; out: the item chosen
  std::string Prompt = AssignPrompt;
  bool BadLinkVisible = false;        // "Bad stereo link! Choose a new one:"
  bool LinkButtonsVisible = false;    // "Find link" and "Remove link"
  // "Find link" for an item: the item of the partner found, or -1 after "No suitable sample found".
  std::function<int(int item)> FindLink;

  // OK counts only when the choice differs from the preselection.
  TAssignAudioResult Close(bool ok) const { return ok && Selected >= 0 && Selected != Preselected ? aaOk : aaCancel; }
};

// Every sample of the bank sorted by name, `preselect` selected, "Find link" asking the bank. [UI]
TAssignAudioRequest MakeAssignAudioRequest(TSf2Riff& bank, RSampleData preselect);

// The partner the stereo-link search finds for the sample, or nullptr; the bank is left as it was
// (the link is made only when the user takes the choice). [UI]
RSampleData ProposeStereoPartner(TSf2Riff& bank, RSampleData sample);

// Links two samples both ways: a mono sample becomes right (left when the other is right), a mono
// other sample left; a left or right sample's partner takes the opposite side. [ANY]
void LinkAsStereoPair(RSampleData sample, RSampleData other);
// The sample and its partner lose the link and become mono. [ANY]
void UnlinkSample(RSampleData sample);

}  // namespace zelto
