// zelto-cli's batch tools (purge, purge-igens, autoname, change-bank, change-param, check-links,
// find-dups): what each changes in the bank it saves, its JSON report, and the arguments it refuses.
#include "CliRun.h"
#include "GenCatalogue.h"
#include "Sf2Builder.h"
#include "Sf2Riff.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zelto;
using namespace zelto::test;

namespace {

// "ToneL"/"ToneR" linked to the wrong sample, "Unused" and a copy of it named "Copy"; instrument
// "Used" (two splits sharing pan 100) and "Spare" (unused); presets 0:0, 0:1 and 1:0.
std::vector<uint8_t> BatchBank()
{
  // Each sample gets 100 points. Copy is filled with 1002, the same value as Unused (1000 + 2), so
  // the two match point for point, while ToneL and ToneR hold 1000 and 1001.
  Sf2Builder b;
  const char* names[] = {"ToneL", "ToneR", "Unused", "Copy"};
  for (int i = 0; i < 4; ++i) {
    TBSample s;
    s.Name = names[i];
    s.Start = b.AddPoints(std::vector<int16_t>(100, static_cast<int16_t>(i == 3 ? 1002 : 1000 + i)));
    s.End = s.Start + 100;
    s.StartLoop = s.EndLoop = s.Start;
    if (i < 2) {
      // Types 4 and 2 make the first two samples a left and right pair, but Link 2 points both at
      // Unused rather than at each other, which is what check-links must mend.
      s.Type = i == 0 ? 4 : 2;
      s.Link = 2;
    }
    b.Samples.push_back(s);
  }
  // Used plays samples 0, 1 and 3, so Unused is reached only through Spare. Every preset points at
  // instrument 0, so purge can drop Spare and, with it, Unused.
  b.Instruments.push_back({"Used", {{{{17, 100}, {53, 0}}, {}}, {{{17, 100}, {53, 1}}, {}}, {{{17, 0}, {53, 3}}, {}}}});
  b.Instruments.push_back({"Spare", {{{{53, 2}}, {}}}});
  b.Presets.push_back({"A", 0, 0, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"B", 1, 0, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"C", 0, 1, {{{{41, 0}}, {}}}});
  return b.Build();
}

}  // namespace

TEST(BatchCommands, EachToolChangesTheBankItSavesAndReportsIt)
{
  struct TCase {
    std::string Command, Options, Report;
    std::function<void(TSf2Riff&)> Check;
  };
  auto preset = [](TSf2Riff& bank, size_t i) {
    return std::to_string(bank.AllPresets[i]->Bank) + ":" + std::to_string(bank.AllPresets[i]->Preset);
  };
  const TCase cases[] = {
      {"purge", "", "\"samplesRemoved\": 1", [](TSf2Riff& bank) { EXPECT_EQ(bank.AllInsts.size(), 1u); }},
      {"purge-igens", "", "\"generatorsFreed\": 0", [](TSf2Riff&) {}},
      {"autoname", "presets --extended", "\"named\": 3",
       [](TSf2Riff& bank) { EXPECT_EQ(bank.AllPresets[0]->PresetName.str(), "000:000 A"); }},
      {"change-bank", "--from 0 --to 1 --conflict first-free", "\"presetsMoved\": 2",
       [&](TSf2Riff& bank) {
         // A (0:0) cannot take 1:0, which B holds, so it gets the first free number, 1:1. C (0:1)
         // then finds 1:1 taken and gets 1:2.
         EXPECT_EQ(preset(bank, 0), "1:1");
         EXPECT_EQ(preset(bank, 1), "1:2") << "decided after the first moved";
       }},
      {"change-param", "--gen 17 --value 250", "\"instrumentsChanged\": 2",
       [](TSf2Riff& bank) {
         EXPECT_EQ(bank.GetRInstData(0)->SplitIGENs[0].igens[genPan].shAmount(), 250);
         EXPECT_FALSE(bank.GetRInstData(0)->SplitIGENs[1].igens[genPan].defined);
       }},
      {"check-links", "", "\"ToneL - ToneR\"",
       [](TSf2Riff& bank) { EXPECT_EQ(bank.AllSamples[0]->SampleLink, bank.AllSamples[1].get()); }},
      {"find-dups", "--replace-all", "\"splitsSwitched\": 1",
       [](TSf2Riff& bank) { EXPECT_EQ(bank.GetRInstData(0)->SplitIGENs[3].iSampleData, bank.AllSamples[2].get()); }},
  };
  // Every case reads the same input, so one tool's changes never carry over into the next case.
  const std::string in = WriteTemp("zelto-cli-batch-in.sf2", BatchBank());
  const std::string out = (std::filesystem::temp_directory_path() / "zelto-cli-batch-out.sf2").string();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    // Removing the output first keeps a bank saved by an earlier case from passing this case's
    // check.
    std::filesystem::remove(out);
    // The JSON report is searched as plain text, so only the one expected key and value must
    // appear somewhere in it.
    const TRun run = RunCli(c.Command + " " + in + " " + out + " " + c.Options + " --json");
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find(c.Report), std::string::npos) << run.Out;
    TSf2Riff bank(out, false);
    // Check reads the saved bank, so a failed load stops the case before Check runs.
    ASSERT_NE(bank.FileType, ftFailed);
    c.Check(bank);
  }
  // Without --json, purge reports its counts as a sentence.
  EXPECT_EQ(RunCli("purge " + in + " " + out).Out, "1 Instrument and 1 Audio Sample were removed.\n");
  // Given only an input, find-dups lists the equal pairs (Unused and Copy) and ends with code 0.
  const TRun pairs = RunCli("find-dups " + in);
  EXPECT_EQ(pairs.Code, 0);
  EXPECT_EQ(pairs.Out, "2 Unused -> 3 Copy\n1 sample pairs found\n");

  struct TBad {
    std::string Args;
    int Code;
  };
  const TBad bad[] = {
      {"change-bank " + in + " " + out + " --from 0", 2},
      {"change-bank " + in + " " + out + " --from 0 --to 1 --conflict maybe", 2},
      {"change-param " + in + " " + out + " --gen 43 --value 1", 2},
      {"change-param " + in + " " + out + " --gen 17", 2},
      {"change-param " + in + " " + out + " --gen 17 --value 5 --erase", 2},
      {"autoname " + in + " " + out + " everything", 2},
      {"find-dups " + in + " " + out, 2},
      {"purge /nonexistent.sf2 " + out, 1},
  };
  for (const TBad& b : bad) {
    std::filesystem::remove(out);
    EXPECT_EQ(RunCli(b.Args).Code, b.Code) << b.Args;
    // A refused command must leave no output file behind. Bad arguments end with code 2, and an
    // input that cannot be opened ends with code 1.
    EXPECT_FALSE(std::filesystem::exists(out)) << b.Args;
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}
