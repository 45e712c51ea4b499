// Saving banks as SoundFont 2 files: layout choices, round trips, backups and failures.
#include "BankLoad.h"
#include "BankReport.h"
#include "Recorders.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

class Sf2Write : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-write-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    ResetBackupQuestion();
  }
  void TearDown() override
  {
    ::chmod(Folder.c_str(), 0755);
    fs::remove_all(Folder);
  }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Opens the bank from a file (as the program does), saves it to target, returns the code.
  int Save(TSf2Riff& bank, const std::string& target, bool askBackup = false)
  {
    TWriteFile options;
    options.aFileName = target;
    options.AskCreateBackup = askBackup;
    return bank.WriteSoundFont(options);
  }

  std::unique_ptr<TSf2Riff> Open(const std::string& path) { return std::make_unique<TSf2Riff>(path, true); }

  fs::path Folder;
};

}  // namespace

TEST_F(Sf2Write, RoundTripKeepsTheModelAndReachesAFixedPoint)
{
  Sf2Builder b = SmallBank();
  b.Instruments[0].Zones[1].Mods = {{0x0502, 48, 960}, {0x0081, 6, 50, 0x0002}};
  b.Presets[0].Zones.insert(b.Presets[0].Zones.begin(), TBZone{{{48, 20}}, {{0x0081, 6, 25}}});
  b.Presets.push_back({"Drums", 5, 128, {{{{43, Range(30, 60)}, {44, Range(1, 64)}, {41, 0}}, {}}}});
  const std::string original = WriteBytes("in.sf2", b.Build());
  auto bank = Open(original);
  const std::string before = DumpJson(*bank);
  ASSERT_EQ(Save(*bank, Path("g1.sf2")), wrWritten);
  EXPECT_EQ(bank->FS, nullptr);  // the caller reopens the written file
  auto g1 = Open(Path("g1.sf2"));
  EXPECT_EQ(DumpJson(*g1), before);
  std::vector<int16_t> a(100), c(100);
  ASSERT_TRUE(g1->GetRSampleDataWav(g1->GetRSampleData(0), c.data()));
  auto reread = Open(original);
  ASSERT_TRUE(reread->GetRSampleDataWav(reread->GetRSampleData(0), a.data()));
  EXPECT_EQ(a, c);

  fs::create_directories(Folder / "again");
  ASSERT_EQ(Save(*g1, Path("again/g1.sf2")), wrWritten);
  EXPECT_EQ(ReadBytes(Path("g1.sf2")), ReadBytes(Path("again/g1.sf2")));
}

TEST_F(Sf2Write, LayoutChoices)
{
  Sf2Builder b = SmallBank();
  b.InfoTexts = {{"INAM", "Kept name"}, {"ICOP", "abc"}, {"IENG", "ab"}, {"irom", "NONE"}};
  b.Samples[0].Name = "ABCDEFGHIJKLMNOPQRS";
  TBSample rom = b.Samples[0];
  rom.Type = 0x8001;
  rom.Name = "Rom";
  TBSample empty = b.Samples[0];
  empty.End = empty.Start;
  b.Samples = {rom, b.Samples[0], empty, b.Samples[0]};
  b.Instruments[0].Zones[1].Gens.back().Amount = 1;
  b.Presets = {{"Twenty-five characters!!!", 0, 0, {{{{41, 0}}, {}}}},
               {"Global with one gen", 1, 0, {{{{48, 5}}, {}}, {{{41, 0}}, {}}}}};
  auto bank = Open(WriteBytes("in.sf2", b.Build()));
  bank->AllInsts[0]->IName = "Exactly twenty chars";
  ASSERT_EQ(Save(*bank, Path("out.sf2")), wrWritten);
  const std::vector<uint8_t> out = ReadBytes(Path("out.sf2"));

  // The bank keeps its own name; a bank without one is named after the file written.
  const size_t inam = FindChunk(out, "INAM");
  EXPECT_EQ(GetLE32At(out, inam + 4), 10u);  // "Kept name" and its zero
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[inam + 8])), "Kept name");
  bank = Open(Path("out.sf2"));
  bank->INAM.clear();
  ASSERT_EQ(Save(*bank, Path("unnamed.sf2")), wrWritten);
  const std::vector<uint8_t> unnamed = ReadBytes(Path("unnamed.sf2"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&unnamed[FindChunk(unnamed, "INAM") + 8])), "unnamed.sf2");
  EXPECT_EQ(GetLE32At(out, FindChunk(out, "ICOP") + 4), 4u);  // "abc" and one zero
  EXPECT_EQ(GetLE32At(out, FindChunk(out, "IENG") + 4), 4u);  // "ab" and two zeros
  EXPECT_EQ(FindChunk(out, "irom"), std::string::npos);         // "NONE" is no ROM name
  EXPECT_EQ(FindChunk(out, "iver"), std::string::npos);

  const size_t phdr = FindChunk(out, "phdr") + 8;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[phdr]), 20), "Twenty-five characte");
  EXPECT_EQ(out[phdr + 24] | out[phdr + 25] << 8, 0);         // bag 0
  EXPECT_EQ(out[phdr + 38 + 24] | out[phdr + 38 + 25] << 8, 1);  // the empty global layer wrote no bag
  EXPECT_EQ(out[phdr + 76 + 24] | out[phdr + 76 + 25] << 8, 3);  // the one-generator global layer did
  const size_t inst = FindChunk(out, "inst") + 8;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[inst]), 20), "Exactly twenty chars");

  const size_t shdr = FindChunk(out, "shdr") + 8;
  auto start = [&](int i) { return GetLE32At(out, shdr + static_cast<size_t>(i) * 46 + 20); };
  auto end = [&](int i) { return GetLE32At(out, shdr + static_cast<size_t>(i) * 46 + 24); };
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[shdr])), "Rom");  // "!ROM: " is taken off again
  EXPECT_EQ(start(0), 0u);
  EXPECT_EQ(end(0), 0u);
  EXPECT_EQ(start(1), 0u);
  EXPECT_EQ(end(1), 100u);
  EXPECT_EQ(start(2), 132u);
  EXPECT_EQ(end(2), 132u);  // an empty sample takes no points...
  EXPECT_EQ(start(3), 132u);
  const size_t smpl = FindChunk(out, "smpl");
  EXPECT_EQ(GetLE32At(out, smpl + 4), 2u * (132 + 132));  // ... and the data agrees with the headers
  auto reread = Open(Path("out.sf2"));
  EXPECT_EQ(reread->FileType, ftSoundFont);
  EXPECT_EQ(reread->AllSamples[1]->SName, "ABCDEFGHIJKLMNOPQRS");
}

TEST_F(Sf2Write, LongInfoTextsAreCutToWhatReadersAccept)
{
  auto bank = Open(WriteBytes("in.sf2", SmallBank().Build()));
  bank->ICOP = std::string(400, 'c');
  bank->ICMT = std::string(70000, 'm');
  ASSERT_EQ(Save(*bank, Path("out.sf2")), wrWritten);
  TRecordingInterface ui;
  auto reread = Open(Path("out.sf2"));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(reread->ICOP, std::string(254, 'c'));
  EXPECT_EQ(reread->ICMT, std::string(65534, 'm'));
}

TEST_F(Sf2Write, TwentyFourBitDataRoundTrips)
{
  Sf2Builder b = SmallBank();
  b.IfilMinor = 4;
  b.Sm24 = std::vector<uint8_t>(b.Points.size());
  for (size_t i = 0; i < b.Sm24->size(); ++i)
    (*b.Sm24)[i] = static_cast<uint8_t>(i * 7 + 1);
  auto bank = Open(WriteBytes("in.sf2", b.Build()));
  ASSERT_EQ(Save(*bank, Path("out.sf2")), wrWritten);
  auto reread = Open(Path("out.sf2"));
  ASSERT_GT(reread->SampleFPos24, 0);
  RSampleData sd = reread->GetRSampleData(0, true);
  ASSERT_EQ(sd->WaveX.size(), 100u);
  for (size_t i = 0; i < 100; ++i)
    ASSERT_EQ(sd->WaveX[i], static_cast<uint8_t>(i * 7 + 1)) << i;
}

// Whatever version a bank was read with, the file written says the version of what is in it, and a
// bank without a single point still gets sample data that readers take.
TEST_F(Sf2Write, TheVersionAndTheSampleDataArePlainToOtherReaders)
{
  struct TCase {
    uint16_t Major, Minor;
    bool Empty;  // no sample has points
    uint16_t WrittenMinor;
  };
  const TCase cases[] = {{0, 5, false, 1}, {1, 0, false, 1}, {65535, 7, false, 1}, {2, 0, false, 1},
                         {3, 1, false, 1}, {2, 1, true, 1},  {2, 4, false, 4},     {2, 4, true, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Major) + "." + std::to_string(c.Minor) + (c.Empty ? " empty" : ""));
    Sf2Builder b = SmallBank();
    b.IfilMajor = c.Major;
    b.IfilMinor = c.Minor;
    if (c.Empty)
      b.Samples[0].End = b.Samples[0].Start;
    auto bank = Open(WriteBytes("in.sf2", b.Build()));
    ASSERT_EQ(Save(*bank, Path("out.sf2")), wrWritten);
    const std::vector<uint8_t> out = ReadBytes(Path("out.sf2"));
    const size_t ifil = FindChunk(out, "ifil") + 8;
    EXPECT_EQ(out[ifil] | out[ifil + 1] << 8, 2);
    EXPECT_EQ(out[ifil + 2] | out[ifil + 3] << 8, c.WrittenMinor);
    const uint32_t smplSize = GetLE32At(out, FindChunk(out, "smpl") + 4);
    EXPECT_EQ(smplSize, c.Empty ? 92u : 2u * (100 + 32));
    EXPECT_EQ(FindChunk(out, "sm24") != std::string::npos, c.WrittenMinor == 4);
    EXPECT_EQ(Open(Path("out.sf2"))->FileType, ftSoundFont);
#ifdef ZELTO_HAVE_FLUIDSYNTH
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    EXPECT_GE(fluid_synth_sfload(synth, Path("out.sf2").c_str(), 0), 0) << "FluidSynth refuses the bank";
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
#endif
  }
}

TEST_F(Sf2Write, BackupOfTheBankOwnFile)
{
  const std::string own = WriteBytes("bank.sf2", SmallBank().Build());
  WriteBytes("bank.bak.sf2", {1, 2, 3});  // an older backup is replaced
  const std::vector<uint8_t> old = ReadBytes(own);
  auto bank = Open(own);
  bank->AllPresets[0]->PresetName = "Changed";
  TRecordingInterface ui;
  ui.Answer = mrYes;
  ASSERT_EQ(Save(*bank, "", true), wrWritten);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Create backup of original file?");
  EXPECT_EQ(ReadBytes(Path("bank.bak.sf2")), old);
  EXPECT_EQ(Open(own)->AllPresets[0]->PresetName, "Changed");

  ui.Answer = mrCancel;
  auto again = Open(own);
  EXPECT_EQ(Save(*again, "", true), wrCancelled);
  EXPECT_NE(again->FS, nullptr);
  ui.Answer = mrNoToAll;
  EXPECT_EQ(Save(*again, "", true), wrWritten);
  auto third = Open(own);
  ui.Messages.clear();
  EXPECT_EQ(Save(*third, "", true), wrWritten);
  EXPECT_TRUE(ui.Messages.empty());  // "No to All" lasts for the run
}

TEST_F(Sf2Write, FailuresLeaveTheDocumentAndTheTargetAsTheyWere)
{
  TRecordingInterface ui;
  TSf2Riff empty(Path("new.sf2"), true, true);
  EXPECT_EQ(empty.WriteSoundFont(*std::make_unique<TWriteFile>()), wrNothingWritten);
  EXPECT_EQ(ui.Messages.back().Text, "Nothing to save! Add some samples, at least.");

  const std::string own = WriteBytes("bank.sf2", SmallBank().Build());
  auto bank = Open(own);
  RSampleData0bj source;
  source.NumSamples = 3;
  source.Wave = {1, 2, 3};
  ASSERT_TRUE(SaveTempAudio(*bank, &source, bank->GetRSampleData(0)));
  bank->GetRSampleData(0)->NumSamples = 3;
  const std::string tempAudio = bank->GetRSampleData(0)->sampleFile->sFilename;
  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    fs::create_directories(Folder / "locked");
    ::chmod((Folder / "locked").c_str(), 0555);
    ui.Messages.clear();
    EXPECT_EQ(Save(*bank, Path("locked/out.sf2")), wrNothingWritten);
    EXPECT_EQ(ui.Messages[0].Text, "Could not write to file! Any idea why not?\nPermission denied");
  }
  // The target cannot be replaced (it is a folder): the numbered name takes the data.
  fs::create_directories(Folder / "busy.sf2");
  ui.Messages.clear();
  TWriteFile options;
  options.aFileName = Path("busy.sf2");
  ASSERT_EQ(bank->WriteSoundFont(options), wrWritten);
  EXPECT_EQ(options.aFileName, Path("busy (1).sf2"));
  EXPECT_EQ(ui.Messages[0].Text, "File is locked and could not be overwritten. Created file " + Path("busy (1).sf2") + " instead!");
  EXPECT_FALSE(fs::exists(tempAudio));  // after success only
  for (const auto& e : fs::directory_iterator(Folder))
    EXPECT_EQ(e.path().filename().string().find("{D44A54C1"), std::string::npos);
}

TEST_F(Sf2Write, FailedSaveKeepsTemporaryAudioLinks)
{
  auto bank = Open(WriteBytes("bank.sf2", SmallBank().Build()));
  RSampleData0bj source;
  source.NumSamples = 3;
  source.Wave = {1, 2, 3};
  RSampleData sd = bank->GetRSampleData(0);
  ASSERT_TRUE(SaveTempAudio(*bank, &source, sd));
  sd->NumSamples = 3;
  TRecordingInterface ui;
  ui.Answer = mrCancel;
  bank->AllPresets[0]->PresetVolume = 3;  // a pending change: the save asks, the user cancels
  EXPECT_EQ(Save(*bank, Path("out.sf2")), wrCancelled);
  ASSERT_TRUE(sd->sampleFile);
  EXPECT_TRUE(fs::exists(sd->sampleFile->sFilename));
  EXPECT_NE(bank->FS, nullptr);
  EXPECT_FALSE(fs::exists(Path("out.sf2")));
  ui.Answer = mrYes;
  ASSERT_EQ(Save(*bank, Path("out.sf2")), wrWritten);
  auto reread = Open(Path("out.sf2"));
  EXPECT_EQ(reread->AllPresets[0]->Layers[0].pgens[48].shAmount(), -30);
  std::vector<int16_t> points(3);
  ASSERT_TRUE(reread->GetRSampleDataWav(reread->GetRSampleData(0), points.data()));
  EXPECT_EQ(points, (std::vector<int16_t>{1, 2, 3}));
}

// A disk that fills up halfway: the message keeps its code and adds the system's reason; the old
// file and the folder stay as they were. The file size limit stands in for a full disk.
TEST_F(Sf2Write, AWriteThatFailsHalfwayNamesTheSystemsReasonAndKeepsTheOldFile)
{
  const std::string own = WriteBytes("bank.sf2", SmallBank().Build());
  const std::vector<uint8_t> old = ReadBytes(own);
  const rlim_t limit = old.size() / 2;
  auto saveOnAFullDisk = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r;
    r.rlim_cur = r.rlim_max = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
    TRecordingInterface ui;
    auto bank = Open(own);
    bank->AllPresets[0]->PresetName = "Changed";
    const int code = Save(*bank, own);
    std::fprintf(stderr, "%s\n", ui.Messages.empty() ? "" : ui.Messages.back().Text.c_str());
    std::_Exit(code == wrWritten ? 1 : 0);
  };
  EXPECT_EXIT(saveOnAFullDisk(), testing::ExitedWithCode(0), "File was not written. Error code=[0-9]+\nFile too large");
  EXPECT_EQ(ReadBytes(own), old);
  for (const auto& e : fs::directory_iterator(Folder))
    EXPECT_EQ(e.path().filename(), "bank.sf2");
}
