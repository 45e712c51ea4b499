// zelto-cli as a user runs it: exit codes, messages on standard error, JSON on standard output.
#include "BankLoad.h"
#include "CliRun.h"
#include "DlsBuilder.h"
#include "JsonWriter.h"
#include "LittleEndian.h"
#include "Sf2Builder.h"
#include "WavBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelto::test;


TEST(Cli, InfoJsonOfTheDemoBank)
{
  // The tool's path comes from ZELTO_CLI and the bank's from ZELTO_DEMO_BANK. A clean read must
  // leave standard error empty.
  const TRun run = RunCli(std::string("info ") + ZELTO_DEMO_BANK + " --json");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_TRUE(run.Err.empty());
  for (const char* part : {"\"fileType\": \"sf2\"", "\"presets\": 4", "\"instruments\": 3", "\"samples\": 4",
                           "\"has24bit\": false", "\"INAM\": \"Zelto Demo Bank\""})
    EXPECT_NE(run.Out.find(part), std::string::npos) << part;
}

TEST(Cli, DumpJsonShowsZonesGeneratorsAndModulators)
{
  Sf2Builder b;
  TBSample s;
  s.Name = "S";
  s.Start = b.AddPoints(std::vector<int16_t>(20, 0));
  s.End = s.Start + 20;
  b.Samples.push_back(s);
  // The instrument name holds a double quote, which the JSON must escape as I\"q. The pan of -20
  // is stored as its 16-bit pattern and must come back signed. The modulator source 0x0502 must
  // appear split into src1 2 and curve1 5.
  b.Instruments.push_back({"I\"q", {{{{44, Range(5, 100)}, {53, 0}, {17, static_cast<uint16_t>(-20)}}, {{0x0502, 48, 960}}}}});
  b.Presets.push_back({"P", 3, 128, {{{{41, 0}}, {}}}});
  const std::string file = WriteTemp("zelto-cli-dump.sf2", b.Build());
  const TRun run = RunCli("dump " + file + " --json");
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Each part is searched for anywhere in the output, so the order of keys does not matter. The
  // range of generator 44 must open an array that continues on the next line.
  for (const char* part : {"\"bank\": 128", "\"instrument\": null", "\"instrument\": 0", "\"name\": \"I\\\"q\"",
                           "\"44\": [\n", "\"17\": -20", "\"53\": 0", "\"src1\": 2", "\"curve1\": 5", "\"dest\": 48",
                           "\"amount\": 960", "\"link\": null", "\"points\": 20"})
    EXPECT_NE(run.Out.find(part), std::string::npos) << part;
  std::filesystem::remove(file);
}

TEST(Cli, ExitCodesAndMessages)
{
  struct TCase {
    std::string Args;
    int Code;
    std::string Err;
  };
  // Sixty-four 'x' bytes make a file that opens but has no RIFF structure, so reading it fails
  // with a reason after the file name.
  const std::string notRiff = WriteTemp("zelto-cli-bad.sf2", std::vector<uint8_t>(64, 'x'));
  // notes.txt is never created, so its message shows that an unknown extension is refused before
  // any open is tried. /nonexistent.sf2 has a known extension and fails on opening.
  const TCase cases[] = {
      {"", 2, "usage: zelto-cli"},
      {"frobnicate", 2, "unknown command"},
      {"info", 2, "usage: zelto-cli info"},
      {"info a.sf2 b.sf2", 2, "usage: zelto-cli info"},
      {"info /nonexistent.sf2", 1, "Could not open file: /nonexistent.sf2"},
      {"dump " + notRiff, 1, "Error in file: " + notRiff + ": "},
      {"info notes.txt", 1, "Unknown file format: notes.txt"},
  };
  // In every failure the message goes to standard error, and standard output must stay empty.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TRun run = RunCli(c.Args);
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
  }
  std::filesystem::remove(notRiff);
}

TEST(Cli, ConvertAndExportSample)
{
  const std::string folder = (std::filesystem::temp_directory_path() / "zelto-cli-convert").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string out = folder + "/demo.sf2";
  // A successful convert to .sf2 prints nothing.
  TRun run = RunCli(std::string("convert ") + ZELTO_DEMO_BANK + " " + out);
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_TRUE(run.Out.empty());
  EXPECT_NE(RunCli("info " + out + " --json").Out.find("\"INAM\": \"Zelto Demo Bank\""), std::string::npos)
      << "the bank keeps its own name, not the file's";
  const std::string raw = folder + "/s0.raw";
  ASSERT_EQ(RunCli("export-sample " + out + " 0 " + raw).Code, 0);
  // Sample 0 of the demo bank has 44100 points, written at 2 bytes each (88200 bytes) and, with
  // --24, at 3 bytes each (132300 bytes).
  EXPECT_EQ(std::filesystem::file_size(raw), 44100u * 2);
  ASSERT_EQ(RunCli("export-sample " + out + " 0 " + raw + " --24").Code, 0);
  EXPECT_EQ(std::filesystem::file_size(raw), 44100u * 3);

  struct TCase {
    std::string Args;
    int Code;
    std::string Err;
  };
  // A folder named busy.sf2 blocks that save. The tool then writes busy (1).sf2 instead but still
  // ends with code 1. The FIFO is a path that exists but is not a regular file.
  std::filesystem::create_directories(folder + "/busy.sf2");
  ASSERT_EQ(::mkfifo((folder + "/pipe.sf2").c_str(), 0600), 0);
  const std::string packed = folder + "/demo.sfqp";
  // The packed copy is the source for the refused snapshot, since a snapshot is taken only of a
  // SoundFont 2 bank.
  ASSERT_EQ(RunCli("convert " + out + " " + packed).Code, 0);
  const TCase cases[] = {
      {"convert " + out + " " + folder + "/x.wav", 1, "File extension not supported! File NOT saved"},
      {"convert " + out + " " + folder + "/no/such/dir/x.snap", 1, "Folder is write protected\nNo such file or directory"},
      {"convert " + out + " " + folder + "/no/such/dir/x.sf2", 1, "Any idea why not?\nNo such file or directory"},
      {"convert " + out + " " + folder + "/busy.sf2", 1, "Created file " + folder + "/busy (1).sf2 instead!"},
      {"convert " + packed + " " + folder + "/q.snap", 1, "a snapshot is taken of a SoundFont 2 bank"},
      {"info " + folder + "/pipe.sf2", 1, "Could not open file: " + folder + "/pipe.sf2\nnot a regular file"},
      {"convert " + out, 2, "usage: zelto-cli convert"},
      {"export-sample " + out + " 99 " + raw, 1, "no sample 99"},
      {"export-sample " + out + " x " + raw, 2, "usage: zelto-cli export-sample"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    run = RunCli(c.Args);
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/x.wav"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/q.sf2")) << "no other kind of file than the one asked for";
  EXPECT_FALSE(std::filesystem::exists(folder + "/no")) << "no folder is made for a target";

  // Every preset copied into a new bank brings exactly the instruments and samples it needs.
  ASSERT_EQ(RunCli("copy-presets " + out + " " + folder + "/copy.sf2").Code, 0);
  // 4, 3 and 4 are the same counts the first test reads from the demo bank itself.
  const TRun info = RunCli("info " + folder + "/copy.sf2 --json");
  for (const char* part : {"\"presets\": 4", "\"instruments\": 3", "\"samples\": 4"})
    EXPECT_NE(info.Out.find(part), std::string::npos) << part;
  std::filesystem::remove_all(folder);
}

TEST(Cli, JsonTextIsValidUtf8)
{
  EXPECT_EQ(zelto::ToUtf8("Caf\xe9"), "Caf\xc3\xa9");             // Latin-1 becomes UTF-8
  EXPECT_EQ(zelto::ToUtf8("Caf\xc3\xa9"), "Caf\xc3\xa9");         // UTF-8 stays
  // Each byte of the cut sequence is taken as Latin-1 on its own: 0xE2 becomes C3 A2 and 0x82
  // becomes C2 82.
  EXPECT_EQ(zelto::ToUtf8("\xe2\x82"), "\xc3\xa2\xc2\x82");       // a cut sequence is not UTF-8
}

TEST(Cli, AddSamplesWithEachAnswerToDuplicateNames)
{
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelto-cli-add";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string base = WriteTemp("zelto-cli-add-base.sf2", SmallBank().Build());  // one sample "Tone"
  WavBuilder mono;
  mono.Samples16(std::vector<int16_t>(64, 500));
  WavBuilder stereo;
  stereo.Channels = 2;
  stereo.Samples16(std::vector<int16_t>(80, -300));
  // Tone.wav shares its name with the base bank's only sample, which is what brings each duplicate
  // answer into play. The stereo file is added as two samples, Pad_C4l and Pad_C4r.
  const std::string tone = mono.WriteTo(folder, "Tone.wav");
  const std::string pad = stereo.WriteTo(folder, "Pad_C4.wav");
  WavBuilder broken = mono;
  // The changed format tag makes the file unreadable for the tool, as the "Invalid audio file!"
  // check below expects.
  broken.FormatTag = 6;
  const std::string bad = broken.WriteTo(folder, "alaw.wav");
  const std::string out = (folder / "out.sf2").string();

  struct TCase {
    std::string Option;
    int Code;
    std::vector<const char*> Names;  // the samples of the saved bank
    const char* Err;
  };
  const TCase cases[] = {
      {"", 0, {"\"Tone\"", "\"Tone\"", "\"Pad_C4l\"", "\"Pad_C4r\""}, ""},  // without the option nobody asks
      {"--on-duplicate skip", 0, {"\"Tone\"", "\"Pad_C4l\""}, "Sample name exists: Tone (skipped)"},
      {"--on-duplicate=replace", 0, {"\"points\": 64"}, "Sample name exists: Tone (replaced)"},
      {"--on-duplicate new-name", 0, {"\"Tone1\""}, "Sample name exists: Tone (added with a new name)"},
      {"--on-duplicate copy", 0, {"\"Tone\"", "\"Tone\""}, "(added as a copy)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Option);
    std::filesystem::remove(out);
    // The duplicate option comes after the wave files, so it is read from any place after the two
    // bank paths.
    const TRun run = RunCli("add-samples " + base + " " + out + " " + tone + " " + pad + " " + c.Option);
    ASSERT_EQ(run.Code, c.Code) << run.Err;
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    const std::string dump = RunCli("dump " + out + " --json").Out;
    size_t from = 0;
    // The names must be found in this order in the dump. With replace, the only check is 64
    // points, the length of Tone.wav.
    for (const char* name : c.Names) {
      from = dump.find(name, from);
      EXPECT_NE(from, std::string::npos) << name;
      // Each search starts one past the last match, so a name listed twice needs two separate
      // hits. On a miss, from stays at npos, because adding 1 would wrap it to 0 and search again
      // from the start.
      from += from == std::string::npos ? 0 : 1;
    }
    // Every case also adds Pad_C4, whose note name must give key 72.
    EXPECT_NE(dump.find("\"key\": 72"), std::string::npos);  // C4 in the name
  }
  // A file that cannot be read is reported; the others are still saved.
  TRun run = RunCli("add-samples " + base + " " + out + " " + bad + " " + pad);
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("Invalid audio file!"), std::string::npos) << run.Err;
  EXPECT_NE(RunCli("info " + out + " --json").Out.find("\"samples\": 3"), std::string::npos);
  // A missing or unknown answer, or an unknown option, is a usage error with code 2.
  for (const char* args : {"--on-duplicate maybe", "--on-duplicate", "--frob"}) {
    SCOPED_TRACE(args);
    run = RunCli("add-samples " + base + " " + out + " " + tone + " " + args);
    EXPECT_EQ(run.Code, 2);
    EXPECT_NE(run.Err.find("usage: zelto-cli add-samples"), std::string::npos);
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove(base);
}

TEST(Cli, ConvertToAndFromSnapshots)
{
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelto-cli-snap";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "direct");
  std::filesystem::create_directories(folder / "through");
  const auto path = [&](const std::string& name) { return (folder / name).string(); };
  Sf2Builder base = SmallBank();
  base.InfoTexts.push_back({"ICRD", "2026"});  // without a date each save would write its own time
  const std::vector<uint8_t> baseBytes = base.Build();
  std::ofstream(path("base.sf2"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(baseBytes.data()), static_cast<std::streamsize>(baseBytes.size()));
  WavBuilder stereo;
  stereo.Channels = 2;
  std::vector<int16_t> values;
  for (int i = 0; i < 200; ++i)
    values.push_back(static_cast<int16_t>(i * 150 - 15000));
  stereo.Samples16(values);
  const std::string pad = stereo.WriteTo(folder, "Pad.wav");

  // An unchanged bank: no wave file.
  ASSERT_EQ(RunCli("convert " + path("base.sf2") + " " + path("plain.snap")).Code, 0);
  EXPECT_TRUE(std::filesystem::exists(path("plain.snap")));
  EXPECT_FALSE(std::filesystem::exists(path("plain.swav")));
  // A snapshot of an unchanged bank must dump exactly like the bank it was taken of.
  EXPECT_EQ(RunCli("dump " + path("plain.snap") + " --json").Out, RunCli("dump " + path("base.sf2") + " --json").Out);

  // Imported samples go into the wave file, and come back out of it.
  TRun run = RunCli("add-samples " + path("base.sf2") + " " + path("work.snap") + " " + pad);
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Pad's 200 values at 2 bytes each make the 400-byte wave file, which holds only the imported
  // points.
  EXPECT_EQ(std::filesystem::file_size(path("work.swav")), 200u * 2);
  ASSERT_EQ(RunCli("add-samples " + path("base.sf2") + " " + path("direct/out.sf2") + " " + pad).Code, 0);
  run = RunCli("convert " + path("work.snap") + " " + path("through/out.sf2"));
  ASSERT_EQ(run.Code, 0) << run.Err;
  const auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  // The bank saved through the snapshot must match, byte for byte, the one saved by adding the
  // file straight to a SoundFont.
  EXPECT_EQ(bytes(path("through/out.sf2")), bytes(path("direct/out.sf2")));

  // Without its SoundFont file the snapshot still opens, after saying so.
  std::filesystem::rename(path("base.sf2"), path("gone.sf2"));
  run = RunCli("info " + path("work.snap") + " --json");
  EXPECT_EQ(run.Code, 0);
  EXPECT_NE(run.Err.find("Could not find the original SoundFont file \"" + path("base.sf2") + "\""), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Out.find("\"samples\": 3"), std::string::npos) << run.Out;
  std::filesystem::remove_all(folder);
}

TEST(Cli, DamagedDlsCollectionsAreReadOrRefusedWithTheReason)
{
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelto-cli-dls";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  DlsBuilder b;
  b.Waves = {{"Wave", 1, 16, 22050, Pcm16(std::vector<int16_t>(32, 100)), {}, {}}};
  b.Instruments = {{"One", 0, 0, {TDlsRegion{}}, {}, {}}, {"Two", 0, 1, {TDlsRegion{}}, {}, {}}};
  b.DeclaredInstruments = 0x80000000u;  // a header that counts far more instruments than there are
  const std::vector<uint8_t> counted = b.Build();
  std::vector<uint8_t> broken = counted;
  // The size field follows the four-byte chunk id, so writing 16 there gives the first rgnh chunk
  // a size the reader refuses.
  const auto rgnh = std::search(broken.begin(), broken.end(), "rgnh", "rgnh" + 4) - broken.begin();
  PutLE32At(broken, static_cast<size_t>(rgnh) + 4, 16);
  const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  };
  const std::string countedFile = write("counted.dls", counted), brokenFile = write("broken.dls", broken);
  WavBuilder mono;
  mono.Samples16(std::vector<int16_t>(64, 500));
  const std::string tone = mono.WriteTo(folder, "Tone.wav");
  const std::string out = (folder / "out.sf2").string();
  // Every command that reads broken.dls must stop with this same reason.
  const std::string refusal = "Error in file: " + brokenFile + ": a region header of the wrong size";

  struct TCase {
    std::string Args;
    int Code;
    std::string Out;  // a part of standard output
    std::string Err;  // a part of standard error; empty: nothing there
  };
  const TCase cases[] = {
      {"info " + countedFile + " --json", 0, "\"presets\": 2", ""},
      {"add-samples " + countedFile + " " + out + " " + tone, 0, "", ""},
      {"info " + brokenFile, 1, "", refusal},
      {"dump " + brokenFile + " --json", 1, "", refusal},
      {"convert " + brokenFile + " " + out, 1, "", refusal},
      {"add-samples " + brokenFile + " " + out + " " + tone, 1, "", refusal},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    std::filesystem::remove(out);
    const TRun run = RunCli(c.Args);
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_NE(run.Out.find(c.Out), std::string::npos) << run.Out;
    // An empty Err means standard error itself must be empty.
    if (c.Err.empty())
      EXPECT_TRUE(run.Err.empty()) << run.Err;
    else
      EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    // Only a successful add-samples writes the output. Info and dump never write one, and the
    // refused commands must leave none.
    EXPECT_EQ(std::filesystem::exists(out), c.Code == 0 && c.Args.rfind("add-samples", 0) == 0);
  }
  // The bank made from the collection holds both instruments and the added sample.
  ASSERT_EQ(RunCli("add-samples " + countedFile + " " + out + " " + tone).Code, 0);
  const TRun info = RunCli("info " + out + " --json");
  // The two instruments of the collection must give two presets and two instruments, and the
  // samples are Wave and the added Tone.
  for (const char* part : {"\"presets\": 2", "\"instruments\": 2", "\"samples\": 2"})
    EXPECT_NE(info.Out.find(part), std::string::npos) << part;
  std::filesystem::remove_all(folder);
}
