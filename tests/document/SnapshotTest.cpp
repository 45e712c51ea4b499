// Snapshots: round trips of the whole bank with imported and edited samples, the wave file, the
// SoundFont or wave file gone, re-saving over the open snapshot, failures that must lose nothing,
// and damaged snapshots.
#include "BankLoad.h"
#include "BankReport.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "Recorders.h"
#include "SnapshotBuilder.h"
#include "SnapshotFiles.h"
#include "WavBuilder.h"
#include "WavImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every sample's points (empty for a sample whose points cannot be had).
std::vector<std::vector<int16_t>> AllPoints(TSf2Riff& bank)
{
  std::vector<std::vector<int16_t>> all;
  for (const auto& s : bank.AllSamples) {
    std::vector<int16_t> points(s->NumSamples);
    if (!bank.GetRSampleDataWav(s.get(), points.data()))
      points.clear();
    all.push_back(std::move(points));
  }
  return all;
}

class Snapshot : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-snap-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  // A bank file with two samples, an instrument, presets with global layers and modulators.
  std::string MakeBank(bool with24 = false)
  {
    Sf2Builder b = SmallBank();
    b.InfoTexts = {{"INAM", "Snap bank"}, {"ICRD", "2026-12-13"}, {"ICMT", "a comment"}};
    std::vector<int16_t> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i)
      ramp[i] = static_cast<int16_t>(i * 50 - 7000);
    TBSample s = b.Samples[0];
    s.Name = "Ramp";
    s.Start = b.AddPoints(ramp);
    s.End = s.Start + 300;
    s.StartLoop = s.Start + 20;
    s.EndLoop = s.Start + 280;
    b.Samples.push_back(s);
    b.Instruments[0].Zones.push_back({{{43, Range(61, 127)}, {53, 1}}, {{0x0081, 6, 50, 0x0002}}});
    b.Presets[0].Zones.insert(b.Presets[0].Zones.begin(), TBZone{{{48, 20}}, {{0x0081, 6, 25}}});
    b.Presets.push_back({"Drums", 5, 128, {{{{43, Range(30, 60)}, {44, Range(1, 64)}, {41, 0}}, {}}}});
    if (with24) {
      b.IfilMinor = 4;
      b.Sm24 = std::vector<uint8_t>(b.Points.size());
      for (size_t i = 0; i < b.Sm24->size(); ++i)
        (*b.Sm24)[i] = static_cast<uint8_t>(i * 7);
    }
    WriteBytes(Path("bank.sf2"), b.Build());
    return Path("bank.sf2");
  }

  // Adds a mono and a stereo WAV file, edits the points of the bank's second sample (when asked), and
  // puts the new samples into an instrument and a preset of their own.
  void ImportAndEdit(TSf2Riff& bank, bool edit = true)
  {
    WavBuilder mono;
    mono.Bits = 24;
    for (int i = 0; i < 120; ++i)
      mono.Data.insert(mono.Data.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i - 60)});
    mono.WriteSmpl = true;
    mono.Loops = {{10, 100}};
    WavBuilder stereo;
    stereo.Channels = 2;
    std::vector<int16_t> values;
    for (int i = 0; i < 90; ++i)
      values.insert(values.end(), {static_cast<int16_t>(i * 300), static_cast<int16_t>(-i * 200)});
    stereo.Samples16(values);
    RSampleData sd = nullptr, sd2 = nullptr, left = nullptr, right = nullptr;
    ASSERT_EQ(AddWavFile(bank, mono.WriteTo(Folder, "Lead_A3.wav"), sd, "", 0, sd2), 1);
    ASSERT_EQ(AddWavFile(bank, stereo.WriteTo(Folder, "Pad.wav"), left, "", 1, right), 2);
    if (edit) {
      RSampleData edited = bank.GetRSampleData(1);
      ASSERT_TRUE(bank.GetRSampleDataWav(edited, nullptr));
      for (size_t i = 0; i < edited->Wave.size(); i += 3)
        edited->Wave[i] = static_cast<int16_t>(-edited->Wave[i]);
      edited->wChanged = true;
    }
    RInstData inst = AddNewInstrument(bank, "Imported", false);
    for (RSampleData each : {sd, left, right})
      CreateNewSplit(inst, each);
    RPresetData preset = AddNewPreset(bank, "Imported", 0, 7);
    AddLayer(preset, inst);
    bank.ICOP = "";  // an empty text
  }

  // What the bank of MakeBank, with ImportAndEdit, was when it wrote work.snap.
  struct TWritten {
    std::string Sf2;
    std::string Dump;
    std::vector<std::vector<int16_t>> Points;
  };
  TWritten WriteWorkSnapshot()
  {
    TWritten written{MakeBank(), {}, {}};
    TSf2Riff bank(written.Sf2, true);
    ImportAndEdit(bank);
    written.Dump = DumpJson(bank);
    written.Points = AllPoints(bank);
    EXPECT_TRUE(bank.WriteSnapshot(Path("work.snap")));
    return written;
  }

  fs::path Folder;
  TRecordingInterface UI;
};

}  // namespace

TEST_F(Snapshot, UnchangedBankWritesNoWaveFileAndReadsBackTheSame)
{
  const std::string sf2 = MakeBank();
  TSf2Riff bank(sf2, true);
  const std::string before = DumpJson(bank);
  ASSERT_TRUE(bank.WriteSnapshot(Path("plain.snap")));
  EXPECT_EQ(bank.SnapshotFileName, Path("plain.snap"));
  EXPECT_FALSE(fs::exists(Path("plain.swav")));
  EXPECT_EQ(GetSnapshotSF2Name(Path("plain.snap")), sf2);

  TSf2Riff read(Path("plain.snap"), true);
  ASSERT_EQ(read.FileType, ftSoundFont);
  EXPECT_TRUE(UI.Messages.empty());
  EXPECT_EQ(read.FileName, sf2);
  EXPECT_EQ(read.SnapshotFileName, Path("plain.snap"));
  ASSERT_NE(read.FS, nullptr);
  EXPECT_EQ(DumpJson(read), before);
  EXPECT_EQ(InfoJson(read), InfoJson(bank));
  EXPECT_EQ(AllPoints(read), AllPoints(bank));
  for (const auto& s : read.AllSamples)
    EXPECT_EQ(s->sampleFile, nullptr);
}

TEST_F(Snapshot, ImportedAndEditedSamplesRoundTripToTheSameDumpAndTheSameSavedBytes)
{
  // The wave file holds 16-bit points: a 24-bit bank round-trips with its unedited samples.
  for (bool with24 : {false, true}) {
    SCOPED_TRACE(with24 ? "24-bit bank, imported samples" : "16-bit bank, imported and edited samples");
    const std::string sf2 = MakeBank(with24);
    auto bank = std::make_unique<TSf2Riff>(sf2, true);
    ImportAndEdit(*bank, !with24);
    const std::string before = DumpJson(*bank);
    const auto points = AllPoints(*bank);
    ASSERT_TRUE(bank->WriteSnapshot(Path("work.snap")));
    // The edited sample and the three imported ones are in the wave file; the unchanged ones are not.
    EXPECT_EQ(fs::file_size(Path("work.swav")), 2u * ((with24 ? 0 : 300) + 120 + 90 + 90));

    TSf2Riff read(Path("work.snap"), true);
    ASSERT_EQ(read.FileType, ftSoundFont);
    EXPECT_EQ(DumpJson(read), before);
    EXPECT_EQ(InfoJson(read), InfoJson(*bank));
    EXPECT_EQ(read.ICOP, "");
    EXPECT_EQ(read.ICMT, "a comment");
    EXPECT_EQ(read.FChanged, bank->FChanged);
    EXPECT_EQ(read.SampleFPos24, bank->SampleFPos24);
    EXPECT_EQ(AllPoints(read), points);
    EXPECT_EQ(read.AllSamples[0]->sampleFile, nullptr);
    EXPECT_EQ(read.AllSamples[1]->sampleFile != nullptr, !with24);
    for (size_t i = 2; i < read.AllSamples.size(); ++i) {
      ASSERT_NE(read.AllSamples[i]->sampleFile, nullptr);
      EXPECT_EQ(read.AllSamples[i]->sampleFile->sFilename, Path("work.swav"));
    }
    EXPECT_EQ(read.AllPresets[0]->Layers[1].keyRan.lo, 0);
    EXPECT_EQ(read.AllPresets[1]->Layers[1].keyRan.lo, 30);  // derived from the key range generator

    fs::create_directories(Folder / "direct");
    fs::create_directories(Folder / "through");
    TWriteFile direct, through;
    direct.aFileName = Path("direct/out.sf2");
    through.aFileName = Path("through/out.sf2");
    ASSERT_EQ(bank->WriteSoundFont(direct), wrWritten);
    ASSERT_EQ(read.WriteSoundFont(through), wrWritten);
    EXPECT_EQ(ReadBytes(Path("through/out.sf2")), ReadBytes(Path("direct/out.sf2")));
    bank.reset();
    fs::remove(Path("work.swav"));
  }
}

TEST_F(Snapshot, WithoutItsSoundFontFileTheRestStillOpens)
{
  const TWritten written = WriteWorkSnapshot();
  const std::string& sf2 = written.Sf2;
  const auto& points = written.Points;
  fs::rename(sf2, Path("moved.sf2"));

  UI.Messages.clear();
  TSf2Riff read(Path("work.snap"), true);
  ASSERT_EQ(read.FileType, ftSoundFont);
  ASSERT_EQ(UI.Messages.size(), 1u);
  EXPECT_EQ(UI.Messages[0].Kind, mkInformation);
  EXPECT_EQ(UI.Messages[0].Text,
            "Could not find the original SoundFont file \"" + sf2 + "\"\nSome samples may not be accessible!");
  EXPECT_EQ(read.FS, nullptr);
  EXPECT_EQ(DumpJson(read), written.Dump);
  const auto readPoints = AllPoints(read);
  EXPECT_TRUE(readPoints[0].empty());  // its points were in the SoundFont file
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_EQ(readPoints[i], points[i]) << i;
}

TEST_F(Snapshot, WithoutItsWaveFileTheSamplesThatWereInItHaveNoData)
{
  const TWritten written = WriteWorkSnapshot();
  fs::remove(Path("work.swav"));

  TSf2Riff read(Path("work.snap"), true);
  ASSERT_EQ(read.FileType, ftSoundFont);
  EXPECT_EQ(DumpJson(read), written.Dump);
  UI.Messages.clear();
  const auto readPoints = AllPoints(read);
  EXPECT_EQ(readPoints[0], written.Points[0]);
  for (size_t i = 1; i < readPoints.size(); ++i)
    EXPECT_TRUE(readPoints[i].empty()) << i;  // not the old points of the bank file, nor its header
  ASSERT_FALSE(UI.Messages.empty());
  EXPECT_EQ(UI.Messages[0].Text, "File not found: " + Path("work.swav"));
}

TEST_F(Snapshot, ResavingOverTheOpenSnapshotKeepsEverySamplesPoints)
{
  WriteWorkSnapshot();
  TSf2Riff open(Path("work.snap"), true);
  auto points = AllPoints(open);
  // The edited sample goes: the points after it move forward in the new wave file.
  ASSERT_EQ(DeleteSample(open, open.GetRSampleData(1), true), 1);
  points.erase(points.begin() + 1);
  ASSERT_TRUE(open.WriteSnapshot(Path("work.snap")));
  EXPECT_EQ(fs::file_size(Path("work.swav")), 2u * (120 + 90 + 90));
  EXPECT_EQ(AllPoints(open), points);
  TSf2Riff again(Path("work.snap"), true);
  EXPECT_EQ(AllPoints(again), points);
  EXPECT_EQ(DumpJson(again), DumpJson(open));
  for (const auto& entry : fs::directory_iterator(Folder))
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(Snapshot, FailuresLeaveTheOldSnapshotAsItWas)
{
  const std::string sf2 = MakeBank();
  TSf2Riff bank(sf2, true);
  ImportAndEdit(bank);

  // No folder to write into.
  EXPECT_FALSE(bank.WriteSnapshot(Path("missing/work.snap")));
  ASSERT_EQ(UI.Messages.size(), 1u);
  EXPECT_EQ(UI.Messages[0].Title, "Cannot save Snapshot.");
  EXPECT_EQ(UI.Messages[0].Text, "You may not have permissions to write into the folder \"" + Path("missing") +
                                     "\"! You must save the SoundFont somewhere else at first.\nNo such file or directory");
  EXPECT_FALSE(fs::exists(Path("missing")));

  const std::vector<uint8_t> oldWave(1000, 0x55), oldSnap(500, 0x66);
  struct TCase {
    const char* Name;
    const char* Blocked;  // made a folder with a file in it, so that nothing can be renamed over it
    const char* Kept;     // an old file that must stay as it was
    const std::vector<uint8_t>* Bytes;
  };
  const TCase cases[] = {
      {"the snapshot cannot be put in place", "a.snap", "a.swav", &oldWave},
      {"the wave file cannot be put in place", "b.swav", "b.snap", &oldSnap},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::create_directories(Folder / c.Blocked);
    WriteBytes(Folder / c.Blocked / "x", {1});
    WriteBytes(Folder / c.Kept, *c.Bytes);
    const std::string target = Path(std::string(c.Blocked).substr(0, 1) + ".snap");
    EXPECT_FALSE(bank.WriteSnapshot(target));
    EXPECT_EQ(ReadBytes(Folder / c.Kept), *c.Bytes);
    EXPECT_TRUE(fs::is_directory(Folder / c.Blocked));
  }
  for (const auto& entry : fs::directory_iterator(Folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    EXPECT_EQ(name.find(".old-"), std::string::npos) << name;
  }
  // The bank itself is untouched by the failures: a good target still gets the whole snapshot.
  ASSERT_TRUE(bank.WriteSnapshot(Path("good.snap")));
  TSf2Riff read(Path("good.snap"), true);
  EXPECT_EQ(DumpJson(read), DumpJson(bank));
}

TEST_F(Snapshot, DamagedSnapshotsFailWithoutHarm)
{
  SnapshotBuilder b;
  b.Samples = {{"One", 16}, {"Two", 16}};
  b.Instruments = {{"Inst", {{{}, {}}, {{{53, 1}}, {{0x0502, 48, 960}}}}}};
  b.Presets = {{"Preset", 0, 3, {{{}, {}}, {{{41, 0}}, {}, 0}}}};
  const std::vector<uint8_t> good = b.Build();
  {
    TSf2Riff bank(Path("t.snap"), std::make_unique<TMemoryByteSource>(good), false);
    ASSERT_EQ(bank.FileType, ftSoundFont);
    EXPECT_EQ(bank.AllSamples.size(), 2u);
  }
  // Every shorter file fails.
  for (size_t length = 0; length < good.size(); ++length) {
    TSf2Riff bank(Path("t.snap"), std::make_unique<TMemoryByteSource>(good.data(), length), false);
    ASSERT_EQ(bank.FileType, ftFailed) << length;
    EXPECT_TRUE(bank.AllSamples.empty());
  }
  struct TCase {
    const char* Name;
    std::function<void(SnapshotBuilder&)> Break;
  };
  const TCase cases[] = {
      {"more samples than the file holds", [](SnapshotBuilder& s) { s.SampleCount = 0xFFFF; }},
      {"a split count of 4 billion", [](SnapshotBuilder& s) { s.Instruments[0].SplitCount = 0xFFFFFFFFu; }},
      {"a layer count of 4 billion", [](SnapshotBuilder& s) { s.Presets[0].LayerCount = 0xFFFFFFFFu; }},
      {"a layer naming a missing instrument", [](SnapshotBuilder& s) { s.Presets[0].Layers[1].Instrument = 1; }},
      {"more instruments than the file holds", [](SnapshotBuilder& s) { s.InstrumentCount = 40000; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SnapshotBuilder broken = b;
    c.Break(broken);
    TSf2Riff bank(Path("t.snap"), std::make_unique<TMemoryByteSource>(broken.Build()), false);
    EXPECT_EQ(bank.FileType, ftFailed);
    EXPECT_TRUE(bank.AllInsts.empty());
  }
}

TEST_F(Snapshot, RepairsOfARecordThatBreaksTheModel)
{
  SnapshotBuilder b;
  b.Samples = {{"Mono", 16}, {"Lonely", 16, 0, 0, 44100, 0, 0, 9, 4}, {"Self", 16, 0, 0, 44100, 0, 0, 2, 2},
               {"Wave", 16, 0, 0, 44100, 0, 0, 0, 0x8001}};
  b.SampleCount = 0x10004;  // only the low 16 bits count
  b.Instruments = {{"Inst", {{{{53, 0}}, {}}, {{{53, 99}}, {{0x0502, 200, 960}, {0x0502, 48, 960}}}}},
                   {"Empty", {}}};
  b.Presets = {{"Preset", 0, 3, {{{{41, 0}}, {}}}}, {"Bare", 0, 4, {}}};
  TSf2Riff bank(Path("t.snap"), std::make_unique<TMemoryByteSource>(b.Build()), false);
  ASSERT_EQ(bank.FileType, ftSoundFont);
  ASSERT_EQ(bank.AllSamples.size(), 4u);
  EXPECT_EQ(bank.AllSamples[1]->SampleType, monoSample);  // partner out of range
  EXPECT_EQ(bank.AllSamples[2]->SampleType, monoSample);  // partner itself
  EXPECT_EQ(bank.AllSamples[2]->SampleLink, nullptr);
  EXPECT_EQ(bank.AllSamples[3]->SName, "!ROM: Wave");
  EXPECT_EQ(bank.AllSamples[3]->NumSamples, 0u);
  RInstData inst = bank.AllInsts[0].get();
  EXPECT_FALSE(inst->SplitIGENs[0].igens[genSampleID].defined);  // the global split has no sample
  EXPECT_EQ(inst->SplitIGENs[1].iSampleData, nullptr);
  EXPECT_FALSE(inst->SplitIGENs[1].igens[genSampleID].defined);
  ASSERT_EQ(inst->SplitIGENs[1].CCModulatorArray.size(), 1u);  // the one aimed at no generator is gone
  EXPECT_EQ(inst->SplitIGENs[1].numIMODS, 1);
  EXPECT_EQ(bank.AllInsts[1]->numSplits(), 1);
  EXPECT_FALSE(bank.AllPresets[0]->Layers[0].pgens[genInstrument].defined);
  EXPECT_EQ(bank.AllPresets[1]->numLayers(), 1);
}

TEST_F(Snapshot, PointsBeyondTheWaveFileAreCut)
{
  // The wave file holds 64 bytes: a sample at byte 4 can have 30 points of them.
  WriteBytes(Path("t.swav"), std::vector<uint8_t>(64, 0));
  SnapshotBuilder b;
  b.Samples = {{"Wave", 1000000}, {"Far", 50}};
  b.Samples[0].WavePos = 4;
  b.Samples[1].WavePos = 0xFFFFFFFFFFull;
  TSf2Riff bank(Path("t.snap"), std::make_unique<TMemoryByteSource>(b.Build()), false);
  ASSERT_EQ(bank.FileType, ftSoundFont);
  EXPECT_EQ(bank.AllSamples[0]->NumSamples, 30u);
  EXPECT_EQ(bank.AllSamples[1]->NumSamples, 0u);
}

// A snapshot chooses the file it refers to and where each sample lies in it: only the very bank it
// was taken from is read, and only inside that bank's sample data. Anything else leaves the samples
// without points, says so, and puts not one byte of the file into a bank written from it.
TEST_F(Snapshot, OnlyTheBankItWasTakenFromGivesItsSamplesPoints)
{
  const std::vector<uint8_t> bankBytes = SmallBank().Build();
  WriteBytes(Path("bank.sf2"), bankBytes);
  const uint32_t smplPos = static_cast<uint32_t>(FindChunk(bankBytes, "smpl") + 8);
  const uint32_t smplSize = GetLE32At(bankBytes, smplPos - 4);
  Sf2Builder other = SmallBank();
  other.AddPoints(std::vector<int16_t>(10, 5));
  WriteBytes(Path("other.sf2"), other.Build());
  const std::string secret = "root:x:0:0:secret line of another file\n";
  std::vector<uint8_t> secretBytes;
  for (int i = 0; i < 50; ++i)
    secretBytes.insert(secretBytes.end(), secret.begin(), secret.end());
  WriteBytes(Path("secret.txt"), secretBytes);
  fs::create_directories(Path("folder.sf2"));
  ASSERT_EQ(::mkfifo(Path("pipe.sf2").c_str(), 0600), 0);  // opening it must not wait for a writer

  struct TCase {
    const char* Name;
    std::string File;
    uint32_t FileOfs;  // bytes from the sample data
    uint32_t Points;
    bool Used;
    int16_t Value = 0;  // what each point reads as, when used
  };
  const TCase cases[] = {
      {"the bank itself", Path("bank.sf2"), 0, 100, true, 1000},
      {"its last point", Path("bank.sf2"), smplSize - 2, 1, true, 0},
      {"another bank", Path("other.sf2"), 0, 100, false},
      {"any other file", Path("secret.txt"), 0, 200, false},
      {"beyond the sample data (cut to it)", Path("bank.sf2"), smplSize - 2, 2, true, 0},
      {"before the sample data", Path("bank.sf2"), static_cast<uint32_t>(-static_cast<int64_t>(smplPos)), 8, false},
      {"between two points", Path("bank.sf2"), 1, 8, false},
      {"a folder", Path("folder.sf2"), 0, 8, false},
      {"a FIFO", Path("pipe.sf2"), 0, 8, false},
      {"the process's memory", "/proc/self/mem", 0, 8, false},
      {"a path climbing out", "../../../../../../../../etc/passwd", 0, 8, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SnapshotBuilder b;
    std::u16string path(c.File.begin(), c.File.end());
    b.Path = path;
    b.Samples = {{"Taken", c.Points, 0, 0, 44100, smplPos + c.FileOfs}};
    b.Instruments = {{"Inst", {{{}, {}}, {{{53, 0}}, {}}}}};
    b.Presets = {{"Preset", 0, 0, {{{}, {}}, {{{41, 0}}, {}, 0}}}};
    b.SampleFPos = smplPos;
    b.SampleChunkSize = smplSize;
    WriteBytes(Path("hostile.snap"), b.Build());
    UI.Messages.clear();
    TSf2Riff read(Path("hostile.snap"), true);
    ASSERT_EQ(read.FileType, ftSoundFont);
    // A record reaching beyond the sample data the snapshot names is cut to it, whatever the file.
    const uint32_t kept = c.FileOfs >= smplSize ? 0 : std::min(c.Points, (smplSize - c.FileOfs) / 2);
    ASSERT_EQ(read.GetRSampleData(0)->NumSamples, kept);
    if (kept == 0) {
      EXPECT_EQ(read.FS, nullptr) << "no point needs the file";
      continue;
    }
    EXPECT_EQ(read.FS != nullptr, c.Used);
    std::vector<int16_t> points(kept);
    EXPECT_EQ(read.GetRSampleDataWav(read.GetRSampleData(0), points.data()), c.Used);
    if (c.Used) {
      EXPECT_TRUE(UI.Messages.empty());
      EXPECT_EQ(points, std::vector<int16_t>(kept, c.Value));
      continue;
    }
    ASSERT_FALSE(UI.Messages.empty());
    EXPECT_EQ(UI.Messages[0].Text.rfind("Could not find the original SoundFont file", 0), 0u);
    // Written as a SoundFont, the sample is silence.
    TWriteFile options;
    options.aFileName = Path("out.sf2");
    ASSERT_EQ(read.WriteSoundFont(options), wrWritten);
    const std::vector<uint8_t> out = ReadBytes(Path("out.sf2"));
    const std::string text(out.begin(), out.end());
    EXPECT_EQ(text.find("root:"), std::string::npos);
    const size_t smpl = FindChunk(out, "smpl") + 8;
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + static_cast<std::ptrdiff_t>(smpl),
                                   out.begin() + static_cast<std::ptrdiff_t>(smpl + 2 * kept)),
              std::vector<uint8_t>(2 * kept, 0));
  }
}

// The wave file a snapshot was written with, and no other, gives its samples their points: an old
// snapshot beside a newer wave file (a save killed between its two renames) reads without them.
TEST_F(Snapshot, AWaveFileOfAnotherSaveGivesNoPoints)
{
  const TWritten written = WriteWorkSnapshot();
  const std::vector<uint8_t> oldSnapshot = ReadBytes(Path("work.snap"));
  {
    TSf2Riff bank(Path("work.snap"), true);
    RSampleData edited = bank.GetRSampleData(2);
    ASSERT_TRUE(bank.GetRSampleDataWav(edited, nullptr));
    edited->Wave[5] = static_cast<int16_t>(edited->Wave[5] + 1);
    edited->wChanged = true;
    ASSERT_TRUE(bank.WriteSnapshot(Path("work.snap")));
  }
  WriteBytes(Path("work.snap"), oldSnapshot);  // the new wave file is in place, the old snapshot too
  UI.Messages.clear();
  TSf2Riff read(Path("work.snap"), true);
  ASSERT_EQ(read.FileType, ftSoundFont);
  ASSERT_EQ(UI.Messages.size(), 1u);
  EXPECT_EQ(UI.Messages[0].Text, "The wave file \"" + Path("work.swav") +
                                     "\" does not belong to this snapshot: the samples stored in it have no data.");
  const auto points = AllPoints(read);
  EXPECT_EQ(points[0], written.Points[0]);  // from the bank file, which is still the one
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_TRUE(points[i].empty()) << i;
  EXPECT_EQ(DumpJson(read), written.Dump);
}

// The bank the snapshot was taken from, changed since in place (same size, same layout), is another
// bank: its points are not taken for the snapshot's.
TEST_F(Snapshot, ABankChangedSinceGivesNoPoints)
{
  const TWritten written = WriteWorkSnapshot();
  std::vector<uint8_t> bank = ReadBytes(written.Sf2);
  bank[FindChunk(bank, "smpl") + 8 + 20] ^= 0x40;
  WriteBytes(written.Sf2, bank);
  UI.Messages.clear();
  TSf2Riff read(Path("work.snap"), true);
  ASSERT_EQ(read.FileType, ftSoundFont);
  EXPECT_EQ(read.FS, nullptr);
  ASSERT_EQ(UI.Messages.size(), 1u);
  EXPECT_EQ(UI.Messages[0].Text, "Could not find the original SoundFont file \"" + written.Sf2 +
                                     "\"\nSome samples may not be accessible!");
  const auto points = AllPoints(read);
  EXPECT_TRUE(points[0].empty());
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_EQ(points[i], written.Points[i]) << i;  // the wave file is still its own
}

TEST_F(Snapshot, PathsAsUtf16AndRelativeToTheSnapshot)
{
  for (const std::string path : {"/plain/bank.sf2", "/Gr\xc3\xbc\xc3\x9f" "e/b\xc3\xa4nk.sf2", "/k\xf0\x9f\x8e\xb9.sf2",
                                 "/latin1-\xe9\xff.sf2", "/cut\xe2\x82"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PathFromUtf16(PathToUtf16(path)), path);
  }
  EXPECT_EQ(PathToUtf16("\xc3\xa9"), u"\u00e9");
  EXPECT_EQ(PathToUtf16("\xf0\x9f\x8e\xb9"), u"\U0001F3B9");

  SnapshotBuilder b;
  b.Path = u"sub/b\u00e4nk.sf2";
  WriteBytes(Path("rel.snap"), b.Build());
  EXPECT_EQ(GetSnapshotSF2Name(Path("rel.snap")), Path("sub/b\xc3\xa4nk.sf2"));
  EXPECT_EQ(GetSnapshotSF2Name(Path("none.snap")), "");
  WriteBytes(Path("short.snap"), {9, 0, 'a'});
  EXPECT_EQ(GetSnapshotSF2Name(Path("short.snap")), "");
}
