// The INFO rows and the statistics of a bank.
#include "FileInfo.h"

#include "SessionTexts.h"
#include "Sf2Riff.h"

#include <filesystem>
#include <unordered_set>

namespace zelto {
namespace {

// Indexed by TInfoRow values, so these nine captions must stay in the enum's order; reordering the
// enum without this array shows wrong captions.
const char* const InfoCaptions[irCount] = {texts::RowFolder,     texts::RowFileName, texts::RowInternalName,
                                           texts::RowVersion,    texts::RowDate,     texts::RowDesigner,
                                           texts::RowCopyright,  texts::RowComments, texts::RowTargetEngine};

}  // namespace

const char* InfoRowCaption(int row)
{
  // A row outside 0..irCount-1 gets an empty caption instead of an out-of-bounds read, e.g. row 9
  // (irCount) returns "".
  return row >= 0 && row < irCount ? InfoCaptions[row] : "";
}

bool InfoRowEditable(int row)
{
  // Folder, file name, version and target engine are read-only; this set must match the rows for
  // which InfoRowString returns a pointer.
  return row == irInternalName || row == irDate || row == irDesigner || row == irCopyright || row == irComments;
}

// Returns a pointer into doc's own field, so an editor writes straight into the bank; the pointer
// is only usable while doc lives.
std::string* InfoRowString(TSf2Riff& doc, int row)
{
  switch (row) {
  case irInternalName: return &doc.INAM;
  case irDate: return &doc.ICRD;
  case irDesigner: return &doc.IENG;
  case irCopyright: return &doc.ICOP;
  case irComments: return &doc.ICMT;
  default: return nullptr;
  }
}

std::vector<std::string> InfoRowTexts(const TSf2Riff& doc)
{
  const std::filesystem::path path(doc.FileName);
  // The vector must follow TInfoRow order. The version joins the two ifil numbers, e.g. wMajor 2
  // and wMinor 1 give "2.1".
  return {path.parent_path().string(),
          path.filename().string(),
          doc.INAM,
          std::to_string(doc.ifil.wMajor) + "." + std::to_string(doc.ifil.wMinor),
          doc.ICRD,
          doc.IENG,
          doc.ICOP,
          doc.ICMT,
          doc.ISNG};
}

std::vector<std::pair<std::string, std::string>> FileStatistics(TSf2Riff& doc)
{
  std::unordered_set<const RSampleData0bj*> usedSamples;
  std::unordered_set<const RInstDataObj*> usedInsts;
  int samples = 0, insts = 0;
  unsigned instGens = 0;
  // Null slots in AllInsts are skipped, so they count neither as instruments nor as users of
  // samples.
  for (const auto& inst : doc.AllInsts) {
    if (!inst)
      continue;
    ++insts;
    instGens += doc.GetNumIGENS(inst.get());
    // Entry 0 of SplitIGENs is skipped; only entries from index 1 on mark a sample as used.
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
      usedSamples.insert(inst->SplitIGENs[s].iSampleData);
  }
  // As with splits, layer 0 is skipped; only layers from index 1 on mark an instrument as used.
  for (const auto& p : doc.AllPresets)
    for (size_t l = 1; l < p->Layers.size(); ++l)
      usedInsts.insert(p->Layers[l].instData);
  int unusedSamples = 0;
  for (const auto& s : doc.AllSamples)
    if (s) {
      ++samples;
      // A sample counts as unused when no instrument split from index 1 on points at it.
      unusedSamples += usedSamples.count(s.get()) ? 0 : 1;
    }
  int unusedInsts = 0;
  for (const auto& inst : doc.AllInsts)
    if (inst)
      unusedInsts += usedInsts.count(inst.get()) ? 0 : 1;
  // The purge suffix is added only when more than one item is unused: 1 gives "1", 3 gives "3"
  // followed by StatPurge.
  auto purge = [](int n) { return std::to_string(n) + (n > 1 ? texts::StatPurge : ""); };
  return {{texts::StatSamples, std::to_string(samples)},
          {texts::StatSamplesUnused, purge(unusedSamples)},
          {texts::StatInstruments, std::to_string(insts)},
          {texts::StatInstrumentsUnused, purge(unusedInsts)},
          {texts::StatPresets, std::to_string(doc.AllPresets.size())},
          {texts::StatInstGens, std::to_string(instGens) + texts::StatGenLimit},
          {texts::StatPresetGens, std::to_string(doc.CountAllPGens()) + texts::StatGenLimit}};
}

}  // namespace zelto
