// The sample tools on the command line: each bank-changing command saves a bank that reads back
// with the change, and refusals leave no file.
#include "Sf2Builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

struct TRun {
  int Code;
  std::string Out;
  std::string Err;
};

TRun Cli(const std::string& args)
{
  const fs::path err = fs::temp_directory_path() / ("zelto-cli-sample-" + std::to_string(::getpid()) + ".err");
  TRun run{};
  FILE* pipe = ::popen((std::string(ZELTO_CLI) + " " + args + " 2>" + err.string()).c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.Out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ostringstream text;
  text << std::ifstream(err).rdbuf();
  run.Err = text.str();
  fs::remove(err);
  return run;
}

class SampleCommands : public ::testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-cli-samples-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    // A 440 Hz tone at 22050 Hz, 10000 frames looping 1000-2000, key 69; its split loops it with a
    // start-loop offset of 10. A second instrument plays it without a loop.
    Sf2Builder b;
    std::vector<int16_t> tone(10000);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * i / 22050));
    TBSample s;
    s.Name = "Tone";
    s.Start = b.AddPoints(tone);
    s.End = s.Start + 10000;
    s.StartLoop = s.Start + 1000;
    s.EndLoop = s.Start + 2000;
    s.Rate = 22050;
    s.Key = 69;
    b.Samples.push_back(s);
    b.Instruments.push_back({"Looped", {{{}, {}}, {{{2, 10}, {54, 1}, {53, 0}}, {}}}});
    b.Presets.push_back({"P", 0, 0, {{{{41, 0}}, {}}}});
    Bank = Write("tone.sf2", b.Build());
    b.Instruments.push_back({"Once", {{{}, {}}, {{{53, 0}}, {}}}});
    b.Presets.push_back({"Q", 0, 1, {{{{41, 1}}, {}}}});
    UnloopedBank = Write("once.sf2", b.Build());
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    const fs::path p = Folder / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  // The dump of a bank, as JSON text.
  static std::string Dump(const std::string& bank) { return Cli("dump " + bank + " --json").Out; }

  fs::path Folder;
  std::string Bank, UnloopedBank;
};

bool Contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(SampleCommands, EachToolSavesItsChange)
{
  TRun run = Cli("pitch-detect " + Bank + " --json");
  ASSERT_EQ(run.Code, 0) << run.Err;
  for (const char* part : {"\"key\": 69", "\"note\": \"A3\"", "\"frequency\": 44", "\"analysisLength\": 8192"})
    EXPECT_TRUE(Contains(run.Out, part)) << part << run.Out;

  struct TStep {
    std::string Args;
    std::string Out;
    std::vector<std::string> Dump;  // parts of the saved bank's dump
  };
  const std::string r = Path("r.sf2"), p = Path("p.sf2"), s = Path("s.sf2"), t = Path("t.sf2");
  const TStep steps[] = {
      {"resample " + Bank + " " + r + " --rate 44100", r,
       {"\"rate\": 44100", "\"points\": 19998", "\"loopStart\": 2000", "\"loopEnd\": 4000", "\"2\": 20"}},
      {"pitch-shift " + r + " " + p + " --sample 0 --semitones 12", p,
       {"\"points\": 9999", "\"loopStart\": 1000", "\"key\": 81", "\"2\": 10"}},
      {"add-silence " + p + " " + s + " --sample 0 --at start --frames 100 --loop later", s,
       {"\"points\": 10099", "\"loopStart\": 1100", "\"loopEnd\": 2100"}},
      {"trim-to-loop " + s + " " + t + " --sample 0", t, {"\"points\": 2110", "\"loopEnd\": 2100"}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Args);
    run = Cli(step.Args);
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string dump = Dump(step.Out);
    for (const std::string& part : step.Dump)
      EXPECT_TRUE(Contains(dump, part)) << part;
  }
  const std::string wav = Path("t.wav");
  run = Cli("export-wav " + t + " 0 " + wav);
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(fs::file_size(wav), 104u + 2 * 2110);
}

TEST_F(SampleCommands, RefusalsLeaveNoFile)
{
  struct TCase {
    std::string Args;
    int Code;
    std::string Err;
  };
  const std::string out = Path("out.sf2");
  const TCase cases[] = {
      {"trim-to-loop " + UnloopedBank + " " + out + " --sample 0", 1,
       "The instrument Once uses this sample without looping!!"},
      {"add-silence " + Bank + " " + out + " --sample 0 --at loop", 0, ""},
      {"resample " + Bank + " " + out, 2, "usage: zelto-cli resample"},
      {"add-silence " + Bank + " " + out + " --sample 0 --at middle --frames 5", 2, "usage: zelto-cli add-silence"},
      {"pitch-shift " + Bank + " " + out + " --sample 3 --semitones 1", 1, "no sample 3 in"},
      {"pitch-shift " + Bank + " " + out + " --sample 0 --semitones 70", 1, "outside 0..127"},
      {"export-wav " + Bank + " 0", 2, "usage: zelto-cli export-wav"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TRun run = Cli(c.Args);
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_TRUE(Contains(run.Err, c.Err)) << run.Err;
    EXPECT_EQ(fs::exists(out), c.Code == 0);
    fs::remove(out);
  }
}
