// The wave view without its window: loop limits by mouse, steps and typing, zoom steps, the smooth
// loop, the drawing summary, and writing the edits into the bank with their undo.
#include "SessionFixture.h"
#include "SamplePreview.h"
#include "WaveEditor.h"
#include "WaveSummary.h"

#include <cmath>
#include <random>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace zelto::test {
namespace {

// One sample of `frames` points (a ramp, so every frame differs), looped from 10 % to 90 %.
Sf2Builder RampBank(int frames)
{
  // The values run (i * 37) % 20000 - 10000, so each lies in -10000..9999; 37 and 20000 share no
  // factor, so no value repeats within 20000 frames (frame 3 holds 111 - 10000 = -9889).
  Sf2Builder b;
  std::vector<int16_t> points(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    points[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 20000 - 10000);
  TBSample s;
  s.Name = "Ramp";
  s.Start = b.AddPoints(points);
  s.End = s.Start + static_cast<uint32_t>(frames);
  // Loop points are positions in the builder's shared point pool, so they are offset by Start; for
  // 100 frames they land at Start + 10 and Start + 90, which the editor reports as 10 and 90.
  s.StartLoop = s.Start + static_cast<uint32_t>(frames / 10);
  s.EndLoop = s.Start + static_cast<uint32_t>(frames * 9 / 10);
  b.Samples.push_back(s);
  // Uses SoundFont 2 generator numbers: the instrument zone spans keys 0..127 (43) and plays
  // sample 0 (53), and the preset zone plays instrument 0 (41).
  b.Instruments.push_back({"Ramp", {{{{43, Range(0, 127)}, {53, 0}}, {}}}});
  b.Presets.push_back({"Ramp", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

class WaveEditorTest : public SessionTest {
protected:
  // Opens a fresh bank of `frames` points, makes its only sample current in the session and
  // returns an editor already showing it.
  std::unique_ptr<TWaveEditor> Show(int frames)
  {
    // The running count in the name gives every call its own file, even when two calls in one test
    // ask for the same length.
    const std::string path = Scratch.Write("ramp" + std::to_string(frames) + "-" + std::to_string(++FShown) + ".sf2",
                                           RampBank(frames));
    // EXPECT rather than ASSERT, because googletest's ASSERT macros only compile in functions
    // returning void.
    EXPECT_TRUE(S->OpenSoundFont(path, false, false, false));
    RSampleData sample = S->CurrentDoc()->GetRSampleData(0, true);
    S->GotoSample(nullptr, sample, false, true);
    auto editor = std::make_unique<TWaveEditor>(*S);
    EXPECT_TRUE(editor->ShowSampleData(sample));
    return editor;
  }
  int FShown = 0;
};

TEST_F(WaveEditorTest, LoopPointsKeepTheirLimitsByMouseStepsAndTyping)
{
  auto e = Show(100);  // loop 10..90
  const struct {
    bool End;
    int64_t Frame;
    bool Accepted;
  } drags[] = {{true, 95, false}, {true, 90, false}, {true, 89, true}, {true, 20, false},
               {false, 99, false}, {false, 0, false}, {false, 98, true}};
  for (const auto& d : drags) {
    SCOPED_TRACE((d.End ? "end " : "start ") + std::to_string(d.Frame));
    EXPECT_EQ(d.End ? e->DragLoopEnd(d.Frame) : e->DragLoopStart(d.Frame), d.Accepted);
  }
  EXPECT_EQ(e->LoopStart(), 98);
  EXPECT_EQ(e->LoopEnd(), 108) << "a start near the end pushes the end 10 frames on";
  EXPECT_TRUE(e->HeaderPending());

  auto big = Show(10000);  // loop 1000..9000
  ASSERT_TRUE(big->TypeLoop("0-5000"));
  big->StepLoopStart(-1);
  EXPECT_EQ(big->LoopStart(), 4900) << "down from 0 jumps 100 before the end";
  ASSERT_TRUE(big->TypeLoop("4999-5000"));
  big->StepLoopEnd(-1);
  EXPECT_EQ(big->LoopEnd(), 9999) << "reaching the start, the end jumps to the last frame";
  const struct {
    const char* Text;
    bool Taken;
    int64_t Start, End;
  } typed[] = {{"12-34", true, 12, 34}, {"abc", false, 12, 34}, {"-5", false, 12, 34},
               {"10-99999", true, 10, 10000}, {"x-40", true, 0, 40}, {"50-20", true, 19, 20}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.Text);
    EXPECT_EQ(big->TypeLoop(t.Text), t.Taken);
    EXPECT_EQ(big->LoopStart(), t.Start);
    EXPECT_EQ(big->LoopEnd(), t.End);
  }
  EXPECT_FALSE(big->TrimToLoopEnabled());
  ASSERT_TRUE(big->TypeLoop("100-9000"));
  EXPECT_TRUE(big->TrimToLoopEnabled());
}

TEST_F(WaveEditorTest, ZoomDoublesUpTo2048AndTheViewStaysInside)
{
  auto e = Show(100000);
  EXPECT_EQ(e->Zoom(), 1);
  EXPECT_EQ(e->ViewStop(), 99999);
  // Doubling from 1 reaches 2048 after 11 steps; the three extra steps check that the zoom holds
  // at MaxZoom.
  for (int i = 0; i < 14; ++i)
    e->ZoomIn();
  EXPECT_EQ(e->Zoom(), MaxZoom);
  // At zoom 2048 the 99999-frame span shrinks to 99999 / 2048 = 48 frames.
  EXPECT_EQ(e->Span(), 99999 / 2048);
  e->ScrollTo(99990);
  EXPECT_EQ(e->ViewStop(), 99999) << "a view that would pass the end is shifted back";
  // Scrolling to 99990 would end the view at 100038, so the view is shifted back to 99951..99999.
  EXPECT_EQ(e->ViewStart(), 99999 - e->Span());
  // The frame under a pixel and the pixel of a frame agree.
  EXPECT_EQ(e->FrameAt(e->XOf(e->ViewStart() + 20, 501), 501), e->ViewStart() + 20);
  e->ZoomOut();
  EXPECT_EQ(e->Zoom(), 1024);
  e->ZoomOne();
  EXPECT_EQ(e->Zoom(), 1);
  EXPECT_EQ(e->ViewStart(), 0);
  // The table matches a sixteenth of the span, at least 1 and at most 32767: 320 gives 20, 524287
  // gives 32767 (rounded down), and 524288 would give 32768 but is held at 32767.
  const std::pair<int64_t, int64_t> steps[] = {{10, 1}, {16, 1}, {17, 1}, {320, 20}, {524287, 32767}, {524288, 32767}};
  for (const auto& [span, step] : steps)
    EXPECT_EQ(LargeStep(span), step) << span;
}

TEST_F(WaveEditorTest, TheSmoothLoopFadesIntoTheLoopStartAndStaysInsideTheSample)
{
  // Each frame holds its own index, so any frame the fade changes stands out against its position.
  std::vector<int16_t> frames(1000);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = static_cast<int16_t>(i);
  std::vector<int16_t> faded = frames;
  ASSERT_TRUE(SmoothLoopFrames(faded, 100, 800, 5));
  EXPECT_EQ(faded[800], frames[100]) << "the frame at the loop end becomes the loop start's";
  for (size_t i = 0; i < frames.size(); ++i)
    if (i < 795 || i > 804) {
      EXPECT_EQ(faded[i], frames[i]) << i << ": only the 10 frames around the loop end change";
    }
  EXPECT_NE(faded[797], frames[797]);
  // A fade that would write past the last frame is refused, not run off the end.
  std::vector<int16_t> nearEnd = frames;
  // The fade writes five frames past the loop end (end + 4), so an end at 997 would need index
  // 1001 of a 1000-frame sample.
  EXPECT_FALSE(SmoothLoopFrames(nearEnd, 100, 997, 5));
  EXPECT_EQ(nearEnd, frames);
  // An end at 995 ends the fade exactly on the last frame, 999, and is accepted.
  EXPECT_TRUE(SmoothLoopFrames(nearEnd, 100, 995, 5));
}

TEST_F(WaveEditorTest, UpdateWritesTheLoopWithAnUndoStateAndPendingEditsAreAskedFor)
{
  auto e = Show(1000);  // loop 100..900
  RSampleData sample = e->Sample();
  ASSERT_TRUE(e->DragLoopStart(200));
  ASSERT_TRUE(e->DragLoopEnd(700));
  EXPECT_EQ(sample->Startloop, 100u) << "nothing reaches the bank before Update";
  ASSERT_TRUE(e->UpdateSoundFont());
  EXPECT_EQ(sample->Startloop, 200u);
  EXPECT_EQ(sample->Endloop, 700u);
  EXPECT_FALSE(e->HeaderPending());
  // One undo returns both loop points, so Update wrote them as a single undo state.
  S->Undo();
  EXPECT_EQ(sample->Startloop, 100u);
  EXPECT_EQ(sample->Endloop, 900u);

  // Showing another sample with an edit pending asks; Ignore drops it.
  e = Show(1000);
  sample = e->Sample();
  ASSERT_TRUE(e->DragLoopEnd(600));
  // Makes frames pending on top of the header edit, so CheckSaveState has two things to ask about.
  ASSERT_TRUE(e->SmoothLoop(10));
  e->CheckSaveState();
  ASSERT_GE(Ui.Shown.size(), 2u);
  EXPECT_EQ(Ui.Shown[Ui.Shown.size() - 2].Text, MsgHeaderPending);
  EXPECT_EQ(Ui.Shown.back().Text, MsgWavePending);
  // The loop end stays at 900 in the bank because the pending header edit was dropped, not
  // written.
  EXPECT_EQ(sample->Endloop, 900u);
  EXPECT_FALSE(e->HeaderPending() || e->WavePending());

  // "Undo (before SoundFont update only!)" takes the header back and keeps frames already written.
  ASSERT_TRUE(e->SmoothLoop(10));
  // Writes the smoothed frames into the bank, so the later undo of edits has written frames it
  // must leave alone.
  ASSERT_TRUE(e->UpdateWaveData());
  const std::vector<int16_t> written = sample->Wave;
  ASSERT_TRUE(e->DragLoopStart(300));
  e->UndoEdits();
  EXPECT_EQ(e->LoopStart(), 100);
  EXPECT_EQ(sample->Wave, written);
}

TEST(WaveSummary, MinMaxOfAnyRangeEqualsReadingEveryFrame)
{
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-32768, 32767);
  // A length that is not a power of two, so ranges reach a ragged last block of the summary.
  std::vector<int16_t> frames(100003);
  for (int16_t& f : frames)
    f = static_cast<int16_t>(value(random));
  TWaveSummary summary;
  summary.Build(frames.data(), frames.size());
  EXPECT_GT(summary.LevelCount(), 10);
  std::uniform_int_distribution<size_t> at(0, frames.size() - 1);
  for (int i = 0; i < 500; ++i) {
    size_t a = at(random), b = at(random);
    if (a > b)
      std::swap(a, b);
    // Makes `b` an exclusive end, so every range holds at least one frame even when both draws are
    // equal.
    ++b;
    const auto [lo, hi] = std::minmax_element(frames.begin() + static_cast<std::ptrdiff_t>(a),
                                              frames.begin() + static_cast<std::ptrdiff_t>(b));
    const auto [slo, shi] = summary.MinMax(a, b);
    ASSERT_EQ(slo, *lo) << a << ".." << b;
    ASSERT_EQ(shi, *hi) << a << ".." << b;
  }
}

TEST(WaveTexts, KeysTypesAndThePreviewGain)
{
  // Key 69 with no cents is 440 Hz, and 100 cents above key 60 must equal key 61 exactly.
  EXPECT_NEAR(KeyFrequency(69, 0), 440.0, 0.1);
  EXPECT_NEAR(KeyFrequency(60, 100), KeyFrequency(61, 0), 1e-9);
  // SoundFont 2 sample-link values: 1, 2, 4 and 8 name the channel, 32768 marks ROM, and a
  // combination such as 3 gets no text.
  const std::pair<uint16_t, const char*> types[] = {{1, "Mono"},        {2, "Right"},        {4, "Left"},
                                                    {8, "Linked"},      {32769, "ROM, Mono"}, {32772, "ROM, Left"},
                                                    {32776, "ROM, Linked"}, {3, ""}};
  for (const auto& [type, text] : types)
    EXPECT_EQ(SampleTypeText(type), text) << type;

  // The preview: a looped mono sample at its own rate wraps at the loop end, at the slider's gain.
  auto frames = std::make_shared<const std::vector<int16_t>>(std::vector<int16_t>{0, 1000, 2000, 3000, 4000, 5000});
  TSamplePreview preview;
  TPreviewSound sound;
  sound.Left = frames;
  sound.SampleRate = 44100;
  sound.LoopStart = 2;
  sound.LoopEnd = 5;
  preview.Prepare(sound, 44100);
  // The check below takes gain as 10^(-Volume / 200), about 0.794 here, so 1000 renders as 794.
  preview.Volume = 20;  // -1 dB
  int16_t out[2 * 9];
  preview.Render(out, 9);
  const double g = std::pow(10.0, -20 / 200.0);
  // The loop end is exclusive: after frame 4 playback jumps back to frame 2, so 5000 is never
  // heard; a mono sample is written to both interleaved channels.
  const int expected[] = {0, 1000, 2000, 3000, 4000, 2000, 3000, 4000, 2000};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(out[2 * i], std::lround(expected[i] * g)) << i;
    EXPECT_EQ(out[2 * i + 1], out[2 * i]);
  }

  // In stereo with the right sample shown, a loop moved while playing moves the right channel's loop;
  // the left one keeps its own.
  sound.Right = frames;
  sound.PartnerLoopStart = 1;
  sound.PartnerLoopEnd = 3;
  sound.ShownOnRight = true;
  preview.Prepare(sound, 44100);
  // Setting the loop after Prepare moves only the shown (right) channel; the left keeps its
  // partner loop 1..3 and cycles 1000, 2000.
  preview.LoopStart = 3;
  preview.LoopEnd = 5;
  preview.Render(out, 7);
  const int left[] = {0, 1000, 2000, 1000, 2000, 1000, 2000}, right[] = {0, 1000, 2000, 3000, 4000, 3000, 4000};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(out[2 * i], std::lround(left[i] * g)) << i;
    EXPECT_EQ(out[2 * i + 1], std::lround(right[i] * g)) << i;
  }
}

#ifdef ZELTO_HAVE_FLUIDSYNTH
// A held note at the root key of a 44100 Hz sample, as FluidSynth renders it from the file: in the
// sustain every frame repeats one loop length later.
std::vector<float> FluidHeldNote(const std::string& bank)
{
  // Only warnings and worse go to a null handler, keeping FluidSynth's messages out of the test
  // output.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<float> left(44100), right(44100);
  // If the bank fails to load, the buffers stay silent, so Aperiodicity returns 1 and any check
  // for a loop fails.
  if (fluid_synth_sfload(synth, bank.c_str(), 1) != FLUID_FAILED) {
    fluid_synth_noteon(synth, 0, 60, 127);
    fluid_synth_write_float(synth, 44100, left.data(), 0, 1, right.data(), 0, 1);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  // Only the left channel is kept; it alone is enough to measure the loop.
  return left;
}

// The largest difference between frames `lag` apart over the last quarter second, against its peak.
double Aperiodicity(const std::vector<float>& out, int lag)
{
  double peak = 0, worst = 0;
  // Scans the last 11025 frames (a quarter second at 44100 Hz), stopping `lag` frames early so the
  // later frame stays inside the buffer.
  for (size_t i = out.size() - 11025; i + static_cast<size_t>(lag) < out.size(); ++i) {
    peak = std::max(peak, static_cast<double>(std::fabs(out[i])));
    worst = std::max(worst, static_cast<double>(std::fabs(out[i] - out[i + static_cast<size_t>(lag)])));
  }
  // With no signal at all the result is 1, the worst possible score.
  return peak > 0 ? worst / peak : 1;
}

TEST_F(WaveEditorTest, FluidSynthLoopsAHeldNoteAtTheSavedLoopPoints)
{
  // Noise, so that no loop length but the real one repeats the sound.
  Sf2Builder b;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-12000, 12000);
  std::vector<int16_t> points(8000);
  for (int16_t& p : points)
    p = static_cast<int16_t>(noise(random));
  TBSample s;
  s.Name = "Noise";
  s.Start = b.AddPoints(points);
  s.End = s.Start + 8000;
  s.StartLoop = s.Start + 1000;
  s.EndLoop = s.Start + 3000;
  b.Samples.push_back(s);
  b.Instruments.push_back({"Noise", {{{{54, 1}, {53, 0}}, {}}}});  // looped
  b.Presets.push_back({"Noise", 0, 0, {{{{41, 0}}, {}}}});
  const std::string path = Scratch.Write("noise.sf2", b);
  const std::vector<float> original = FluidHeldNote(path);
  // Key 60 at a 44100 Hz rate plays the sample at its own speed, so the 2000-frame loop repeats
  // every 2000 output frames and a 1500 lag must not match.
  EXPECT_LT(Aperiodicity(original, 2000), 1e-3) << "the loop as built";
  EXPECT_GT(Aperiodicity(original, 1500), 0.1);

  ASSERT_TRUE(S->OpenSoundFont(path, false, false, false));
  RSampleData sample = S->CurrentDoc()->GetRSampleData(0, true);
  S->GotoSample(nullptr, sample, false, true);
  TWaveEditor e(*S);
  ASSERT_TRUE(e.ShowSampleData(sample));
  // Shortens the loop to 1500 frames, so the saved file should now repeat at that lag and no
  // longer at 2000.
  ASSERT_TRUE(e.TypeLoop("1000-2500"));
  ASSERT_TRUE(e.UpdateSoundFont());
  // Answers the backup question so Save runs without a prompt left open.
  Ui.Answers = {mrNo};  // no backup
  ASSERT_TRUE(S->Save());
  const std::vector<float> edited = FluidHeldNote(path);
  EXPECT_LT(Aperiodicity(edited, 1500), 1e-3) << "loops at the new points";
  EXPECT_GT(Aperiodicity(edited, 2000), 0.1);
}
#endif

}  // namespace
}  // namespace zelto::test
