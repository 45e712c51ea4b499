// Song renderer tests on songs and banks built in code: event timing, tempo changes, determinism,
// worker counts, the WAV file, ranges, controllers, portamento, tuning and failures.
#include "AllocationCounter.h"
#include "BankLoad.h"
#include "MidiFile.h"
#include "Sf2Builder.h"
#include "SongRenderer.h"
#include "ToneBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelto {
namespace {

using test::Range;
using test::TBGen;

constexpr double SamplesPerTick = 44100 * 0.5 / 96;  // 120 quarter notes a minute, 96 ticks a quarter

// A sine of period 100 points (441 Hz at key 60), looped over whole periods. Presets: 0:0 the tone,
// 0:5 the tone at half level, 128:0 and 128:16 drum kits.
std::unique_ptr<TSf2Riff> ToneBank()
{
  test::Sf2Builder b = test::LoopedSineBank();
  b.Instruments.push_back({"Soft", {{{{43, Range(0, 127)}, {54, 1}, {48, 60}, {53, 0}}, {}}}});
  b.Presets.push_back({"Tone", 0, 0, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"Soft", 5, 0, {{{{41, 1}}, {}}}});
  b.Presets.push_back({"Kit", 0, 128, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"Kit 16", 16, 128, {{{{41, 0}}, {}}}});
  return test::Load(b);
}

TSongEvent Ev(int32_t when, uint8_t ctrl, uint8_t note, uint8_t vel, int8_t ch = 0, int32_t slot = 0, int32_t len = 0)
{
  TSongEvent e;
  e.When = when;
  e.Ctrl = ctrl;
  e.Note = note;
  e.Vel = vel;
  e.Chnl = ctrl == evMeta ? -1 : ch;
  e.Pointr = slot;
  e.NLength = len;
  return e;
}

TSongEvent NoteEv(int32_t when, uint8_t key, int32_t len, uint8_t vel = 100, int8_t ch = 0)
{
  return Ev(when, evNote, key, vel, ch, 0, len);
}

TSongEvent Tempo(int32_t when, int32_t tempo)
{
  return Ev(when, evMeta, metaTempo, 0, -1, tempo);
}

// A song of one track per event list, each on the channel of its first channel event, program 0:0.
std::unique_ptr<TMidiIO> MakeSong(const std::vector<std::vector<TSongEvent>>& tracks)
{
  auto song = std::make_unique<TMidiIO>();
  song->PPQN = 96;
  song->MidiTempo = 500000;
  song->numMiditracks = static_cast<int32_t>(tracks.size());
  for (size_t t = 0; t < tracks.size(); ++t) {
    TrackInfoRec& track = song->Track(static_cast<int>(t) + 1);
    track.Data = tracks[t];
    track.Play = true;
    for (const TSongEvent& e : tracks[t])
      if (e.Chnl >= 0) {
        track.MidiChnl = e.Chnl;
        break;
      }
    if (track.MidiChnl >= 0)
      track.Progs.push_back({0, nullptr, static_cast<uint8_t>(track.MidiChnl == 9 ? 128 : 0), 0, nullptr});
  }
  return song;
}

class TMemoryOutput : public TSongOutput {
public:
  bool Write(const int16_t* interleaved, int frames) override
  {
    Frames.insert(Frames.end(), interleaved, interleaved + 2 * frames);
    return true;
  }
  std::vector<int16_t> Frames;
};

// The largest difference between two renders of the same length, in 16-bit steps.
int WorstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
  int worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

struct TRender {
  bool Ok = false;
  std::string Error;
  std::vector<int16_t> Frames;
  std::unique_ptr<TSongRenderer> Renderer;
};

TRender Render(const TMidiIO& song, TSf2Riff& bank, TSongRenderOptions options = {})
{
  TRender r;
  if (options.Banks.empty())
    options.Banks = {&bank};
  if (options.Workers == 0)
    options.Workers = 1;
  r.Renderer = std::make_unique<TSongRenderer>(song, options);
  if (!r.Renderer->Prepare(r.Error))
    return r;
  TMemoryOutput out;
  r.Ok = r.Renderer->Play(out, r.Error);
  r.Frames = std::move(out.Frames);
  return r;
}

// Frame index of the first sounding frame at or after `from`, -1 when none.
int64_t Onset(const std::vector<int16_t>& frames, int64_t from)
{
  for (int64_t i = std::max<int64_t>(from, 0); 2 * i + 1 < static_cast<int64_t>(frames.size()); ++i)
    if (frames[static_cast<size_t>(2 * i)] != 0 || frames[static_cast<size_t>(2 * i + 1)] != 0)
      return i;
  return -1;
}

// Frequency of the left channel over [from, from + length) by its rising zero crossings.
double Frequency(const std::vector<int16_t>& frames, int64_t from, int64_t length)
{
  double first = -1, last = -1;
  int crossings = 0;
  for (int64_t i = from + 1; i < from + length && 2 * i < static_cast<int64_t>(frames.size()); ++i) {
    const double a = frames[static_cast<size_t>(2 * (i - 1))], b = frames[static_cast<size_t>(2 * i)];
    if (a < 0 && b >= 0) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0)
        first = at;
      else
        ++crossings;
      last = at;
    }
  }
  return crossings > 0 ? crossings * 44100.0 / (last - first) : 0;
}

double KeyOf(double hz)
{
  return 60 + 12 * std::log2(hz / 441.0);
}

TEST(SongRenderer, NotesStartOnTheirSampleAcrossTempoChanges)
{
  auto bank = ToneBank();
  // 120 bpm for a quarter, then twice as fast from tick 96, then 3/4 of that from tick 240 on.
  auto song = MakeSong({{Tempo(0, 500000), NoteEv(48, 60, 12), Tempo(96, 250000), NoteEv(144, 60, 12),
                         Tempo(240, 375000), NoteEv(288, 60, 12)}});
  const TRender r = Render(*song, *bank);
  ASSERT_TRUE(r.Ok) << r.Error;
  const double t96 = 96 * SamplesPerTick;
  const double fast = SamplesPerTick / 2, slower = SamplesPerTick * 0.75;
  const struct {
    double Expected;
    const char* What;
  } cases[] = {
      {48 * SamplesPerTick, "before the first change"},
      {t96 + 48 * fast, "after a change, gap partly at the old tempo"},
      {t96 + 144 * fast + 48 * slower, "after a second change"},
  };
  int64_t from = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The sine starts at a zero crossing: its first frame is silent.
    const int64_t onset = Onset(r.Frames, from) - 1;
    EXPECT_EQ(onset, std::llround(c.Expected));
    from = onset + 600;  // past the note's short sound and release
    while (from < static_cast<int64_t>(r.Frames.size()) / 2 && Onset(r.Frames, from) == from)
      ++from;
  }
  // The song ends two seconds after its last note ends, completed to whole blocks of 4410 frames.
  const double end = t96 + 144 * fast + 60 * slower + 2 * 44100;
  const auto frames = static_cast<int64_t>(r.Frames.size() / 2);
  EXPECT_EQ(frames % SongBlockFrames, 0);
  EXPECT_GE(static_cast<double>(frames), end);
  EXPECT_LT(static_cast<double>(frames), end + SongBlockFrames);
}

TEST(SongRenderer, EventPositionsCarryTheirFractions)
{
  auto bank = ToneBank();
  // 97 ticks a quarter at 120 bpm: 227.32 samples a tick; 400 notes one tick apart would drift by
  // about 130 samples if each distance were rounded on its own.
  std::vector<TSongEvent> events;
  for (int i = 0; i < 400; ++i)
    events.push_back(NoteEv(i, 60, 1, 1));
  auto song = MakeSong({events});
  song->PPQN = 97;
  TSongRenderOptions options;
  options.Banks = {bank.get()};
  options.Workers = 1;
  TSongRenderer renderer(*song, options);
  std::string error;
  ASSERT_TRUE(renderer.Prepare(error)) << error;
  const double perTick = 44100 * 0.5 / 97;
  for (size_t i = 0; i < renderer.PlayList().size(); ++i) {
    const TSongEvent& e = renderer.PlayList()[i];
    ASSERT_EQ(renderer.EventSample(i), std::llround(e.When * perTick)) << "event " << i << " at tick " << e.When;
  }
}

// Several channels, chords, controllers, pan, pressure, pitch bends and a program change.
std::unique_ptr<TMidiIO> BusySong()
{
  std::vector<std::vector<TSongEvent>> tracks(3);
  for (int bar = 0; bar < 8; ++bar) {
    const int t = bar * 384;
    for (int k = 0; k < 4; ++k)
      tracks[0].push_back(NoteEv(t + k * 24, static_cast<uint8_t>(48 + 4 * k + bar), 300, static_cast<uint8_t>(60 + 10 * k)));
    tracks[1].push_back(NoteEv(t, static_cast<uint8_t>(72 + bar), 96, 110, 1));
    tracks[1].push_back(Ev(t + 48, evPitchBend, 0, 0, 1, 1200 * (bar % 3 - 1)));
    tracks[1].push_back(Ev(t + 60, evController, 10, static_cast<uint8_t>(16 * bar), 1));
    tracks[1].push_back(NoteEv(t + 96, static_cast<uint8_t>(76 + bar), 200, 90, 1));
    tracks[2].push_back(Ev(t, evController, 7, static_cast<uint8_t>(127 - 10 * bar), 2));
    tracks[2].push_back(NoteEv(t + 12, 40, 380, 127, 2));
    tracks[2].push_back(Ev(t + 200, evChannelPressure, static_cast<uint8_t>(bar * 15), 0, 2));
    tracks[2].push_back(Ev(t + 250, evController, 11, static_cast<uint8_t>(100 + bar), 2));
  }
  tracks[0].insert(tracks[0].begin() + 8, Ev(768, evProgram, 5, 0, 0, 1));
  auto song = MakeSong(tracks);
  song->Track(1).Progs.push_back({768, nullptr, 0, 5, nullptr});
  return song;
}

TEST(SongRenderer, RendersAreDeterministicAndWorkerCountsAgreeWithinTwoSteps)
{
  auto bank = ToneBank();
  auto song = BusySong();
  TSongRenderOptions one;
  one.Workers = 1;
  one.ReverbProgram = 2;
  TSongRenderOptions four = one;
  four.Workers = 4;
  const TRender a = Render(*song, *bank, one);
  const TRender b = Render(*song, *bank, one);
  const TRender c = Render(*song, *bank, four);
  const TRender d = Render(*song, *bank, four);
  ASSERT_TRUE(a.Ok && b.Ok && c.Ok && d.Ok) << a.Error << c.Error;
  EXPECT_EQ(c.Renderer->WorkerCount(), 4);
  EXPECT_EQ(a.Frames, b.Frames);
  EXPECT_EQ(c.Frames, d.Frames);
  ASSERT_EQ(a.Frames.size(), c.Frames.size());
  int worst = 0;
  double energy = 0;
  for (size_t i = 0; i < a.Frames.size(); ++i) {
    worst = std::max(worst, std::abs(a.Frames[i] - c.Frames[i]));
    energy += static_cast<double>(a.Frames[i]) * a.Frames[i];
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(energy / static_cast<double>(a.Frames.size()), 1e5);  // the song is far from silent
}

// The workers play their channels' events on their own and meet once per block: wherever the range
// starts and ends (an end marker on a block boundary leaves no block to complete), and however long
// the release tail, every worker count gives one worker's frames.
TEST(SongRenderer, RangesAndTailsAgreeAcrossWorkerCounts)
{
  auto bank = ToneBank();
  auto song = BusySong();
  struct TCase {
    int32_t Start, End;
  } cases[] = {{0, 0}, {400, 0}, {0, 1000}, {0, 960}, {250, 1730}};
  for (const TCase& c : cases) {
    TSongRenderOptions one;
    one.Workers = 1;
    one.StartMark = c.Start;
    one.EndMark = c.End;
    one.ReverbProgram = 1;
    const TRender a = Render(*song, *bank, one);
    ASSERT_TRUE(a.Ok) << a.Error;
    for (int workers : {2, 3}) {
      SCOPED_TRACE("range " + std::to_string(c.Start) + ".." + std::to_string(c.End) + ", " + std::to_string(workers) +
                   " workers");
      TSongRenderOptions many = one;
      many.Workers = workers;
      const TRender b = Render(*song, *bank, many);
      const TRender again = Render(*song, *bank, many);
      ASSERT_TRUE(b.Ok && again.Ok) << b.Error;
      EXPECT_EQ(b.Frames, again.Frames);
      EXPECT_EQ(b.Renderer->StoppedAtMark(), a.Renderer->StoppedAtMark());
      ASSERT_EQ(b.Frames.size(), a.Frames.size());
      EXPECT_LE(WorstDifference(a.Frames, b.Frames), 2);
    }
  }
}

// A channel with more work than one worker's share is shared out by keys among the workers; its
// controllers reach all of them, and the keys of an exclusive class stay together, so that a closed
// hi-hat still cuts the open one.
TEST(SongRenderer, ABusyChannelIsSharedByKeysAndKeepsItsExclusiveClassesTogether)
{
  test::Sf2Builder b;
  std::vector<int16_t> sine(2000);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * static_cast<double>(i) / 100)));
  test::TBSample s;
  s.Name = "Sine";
  s.Start = b.AddPoints(sine);
  s.End = s.Start + 2000;
  s.StartLoop = s.Start + 100;
  s.EndLoop = s.Start + 1900;
  b.Samples.push_back(s);
  b.Instruments.push_back({"Hats",
                           {{{{43, Range(0, 41)}, {54, 1}, {53, 0}}, {}},
                            {{{43, Range(42, 42)}, {57, 1}, {54, 1}, {53, 0}}, {}},
                            {{{43, Range(43, 45)}, {54, 1}, {53, 0}}, {}},
                            {{{43, Range(46, 46)}, {57, 1}, {54, 1}, {53, 0}}, {}},
                            {{{43, Range(47, 127)}, {54, 1}, {53, 0}}, {}}}});
  b.Presets.push_back({"Hat kit", 0, 128, {{{{41, 0}}, {}}}});
  auto bank = test::Load(b);

  std::vector<TSongEvent> drums;
  for (int bar = 0; bar < 6; ++bar) {
    const int32_t t = bar * 384;
    for (int k = 0; k < 8; ++k)  // a long chord
      drums.push_back(NoteEv(t + k, static_cast<uint8_t>(60 + 3 * k), 360, 90, 9));
    drums.push_back(NoteEv(t + 48, 46, 300, 110, 9));  // open hi-hat, cut by the closed one below
    drums.push_back(NoteEv(t + 144, 42, 24, 110, 9));
    drums.push_back(Ev(t + 200, evController, 7, static_cast<uint8_t>(120 - 12 * bar), 9));
    drums.push_back(Ev(t + 250, evPitchBend, 0, 0, 9, 1000 * (bar % 3 - 1)));
  }
  std::stable_sort(drums.begin(), drums.end(), [](const TSongEvent& x, const TSongEvent& y) { return x.When < y.When; });
  auto song = MakeSong({drums});

  const TRender one = Render(*song, *bank);
  ASSERT_TRUE(one.Ok) << one.Error;
  for (int workers : {2, 3}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    TSongRenderOptions options;
    options.Workers = workers;
    std::atomic<int> mostNotes{0};
    TSongRenderer* renderer = nullptr;
    options.WorkerHook = [&](int worker) {
      // On worker 1's own thread, before it renders: how much of the chord it holds.
      if (worker == 1 && renderer)
        mostNotes = std::max(mostNotes.load(), renderer->Engine(1).NoteCount());
    };
    options.Banks = {bank.get()};
    TSongRenderer r(*song, options);
    renderer = &r;
    std::string error;
    ASSERT_TRUE(r.Prepare(error)) << error;
    TMemoryOutput out;
    ASSERT_TRUE(r.Play(out, error)) << error;
    EXPECT_GT(mostNotes.load(), 0);
    EXPECT_LT(mostNotes.load(), 8);
    ASSERT_EQ(out.Frames.size(), one.Frames.size());
    EXPECT_LE(WorstDifference(one.Frames, out.Frames), 2);
  }
}

// The song thread (the caller of Play) allocates nothing from block to block once the song runs:
// notes, controllers, program changes, bends and the reverb all work in memory made beforehand.
TEST(SongRenderer, TheSongThreadAllocatesNothingBetweenBlocks)
{
  class TCountingOutput : public TSongOutput {
  public:
    bool Write(const int16_t*, int) override
    {
      const long now = test::Allocations.load();
      if (Blocks >= 2)
        Counted += now - AtLastBlock;
      AtLastBlock = now;
      test::CountAllocations = ++Blocks >= 2;
      return true;
    }
    int Blocks = 0;
    long AtLastBlock = 0, Counted = 0;
  };
  auto bank = ToneBank();
  auto song = BusySong();
  for (int workers : {1, 2}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    TSongRenderOptions options;
    options.Banks = {bank.get()};
    options.Workers = workers;
    options.ReverbProgram = 2;
    TSongRenderer renderer(*song, options);
    std::string error;
    ASSERT_TRUE(renderer.Prepare(error)) << error;
    TCountingOutput out;
    const bool ok = renderer.Play(out, error);
    test::CountAllocations = false;
    ASSERT_TRUE(ok) << error;
    EXPECT_GT(out.Blocks, 10);
    EXPECT_EQ(out.Counted, 0);
  }
}

TEST(SongRenderer, WavFileHeaderIsExact)
{
  auto bank = ToneBank();
  auto song = MakeSong({{NoteEv(0, 60, 96)}});
  TSongRenderOptions options;
  options.Banks = {bank.get()};
  options.Workers = 2;
  TSongRenderer renderer(*song, options);
  std::string error;
  ASSERT_TRUE(renderer.Prepare(error)) << error;
  const auto path = std::filesystem::temp_directory_path() / ("zelto-song-" + std::to_string(::getpid()) + ".wav");
  TWavFileOutput file;
  ASSERT_TRUE(file.Open(path.string(), error)) << error;
  ASSERT_TRUE(renderer.Play(file, error)) << error;
  ASSERT_TRUE(file.Finish(error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_GT(bytes.size(), 44u);
  const uint32_t data = static_cast<uint32_t>(bytes.size() - 44);
  EXPECT_EQ(data % (4 * SongBlockFrames), 0u);
  const uint8_t expected[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0,
                                4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
  std::vector<uint8_t> header(expected, expected + 44);
  const uint32_t riff = static_cast<uint32_t>(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) {
    header[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(riff >> (8 * i));
    header[static_cast<size_t>(40 + i)] = static_cast<uint8_t>(data >> (8 * i));
  }
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 44), header);
  // The frames follow: the second one already sounds.
  EXPECT_NE(bytes[52] | bytes[53] | bytes[54] | bytes[55], 0);
}

TEST(SongRenderer, RangeStartsAtItsMarkerAndPlaysOnlyNotesInside)
{
  auto bank = ToneBank();
  // Notes at beats 0, 1, 2 and 3; the range is beats 1..2.5: the note of beat 2 crosses the end marker
  // and is released there; the notes of beats 0 and 3 are not played.
  auto song = MakeSong({{NoteEv(0, 60, 48), NoteEv(96, 64, 48), Ev(120, evController, 7, 64), NoteEv(192, 67, 96),
                         NoteEv(288, 72, 48)}});
  TSongRenderOptions options;
  options.StartMark = 96;
  options.EndMark = 240;
  const TRender r = Render(*song, *bank, options);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_TRUE(r.Renderer->StoppedAtMark());
  // The output starts with the note of beat 1.
  EXPECT_EQ(Onset(r.Frames, 0), 1);
  EXPECT_NEAR(KeyOf(Frequency(r.Frames, 500, 4000)), 64, 0.1);
  const int64_t second = static_cast<int64_t>(std::llround(96 * SamplesPerTick));
  EXPECT_NEAR(KeyOf(Frequency(r.Frames, second + 500, 8000)), 67, 0.1);
  // Played to the marker (tick 240, 144 ticks into the output), then only the release of the note
  // that crosses it.
  const auto frames = static_cast<int64_t>(r.Frames.size() / 2);
  const int64_t mark = static_cast<int64_t>(std::llround(144 * SamplesPerTick));
  EXPECT_NE(Onset(r.Frames, mark - 100), -1);
  EXPECT_EQ(Onset(r.Frames, mark + 2000), -1) << "nothing sounds after the release at the marker";
  EXPECT_LT(frames, mark + 2 * SongBlockFrames);
}

TEST(SongRenderer, PortamentoGlidesAndAPitchWheelMessageKeepsTheGlideAndTheTuning)
{
  auto bank = ToneBank();
  // RPN 2 (coarse tuning) +2 semitones, portamento on at time 64, key 60 then key 67. A centred
  // pitch-wheel message in the middle of the glide must neither snap the glide nor drop the tuning.
  const int32_t second = 192;
  auto song = MakeSong({{Ev(0, evController, 101, 0), Ev(0, evController, 100, 2), Ev(0, evController, 6, 66),
                         Ev(0, evController, 65, 127), Ev(0, evController, 5, 64), NoteEv(1, 60, 190),
                         NoteEv(second, 67, 400), Ev(second + 16, evPitchBend, 0, 0, 0, 0)}});
  const TRender r = Render(*song, *bank);
  ASSERT_TRUE(r.Ok) << r.Error;
  const int64_t start = std::llround(second * SamplesPerTick);
  const double glide = std::round(44100 * PortaTimeOf(64) * 7);
  EXPECT_NEAR(glide, std::round(44100 * 0.051882 * 7), 1);
  EXPECT_NEAR(KeyOf(Frequency(r.Frames, 2000, 10000)), 62, 0.05) << "the tuning applies";
  EXPECT_NEAR(KeyOf(Frequency(r.Frames, start + 50, 800)), 62.1, 0.3) << "the glide starts at the last key";
  const double middle = KeyOf(Frequency(r.Frames, start + static_cast<int64_t>(glide / 2) - 400, 800));
  EXPECT_NEAR(middle, 65.5, 0.5) << "halfway, after the wheel message, still gliding";
  EXPECT_NEAR(KeyOf(Frequency(r.Frames, start + static_cast<int64_t>(glide) + 500, 4000)), 69, 0.05)
      << "the glide ends on the new key, tuned";
}

TEST(SongRenderer, ChannelControllersFollowTheirFormulas)
{
  EXPECT_NEAR(PortaTimeOf(1), 0.0031, 0.0001);
  EXPECT_NEAR(PortaTimeOf(64), 0.051882, 0.00001);
  EXPECT_NEAR(PortaTimeOf(127), 1.306, 0.001);
  EXPECT_EQ(PortaTimeOf(0), 0);
  const struct {
    int Voices;
    float Level;
  } levels[] = {{0, 0.0005f}, {19, 0.0005f}, {20, 0.01f}, {79, 0.01f}, {80, 0.05f},
                {120, 0.05f}, {121, 0.1f}, {150, 0.1f}, {151, 0.2f}, {1000, 0.2f}};
  for (const auto& l : levels)
    EXPECT_EQ(SongMinWEnv(l.Voices), l.Level) << l.Voices << " voices";

  // Channel pressure 0 and 127, release time, NRPN data entries that leave the bend range alone.
  auto bank = ToneBank();
  auto song = MakeSong({{Ev(0, evChannelPressure, 0, 0), Ev(0, evChannelPressure, 127, 0, 1),
                         Ev(0, evController, 72, 127, 2), Ev(0, evController, 101, 0, 3),
                         Ev(0, evController, 100, 1, 3), Ev(0, evController, 99, 1, 3), Ev(0, evController, 98, 8, 3),
                         Ev(0, evController, 6, 10, 3), Ev(0, evController, 38, 0, 3), NoteEv(10, 60, 10, 100, 4)}});
  song->Track(1).MidiChnl = 4;
  const TRender r = Render(*song, *bank);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_FLOAT_EQ(r.Renderer->ChannelPressure(0).Val, 1.10f);
  EXPECT_FLOAT_EQ(r.Renderer->ChannelPressure(1).Val, 1.26f);
  EXPECT_FLOAT_EQ(r.Renderer->ReleaseTime(2), 2.0f);
  EXPECT_FLOAT_EQ(r.Renderer->FineTuning(3), 0) << "an NRPN data entry is not applied to the last RPN";
  EXPECT_FLOAT_EQ(r.Renderer->Engine(0).Channels[3].PitchBendRange, 2.0f / 127);
}

TEST(SongRenderer, ProgramsFindPresetsWithFallbacks)
{
  auto bank = ToneBank();
  auto other = ToneBank();
  TSf2Riff* b = bank.get();
  const struct {
    int Program, Bank;
    const char* Expected;
  } cases[] = {
      {5, 0, "Soft"},  {5, 8, "Soft"},   // banks 1..127 fall back to bank 0
      {0, 128, "Kit"}, {9, 128, "Kit 16"}, {7, 128, "Kit"}, {8, 128, "Kit"},  // the nearest kit, the first on a tie
      {40, 0, "Tone"},  // finally preset 0 of bank 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Bank) + ":" + std::to_string(c.Program));
    RPresetData pd = Find_Preset(b, c.Program, c.Bank, b);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->PresetName.str(), c.Expected);
  }
  // A preset missing in one bank comes from the default song bank.
  RPresetData pd = Find_Preset(other.get(), 200, 300, b);
  ASSERT_NE(pd, nullptr);
  EXPECT_EQ(pd->Sf2, other.get()) << "bounded numbers, then the bank's own fallbacks";
}

TEST(SongRenderer, RefusesSongsWithoutNotesAndIgnoresEventsOutOfRange)
{
  auto bank = ToneBank();
  {
    auto song = MakeSong({{Ev(0, evController, 7, 100)}});
    const TRender r = Render(*song, *bank);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, MsgNoNotes);
  }
  // Keys, controllers, values, channels, program indices and bends beyond their tables; tempo 0.
  auto song = MakeSong({{Tempo(0, 0), NoteEv(0, 200, 10), Ev(0, evController, 200, 255), Ev(0, evController, 7, 255),
                         Ev(0, evPolyPressure, 255, 255), Ev(0, evProgram, 3, 0, 0, 99), Ev(0, evProgram, 3, 0, 0, -5),
                         Ev(1, evNote, 60, 100, 20, 0, 10), NoteEv(2, 60, 20, 255), Ev(3, evPitchBend, 0, 0, 0, 100000)}});
  song->Track(1).Progs.push_back({0, nullptr, 0, 5, nullptr});
  const TRender r = Render(*song, *bank);
  EXPECT_TRUE(r.Ok) << r.Error;
}

TEST(SongRenderer, AFailingWorkerEndsTheSongWithAnError)
{
  auto bank = ToneBank();
  auto song = BusySong();
  TSongRenderOptions options;
  options.Workers = 3;
  int calls = 0;
  options.WorkerHook = [&calls](int worker) {
    if (worker == 2 && ++calls == 5)
      throw std::runtime_error("voice table damaged");
  };
  const TRender r = Render(*song, *bank, options);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find("voice table damaged"), std::string::npos) << r.Error;
  EXPECT_LT(r.Frames.size(), static_cast<size_t>(2 * r.Renderer->ExpectedFrames()));
}

TEST(SongRenderer, ReleaseTimeFactorAppliesOnce)
{
  auto bank = ToneBank();
  // The bank's release is the shortest there is, which takes the linear release: with controller 72
  // at 127 (factor 2) the note must fade out in twice the time, not four times.
  auto releaseFrames = [&](int value) {
    auto song = MakeSong({{Ev(0, evController, 72, static_cast<uint8_t>(value)), NoteEv(0, 60, 96)}});
    const TRender r = Render(*song, *bank);
    EXPECT_TRUE(r.Ok) << r.Error;
    const int64_t off = std::llround(96 * SamplesPerTick);
    int64_t last = off;
    for (int64_t i = off; i < off + 44100; ++i)
      if (r.Frames[static_cast<size_t>(2 * i)] != 0)
        last = i;
    return static_cast<double>(last - off);
  };
  const double plain = releaseFrames(0), doubled = releaseFrames(127);
  ASSERT_GT(plain, 10);
  EXPECT_NEAR(doubled / plain, 2.0, 0.25) << plain << " and " << doubled << " frames";
}

TEST(SongRenderer, HoldPedalKeepsReleasedNotesUntilItRises)
{
  auto bank = ToneBank();
  // The note's key goes up at tick 48, the pedal at tick 192: it sounds until then.
  auto song = MakeSong({{Ev(0, evController, 64, 127), NoteEv(0, 60, 48), Ev(192, evController, 64, 0),
                         Ev(200, evController, 123, 0, 1), NoteEv(300, 60, 10, 100, 1)}});
  const TRender r = Render(*song, *bank);
  ASSERT_TRUE(r.Ok) << r.Error;
  const int64_t pedalUp = std::llround(192 * SamplesPerTick);
  EXPECT_GT(Frequency(r.Frames, pedalUp - 3000, 2500), 400);
  EXPECT_EQ(Onset(r.Frames, pedalUp + 1500), std::llround(300 * SamplesPerTick) + 1);
}

TEST(SongRenderer, ANoteEndsBeforeTheOtherEventsOfItsTick)
{
  auto bank = ToneBank();
  const int64_t end = std::llround(48 * SamplesPerTick);
  {
    // The pedal goes down on the tick where the note ends: the note is released, not held.
    auto song = MakeSong({{NoteEv(0, 60, 48), Ev(48, evController, 64, 127), Ev(400, evController, 64, 0)}});
    const TRender r = Render(*song, *bank);
    ASSERT_TRUE(r.Ok) << r.Error;
    const auto& list = r.Renderer->PlayList();
    size_t off = list.size(), pedal = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].Ctrl == evNoteOff && off == list.size())
        off = i;
      if (list[i].Ctrl == evController && list[i].Note == 64 && pedal == list.size())
        pedal = i;
    }
    EXPECT_LT(off, pedal) << "the note-off comes first in the play list";
    EXPECT_EQ(Onset(r.Frames, end + 2000), -1) << "nothing sounds after the release";
  }
  {
    // A note that starts where the previous one ends glides from it.
    auto song = MakeSong({{Ev(0, evController, 65, 127), Ev(0, evController, 5, 64), NoteEv(0, 60, 48),
                           NoteEv(48, 67, 400)}});
    const TRender r = Render(*song, *bank);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_NEAR(KeyOf(Frequency(r.Frames, end + 50, 800)), 60.2, 0.3) << "the glide starts at the last key";
    EXPECT_NEAR(KeyOf(Frequency(r.Frames, end + 30000, 4000)), 67, 0.05);
  }
}

TEST(SongRenderer, DataEntriesSetTheSelectedParameterEveryTime)
{
  auto bank = ToneBank();
  const auto cc = [](int32_t when, uint8_t number, uint8_t value) { return Ev(when, evController, number, value); };
  const struct {
    const char* Name;
    std::vector<TSongEvent> Events;
    float BendRange;  // semitones
    int Coarse;
    float Fine;
  } cases[] = {
      {"a second coarse value changes the bend range again", {cc(0, 101, 0), cc(0, 100, 0), cc(0, 6, 12), cc(5, 6, 7)}, 7, 0, 0},
      {"a fine value after the coarse one completes the tuning",
       {cc(0, 101, 0), cc(0, 100, 1), cc(0, 6, 96), cc(0, 38, 64)}, 2, 0, (96 * 128 + 64 - 8192) * 100.0f / 8192},
      {"a bend range above 24 is ignored", {cc(0, 101, 0), cc(0, 100, 0), cc(0, 6, 30)}, 2, 0, 0},
      {"both selection bytes are needed", {cc(0, 101, 0), cc(0, 6, 12)}, 2, 0, 0},
      {"a new selection takes the next entries", {cc(0, 101, 0), cc(0, 100, 0), cc(0, 6, 5), cc(0, 100, 2), cc(0, 6, 70)}, 5, 6, 0},
      {"a non-registered parameter leaves the registered one alone",
       {cc(0, 101, 0), cc(0, 100, 0), cc(0, 6, 5), cc(0, 99, 1), cc(0, 98, 8), cc(0, 6, 9)}, 5, 0, 0},
      {"a reset forgets the selection", {cc(0, 101, 0), cc(0, 100, 2), cc(0, 6, 70), cc(1, 121, 0), cc(2, 6, 76)}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TSongEvent> events = c.Events;
    events.push_back(NoteEv(10, 60, 10));
    auto song = MakeSong({events});
    const TRender r = Render(*song, *bank);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_FLOAT_EQ(r.Renderer->Engine(0).Channels[0].PitchBendRange * 127, c.BendRange);
    EXPECT_EQ(r.Renderer->CoarseTuning(0), c.Coarse);
    EXPECT_FLOAT_EQ(r.Renderer->FineTuning(0), c.Fine);
  }
  // Heard: the bend range set twice, then the wheel at its top.
  auto song = MakeSong({{cc(0, 101, 0), cc(0, 100, 0), cc(0, 6, 12), cc(1, 6, 7), Ev(2, evPitchBend, 0, 0, 0, 8191),
                         NoteEv(4, 60, 192)}});
  const TRender r = Render(*song, *bank);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_NEAR(KeyOf(Frequency(r.Frames, 4000, 20000)), 67, 0.05);
}

TEST(SongRenderer, ATrackSilencedWhilePlayingIsCutAndStaysSilent)
{
  auto bank = ToneBank();
  auto song = MakeSong({{NoteEv(0, 60, 400), NoteEv(300, 64, 100)}, {NoteEv(0, 48, 600, 100, 1)}});
  TSongRenderOptions options;
  options.Banks = {bank.get()};
  options.Workers = 1;
  TSongRenderer renderer(*song, options);
  std::string error;
  ASSERT_TRUE(renderer.Prepare(error)) << error;
  // The output silences track 1 after its third block.
  struct TSilencing : TSongOutput {
    TSongRenderer* Renderer = nullptr;
    std::vector<int16_t> Frames;
    int Blocks = 0;
    bool Write(const int16_t* interleaved, int frames) override
    {
      Frames.insert(Frames.end(), interleaved, interleaved + 2 * frames);
      if (++Blocks == 3)
        Renderer->SetTrackPlays(1, false);
      return true;
    }
  } out;
  out.Renderer = &renderer;
  ASSERT_TRUE(renderer.Play(out, error)) << error;
  // Only track 2's key 48 (220.5 Hz) sounds from a quarter second after the next block on.
  const int64_t from = 4 * SongBlockFrames + 11025;
  EXPECT_NEAR(Frequency(out.Frames, from, 20000), 220.5, 1);
  EXPECT_NEAR(Frequency(out.Frames, std::llround(320 * SamplesPerTick), 8000), 220.5, 1) << "no new note starts";
}

}  // namespace
}  // namespace zelto
