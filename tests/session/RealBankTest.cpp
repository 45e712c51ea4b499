// FluidR3_GS.sf2 from Debian's fluid-soundfont-gs through the editor (skipped when absent).
#include "SessionFixture.h"

#include "FileInfo.h"

#include <cstdio>
#include <filesystem>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

}  // namespace

TEST_F(SessionTest, FluidR3GsOpensNavigatesEditsUndoesAndSavesAsACopy)
{
  if (!std::filesystem::exists(FluidGs))
    GTEST_SKIP() << "FluidR3_GS.sf2 is not installed";
  Ui.Files = {std::string(FluidGs)};
  S->Open();
  const TSoundFontData& slot = S->Slot(0);
  ASSERT_TRUE(slot.Sf2File);
  EXPECT_TRUE(Ui.Shown.empty());
  EXPECT_EQ(slot.SampleNode->Children.size(), 48u);
  EXPECT_EQ(slot.InstNode->Children.size(), 40u);
  EXPECT_EQ(slot.ProgNode->Children.size(), 33u);
  for (const auto& inst : slot.InstNode->Children) {
    EXPECT_EQ(inst->Children.front()->iName(), "Global");
    EXPECT_EQ(static_cast<int>(inst->Children.size()), inst->Inst->numSplits());
  }
  const std::vector<std::string> rows = S->FileInfoRows();
  EXPECT_EQ(rows[irInternalName], "Fluid R3 GS+SFX Portion");
  EXPECT_EQ(rows[irVersion], "2.1");
  EXPECT_EQ(S->FileStats()[0].second, "48");

  // Next and previous preset, and the history of "go to" steps.
  const std::string first = slot.ProgNode->Children[0]->iName(), second = slot.ProgNode->Children[1]->iName();
  EXPECT_EQ(Focused(), first);
  S->NextPreset();
  EXPECT_EQ(Focused(), second);
  S->PreviousPreset();
  EXPECT_EQ(Focused(), first);
  const RPresetData last = slot.ProgNode->Children.back()->Prst;
  S->GotoPreset(nullptr, last->Bank, last->Preset);
  EXPECT_EQ(Focused(), slot.ProgNode->Children.back()->iName());
  ASSERT_TRUE(S->CanGoBack());
  S->GoBack();
  EXPECT_EQ(Focused(), first);
  EXPECT_FALSE(S->CanGoBack());
  // Every instrument and every split once, then the links of one layer.
  for (const auto& inst : slot.InstNode->Children)
    for (const auto& split : inst->Children)
      Click(split.get());
  Click(slot.ProgNode->Children[5]->Children.back().get());
  S->Link();
  EXPECT_EQ(S->Page(), dpInstrument);

  // An edit, undone and done again, then saved as a copy that reads back the same.
  std::vector<std::string> edited = rows;
  edited[irCopyright] = "Someone else";
  S->UpdateInfo(edited);
  EXPECT_EQ(S->BankListEntry(0), "1: FluidR3_GS [changed]");
  S->Undo();
  EXPECT_EQ(S->BankListEntry(0), "1: FluidR3_GS");
  S->UpdateInfo(edited);
  const std::string copy = Scratch.Path("gs-copy.sf2");
  Ui.Files = {copy};
  ASSERT_TRUE(S->SaveAs());
  EXPECT_EQ(S->BankListEntry(0), "1: gs-copy");
  EXPECT_EQ(S->Slot(0).ProgNode->Children.size(), 33u);
  TSf2Riff reread(copy, false);
  EXPECT_EQ(reread.ICOP, "Someone else");
  EXPECT_EQ(reread.INAM, "Fluid R3 GS+SFX Portion");
  EXPECT_EQ(reread.AllSamples.size(), 48u);
}
