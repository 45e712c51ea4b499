// Definitions files: value texts both ways, ranges, the reader's cases and messages by line, the
// rollback, the writer's zones, and text encodings.
#include "BankDiff.h"
#include "BankReport.h"
#include "DefinitionsFormat.h"
#include "DefinitionsReader.h"
#include "DefinitionsWriter.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "Recorders.h"
#include "Sf2Builder.h"
#include "TextEncoding.h"
#include "WavBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

const TDefKeyword& Keyword(const char* text)
{
  const int row = FindDefKeyword(text);
  EXPECT_GE(row, 0) << text;
  return DefKeywords[static_cast<size_t>(std::max(row, 0))];
}

RSampleData AddMemorySample(TSf2Riff& bank, const char* name, uint16_t type, uint32_t points)
{
  auto s = std::make_unique<RSampleData0bj>();
  s->SName = name;
  s->NumSamples = points;
  s->SampleRate = 22050;
  s->OriginalKey = 60;
  s->SampleType = type;
  for (uint32_t i = 0; i < points; ++i)
    s->Wave.push_back(static_cast<int16_t>(static_cast<int>(i * 37 % 3000) - 1500));
  s->wChanged = true;
  s->Indx = static_cast<uint16_t>(bank.AllSamples.size());
  bank.AllSamples.push_back(std::move(s));
  return bank.AllSamples.back().get();
}

const std::string Heading = "Samples,Name,Loop S-E,Root key,Correction,File name,Folder\n";

}  // namespace

TEST(DefinitionsValues, TextsReadAsTheirAmounts)
{
  struct TCase {
    const char* Keyword;
    const char* Text;
    bool Preset;
    TDefValue Status;
    int Amount;
  };
  const TCase cases[] = {
      {"Vol Env Attack", "0.25", false, dvAmount, -2400},
      {"Vol Env Attack", "0,25", false, dvAmount, -2400},  // a decimal comma
      {"Vol Env Attack", " 0.001 ", false, dvAmount, -11959},
      {"Vol Env Attack", "0", false, dvAmount, 0},
      {"Vol Env Attack", "1.2.3", false, dvInvalidNumber, 0},
      {"Vol Env Attack", "INF", false, dvInvalidNumber, 0},  // what a time of 32767 used to be written as
      {"Vol Env Attack", "-1", false, dvInvalidNumber, 0},
      {"Vol Env Attack", ";0.5", false, dvEndOfLine, 0},
      {"Filter Frequency", "8.176", false, dvAmount, 0},
      {"Filter Frequency", "1000", false, dvAmount, 8321},
      {"Filter Frequency", "2", true, dvAmount, 1200},  // in a preset block a factor
      {"Pan", "-50", false, dvAmount, -500},
      {"Attenuation", "1,5", false, dvAmount, 15},
      {"Fine tune", "0.5", false, dvAmount, 0},  // halves to the even neighbour
      {"Fine tune", "1.5", false, dvAmount, 2},
      {"Sample Mode", "3", false, dvAmount, 3},
      {"Sample Mode", "2", false, dvBadSampleMode, 0},
      {"Coarse tune", "1e9", true, dvAmount, 32767},  // kept within an amount
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Keyword) + " \"" + c.Text + "\"");
    int amount = 0;
    EXPECT_EQ(DefTextToAmount(Keyword(c.Keyword), c.Text, c.Preset, amount), c.Status);
    if (c.Status == dvAmount) {
      EXPECT_EQ(amount, c.Amount);
    }
  }
}

TEST(DefinitionsValues, EveryAmountReadsBackAsWritten)
{
  std::vector<int> amounts = {-32768, -12000, -1, 0, 1, 5000, 32767};
  for (int a = -32768; a <= 32767; a += 37)
    amounts.push_back(a);
  for (const TDefKeyword& keyword : DefKeywords) {
    if (keyword.Conversion == dcRange || keyword.Conversion == dcMode)
      continue;
    for (bool preset : {false, true})
      for (int a : amounts) {
        const std::string text = DefAmountToText(keyword, static_cast<int16_t>(a), preset);
        int back = 0;
        ASSERT_EQ(DefTextToAmount(keyword, text, preset, back), dvAmount) << keyword.Text << " " << a << " " << text;
        ASSERT_EQ(back, a) << keyword.Text << (preset ? " (preset) " : " ") << text;
      }
  }
  // The texts stay short where a short one is exact.
  EXPECT_EQ(DefAmountToText(Keyword("Pan"), -500, false), "-50");
  EXPECT_EQ(DefAmountToText(Keyword("Vol Env Attack"), 0, false), "1");
  EXPECT_EQ(DefAmountToText(Keyword("Filter Frequency"), 0, false), "8.176");
}

TEST(DefinitionsValues, RangeFields)
{
  struct TCase {
    const char* Text;
    int Zone;
    int PreviousHigh;
    bool Used;
    int Lo, Hi;
  };
  const TCase cases[] = {
      {"60", 1, -1, true, 60, 60},   {"-59", 1, -1, true, 0, 59},   {"-71", 2, 59, true, 60, 71},
      {"-71", 2, -1, true, 1, 71},   {"-5", 0, -1, false, 0, 0},    {"36:48", 1, -1, true, 36, 48},
      {"36-48", 1, -1, true, 36, 48}, {"60-", 1, -1, true, 60, 127}, {"36..48", 1, -1, false, 0, 0},
      {"200", 1, -1, false, 0, 0},   {"-127", 2, 127, false, 0, 0}, {"0-300", 1, -1, true, 0, 127},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\" zone " + std::to_string(c.Zone));
    uint8_t lo = 0, hi = 0;
    ASSERT_EQ(DefTextToRange(c.Text, c.Zone, c.PreviousHigh, lo, hi), c.Used);
    if (c.Used) {
      EXPECT_EQ(lo, c.Lo);
      EXPECT_EQ(hi, c.Hi);
    }
  }
}

TEST(DefinitionsText, EncodingsAndLines)
{
  struct TCase {
    std::string Bytes;
    std::string Text;
  };
  const TCase cases[] = {
      {"\xEF\xBB\xBF" "Caf\xC3\xA9", "Caf\xC3\xA9"},   // UTF-8 with its mark
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},                  // UTF-8 without
      {"Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},    // Windows-1252
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                // an overlong form is no UTF-8
      {std::string("\xFF\xFE" "A\0\xE9\0", 6), "A\xC3\xA9"},  // UTF-16 LE
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DecodeTextFile(c.Bytes), c.Text);
  EXPECT_EQ(SingleByteWhereItFits("Caf\xC3\xA9"), "Caf\xE9");
  EXPECT_EQ(SingleByteWhereItFits("5 \xE2\x82\xAC"), "5 \xE2\x82\xAC");  // beyond Latin-1: kept as UTF-8
  EXPECT_EQ(SplitTextLines("a\r\nb\rc\n\nd\n"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

namespace {

// A bank with a stereo pair "a" (left) and "b", an instrument "i" playing "a", a preset "p" 0:0, and a
// folder with a WAV file of 1000 points.
class DefinitionsRead : public ::testing::Test {
public:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-defs-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    WavBuilder wav;
    wav.Samples16(std::vector<int16_t>(1000, 1200));
    wav.WriteTo(Folder, "tone.wav");
    Reset();
  }
  void TearDown() override { fs::remove_all(Folder); }

  void Reset()
  {
    Bank.AllPresets.clear();
    Bank.AllInsts.clear();
    Bank.AllSamples.clear();
    RSampleData left = AddMemorySample(Bank, "a", leftSample, 500);
    RSampleData right = AddMemorySample(Bank, "b", rightSample, 500);
    LinkSamples(left, right);
    RInstData inst = AddNewInstrument(Bank, "i", false);
    CreateNewSplit(inst, left);
    AddLayer(AddNewPreset(Bank, "p", 0, 0), inst);
    Bank.FChanged = false;
  }

  TDefsReadResult Read(const std::string& text, bool newBank = false)
  {
    TDefsReadOptions options;
    options.NewBank = newBank;
    return ReadDefinitions(Bank, text, Folder.string(), options);
  }
  RInstData Inst(const char* name)
  {
    for (const auto& i : Bank.AllInsts)
      if (i->IName == name)
        return i.get();
    return nullptr;
  }
  std::string ErrorsShown() const
  {
    std::string out;
    for (const TShownMessage& m : UI.Messages)
      if (m.Kind == mkError)
        out += m.Text + "\n";
    return out;
  }

  fs::path Folder;
  TRecordingInterface UI;
  TSf2Riff Bank{"bank.sf2", false, true};
};

int16_t Gen(RInstData inst, int split, int gen)
{
  return inst->SplitIGENs[static_cast<size_t>(split)].igens[static_cast<size_t>(gen)].shAmount();
}

}  // namespace

TEST_F(DefinitionsRead, ReaderCases)
{
  // Two samples from the WAV file, then one instrument "x" with the case's lines.
  const std::string samples = Heading + ",|t1,10-990,61,-5,tone,\n,|t2,,,,tone.wav,\n";
  const std::string instrument = "Instruments,Name,Generators\n,|x\n";
  struct TCase {
    const char* Name;
    std::string Text;
    const char* Error;  // the counted error, or nothing
    int Line;
    std::function<void(DefinitionsRead&)> Check;
  };
  const TCase cases[] = {
      {"values by zone", samples + instrument +
           ",,Sample name,Global,|t1,|t2\n,,Key Range,,-59,-71\n,,Vol Env Attack,0.001,,0.25\n,,Pan,,-50\n",
       nullptr, 0,
       [](DefinitionsRead& t) {
         RInstData x = t.Inst("x");
         ASSERT_TRUE(x);
         ASSERT_EQ(x->numSplits(), 3);
         EXPECT_EQ(x->SplitIGENs[1].igens[genKeyRange].wAmount(), Range(0, 59));
         EXPECT_EQ(x->SplitIGENs[2].igens[genKeyRange].wAmount(), Range(60, 71));
         EXPECT_EQ(Gen(x, 0, 34), -11959);
         EXPECT_FALSE(x->SplitIGENs[1].igens[34].defined);
         EXPECT_EQ(Gen(x, 2, 34), -2400);
         EXPECT_EQ(Gen(x, 1, genPan), -500);
         RSampleData t1 = x->SplitIGENs[1].iSampleData;
         EXPECT_EQ(t1->SName, "t1");
         EXPECT_EQ(t1->OriginalKey, 61);
         EXPECT_EQ(t1->Correction, -5);
         EXPECT_EQ(t1->Startloop, 10u);
         EXPECT_EQ(t1->Endloop, 990u);
       }},
      {"1.2.3", samples + instrument + ",,Sample name,Global,|t1\n,,Coarse tune,,1.2.3\n", "Invalid number: 1.2.3", 6,
       nullptr},
      {"an empty zone field", samples + instrument + ",,Sample name,Global,|t1,,|t2\n,,Pan,,10,20\n", nullptr, 0,
       [](DefinitionsRead& t) {
         RInstData x = t.Inst("x");
         ASSERT_EQ(x->numSplits(), 3);
         EXPECT_EQ(Gen(x, 1, genPan), 100);
         EXPECT_EQ(Gen(x, 2, genPan), 200);
       }},
      {"a name of 20 characters", Heading + ",|12345678901234567890,,,,tone,\n", nullptr, 0,
       [](DefinitionsRead& t) { EXPECT_EQ(t.Bank.AllSamples.back()->SName, "12345678901234567890"); }},
      {"a name of 21", Heading + ",|123456789012345678901,,,,tone,\n", "Name too long |123456789012345678901", 1,
       nullptr},
      {"bank 128", Heading + "Presets,Name,Generators,Bank,Preset\n,|kit,,128,0\n,,Instrument name,Global,|i\n",
       nullptr, 0, [](DefinitionsRead& t) { EXPECT_EQ(t.Bank.AllPresets.back()->Bank, 128); }},
      {"preset 128", Heading + "Presets,Name,Generators,Bank,Preset\n,|kit,,0,128\n", "kit: Bad Bank or Preset index: 0:128",
       2, nullptr},
      {"a stereo zone names the left sample",
       Heading + "Instruments,Name,Generators\n,|x\n,,Sample name,Global,a\n,,Key Range,,10-20\n", nullptr, 0,
       [](DefinitionsRead& t) {
         RInstData x = t.Inst("x");
         ASSERT_EQ(x->numSplits(), 3);
         EXPECT_EQ(x->SplitIGENs[1].iSampleData->SName, "a");
         EXPECT_EQ(Gen(x, 1, genPan), -500);
         EXPECT_EQ(x->SplitIGENs[2].iSampleData->SName, "b");
         EXPECT_EQ(Gen(x, 2, genPan), 500);
         EXPECT_EQ(x->SplitIGENs[2].igens[genKeyRange].wAmount(), Range(10, 20));  // the link takes the values
       }},
      {"a stereo zone names the right sample", Heading + "Instruments,Name,Generators\n,|x\n,,Sample name,Global,b\n",
       nullptr, 0,
       [](DefinitionsRead& t) {
         RInstData x = t.Inst("x");
         ASSERT_EQ(x->numSplits(), 3);
         EXPECT_EQ(x->SplitIGENs[1].iSampleData->SName, "b");
         EXPECT_EQ(Gen(x, 1, genPan), 500);  // the right channel stays right
         EXPECT_EQ(Gen(x, 2, genPan), -500);
       }},
      {"an unknown sample", Heading + "Instruments,Name,Generators\n,|x\n,,Sample name,Global,|nothing\n",
       "Sample not found for split nothing", 3, nullptr},
      {"a missing file", Heading + ",|s,,,,missing,\n", "File missing.wav not found for s", 1, nullptr},
      {"no samples heading", "designer,me\n\n", "\"Samples\" block not found", 1, nullptr},
      {"loops checked against the points",
       Heading + ",|end,10-1000,,,tone,\n,|near,10-1003,,,tone,\n,|far,10-1004,,,tone,\n,|none,0-0,,,tone,\n", nullptr,
       0,
       [](DefinitionsRead& t) {
         const size_t n = t.Bank.AllSamples.size();
         EXPECT_EQ(t.Bank.AllSamples[n - 4]->Endloop, 1000u);  // the point after the last one
         EXPECT_EQ(t.Bank.AllSamples[n - 3]->Endloop, 1000u);
         EXPECT_EQ(t.Bank.AllSamples[n - 2]->Endloop, 0u);
         EXPECT_EQ(t.Bank.AllSamples[n - 1]->Endloop, 0u);
       }},
      {"end of samples, nothing else", Heading + ",|s,,,,tone,\nEnd of samples\n", nullptr, 0,
       [](DefinitionsRead& t) { EXPECT_EQ(t.Bank.AllSamples.size(), 3u); }},
      {"a TAB file with a decimal comma",
       "designer\tSomeone\nSamples\tName\tLoop S-E\tRoot key\tCorrection\tFile name\tFolder\n\t|s\t\t\t\ttone\t\n"
       "Instruments\tName\tGenerators\n\t|x\n\t\tSample name\tGlobal\t|s\n\t\tVol Env Attack\t\t0,25\n",
       nullptr, 0, [](DefinitionsRead& t) { EXPECT_EQ(Gen(t.Inst("x"), 1, 34), -2400); }},
      {"Windows-1252", Heading + ",|Caf\xE9,,,,tone,\n", nullptr, 0,
       [](DefinitionsRead& t) { EXPECT_EQ(t.Bank.AllSamples.back()->SName, "Caf\xE9"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    UI.Messages.clear();
    const std::string before = DumpText(Bank);
    const TDefsReadResult result = Read(c.Text);
    if (c.Error) {
      EXPECT_EQ(result.Outcome, doRolledBack);
      EXPECT_EQ(result.Error, c.Error);
      EXPECT_EQ(result.ErrorLine, c.Line);
      EXPECT_NE(ErrorsShown().find("Error in line " + std::to_string(c.Line) + ": \""), std::string::npos)
          << ErrorsShown();
      EXPECT_EQ(DumpText(Bank), before);
      EXPECT_FALSE(Bank.FChanged);
      EXPECT_EQ(UI.Messages.back().Text, "Please fix the errors and try again!");
    } else {
      EXPECT_EQ(result.Outcome, doImported) << ErrorsShown();
      EXPECT_EQ(ErrorsShown(), "");
      EXPECT_TRUE(Bank.FChanged);
      if (c.Check)
        c.Check(*this);
    }
  }
}

TEST_F(DefinitionsRead, DelimiterAndHeaderOfANewBank)
{
  // The first header line without a comma makes TAB the delimiter; later lines may hold commas.
  const TDefsReadResult tab = Read("comment\tone\ttwo\ndesigner\tMe, myself\nSamples\tName\tLoop S-E\tRoot key\tCorrection\tFile name\tFolder\n", true);
  EXPECT_EQ(tab.Outcome, doImported);
  EXPECT_EQ(Bank.IENG, "Me, myself");
  EXPECT_EQ(Bank.ICMT, "one\ntwo");
  // A designer or copyright holding commas reads whole, padding fields of a spreadsheet aside.
  Read("copyright,Frank Wen 2000-2002, 2008; Toby Smithe 2008,,,\n" + Heading, true);
  EXPECT_EQ(Bank.ICOP, "Frank Wen 2000-2002, 2008; Toby Smithe 2008");

  const std::string before = DumpText(Bank);
  UI.Messages.clear();
  EXPECT_EQ(Read("designer Someone\n" + Heading, true).Outcome, doNotRead);
  ASSERT_FALSE(UI.Messages.empty());
  EXPECT_EQ(UI.Messages[0].Text, "Could not read file due to unknown delimiter. Use comma or TAB.");
  UI.Answer = mrCancel;
  EXPECT_EQ(Read(Heading + ",|s,,,,tone,\n", true).Outcome, doCancelled);
  EXPECT_EQ(DumpText(Bank), before);
}

TEST_F(DefinitionsRead, ReplaceAnsweredYesIsTakenBackByALaterError)
{
  const std::string presets = Heading + "Presets,Name,Generators,Bank,Preset\n,|new p,,0,0\n,,Instrument name,Global,|i\n";
  UI.Answer = mrYes;
  const std::string before = DumpText(Bank);
  RPresetData old = Bank.AllPresets[0].get();
  const TDefsReadResult failed = Read(presets + ",|q,,0,1\n,,Instrument name,Global,|none\n");
  EXPECT_EQ(failed.Outcome, doRolledBack);
  EXPECT_EQ(DumpText(Bank), before);
  EXPECT_EQ(Bank.AllPresets[0].get(), old);  // the very record, not a copy

  UI.Messages.clear();
  const TDefsReadResult replaced = Read(presets);
  EXPECT_EQ(replaced.Outcome, doImported);
  EXPECT_EQ(UI.Messages[0].Text, "new p: The Bank:Preset number combination 0:0 already exists. Replace?");
  ASSERT_EQ(Bank.AllPresets.size(), 1u);
  EXPECT_EQ(Bank.AllPresets[0]->PresetName, "new p");

  UI.Answer = mrNo;
  const TDefsReadResult kept = Read(presets + ",|q,,0,1\n,,Instrument name,Global,|i\n");
  EXPECT_EQ(kept.PresetsSkipped, 1);
  ASSERT_EQ(Bank.AllPresets.size(), 2u);
  EXPECT_EQ(Bank.AllPresets[0]->PresetName, "new p");
}

TEST_F(DefinitionsRead, WrittenBankReadsBackTheSame)
{
  // Values the texts used to lose, a split without sample between two with, a layer without instrument.
  RInstData inst = Bank.AllInsts[0].get();
  SetIGENValue(inst, 0, 34, static_cast<uint16_t>(-12000));
  SetIGENValue(inst, 1, 36, 5000);
  SetIGENValue(inst, 1, genKeyRange, Range(0, 59));
  SetIGENValue(inst, 1, 8, 9381);
  CreateNewSplit(inst, nullptr);
  SetIGENValue(inst, 2, genPan, 250);
  const int third = CreateNewSplit(inst, Bank.AllSamples[1].get());
  SetIGENValue(inst, third, genKeyRange, Range(60, 127));
  SetIGENValue(inst, third, 38, 1234);
  RPresetData preset = Bank.AllPresets[0].get();
  SetPGENValue(preset, 1, 8, static_cast<uint16_t>(-2400));
  SetPGENValue(preset, 1, genVelRange, Range(1, 100));
  preset->Layers.emplace_back();  // a layer without instrument
  SetPGENValue(preset, 0, 48, 30);
  Bank.ICOP = "Me, 2024";

  const fs::path file = Folder / "out.csv";
  const TDefsWriteResult written = WriteDefinitionsFile(Bank, file.string(), {true, {}});
  ASSERT_TRUE(written.Written);
  EXPECT_EQ(written.WavFiles, 2);
  EXPECT_EQ(written.ZonesLeftOut, 2);
  TSf2Riff copy((Folder / "copy.sf2").string(), false, true);
  TDefsReadOptions options;
  options.NewBank = true;
  UI.Answer = mrOk;
  ASSERT_EQ(ReadDefinitionsFile(copy, file.string(), options).Outcome, doImported) << ErrorsShown();

  // The split and the layer without sample or instrument are gone, and so are the pair's link.
  inst->SplitIGENs.erase(inst->SplitIGENs.begin() + 2);
  preset->Layers.pop_back();
  std::vector<std::string> left;
  for (const TBankDifference& d : DiffBanks(Bank, copy))
    if (d.Item != "info" && d.Field != "type" && d.Field != "link")
      left.push_back(DiffText({d}));
  EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
  EXPECT_EQ(copy.ICOP, "Me, 2024");
}
