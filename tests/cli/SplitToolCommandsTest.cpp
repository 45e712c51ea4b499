// zelto-cli autosort, remove-defaults and move-to-global: what they change in the bank they save,
// their JSON reports, --instrument, and the arguments they refuse.
#include "CliRun.h"
#include "GenCatalogue.h"
#include "Sf2Builder.h"
#include "Sf2Riff.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zelto;
using namespace zelto::test;

namespace {

// Two instruments with unsorted splits that share a reverb send, one with a default value in a split.
std::vector<uint8_t> ToolBank()
{
  Sf2Builder b;
  TBSample s;
  s.Name = "Tone";
  s.Start = b.AddPoints(std::vector<int16_t>(100, 1000));
  s.End = s.Start + 100;
  b.Samples.push_back(s);
  b.Instruments.push_back({"First",
                           {{{{17, 10}}, {}},
                            {{{43, Range(60, 127)}, {16, 200}, {56, 100}, {53, 0}}, {}},
                            {{{43, Range(0, 59)}, {16, 200}, {53, 0}}, {}}}});
  b.Instruments.push_back({"Second",
                           {{{{17, 10}}, {}},
                            {{{43, Range(40, 127)}, {16, 300}, {48, 0}, {53, 0}}, {}},
                            {{{43, Range(0, 39)}, {16, 300}, {53, 0}}, {}}}});
  b.Presets.push_back({"P", 0, 0, {{{{41, 0}}, {}}, {{{41, 1}}, {}}}});
  return b.Build();
}

std::vector<uint8_t> Bytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(SplitToolCommands, EachToolChangesTheBankItSavesAndReportsWhatChanged)
{
  struct TCase {
    std::string Args;
    std::string Report;
    std::function<void(TSf2Riff&)> Check;
  };
  auto lowKey = [](TSf2Riff& bank, int inst) { return bank.GetRInstData(inst)->SplitIGENs[1].igens[genKeyRange].lo(); };
  const TCase cases[] = {
      {"autosort", "\"instrumentsSorted\": 2",
       [&](TSf2Riff& bank) {
         EXPECT_EQ(lowKey(bank, 0), 0);
         EXPECT_EQ(lowKey(bank, 1), 0);
       }},
      {"autosort --instrument 1", "\"instrumentsSorted\": 1",
       [&](TSf2Riff& bank) {
         EXPECT_EQ(lowKey(bank, 0), 60);
         EXPECT_EQ(lowKey(bank, 1), 0);
       }},
      {"remove-defaults", "\"generatorsRemoved\": 2",
       [](TSf2Riff& bank) {
         EXPECT_FALSE(bank.GetRInstData(0)->SplitIGENs[1].igens[genScaleTuning].defined);
         EXPECT_FALSE(bank.GetRInstData(1)->SplitIGENs[1].igens[genInitialAttenuation].defined);
       }},
      {"move-to-global", "\"generatorsFreed\": 2",
       [](TSf2Riff& bank) {
         EXPECT_EQ(bank.GetRInstData(0)->SplitIGENs[0].igens[genReverbEffectsSend].genAmount, 200);
         EXPECT_EQ(bank.GetRInstData(1)->SplitIGENs[0].igens[genReverbEffectsSend].genAmount, 300);
         EXPECT_FALSE(bank.GetRInstData(1)->SplitIGENs[2].igens[genReverbEffectsSend].defined);
       }},
      {"move-to-global --instrument 0", "\"instrumentsVisited\": 1",
       [](TSf2Riff& bank) {
         EXPECT_TRUE(bank.GetRInstData(0)->SplitIGENs[0].igens[genReverbEffectsSend].defined);
         EXPECT_FALSE(bank.GetRInstData(1)->SplitIGENs[0].igens[genReverbEffectsSend].defined);
       }},
  };
  const std::string in = WriteTemp("zelto-cli-tools-in.sf2", ToolBank());
  const std::string out = (std::filesystem::temp_directory_path() / "zelto-cli-tools-out.sf2").string();
  const std::vector<uint8_t> original = Bytes(in);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    std::filesystem::remove(out);
    const TRun run = RunCli(c.Args.substr(0, c.Args.find(' ')) + " " + in + " " + out +
                            (c.Args.find(' ') == std::string::npos ? "" : c.Args.substr(c.Args.find(' '))) + " --json");
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find(c.Report), std::string::npos) << run.Out;
    TSf2Riff bank(out, false);
    ASSERT_NE(bank.FileType, ftFailed);
    c.Check(bank);
    EXPECT_EQ(Bytes(in), original) << "the input stays as it was";
  }
  const TRun text = RunCli("move-to-global " + in + " " + out);
  EXPECT_EQ(text.Out, "move-to-global: 2 generators freed, 2 of 2 instruments changed\n");
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

TEST(SplitToolCommands, RefusedArgumentsAndAMissingInstrumentWriteNothing)
{
  const std::string in = WriteTemp("zelto-cli-tools-bad.sf2", ToolBank());
  const std::string out = (std::filesystem::temp_directory_path() / "zelto-cli-tools-none.sf2").string();
  std::filesystem::remove(out);
  struct TCase {
    std::string Args;
    int Code;
    std::string Err;
  };
  const TCase cases[] = {
      {"autosort " + in, 2, "usage: zelto-cli autosort"},
      {"remove-defaults " + in + " " + out + " --instrument", 2, "usage: zelto-cli remove-defaults"},
      {"move-to-global " + in + " " + out + " --instrument one", 2, "usage: zelto-cli move-to-global"},
      {"autosort " + in + " " + out + " --all", 2, "usage: zelto-cli autosort"},
      {"autosort " + in + " " + out + " --instrument 2", 1, "no instrument 2 in " + in},
      {"autosort /nonexistent.sf2 " + out, 1, "Could not open file"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TRun run = RunCli(c.Args);
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  std::filesystem::remove(in);
}
