// The samples-and-splits report.
#include "SamplesAndSplits.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "PresetTexts.h"
#include "SessionUI.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zelto {
namespace {

struct TRange {
  int Lo = 0, Hi = 127;
  // Own stays false with the default 0-127 when the split does not define the generator.
  bool Own = false;
};

TRange RangeOf(const RInstGenData& split, int gen)
{
  const sfInstGenListX& g = split.igens[static_cast<size_t>(gen)];
  if (!g.defined)
    return {};
  // The low byte is the low end and the high byte the high end: amount 0x7F3C gives 60-127.
  return {g.genAmount & 0xFF, (g.genAmount >> 8) & 0xFF, true};
}

// The split's override, else the sample's root key; override says which.
int RootOf(const RInstGenData& split, bool& override)
{
  const sfInstGenListX& g = split.igens[genOverridingRootKey];
  override = g.defined;
  return override ? g.shAmount() : split.iSampleData->OriginalKey;
}

std::string Format(const char* format, int a, int b)
{
  // Output longer than the 32-byte buffer is cut by snprintf.
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::vector<std::array<std::string, 5>> SamplesAndSplitsRows(RInstData inst)
{
  std::vector<std::array<std::string, 5>> rows;
  if (!inst)
    return rows;
  // Index 0 is skipped, and so is any split without a sample; row numbers keep the split's index.
  for (size_t s = 1; s < inst->SplitIGENs.size(); ++s) {
    const RInstGenData& split = inst->SplitIGENs[s];
    if (!split.iSampleData)
      continue;
    bool override = false;
    const int root = RootOf(split, override);
    const TRange keys = RangeOf(split, genKeyRange), vels = RangeOf(split, genVelRange);
    // Example row: {"3", "Piano C4", "64*", "48-72 / C3-C5", "0-127"}. The note names come from
    // LongNoteName.
    rows.push_back({std::to_string(s), split.iSampleData->SName.str(), std::to_string(root) + (override ? "*" : ""),
                    Format("%d-%d", keys.Lo, keys.Hi) + " / " + LongNoteName(keys.Lo) + "-" + LongNoteName(keys.Hi),
                    Format("%d-%d", vels.Lo, vels.Hi)});
  }
  return rows;
}

std::string SamplesAndSplitsCsv(RInstData inst)
{
  std::string text;
  if (!inst)
    return text;
  for (size_t s = 1; s < inst->SplitIGENs.size(); ++s) {
    const RInstGenData& split = inst->SplitIGENs[s];
    if (!split.iSampleData)
      continue;
    bool override = false;
    const int root = RootOf(split, override);
    const TRange keys = RangeOf(split, genKeyRange), vels = RangeOf(split, genVelRange);
    // The comma is cut along with the name: a name of 40 characters gives 31 characters and no
    // comma.
    text += (split.iSampleData->SName.str() + ",").substr(0, 31);
    text += std::to_string(root) + ",";
    text += Format("%d-%d,", keys.Lo, keys.Hi);
    // Without a velocity range of its own, the line ends with "lo-hi," and its trailing comma.
    if (vels.Own)
      text += Format("%d-%d", vels.Lo, vels.Hi);
    text += "\n";
  }
  return text;
}

void ShowSamplesAndSplits(TEditorSession& session)
{
  session.RunCommand("Samples and Splits", [&] {
    PSoundFontData sfd = session.GetCurrSf2();
    TSessionUI* ui = SessionUI();
    RInstData inst = CurrentInstrument;
    // The current instrument must still be one of this bank's instruments; otherwise nothing is
    // shown.
    if (!ui || !sfd || !sfd->Sf2File || !inst ||
        std::none_of(sfd->Sf2File->AllInsts.begin(), sfd->Sf2File->AllInsts.end(),
                     [inst](const auto& i) { return i.get() == inst; }))
      return;
    TSamplesAndSplitsRequest request;
    request.Rows = SamplesAndSplitsRows(inst);
    request.SaveCsv = [sfd, inst, ui] {
      const std::filesystem::path bank = sfd->Sf2File->FileName;
      // Example: the bank "Strings.sf2" and the instrument "Violin" propose "Strings-Violin.csv"
      // in the bank's folder.
      std::string file = (bank.parent_path() / (bank.stem().string() + "-" + inst->IName.str() + ".csv")).string();
      if (!ui->ChooseFile(file, "Comma-separated text file (.csv) ", "*.csv", "csv", true, bank.parent_path().string(),
                          "Save sample per split"))
        return false;
      std::string reason;
      // A write failure shows the reason and returns false, so the dialog knows nothing was saved.
      if (!WriteTextFile(file, SamplesAndSplitsCsv(inst), &reason)) {
        UI().ShowMessage(mkError, reason);
        return false;
      }
      return true;
    };
    ui->SamplesAndSplitsDialog(request);
  });
}

}  // namespace zelto
