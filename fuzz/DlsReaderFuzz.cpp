// Fuzz target: a DLS collection read from arbitrary bytes, then every sample's data fetched. A refusal
// must have told the user why; what is read must fit a bank's 16-bit numbers.
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Counts the messages shown, and answers nothing.
class TCountingInterface final : public zelto::TUserInterface {
public:
  void ShowMessage(zelto::TMessageKind, const std::string&) override { ++Messages; }
  zelto::TModalResult Ask(zelto::TMessageKind, const std::string&, unsigned) override { return zelto::mrNo; }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool, const std::string&,
                  const std::string&) override
  {
    return false;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
  int Messages = 0;
};

// How often the type of an instrument list occurs: no collection holds more instruments.
size_t InstrumentListsAtMost(const uint8_t* data, size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t count = 0;
  for (size_t at = bytes.find("ins "); at != std::string_view::npos; at = bytes.find("ins ", at + 1))
    ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  static TCountingInterface counting;
  SetUserInterface(&counting);
  counting.Messages = 0;
  TSf2Riff bank("fuzz.dls", std::make_unique<TMemoryByteSource>(data, size), true);
  if (bank.FileType == ftFailed) {
    if (counting.Messages == 0)
      std::abort();  // a refusal the user is not told about
    return 0;
  }
  if (bank.AllSamples.size() > 65535 || bank.AllInsts.size() > 65535 || bank.AllPresets.size() != bank.AllInsts.size())
    std::abort();  // more than a bank's 16-bit numbers can name
  if (bank.AllInsts.size() > InstrumentListsAtMost(data, size))
    std::abort();  // instruments the collection does not hold
  for (const auto& s : bank.AllSamples) {
    if (s->NumSamples == 0 || s->NumSamples > (1u << 20))
      continue;
    std::vector<int16_t> points(s->NumSamples);
    bank.GetRSampleDataWav(s.get(), points.data());
  }
  return 0;
}
