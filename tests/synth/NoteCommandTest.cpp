// zelto-cli note as a user runs it: the WAV it writes, its exit codes and messages.
#include "SignalAnalysis.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zelto;
using namespace zelto::test;

namespace {

struct TRun {
  int Code;
  std::string Err;
};

TRun RunCli(const std::string& args)
{
  const std::string errFile = (std::filesystem::temp_directory_path() / "zelto-note-test.err").string();
  const std::string command = std::string(ZELTO_CLI) + " " + args + " >/dev/null 2>" + errFile;
  const int status = std::system(command.c_str());
  TRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
  std::ifstream err(errFile);
  run.Err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

std::string TempWav(const std::string& name)
{
  return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

TEST(NoteCommand, RendersANoteOfTheDemoBank)
{
  const std::string out = TempWav("zelto-note-sine.wav");
  std::filesystem::remove(out);
  const TRun run = RunCli(std::string("note ") + ZELTO_DEMO_BANK + " " + out + " --preset 0:0 --key 69 --vel 127 --hold 0.5 --tail 2");
  ASSERT_EQ(run.Code, 0) << run.Err;
  std::vector<int16_t> frames;
  uint32_t rate = 0;
  ASSERT_TRUE(ReadWav16Stereo(out, frames, rate));
  EXPECT_EQ(rate, 44100u);
  const size_t count = frames.size() / 2;
  EXPECT_GE(count, 22050u);
  EXPECT_LT(count, 22050u + 88200u) << "the render ends when the release has ended";
  std::vector<double> left;
  for (size_t i = 8820; i < 22050; ++i)
    left.push_back(frames[2 * i]);
  EXPECT_NEAR(Cents(PeakHz(left, rate, 100, 2000), 440), 0, 1) << "the Sine Pad plays A4";
  std::filesystem::remove(out);
}

TEST(NoteCommand, ChordWithReverbAndTheBandLimitedInterpolation)
{
  const std::string out = TempWav("zelto-note-chord.wav");
  const TRun run = RunCli(std::string("note ") + ZELTO_DEMO_BANK + " " + out +
                          " --preset 0:1 --chord 60,64,67 --vel 90 --hold 0.3 --tail 0.7 --interp better --reverb stadium");
  ASSERT_EQ(run.Code, 0) << run.Err;
  std::vector<int16_t> frames;
  uint32_t rate = 0;
  ASSERT_TRUE(ReadWav16Stereo(out, frames, rate));
  EXPECT_EQ(frames.size() / 2, 44100u) << "with reverb the tail is rendered in full";
  int tailPeak = 0;
  for (size_t i = 2 * 35280; i < frames.size(); ++i)
    tailPeak = std::max(tailPeak, std::abs(static_cast<int>(frames[i])));
  EXPECT_GT(tailPeak, 0) << "the reverb rings on after the notes";
  std::filesystem::remove(out);
}

TEST(NoteCommand, WrongArgumentsAndMissingThings)
{
  const std::string bank = ZELTO_DEMO_BANK;
  const std::string out = TempWav("zelto-note-bad.wav");
  struct TCase {
    std::string Args;
    int Code;
    std::string Message;
  };
  const TCase cases[] = {
      {"note " + bank + " " + out + " --key 60", 2, "usage"},
      {"note " + bank + " " + out + " --preset 0:0", 2, "usage"},
      {"note " + bank + " " + out + " --preset 0:0 --key 128", 2, "usage"},
      {"note " + bank + " " + out + " --preset 0:0 --key 60 --interp cubic", 2, "usage"},
      {"note " + bank + " " + out + " --preset 0:0 --key 60 --reverb Cathedral", 2, "usage"},
      {"note " + bank + " " + out + " --preset 0:0 --chord 60,,64", 2, "usage"},
      {"note " + bank + " " + out + " --preset 5:5 --key 60", 1, "no preset 5:5"},
      {"note " + bank + " " + out + " --preset 128:0 --key 20", 1, "no sound"},
      {"note /nonexistent/bank.sf2 " + out + " --preset 0:0 --key 60", 1, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TRun run = RunCli(c.Args);
    EXPECT_EQ(run.Code, c.Code) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}
