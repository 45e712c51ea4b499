// The MIDI file reader on real edge-case files, cut and damaged copies of them, and zelto-cli midi-info.
#include "MidiFile.h"
#include "SmfBuilder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zelto {
namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder()
{
  if (const char* env = std::getenv("ZELTO_MIDI_CORPUS"))
    return env;
  const char* source = std::getenv("ZELTO_SOURCE_DIR");
  return fs::path(source ? source : ".") / ".." / "shared" / "corpus" / "midi" / "jazz-soft";
}

std::vector<uint8_t> Load(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A reading is clean (header accepted, everything within the song's bounds) or a refusal with its code.
void ExpectCleanOrRefused(const std::vector<uint8_t>& bytes, const std::string& what)
{
  SCOPED_TRACE(what);
  TMidiIO song;
  TMemoryByteSource source(bytes);
  const bool ok = song.ReadFrom(source, what, true);
  // A refusal must leave a failure code: midiReadOk and midiReadDamaged are kept for songs the
  // reader accepted.
  if (!ok) {
    EXPECT_NE(song.LastResult, midiReadOk);
    EXPECT_NE(song.LastResult, midiReadDamaged);
    return;
  }
  // An accepted reading, damaged or not, must keep every count, tick and channel inside the song's
  // fixed limits checked below.
  ASSERT_TRUE(song.LastResult == midiReadOk || song.LastResult == midiReadDamaged);
  ASSERT_LE(song.numMiditracks, MaxSongTracks);
  ASSERT_GE(song.PPQN, 1);
  ASSERT_LE(song.PPQN, MaxSongPPQN);
  ASSERT_LE(song.SongTimeMap.size(), static_cast<size_t>(MaxTimeMapEntries));
  // Tracks are numbered from 1 to numMiditracks.
  for (int n = 1; n <= song.numMiditracks; ++n) {
    const TrackInfoRec& tr = song.Track(n);
    ASSERT_FALSE(tr.TrName.empty());
    ASSERT_GE(tr.MidiChnl, -1);
    ASSERT_LE(tr.MidiChnl, 15);
    ASSERT_EQ(tr.numProgs, tr.Progs.size());
    // Starting at 0 also requires the first event's tick to be non-negative; each later event must
    // not come before the one ahead of it.
    int32_t previous = 0;
    for (const TSongEvent& e : tr.Data) {
      ASSERT_GE(e.When, previous);
      ASSERT_LE(e.When, MaxSongTick);
      previous = e.When;
      // Meta events carry no note or channel, so only the other kinds are range-checked here.
      if (e.Ctrl != evMeta) {
        ASSERT_LT(e.Note, 128);
        ASSERT_GE(e.Chnl, 0);
        ASSERT_LE(e.Chnl, 15);
      }
      if (e.Ctrl == evNote) {
        ASSERT_GE(e.NLength, 1);
        ASSERT_GE(e.Vel, 1);
        ASSERT_LE(e.Vel, 127);
      }
    }
    int32_t bar = 0, beat = 0, tick = 0;
    // Even a damaged song must map its last note end to a bar and beat counted from 1.
    song.GetBarBeatTick(song.lastNoteEnd, bar, beat, tick);
    ASSERT_GE(bar, 1);
    ASSERT_GE(beat, 1);
  }
}

TEST(MidiCorpus, EveryFileItsCutsAndFlippedBytesReadCleanlyOrAreRefused)
{
  const fs::path folder = CorpusFolder();
  if (!fs::is_directory(folder))
    GTEST_SKIP() << "no MIDI corpus at " << folder;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".mid")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // Requiring at least 70 files makes a missing or emptied corpus fail instead of passing with
  // nothing read.
  ASSERT_GE(files.size(), 70u);
  // A fixed seed gives the same damage positions and bit flips on every run, so a failure can be
  // repeated.
  uint32_t seed = 12345;
  auto random = [&seed]() {
    // A linear congruential step modulo 2^32; shifting right by 8 drops the low bits, whose period
    // is short.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Counts refusals of the untouched files only, not of their cut or damaged copies.
  int refused = 0;
  for (const fs::path& path : files) {
    const std::vector<uint8_t> bytes = Load(path);
    const std::string name = path.filename().string();
    {
      // A separate reading only to count refusals; ExpectCleanOrRefused checks the same bytes
      // again.
      TMidiIO song;
      TMemoryByteSource source(bytes);
      if (!song.ReadFrom(source, name, true))
        ++refused;
    }
    ExpectCleanOrRefused(bytes, name);
    // Cut at the header's end, inside the first chunk header and at spread positions of the events.
    for (size_t cut : {size_t{0}, size_t{13}, size_t{16}, size_t{20}, bytes.size() / 3, bytes.size() / 2,
                       bytes.size() - 1}) {
      // Cuts past the end are skipped: a 10-byte file skips 13, 16 and 20, and for an empty file
      // bytes.size() - 1 wraps to the largest size_t and is skipped too.
      if (cut > bytes.size())
        continue;
      ExpectCleanOrRefused(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)),
                           name + " cut at " + std::to_string(cut));
    }
    // Single bytes flipped, and runs of 0xFF (the largest lengths and delta times).
    for (int i = 0; i < 24 && !bytes.empty(); ++i) {
      std::vector<uint8_t> damaged = bytes;
      const size_t at = random() % damaged.size();
      // Every third round (i = 2, 5, 8, ...), 8 of the 24, writes up to four 0xFF bytes and stops
      // at the end of the file; the others flip one random bit.
      if (i % 3 == 2) {
        for (size_t k = at; k < std::min(damaged.size(), at + 4); ++k)
          damaged[k] = 0xFF;
      } else {
        damaged[at] ^= static_cast<uint8_t>(1u << (random() % 8));
      }
      ExpectCleanOrRefused(damaged, name + " damaged at " + std::to_string(at));
    }
  }
  // The empty file and the text file are the collection's only refusals.
  EXPECT_EQ(refused, 2);
}

TEST(MidiCorpus, KnownFilesOfTheCollectionReadAsTheyShould)
{
  const fs::path folder = CorpusFolder();
  if (!fs::is_directory(folder))
    GTEST_SKIP() << "no MIDI corpus at " << folder;
  // Notes is the total across all tracks after reading, Result the expected LastResult.
  struct TCase {
    const char* File;
    int Notes;
    int Result;
  } cases[] = {
      {"test-running-status-sysex.mid", 8, midiReadOk},   // running status goes on after a SysEx
      {"test-running-status-metaevent.mid", 8, midiReadOk},
      {"test-non-midi-track.mid", 8, midiReadOk},         // a foreign chunk passed over by its length
      {"test-illegal-message-all.mid", 8, midiReadOk},
      {"test-corrupt-file-missing-byte.mid", 8, midiReadDamaged},
      {"test-2-tracks-type-0.mid", 16, midiReadOk},
      {"test-vlq-4-byte.mid", 8, midiReadOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    TMidiIO song;
    // Every listed file must be accepted, including the damaged one, which is read as
    // midiReadDamaged.
    ASSERT_TRUE(song.ReadFile((folder / c.File).string(), true));
    EXPECT_EQ(song.LastResult, c.Result);
    int notes = 0;
    // Notes are summed over all tracks because a reading can split a file into several tracks, as
    // with the format 0 file here.
    for (int n = 1; n <= song.numMiditracks; ++n)
      notes += song.Track(n).NumNotes;
    EXPECT_EQ(notes, c.Notes);
  }
}

// Code stays -1 when the command cannot be started or does not exit normally.
struct TRun {
  int Code = -1;
  std::string Out;
};

TRun RunCli(const std::string& args)
{
  TRun run;
  // ZELTO_CLI is the tool's path; 2>&1 puts error output into Out so messages on either stream can
  // be found.
  const std::string command = std::string(ZELTO_CLI) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.Out.append(buffer, n);
  const int status = pclose(pipe);
  // A process ended by a signal has no exit status and is reported as -1.
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(MidiInfoCommand, ReportsTheSongAsJsonAndRefusesWhatIsNotMidi)
{
  // The process id in the name keeps parallel runs from sharing a folder.
  const fs::path folder = fs::temp_directory_path() / ("zelto-midi-info-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  test::SmfFile f;
  // One track in 3/4 at 250000 µs a quarter: two 96-tick notes end at 2 × 250 = 500 ms, and the
  // expected length of 750 ms is three such beats.
  f.Tracks = {test::SmfTrack().Text(0, 3, "Lead").Tempo(0, 250000).TimeSig(0, 3, 2).Program(0, 1, 19)
                  .On(0, 1, 60).Off(96, 1, 60).On(0, 1, 62).Off(96, 1, 62).End()};
  const std::vector<uint8_t> bytes = f.Bytes();
  std::ofstream(folder / "song.mid", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
  // A file with a .mid name but plain text, which the tool must refuse.
  std::ofstream(folder / "text.mid") << "not a song";

  const TRun json = RunCli("midi-info " + (folder / "song.mid").string() + " --json");
  EXPECT_EQ(json.Code, 0) << json.Out;
  for (const char* part : {"\"format\": 1", "\"ppqn\": 96", "\"name\": \"Lead\"", "\"channel\": 1", "\"notes\": 2",
                           "\"program\": 19", "\"usPerQuarter\": 250000", "\"numerator\": 3",
                           "\"lastNoteEndMs\": 500", "\"lengthMs\": 750", "\"complete\": true"})
    EXPECT_NE(json.Out.find(part), std::string::npos) << part << "\n" << json.Out;

  const TRun text = RunCli("midi-info " + (folder / "song.mid").string());
  EXPECT_EQ(text.Code, 0);
  EXPECT_NE(text.Out.find("Lead"), std::string::npos);

  const TRun bad = RunCli("midi-info " + (folder / "text.mid").string() + " --json");
  EXPECT_EQ(bad.Code, 1);
  EXPECT_NE(bad.Out.find("Not a valid MIDI file"), std::string::npos);
  // none.mid is never written, so opening it fails.
  const TRun missing = RunCli("midi-info " + (folder / "none.mid").string());
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Out.find("cannot open"), std::string::npos);
  // With no file argument the tool exits with 2, kept apart from the 1 of a file it cannot read.
  EXPECT_EQ(RunCli("midi-info").Code, 2);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zelto
