// zelto-cli render as a user runs it: a MIDI file written here, a bank built here, the WAV it writes.
#include "BankLoad.h"
#include "Sf2Builder.h"
#include "SmfBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Slurp(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Format 0, 96 ticks a quarter: a C major arpeggio of four quarter notes on channel 0.
std::vector<uint8_t> Arpeggio()
{
  std::vector<uint8_t> ev = {0x00, 0xC0, 0x00};
  for (uint8_t key : {60, 64, 67, 72}) {
    const std::vector<uint8_t> note = {0x00, 0x90, key, 100, 0x60, 0x80, key, 0};
    ev.insert(ev.end(), note.begin(), note.end());
  }
  const std::vector<uint8_t> end = {0x00, 0xFF, 0x2F, 0x00};
  ev.insert(ev.end(), end.begin(), end.end());
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  const auto n = static_cast<uint32_t>(ev.size());
  for (int shift : {24, 16, 8, 0})
    file.push_back(static_cast<uint8_t>(n >> shift));
  file.insert(file.end(), ev.begin(), ev.end());
  return file;
}

struct TRun {
  int Code;
  std::string Out, Err;
};

TRun Cli(const std::string& args, const fs::path& dir, const std::string& shellPrefix = "")
{
  // ALSA is pointed at a configuration that does not exist: a render that touched the audio
  // device would fail.
  const std::string command = shellPrefix + "ALSA_CONFIG_PATH=" + (dir / "no-alsa.conf").string() + " " + ZELTO_CLI + " " + args +
                              " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  const int status = std::system(command.c_str());
  const auto out = Slurp(dir / "out"), err = Slurp(dir / "err");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out.begin(), out.end()),
          std::string(err.begin(), err.end())};
}

class RenderCommand : public ::testing::Test {
protected:
  void SetUp() override
  {
    Dir = fs::temp_directory_path() / ("zelto-render-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    Spit(Dir / "song.mid", Arpeggio());
    Spit(Dir / "bank.sf2", zelto::test::SmallBank().Build());
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

TEST_F(RenderCommand, WritesTheSongWithoutAnAudioDeviceAndNothingOnStandardOutput)
{
  const std::string base = (Dir / "song.mid").string() + " " + (Dir / "a.wav").string() + " --bank " +
                           (Dir / "bank.sf2").string();
  const TRun run = Cli("render " + base + " --workers 2", Dir);
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  const auto a = Slurp(Dir / "a.wav");
  ASSERT_GT(a.size(), 44u);
  const auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(a[at] | a[at + 1] << 8 | a[at + 2] << 16 | static_cast<uint32_t>(a[at + 3]) << 24);
  };
  EXPECT_EQ(le32(4), a.size() - 8);
  EXPECT_EQ(le32(40), a.size() - 44);
  // Four quarter notes at 120 bpm, two seconds after the last one, in whole blocks of 4410 frames.
  EXPECT_EQ((a.size() - 44) / 4, 4u * 44100);
  for (const auto& entry : fs::directory_iterator(Dir))  // no unfinished file is left beside it
    EXPECT_NE(entry.path().filename().string().rfind("a.wav.", 0), 0u) << entry.path();

  // The same song again, with one worker: the same bytes.
  const TRun again = Cli("render " + (Dir / "song.mid").string() + " " + (Dir / "b.wav").string() + " --bank " +
                             (Dir / "bank.sf2").string() + " --workers 1",
                         Dir);
  ASSERT_EQ(again.Code, 0) << again.Err;
  EXPECT_EQ(Slurp(Dir / "b.wav"), a);

  // A range: bar 1 beat 2 to beat 3 plays the second note only.
  const TRun range = Cli("render " + (Dir / "song.mid").string() + " " + (Dir / "c.wav").string() + " --bank " +
                             (Dir / "bank.sf2").string() + " --range 1.2:1.3",
                         Dir);
  ASSERT_EQ(range.Code, 0) << range.Err;
  const auto c = Slurp(Dir / "c.wav");
  // One beat; the bank's short unlooped sample has ended by then, so no release follows.
  EXPECT_EQ((c.size() - 44) / 4, 5u * 4410);
  EXPECT_NE(c[44 + 4 * 10], 0) << "the second note sounds at once";
}

TEST_F(RenderCommand, ARangeEndsAtItsLastBarEvenWhenANoteOffLiesAnHourLater)
{
  // Two bars of quarter notes over a note whose note-off comes an hour later (as in a damaged
  // song), then a note in bars 3 and 4. The range 1:3 is bars 1 and 2: four seconds at 120 bpm.
  zelto::test::SmfTrack t;
  t.On(0, 0, 60);
  for (int beat = 0; beat < 8; ++beat)
    t.On(0, 0, 64 + beat % 2 * 3).Off(96, 0, 64 + beat % 2 * 3);
  t.On(0, 0, 72).Off(768, 0, 72);
  constexpr uint32_t hour = 3600 * 2 * 96;
  t.Off(hour - 1536, 0, 60).End();
  zelto::test::SmfFile song;
  song.Format = 0;
  song.Tracks.push_back(t);
  Spit(Dir / "long.mid", song.Bytes());
  // A render that ran on to the note-off would write 635 MB: the shell stops it at 10 to 20 MB.
  const TRun run = Cli("render " + (Dir / "long.mid").string() + " " + (Dir / "r.wav").string() + " --bank " +
                           (Dir / "bank.sf2").string() + " --range 1:3",
                       Dir, "ulimit -f 20000; ");
  ASSERT_EQ(run.Code, 0) << run.Err;
  const auto size = fs::file_size(Dir / "r.wav");
  const uint64_t frames = (size - 44) / 4;
  std::printf("range 1:3 of a song with a note-off an hour later: %llu bytes (%.2f s)\n",
              static_cast<unsigned long long>(size), static_cast<double>(frames) / 44100);
  EXPECT_GE(frames, 4u * 44100) << "the two bars";
  EXPECT_LE(frames, 6u * 44100 + 4410) << "the two bars, at most two seconds of release, one block";
}

TEST_F(RenderCommand, PlayDeliversTheSameFramesToTheDefaultOutput)
{
  // ALSA's default PCM redirected into a file through the user's configuration.
  fs::create_directories(Dir / "home");
  std::ofstream(Dir / "home" / ".asoundrc") << "pcm.!default { type file slave.pcm \"null\" file \""
                                           << (Dir / "played.raw").string() << "\" format \"raw\" }\n";
  const std::string song = (Dir / "song.mid").string(), bank = (Dir / "bank.sf2").string();
  const std::string command = "HOME=" + (Dir / "home").string() + " " + ZELTO_CLI + " play " + song + " --bank " + bank +
                              " >" + (Dir / "out").string() + " 2>" + (Dir / "err").string();
  const int status = std::system(command.c_str());
  if (!fs::exists(Dir / "played.raw")) {
    const auto err = Slurp(Dir / "err");
    GTEST_SKIP() << "no ALSA file output here: " << std::string(err.begin(), err.end());
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const TRun render = Cli("render " + song + " " + (Dir / "r.wav").string() + " --bank " + bank, Dir);
  ASSERT_EQ(render.Code, 0) << render.Err;
  const auto wav = Slurp(Dir / "r.wav");
  EXPECT_EQ(Slurp(Dir / "played.raw"), std::vector<uint8_t>(wav.begin() + 44, wav.end()));
}

TEST_F(RenderCommand, ReportsUnusableInput)
{
  const struct {
    std::string Args;
    int Code;
  } cases[] = {
      {"render " + (Dir / "song.mid").string() + " " + (Dir / "x.wav").string(), 2},  // no bank
      {"render " + (Dir / "song.mid").string() + " " + (Dir / "x.wav").string() + " --bank " + (Dir / "bank.sf2").string() +
           " --workers 9", 2},
      {"render " + (Dir / "song.mid").string() + " " + (Dir / "x.wav").string() + " --bank " + (Dir / "bank.sf2").string() +
           " --range 3:2", 2},
      {"render " + (Dir / "bank.sf2").string() + " " + (Dir / "x.wav").string() + " --bank " + (Dir / "bank.sf2").string(), 1},
      {"render " + (Dir / "song.mid").string() + " " + (Dir / "no/such/dir/x.wav").string() + " --bank " +
           (Dir / "bank.sf2").string(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args);
    const TRun run = Cli(c.Args, Dir);
    EXPECT_EQ(run.Code, c.Code) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(fs::exists(Dir / "x.wav"));
  }
}

// Bars of one tick (a time signature at every tick): bar 2 beat 2 lies after bar 4. The range is
// well formed but holds nothing of this song: an error with its reason, not a usage error.
TEST_F(RenderCommand, ARangeThatHoldsNothingOfTheSongIsRefusedWithItsReason)
{
  std::vector<uint8_t> ev = {0x00, 0xFF, 0x58, 4, 3, 2, 24, 8, 0x00, 0x90, 60, 100};
  for (int tick = 1; tick < 8; ++tick) {
    const std::vector<uint8_t> sig = {0x01, 0xFF, 0x58, 4, static_cast<uint8_t>(tick % 2 ? 4 : 3),
                                      static_cast<uint8_t>(tick % 2 ? 3 : 2), 24, 8};
    ev.insert(ev.end(), sig.begin(), sig.end());
  }
  for (uint8_t b : {89, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})
    ev.push_back(b);
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                               static_cast<uint8_t>(ev.size())};
  file.insert(file.end(), ev.begin(), ev.end());
  Spit(Dir / "bars.mid", file);
  const TRun run = Cli("render " + (Dir / "bars.mid").string() + " " + (Dir / "x.wav").string() + " --bank " +
                           (Dir / "bank.sf2").string() + " --range 2.2:4",
                       Dir);
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("holds nothing of"), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(Dir / "x.wav"));
}

}  // namespace
