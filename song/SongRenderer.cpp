// The song renderer: play list, event timing, workers, channel controllers, output blocks.
#include "SongRenderer.h"

#include "WaveOut.h"

#include "OfflineRenderer.h"
#include "Sf2Riff.h"
#include "SynthTables.h"
#include "Trace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace zelto {

namespace {

// Clears pd first, so a failed lookup never leaves a preset from an earlier call behind. The
// result is true only when the bank exists, FindPreset reports success and the preset it returned
// is not null.
bool BankHas(TSf2Riff* bank, int bankNumber, int program, RPresetData& pd)
{
  pd = nullptr;
  return bank && bank->FindPreset(bankNumber, program, pd) && pd;
}

// The lookup of one bank with the drum-kit and bank-0 fallbacks; nullptr when it fails.
RPresetData FindInBank(TSf2Riff* bank, int program, int bankNumber)
{
  // The lookup order is the exact bank:program, then the nearest drum kit for bank 128, then bank
  // 0 for a melodic bank 1..127.
  RPresetData pd = nullptr;
  if (!bank)
    return nullptr;
  if (BankHas(bank, bankNumber, program, pd))
    return pd;
  // FindNearestDrumPreset may change kit to another kit the bank has. When it fails and leaves kit
  // at 255, the bank has no drum kits and the lookup ends. Otherwise the kit it settled on is
  // looked up in bank 128.
  if (bankNumber == 128) {
    int kit = program;
    if (!bank->FindNearestDrumPreset(kit) && kit == 255)
      return nullptr;  // no drum kits at all
    return BankHas(bank, 128, kit, pd) ? pd : nullptr;
  }
  // A melodic bank 1..127 falls back to the same program in bank 0. A request for bank 0 itself
  // has nowhere further to go and gives nullptr.
  if (bankNumber >= 1 && bankNumber <= 127 && BankHas(bank, 0, program, pd))
    return pd;
  return nullptr;
}

// The estimate of a channel's rendering work that shares the channels among the workers: a voice
// lasts at most NoteLoadCap seconds, and NoteLoadRelease of its release is heard. The song thread
// also walks the events, sums, converts and writes the blocks, which weighs about as much as
// SongThreadVoices voices sounding all the time, and the reverb as much as ReverbVoices more.
constexpr double NoteLoadCap = 8;
// At an output rate of 44100, NoteLoadCap limits one voice to 8 × 44100 = 352800 voice-samples,
// however long the note is held.
constexpr double NoteLoadRelease = 0.5;
constexpr double SongThreadVoices = 3;
constexpr double ReverbVoices = 10;

// The voice-samples a note is expected to cost: each voice sounds while the key is down and through
// part of its release (the voice-kill level ends it early), and a sample without a loop no longer
// than it lasts.
double NoteLoad(TNoteEngine& engine, const TSongEvent& e, RPresetData preset, double samplesPerTick,
                uint8_t& exclusiveClass)
{
  // A scratch note on the counting engine, with velocity limited to 127. It is freed at the end on
  // every path that created it, so the estimate leaves no note behind.
  PTrackDataRec note = engine.NewNote(e.Note, std::min<int>(e.Vel, 127), e.Chnl);
  if (!note)
    return 0;
  double load = 0;
  const double rate = engine.OutputRate();
  // A positive result means the preset gave the note voices. A note without voices costs nothing
  // and leaves exclusiveClass unchanged.
  if (engine.CreateWave(note, preset, true, nullptr) > 0) {
    exclusiveClass = note->WExclusiveClass;
    // The held time in output samples. For example, NLength 96 at tempo 500000, PPQN 96 and 44100
    // Hz gives 229.6875 samples a tick, so 96 × 229.6875 = 22050 samples.
    const double held = std::max<int32_t>(e.NLength, 1) * samplesPerTick;
    for (PWNoteWaveRec v : note->WTRz) {
      double life = held + NoteLoadRelease * v->WVolEnv.Release;
      // Bit 0 of WLoopType clear means no loop. Such a voice ends once its sample is played
      // through, so WSize divided by WShiftFactor0 bounds its life.
      if (!(v->WLoopType & 1) && v->WShiftFactor0 > 0)
        life = std::min(life, v->WSize / v->WShiftFactor0);
      load += std::min(life, NoteLoadCap * rate);
    }
  }
  engine.FreeNote(note);
  return load;
}

}  // namespace

// Tries the given bank with its fallbacks, then the default song bank with the same fallbacks,
// then the default bank's 0:0, then its first preset. Only when all of these fail is the result
// nullptr.
RPresetData Find_Preset(TSf2Riff* bank, int program, int bankNumber, TSf2Riff* defaultSongBank)
{
  // Out-of-range values are pulled in: program 200 asks for 127 and bank -1 for 0. 128 is kept,
  // because FindInBank treats it as the drum bank.
  program = std::clamp(program, 0, 127);
  bankNumber = std::clamp(bankNumber, 0, 128);
  if (RPresetData pd = FindInBank(bank, program, bankNumber))
    return pd;
  // The default bank is skipped when it is the bank just searched, which would only repeat the
  // same lookups.
  if (defaultSongBank && defaultSongBank != bank)
    if (RPresetData pd = FindInBank(defaultSongBank, program, bankNumber))
      return pd;
  RPresetData pd = nullptr;
  if (BankHas(defaultSongBank, 0, 0, pd))
    return pd;
  // A bank without preset 0:0 still plays: its first preset.
  if (defaultSongBank && !defaultSongBank->AllPresets.empty())
    return defaultSongBank->AllPresets.front().get();
  return nullptr;
}

// Maps the number of voices counted in the last block, over all engines, to the voice-kill level.
// For example, 10 voices give 0.0005, 100 give 0.05 and 200 give 0.2, so a busy song drops faint
// voices sooner.
float SongMinWEnv(int voices)
{
  if (voices < 20)
    return 0.0005f;
  if (voices < 80)
    return 0.01f;
  if (voices <= 120)
    return 0.05f;
  if (voices <= 150)
    return 0.1f;
  return 0.2f;
}

std::string SongDeviceOpenMessage(int result)
{
  // woAllocated has a message of its own; every other result is shown as its number.
  if (result == woAllocated)
    return MsgSongDeviceBusy;
  return "Could not open wave out device (Error " + std::to_string(result) + ")";
}

std::string SongDeviceCloseMessage(int result)
{
  return "Could not close wave out device: error code=" + std::to_string(result);
}

std::string SongFileCreatedMessage(const std::string& path)
{
  return "Created file " + path;
}

// --- WAV file ---

bool TWavFileOutput::Open(const std::string& fileName, std::string& error)
{
  // The name is kept before opening, so Finish can name the file in its error even after a failed
  // Open.
  FName = fileName;
  if (FFile.Open(fileName))
    return true;
  error = "Could not create " + fileName + ": " + FFile.Reason();
  return false;
}

bool TWavFileOutput::Write(const int16_t* interleaved, int frames)
{
  // A negative frame count is refused without touching the file.
  return frames >= 0 && FFile.Write(interleaved, static_cast<size_t>(frames));
}

bool TWavFileOutput::Finish(std::string& error)
{
  if (FFile.Finish())
    return true;
  // An empty FName means Open was never called; otherwise the named file could not be finished.
  error = FName.empty() ? "No file is open" : "Could not write " + FName;
  return false;
}

// --- renderer ---

TSongRenderer::TSongRenderer(const TMidiIO& song, TSongRenderOptions options)
    : FSong(song), FOptions(std::move(options)), FRate(FOptions.OutputRate ? FOptions.OutputRate : DefaultOutputRate)
{
}

TSongRenderer::~TSongRenderer()
{
  // Sets FQuit and joins every worker thread, so none of them runs on a destroyed renderer.
  StopWorkers();
}

void TSongRenderer::Stop() noexcept
{
  // Only before the song-end event has been reached. The song thread and the workers read the
  // request at their next chunk or event.
  if (!FEndReached.load())
    FStopRequest.store(true);
}

RPresetData TSongRenderer::StartFindPreset(size_t track, size_t entry)
{
  // Gives the preset for entry number entry of a track's Progs, as Prepare uses it to fill
  // FProgPresets and the channels' start presets.
  const TrackInfoRec& t = FSong.SongTracks[track];
  if (entry >= t.Progs.size()) {
    // An entry past the track's program list (for example, a track without program changes) gets
    // program 0. That comes from bank 128 on channel index 9 and from bank 0 elsewhere, both in
    // the default bank.
    const int bank = t.MidiChnl == 9 ? 128 : 0;
    return Find_Preset(FDefaultBank, 0, bank, FDefaultBank);
  }
  const TProgsRec& p = t.Progs[entry];
  // A preset the reader already found for this program change wins over every bank of the options.
  if (p.PPreset)
    return p.PPreset;
  // Without a preset chosen by the reader: the first bank that has this exact program, else the
  // default song bank with its fallbacks.
  RPresetData pd = nullptr;
  // Banks are tried in the order of FOptions.Banks, and only for the exact bank and program; the
  // fallbacks are left to Find_Preset below.
  for (TSf2Riff* bank : FOptions.Banks)
    if (BankHas(bank, p.DefBank, p.DefPreset, pd))
      return pd;
  // The program's own bank when the reader recorded one, else the default bank. The default bank's
  // fallbacks still apply through Find_Preset.
  return Find_Preset(p.Sf2 ? p.Sf2 : FDefaultBank, p.DefPreset, p.DefBank, FDefaultBank);
}

bool TSongRenderer::Prepare(std::string& error)
{
  error.clear();
  try {
    // Banks[0] is the default bank for every fallback below. Without it, no preset could be found
    // for any note.
    if (FOptions.Banks.empty() || !FOptions.Banks[0]) {
      error = "No bank to play the song with";
      return false;
    }
    FDefaultBank = FOptions.Banks[0];
    // Tracks 1..tracks are used. The clamp keeps a numMiditracks larger than the table from
    // indexing past it: with 256 slots, at most 255 are read.
    const int tracks = std::clamp<int>(FSong.numMiditracks, 0, static_cast<int>(FSong.SongTracks.size()) - 1);
    bool anyNote = false;
    // Stops at the first note with a velocity above 0; a song of only zero-velocity notes or other
    // events has nothing to render.
    for (int t = 1; t <= tracks && !anyNote; ++t)
      for (const TSongEvent& e : FSong.SongTracks[static_cast<size_t>(t)].Data)
        if (e.Ctrl == evNote && e.Vel > 0) {
          anyNote = true;
          break;
        }
    if (!anyNote) {
      error = MsgNoNotes;
      return false;
    }
    int workers = FOptions.Workers;
    // hardware_concurrency may report 0. The clamp then still gives one worker, and never more
    // than MaxSongWorkers.
    if (workers <= 0)
      workers = static_cast<int>(std::thread::hardware_concurrency());
    FWorkerCount = std::clamp(workers, 1, MaxSongWorkers);
    FEngines.clear();
    FWorkers.clear();
    FWorkers.resize(static_cast<size_t>(FWorkerCount));
    for (int i = 0; i < FWorkerCount; ++i) {
      // Each worker gets its own engine, so workers render their channels without sharing voices
      // or note pools.
      FEngines.push_back(std::make_unique<TNoteEngine>(FRate));
      FEngines.back()->Interpolation = FOptions.Interpolation;
      TWorker& w = FWorkers[static_cast<size_t>(i)];
      w.Index = i;
      w.Engine = FEngines.back().get();
      // One block holds SongBlockFrames left samples followed by SongBlockFrames right samples,
      // the layout MixChunk and OutputBlock index.
      w.Block.assign(2 * static_cast<size_t>(SongBlockFrames), 0.0f);
      // SaveGlides stores at most Glide.size() gliding voices, so this size bounds how many glides
      // survive one pitch or controller change.
      w.Glide.resize(MaxVoices);
    }
    FOwner.fill(0);
    for (auto& keys : FKeyOwner)
      keys.fill(0);
    // The channels' state starts on worker 0, and every worker starts from a copy of it.
    TWorker& first = FWorkers[0];
    // Decibels to a gain factor. For example, -6 dB gives 10^(-0.3) ≈ 0.501. The clamp keeps the
    // factor between about 0.251 and 3.98.
    FMainVolume = static_cast<float>(std::pow(10.0, std::clamp(FOptions.MainVolumeDb, -12.0f, 12.0f) / 20.0));
    FReverb.SetRate(static_cast<int>(FRate));
    if (FOptions.ReverbProgram >= 0)
      FReverb.SelectProgram(FOptions.ReverbProgram);

    // Only worker 0's state is set here; AssignChannels later copies it to every other worker.
    for (int ch = 0; ch < NumMidiChannels; ++ch)
      ResetChannel(first, ch, true);

    // One preset per Progs entry, in the same order, so a program event's Pointr indexes it
    // directly. Slot 0 stays empty, like track 0.
    FProgPresets.assign(static_cast<size_t>(tracks) + 1, {});
    for (int t = 1; t <= tracks; ++t) {
      const TrackInfoRec& track = FSong.SongTracks[static_cast<size_t>(t)];
      auto& presets = FProgPresets[static_cast<size_t>(t)];
      for (size_t k = 0; k < track.Progs.size(); ++k)
        presets.push_back(StartFindPreset(static_cast<size_t>(t), k));
    }
    // Every channel starts on 0:0 of the default bank, the preset for a channel that no track
    // names.
    first.Ch.Presets.fill(Find_Preset(FDefaultBank, 0, 0, FDefaultBank));
    for (int t = 1; t <= tracks; ++t) {
      const TrackInfoRec& track = FSong.SongTracks[static_cast<size_t>(t)];
      // Tracks without channel messages (MidiChnl -1) leave the channels alone.
      if (track.MidiChnl < 0 || track.MidiChnl > 15)
        continue;
      const int ch = track.MidiChnl;
      const int vol = std::min<int>(track.DefVol, 127);
      // Volume is squared, so DefVol 100 gives 10000/16129 ≈ 0.62 and 127 gives 1. When two tracks
      // share a channel, the later track's volume and first preset win.
      SetController(first, first.Ch.Volume[static_cast<size_t>(ch)], ch, static_cast<float>(vol * vol) / 16129.0f,
                    static_cast<uint8_t>(vol), true);
      first.Ch.Presets[static_cast<size_t>(ch)] = StartFindPreset(static_cast<size_t>(t), 0);
    }

    // BuildPlayList reads FEngines[0], FWorkers[0].Ch.Presets and FProgPresets, so it must come
    // after all three are set up.
    BuildPlayList();
    // The last entry is the song-end event, so its sample position over the rate is the song's
    // length in seconds.
    if (FEventSample.empty() || static_cast<double>(FEventSample.back()) / FRate > MaxSongSeconds) {
      error = "The song is too long to play";
      return false;
    }
    // One note reference per play-list entry. A note-off's Pointr is the index of its note-on
    // here.
    FNoteRefs.assign(FPlayList.size(), TNoteRef{});
    FOut.assign(2 * static_cast<size_t>(SongBlockFrames), 0.0f);
    FFrames.assign(2 * static_cast<size_t>(SongBlockFrames), 0);
    // AssignChannels needs the key loads from BuildPlayList and worker 0's finished channel state,
    // which it copies to the other workers.
    AssignChannels();

    // Range: where the output starts and where it ends, with the release tail after its end.
    int64_t startSample = 0;
    // Output starts at the sample of the first event at or after StartMark; without a mark it
    // starts at sample 0.
    if (FOptions.StartMark > 0)
      for (size_t i = 0; i < FPlayList.size(); ++i)
        if (FPlayList[i].When >= FOptions.StartMark) {
          startSample = FEventSample[i];
          break;
        }
    int64_t endSample = FEventSample.back();
    // An end mark at or after the last note's end would cut nothing, so it is dropped and the song
    // plays to its song-end event.
    if (FOptions.EndMark > 0 && FOptions.EndMark >= FLastNoteOffTime)
      FOptions.EndMark = 0;  // at or after the last note's end: no end marker
    if (FOptions.EndMark > 0)
      for (size_t i = 1; i < FPlayList.size(); ++i)
        if (FPlayList[i].When >= FOptions.EndMark) {
          // The tempo is constant between two events: the marker lies in proportion between them.
          const double ticks = static_cast<double>(FPlayList[i].When) - FPlayList[i - 1].When;
          const double part = ticks > 0 ? (FOptions.EndMark - FPlayList[i - 1].When) / ticks : 0;
          // For example, events at ticks 100 and 200 lying at samples 10000 and 20000, with
          // EndMark 150, give part 0.5 and sample 15000. The release tail is then added.
          endSample = FEventSample[i - 1] + std::llround(part * static_cast<double>(FEventSample[i] - FEventSample[i - 1])) +
                      static_cast<int64_t>(SongTailSeconds * FRate);
          break;
        }
    const int64_t frames = std::max<int64_t>(endSample - startSample, 1);
    // Rounded up to whole blocks: if a block were 256 frames, 1000 frames would become 1024.
    FExpectedFrames = (frames + SongBlockFrames - 1) / SongBlockFrames * SongBlockFrames;

    FQuit = false;
    FWorkerFailed = false;
    FGeneration = 0;
    // Threads serve workers 1 and up; worker 0 is rendered by the thread that calls Play.
    for (int k = 1; k < FWorkerCount; ++k)
      FThreads.emplace_back([this, k] { WorkerLoop(k); });
    for (size_t t = 0; t < FTrackPlays.size(); ++t)
      FTrackPlays[t].store(t < FSong.SongTracks.size() && FSong.SongTracks[t].Play, std::memory_order_relaxed);
    FPrepared = true;
    return true;
  } catch (const std::exception& e) {
    error = std::string("Could not start playback engine: ") + e.what();
    // Threads started before the exception are stopped here, so a failed Prepare leaves none
    // running.
    StopWorkers();
    return false;
  }
}

// Merges every track's events with generated note-offs and beat events into one tick-ordered list
// ending in a song-end event. On the way it loads the samples the notes need and estimates each
// key's rendering load, then gives every event its sample position.
void TSongRenderer::BuildPlayList()
{
  const int tracks = static_cast<int>(FProgPresets.size()) - 1;
  const int32_t ppqn = std::max<int32_t>(FSong.PPQN, 1);
  // Samples per tick are tempo × rate / (1e6 × PPQN). For example, 500000 × 44100 / (1e6 × 96) =
  // 229.6875.
  const double factor = static_cast<double>(FRate) / (1e6 * ppqn);
  // A tempo of 0 or below plays at the default tempo, and a tempo above 0xFFFFFF µs per quarter
  // note is capped at it.
  auto tempoOf = [](int32_t t) { return t > 0 ? std::min<int32_t>(t, 0xFFFFFF) : DefaultMidiTempo; };
  double samplesPerTick = tempoOf(FSong.MidiTempo) * factor;

  // Note-offs of every note, in tick order.
  struct TOff {
    int32_t When;
    int Track;
    size_t Index;
  };
  std::vector<TOff> offs;
  // Maps a track event to its position in FPlayList, -1 until it is placed. A note-off takes its
  // note-on's position from here.
  std::vector<std::vector<int32_t>> playIndex(static_cast<size_t>(tracks) + 1);
  FLastNoteOffTime = 0;
  for (int t = 1; t <= tracks; ++t) {
    const auto& data = FSong.SongTracks[static_cast<size_t>(t)].Data;
    playIndex[static_cast<size_t>(t)].assign(data.size(), -1);
    for (size_t i = 0; i < data.size(); ++i)
      if (data[i].Ctrl == evNote && data[i].Vel > 0) {
        // Computed in 64 bits and capped at half of INT32_MAX, so the tail ticks added later stay
        // inside int32.
        const int64_t end = static_cast<int64_t>(data[i].When) + std::max<int32_t>(data[i].NLength, 1);
        const auto when = static_cast<int32_t>(std::min<int64_t>(end, std::numeric_limits<int32_t>::max() / 2));
        offs.push_back({when, t, i});
        // The song ends after the note that ends last, not after the one that starts last.
        FLastNoteOffTime = std::max(FLastNoteOffTime, when);
      }
  }
  // A stable sort keeps the notes of one tick in track and event order.
  std::stable_sort(offs.begin(), offs.end(), [](const TOff& a, const TOff& b) { return a.When < b.When; });

  // The beat grid of the time signatures.
  const auto& sigs = FSong.TimeSignature;
  size_t sigIndex = 0;
  // A beat's length is 4 × PPQN / note value. At PPQN 96, a beat of 8 is 48 ticks and a beat of 2
  // is 192 ticks.
  auto beatLengthOf = [&](const TBarsBeats& s) {
    const int value = std::clamp<int>(s.BeatLen, 1, 1024);
    return std::max<int32_t>(4 * ppqn / value, 1);
  };
  int32_t beatLength = std::max<int32_t>(ppqn, 1);
  int beatsPerBar = 4;
  if (!sigs.empty()) {
    beatLength = beatLengthOf(sigs[0]);
    beatsPerBar = std::max<int>(sigs[0].BeatsPerBar, 1);
    sigIndex = 1;
  }
  int64_t nextBeat = 0;
  int32_t beatNr = 1, barNr = 1, beatInBar = 0;
  int beatEvents = 0;
  FPlayList.clear();
  // Emits beat events up to and including tick, at most MaxBeatEvents in all. A signature due at
  // or before the next beat takes effect first. Each beat carries its running number in Pointr and
  // its bar in NLength.
  auto beatsUpTo = [&](int64_t tick) {
    while (nextBeat <= tick && beatEvents < MaxBeatEvents) {
      if (sigIndex < sigs.size() && sigs[sigIndex].When <= nextBeat) {
        const TBarsBeats& s = sigs[sigIndex++];
        beatLength = beatLengthOf(s);
        beatsPerBar = std::max<int>(s.BeatsPerBar, 1);
        // A signature between two beats restarts the grid at its own tick, and a bar already begun
        // is closed, so the new signature starts a new bar.
        if (s.When > 0 && s.When < nextBeat)
          nextBeat = s.When;  // the grid restarts at the signature
        if (beatInBar > 0) {
          ++barNr;
          beatInBar = 0;
        }
        continue;
      }
      TSongEvent b;
      b.When = static_cast<int32_t>(nextBeat);
      b.Ctrl = evBeat;
      b.Chnl = -1;
      b.Trck = 1;
      b.Pointr = beatNr++;
      b.NLength = barNr;
      FPlayList.push_back(b);
      ++beatEvents;
      if (++beatInBar >= beatsPerBar) {
        beatInBar = 0;
        ++barNr;
      }
      nextBeat += beatLength;
    }
  };

  // Presets while building, only to load the samples the song needs.
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    for (int key = 0; key < 128; ++key) {
      // Key loads and exclusive classes are summed afresh by this build, so nothing carries over
      // from an earlier Prepare.
      FKeyLoad[ch][key] = 0;
      FKeyClass[ch][key] = 0;
    }
  std::array<RPresetData, NumMidiChannels> buildPresets{};
  std::vector<size_t> currProg(static_cast<size_t>(tracks) + 1, 0);
  TNoteEngine& counter = *FEngines[0];
  // Creating and freeing a note makes the preset load its samples. With more than one worker, the
  // note's estimated cost is also added to its key for AssignChannels.
  auto loadSamples = [&](const TSongEvent& e, int t) {
    const int ch = e.Chnl;
    if (ch < 0 || ch > 15 || e.Note > 127)
      return;
    const auto& progs = FProgPresets[static_cast<size_t>(t)];
    const auto& trackProgs = FSong.SongTracks[static_cast<size_t>(t)].Progs;
    if (!buildPresets[static_cast<size_t>(ch)])
      buildPresets[static_cast<size_t>(ch)] = progs.empty() ? FWorkers[0].Ch.Presets[static_cast<size_t>(ch)] : progs[0];
    size_t& cp = currProg[static_cast<size_t>(t)];
    // The track's programs advance by time, at most one step per note. The channel's preset
    // follows the latest program change seen, from whichever track.
    if (cp + 1 < trackProgs.size() && trackProgs[cp + 1].When <= e.When) {
      ++cp;
      buildPresets[static_cast<size_t>(ch)] = progs[cp];
    }
    PTrackDataRec note = counter.NewNote(e.Note, std::min<int>(e.Vel, 127), ch);
    if (!note)
      return;
    counter.CreateWave(note, buildPresets[static_cast<size_t>(ch)], false, nullptr);
    counter.FreeNote(note);
    if (FWorkerCount > 1) {
      uint8_t exclusiveClass = 0;
      FKeyLoad[ch][e.Note] += NoteLoad(counter, e, buildPresets[static_cast<size_t>(ch)], samplesPerTick, exclusiveClass);
      if (exclusiveClass != 0)
        FKeyClass[ch][e.Note] = exclusiveClass;
    }
  };

  std::vector<size_t> cursor(static_cast<size_t>(tracks) + 1, 0);
  size_t nextOff = 0;
  for (;;) {
    int bestTrack = -1;
    int32_t bestWhen = 0;
    // Picks the track whose next event has the lowest tick; with the strict less-than, ties go to
    // the lower track number.
    for (int t = 1; t <= tracks; ++t) {
      const auto& data = FSong.SongTracks[static_cast<size_t>(t)].Data;
      const size_t c = cursor[static_cast<size_t>(t)];
      if (c < data.size() && (bestTrack < 0 || data[c].When < bestWhen)) {
        bestTrack = t;
        bestWhen = data[c].When;
      }
    }
    // A note ends before the other events of its tick: a pedal pressed there does not hold it.
    const bool offFirst = nextOff < offs.size() && (bestTrack < 0 || offs[nextOff].When <= bestWhen);
    if (offFirst) {
      const TOff& o = offs[nextOff++];
      const TSongEvent& on = FSong.SongTracks[static_cast<size_t>(o.Track)].Data[o.Index];
      // Beats up to the off's tick come first, so a beat at the same tick precedes the note-off.
      beatsUpTo(o.When);
      TSongEvent off;
      off.When = o.When;
      off.Ctrl = evNoteOff;
      off.Note = on.Note;
      off.Chnl = on.Chnl;
      off.Vel = 0;
      off.Trck = static_cast<uint16_t>(o.Track);
      // The note-on has an earlier tick than its off, so playIndex already holds its position.
      off.Pointr = playIndex[static_cast<size_t>(o.Track)][o.Index];
      FPlayList.push_back(off);
      continue;
    }
    if (bestTrack < 0)
      break;
    const size_t index = cursor[static_cast<size_t>(bestTrack)]++;
    TSongEvent e = FSong.SongTracks[static_cast<size_t>(bestTrack)].Data[index];
    e.Trck = static_cast<uint16_t>(bestTrack);
    if (e.When < 0)
      e.When = 0;
    // Time-signature events are dropped, since beatsUpTo takes the signatures from
    // FSong.TimeSignature instead.
    if (e.Ctrl == evMeta && e.Note == metaTimeSignature)
      continue;  // the beat grid follows the song's signatures
    beatsUpTo(e.When);
    // The tempo used only for the load estimates; the sample positions are worked out again below.
    if (e.Ctrl == evMeta && e.Note == metaTempo)
      samplesPerTick = tempoOf(e.Pointr) * factor;
    else if (e.Ctrl == evProgram && e.Chnl >= 0 && e.Chnl <= 15) {
      const auto& progs = FProgPresets[static_cast<size_t>(bestTrack)];
      if (e.Pointr >= 0 && static_cast<size_t>(e.Pointr) < progs.size())
        buildPresets[static_cast<size_t>(e.Chnl)] = progs[static_cast<size_t>(e.Pointr)];
    } else if (e.Ctrl == evNote) {
      // A zero-velocity note has no note-off in offs either, so it is left out of the list
      // entirely.
      if (e.Vel == 0)
        continue;  // a note without a length: nothing to play
      loadSamples(e, bestTrack);
    }
    playIndex[static_cast<size_t>(bestTrack)][index] = static_cast<int32_t>(FPlayList.size());
    FPlayList.push_back(e);
  }

  // Two seconds at the last tempo after the last note's end; later events cannot sound.
  const double tailTicks = std::ceil(SongTailSeconds * FRate / std::max(samplesPerTick, 1e-9));
  const auto endTick = static_cast<int32_t>(
      std::min<double>(FLastNoteOffTime + tailTicks, std::numeric_limits<int32_t>::max() / 2));
  // Trims only from the end of the list. Note-offs are kept, so every note still sounding at the
  // end is released.
  while (!FPlayList.empty() && FPlayList.back().When > endTick && FPlayList.back().Ctrl != evNoteOff)
    FPlayList.pop_back();
  // Beats stop before endTick, so no beat shares the song-end event's tick.
  beatsUpTo(endTick - 1);
  TSongEvent end;
  end.When = endTick;
  end.Ctrl = evSongEnd;
  end.Chnl = -1;
  end.Trck = 1;
  end.Pointr = 0;
  FPlayList.push_back(end);

  // Sample positions: each event's distance to the next at the tempo in force at it, with the
  // fractions carried, so that no rounding accumulates over a song.
  FEventSample.assign(FPlayList.size(), 0);
  double pos = 0;
  samplesPerTick = tempoOf(FSong.MidiTempo) * factor;
  // A tempo event applies from its own position on. Its distance to the next event is already
  // timed at the new tempo.
  for (size_t i = 0; i < FPlayList.size(); ++i) {
    FEventSample[i] = std::llround(pos);
    const TSongEvent& e = FPlayList[i];
    if (e.Ctrl == evMeta && e.Note == metaTempo)
      samplesPerTick = tempoOf(e.Pointr) * factor;
    if (i + 1 < FPlayList.size()) {
      const int64_t d = static_cast<int64_t>(FPlayList[i + 1].When) - e.When;
      // Events of the same tick get the same sample, and a backward step in ticks adds nothing.
      if (d > 0)
        pos += static_cast<double>(d) * samplesPerTick;
    }
  }
}

// --- channel state ---

void TSongRenderer::ResetChannel(TWorker& w, int ch, bool atStart) noexcept
{
  // Only the low four bits select the channel, so an index above 15 wraps instead of leaving the
  // arrays.
  const auto c = static_cast<size_t>(ch & 15);
  SetController(w, w.Ch.ChnlPress[c], ch, 1, 127, true);
  SetController(w, w.Ch.Expression[c], ch, 1, 127, true);
  // At the start, volume and pan are set too. A reset during the song (atStart false) resets
  // pressure, expression and the channel state but keeps volume and pan.
  if (atStart) {
    SetController(w, w.Ch.Volume[c], ch, 1, 127, true);
    SetPan(w, ch, 64, true);
  }
  w.Ch.Reset(ch);
  w.Ch.PortaNotes[c] = 0;
  for (TPolyPressure& p : w.Ch.Aftertouch[c])
    p = TPolyPressure{};
  // While playing a worker touches its own engine only.
  for (size_t k = 0; k < FEngines.size(); ++k) {
    if (!atStart && FEngines[k].get() != w.Engine)
      continue;
    FEngines[k]->Channels[c] = TChannelState{};
    for (TPolyPressure& p : FEngines[k]->CAftertouch[c])
      p = TPolyPressure{};
  }
}

// True when a note of this worker's engine on the channel still has voices. Such a note decides
// whether a controller change ramps or jumps.
bool TSongRenderer::ChannelSounds(TWorker& w, int ch) noexcept
{
  const TNoteEngine& engine = *w.Engine;
  for (int i = 0; i < engine.NoteCount(); ++i) {
    PTrackDataRec note = engine.Note(i);
    if (note && (note->Chnl & 15) == ch && note->WTRz.Count > 0)
      return true;
  }
  return false;
}

void TSongRenderer::SetController(TWorker& w, TController& c, int ch, float value, uint8_t raw, bool immediate) noexcept
{
  // A channel without sounding notes takes the new value at once; a sounding one ramps to it
  // unless immediate is asked for.
  SetGainTarget(c, raw, value, immediate || !ChannelSounds(w, ch & 15));
}

void TSongRenderer::SetPan(TWorker& w, int ch, int pan, bool immediate) noexcept
{
  SetPanTarget(w.Ch.Pan[static_cast<size_t>(ch & 15)], pan, immediate || !ChannelSounds(w, ch & 15));
}

void TSongRenderer::ChangeAftertouch(TWorker& w, int ch, int key, int value) noexcept
{
  TPolyPressure& p = w.Ch.Aftertouch[ch & 15][key & 127];
  // Pressure is squared, as volume is: 127 gives 1 and 64 gives about 0.25.
  const float target = static_cast<float>(value * value) / 16129.0f;
  p.step = 0;
  p.count = 0;
  if (p.g != target) {
    // The ramp moves in steps of about 0.001. For example, from 0 to 1 that is 1000 steps, one per
    // rendered sample in UpdateAfterTouch.
    const long n = std::lround((target - p.g) / 0.001f);
    const TNoteEngine& engine = *w.Engine;
    bool sounding = false;
    for (int i = 0; i < engine.NoteCount() && !sounding; ++i) {
      PTrackDataRec note = engine.Note(i);
      sounding = note && (note->Chnl & 15) == (ch & 15) && note->Note == key && note->WTRz.Count > 0;
    }
    // Fewer than three steps, or a key with no sounding note on this worker, takes the target at
    // once.
    if (std::labs(n) < 3 || !sounding) {
      p.g = target;
    } else {
      p.step = (target - p.g) / static_cast<float>(std::labs(n));
      p.count = static_cast<int16_t>(std::min<long>(std::labs(n), 32767));
    }
  }
  // The engine reads its own copy, so every change to the worker's record is written through to
  // it.
  w.Engine->CAftertouch[ch & 15][key & 127] = p;
}

// Advances every pressure ramp by n samples. A ramp with fewer steps left than n lands exactly on
// its last step.
void TSongRenderer::UpdateAfterTouch(TWorker& w, int n) noexcept
{
  for (int ch = 0; ch < NumMidiChannels; ++ch) {
    if (!Plays(w, ch))
      continue;
    for (int key = 0; key < 128; ++key) {
      TPolyPressure& p = w.Ch.Aftertouch[ch][key];
      if (p.count == 0)
        continue;
      if (n < p.count) {
        p.g += static_cast<float>(n) * p.step;
        p.count = static_cast<int16_t>(p.count - n);
      } else {
        p.g = p.g + static_cast<float>(p.count) * p.step;
        p.step = 0;
        p.count = 0;
      }
      w.Engine->CAftertouch[ch][key] = p;
    }
  }
}

// For each voice of the channel still gliding (WPortamentoCount0 above 0), stores its
// WShiftFactorPW without the fine-tune and wheel factors. The count is limited by Glide.size().
size_t TSongRenderer::SaveGlides(TWorker& w, int ch) noexcept
{
  const TNoteEngine& engine = *w.Engine;
  size_t count = 0;
  for (int i = 0; i < engine.NoteCount(); ++i) {
    PTrackDataRec note = engine.Note(i);
    if (!note || (note->Chnl & 15) != ch)
      continue;
    for (PWNoteWaveRec v : note->WTRz)
      if (v->WPortamentoCount0 > 0 && count < w.Glide.size())
        w.Glide[count++] = {v, v->WShiftFactorPW / (v->WFineTuneFactor * v->WPitchWheelFactor)};
  }
  return count;
}

void TSongRenderer::RestoreGlides(TWorker& w, size_t count) noexcept
{
  // Rebuilds each saved voice's WShiftFactorPW from its stored base and its current fine-tune and
  // wheel factors. Whatever the engine call set for a gliding voice is replaced this way.
  for (size_t k = 0; k < count; ++k) {
    WNoteWaveRec& v = *w.Glide[k].first;
    v.WShiftFactorPW = w.Glide[k].second * v.WFineTuneFactor * v.WPitchWheelFactor;
  }
}

void TSongRenderer::ApplyPitchWheel(TWorker& w, int ch, float position) noexcept
{
  // The save and restore around the engine's own call keep the glides of this channel going under
  // a wheel change.
  const size_t glides = SaveGlides(w, ch);
  w.Engine->ApplyPitchWheel(ch, position);
  RestoreGlides(w, glides);
}

// With heldOnly, only notes held by the pedal are released, as when it is lifted. Otherwise keys
// still down or short are released too, as for all-notes-off and Finish.
void TSongRenderer::ReleaseChannel(TWorker& w, int ch, bool heldOnly) noexcept
{
  TNoteEngine& engine = *w.Engine;
  for (int i = 0; i < engine.NoteCount(); ++i) {
    PTrackDataRec note = engine.Note(i);
    if (!note || (note->Chnl & 15) != ch)
      continue;
    if (note->WKeyState == KEY_HOLD || (!heldOnly && (note->WKeyState == KEY_DOWN || note->WKeyState == KEY_SHORT)))
      engine.TurnKeyOff(note, false);
  }
}

void TSongRenderer::Controller(TWorker& w, int ch, int cc, int v)
{
  const auto c = static_cast<size_t>(ch);
  TNoteEngine& engine = *w.Engine;
  // Recorded first, so notes started later see the value even when a modulator handles the
  // controller.
  engine.SetLastController(ch, cc, v);
  const size_t glides = SaveGlides(w, ch);
  const bool found = engine.ApplyCCToModulators(ch, cc, v);
  RestoreGlides(w, glides);
  // A controller that a modulator used is done; channel volume, pan and the like are only set for
  // the others.
  if (found)
    return;
  const TControlAction action = ApplyChannelControl(w.Ch, engine.Channels[c], ch, cc, v, TDataEntryRule::KeepSelected);
  switch (action) {
    case TControlAction::Volume:
      SetController(w, w.Ch.Volume[c], ch, static_cast<float>(v * v) / 16129.0f, static_cast<uint8_t>(v), false);
      break;
    case TControlAction::Pan:
      SetPan(w, ch, v, false);
      break;
    case TControlAction::Expression:
      SetController(w, w.Ch.Expression[c], ch, static_cast<float>(v * v) / 16129.0f, static_cast<uint8_t>(v), false);
      break;
    case TControlAction::FilterCutoff:
    case TControlAction::FilterResonance:
      if (FOptions.UseFilterNRPN)
        engine.SetNrpnFilter(ch, action == TControlAction::FilterCutoff, v);
      break;
    case TControlAction::HoldPedal:
      // Lifting the pedal releases the notes it held; pressing it does nothing here.
      if (!engine.Channels[c].HoldPedal)
        ReleaseChannel(w, ch, true);
      break;
    case TControlAction::NotesOff:
      ReleaseChannel(w, ch, false);
      break;
    case TControlAction::ResetControllers:
      ResetChannel(w, ch, false);
      break;
    case TControlAction::Done:
      break;
  }
}

// --- events ---

void TSongRenderer::AddNewNote(TWorker& w, TNoteEngine& engine, PTrackDataRec note, int ch)
{
  // Portamento starts from the channel's last note while portamento is on. Otherwise it starts
  // from a one-shot key set by controller, which is used once. PortaNotes is cleared for every new
  // note.
  const auto c = static_cast<size_t>(ch);
  int porta = 0;
  if (w.Ch.Portamento[c] && w.Ch.PortaNotes[c] != 0) {
    porta = w.Ch.PortaNotes[c];
  } else if (w.Ch.PortaCtrl[c] != 0) {
    porta = w.Ch.PortaCtrl[c];
    w.Ch.PortaCtrl[c] = 0;
  }
  w.Ch.PortaNotes[c] = 0;
  note->WKeyState = KEY_DOWN;
  note->WCount = 0;
  note->PortaNote = static_cast<int8_t>(porta);
  double tune = 1;
  // For example, FineTuning 50 cents gives 2^(50/1200) ≈ 1.0293, and CoarseTuning 12 doubles the
  // step.
  if (w.Ch.FineTuning[c] != 0)
    tune *= std::exp2(w.Ch.FineTuning[c] / 1200.0);
  if (w.Ch.CoarseTuning[c] != 0)
    tune *= std::exp2(w.Ch.CoarseTuning[c] / 12.0);
  const int zero = SynthTables().DecayZeroIndex;
  double source[MaxVoicesPerNote] = {};
  for (int j = 0; j < note->WTRz.Count; ++j) {
    WNoteWaveRec& v = *note->WTRz.Items[static_cast<size_t>(j)];
    // The tunings are part of the note's base pitch, so that later pitch changes keep them.
    v.WShiftFactor0 *= tune;
    if (porta >= 1 && w.Ch.PortaTime[c] > 0) {
      // The start key's pitch in semitones from the voice's origin key, with the voice's key
      // scaling and shift. cf turns it and the cent correction into a step factor.
      const double s = (porta - v.WOriginKey) * static_cast<double>(v.WscaleTuning) + v.WKeyShift;
      const double cf = std::exp2(-s / 12) * std::exp2(-v.WiCorrection / 1200.0);
      if (cf > 0 && v.WfSampleRate > 0) {
        // PortaTime is used as seconds per key of distance. For example, 0.01 s over 12 keys at
        // 44100 Hz gives 5292 samples of glide.
        const double m = std::round(FRate * static_cast<double>(w.Ch.PortaTime[c]) * std::abs(porta - note->Note));
        if (m > 0 && m < 1e9) {
          source[j] = tune / (cf * v.WfSampleRate);
          v.WPortamentoCount0 = static_cast<uint32_t>(m);
          // The per-sample change that takes the voice from its start step to its own step in
          // exactly m samples.
          v.WPortamentoShift = static_cast<float>((v.WShiftFactor0 - source[j]) / m);
        }
      }
    }
    v.WShiftFactorPW = source[j] > 0 ? source[j] : v.WShiftFactor0;
    // A ReleaseTime factor of 1 keeps the preset's release as it is.
    if (w.Ch.ReleaseTime[c] != 1) {
      // The factor applies once, to the length and to the step that follows from it.
      TEnvelope& e = v.WVolEnv;
      const double release = std::min(std::round(e.Release * static_cast<double>(w.Ch.ReleaseTime[c])), 4.0e9);
      e.Release = static_cast<uint32_t>(std::max(release, 1.0));
      // A release shorter than three DecayZeroIndex lengths falls linearly, with ReleaseStep -1; a
      // longer one uses a step of DecayZeroIndex over its length.
      if (std::lround(e.Release / static_cast<double>(zero)) < 3) {
        e.ReleaseStepS = 1.0f / static_cast<float>(e.Release);
        e.ReleaseStep = -1;
      } else {
        e.ReleaseStepS = 0;
        e.ReleaseStep = zero / static_cast<double>(e.Release);
      }
    }
  }
  // A note the engine does not take keeps no further setup.
  if (!engine.AddNote(note))
    return;
  for (int j = 0; j < note->WTRz.Count; ++j) {
    WNoteWaveRec& v = *note->WTRz.Items[static_cast<size_t>(j)];
    // For a gliding voice, the start pitch is reapplied with the fine-tune and wheel factors that
    // AddNote has just set.
    if (source[j] > 0 && v.WPortamentoCount0 > 0)
      v.WShiftFactorPW = source[j] * v.WFineTuneFactor * v.WPitchWheelFactor;
    // The fixed-point step has 15 fraction bits, capped at 1e4 so that the product stays within
    // uint32.
    v.WcShiftFactor = static_cast<uint32_t>(std::lround(32768 * std::min(v.WShiftFactorPW, 1.0e4)));
  }
  TNoteEngine::MakeVolumes(note);
  if (FOptions.UseFilterNRPN) {
    if (engine.Channels[c].NrpnCutoff < 128)
      engine.CalcFilterFc1(note);
    if (engine.Channels[c].NrpnResonance < 128)
      engine.CalcFilterFq1(note);
  }
}

// Starts play-list entry index on the worker's channel preset and records the note in FNoteRefs,
// so its note-off finds it.
void TSongRenderer::NoteOn(TWorker& w, size_t index, const TSongEvent& e)
{
  const int ch = e.Chnl;
  const auto c = static_cast<size_t>(ch);
  RPresetData preset = w.Ch.Presets[c];
  TNoteEngine& engine = *w.Engine;
  // A channel without a preset stays silent without a message; a full note pool is traced.
  PTrackDataRec note = preset ? engine.NewNote(e.Note, std::min<int>(e.Vel, 127), ch) : nullptr;
  if (!note) {
    if (preset)
      Info("Song: all %d notes of worker %d are in use", MaxNotes, w.Index);
    return;
  }
  note->When = e.When;
  note->Trck = e.Trck;
  note->NLength = e.NLength;
  note->Ctrl = evNote;
  // One above the entry index, so NoteOff can tell this note from a pooled note now sounding
  // another event.
  note->Pointr = static_cast<int32_t>(index) + 1;
  if (CreateVoices(engine, note, preset, true) == 0 || note->WTRz.Count == 0) {
    engine.FreeNote(note);
    // A note without voices still becomes the portamento start for the channel's next note.
    if (w.Ch.Portamento[c])
      w.Ch.PortaNotes[c] = e.Note;
    return;
  }
  // A new sounding note ends a channel-pressure setting, ramping it back to 127.
  if (w.Ch.ChnlPress[c].Target != 127)
    SetController(w, w.Ch.ChnlPress[c], ch, 1, 127, false);
  if (note->WExclusiveClass != 0)
    for (int i = 0; i < engine.NoteCount(); ++i) {
      PTrackDataRec n = engine.Note(i);
      if (n && (n->Chnl & 15) == ch && n->WExclusiveClass == note->WExclusiveClass && n->WTRz.Count > 0)
        engine.ShutKeyOff(n, true);
    }
  AddNewNote(w, engine, note, ch);
  // Unless the new note is now the engine's last, AddNewNote did not add it, and it goes back to
  // the pool.
  if (engine.NoteCount() == 0 || engine.Note(engine.NoteCount() - 1) != note) {
    engine.FreeNote(note);  // the worker's note list is full
    return;
  }
  FNoteRefs[index] = {w.Index, note};
}

int TSongRenderer::CreateVoices(TNoteEngine& engine, PTrackDataRec note, RPresetData preset, bool create)
{
  // A note may need a sample the preparation did not load (its presets while preparing are a close
  // guess); the bank's file reads it, for one worker at a time.
  std::unique_lock<std::mutex> lock(FCreateMutex, std::defer_lock);
  // With a single worker there is no other thread to exclude, so the lock is skipped.
  if (FWorkerCount > 1)
    lock.lock();
  return engine.CreateWave(note, preset, create, nullptr);
}

// Tells whether a note would get voices on this worker's channel preset; the scratch note is freed
// again.
bool TSongRenderer::NoteSounds(TWorker& w, const TSongEvent& e)
{
  RPresetData preset = w.Ch.Presets[static_cast<size_t>(e.Chnl & 15)];
  PTrackDataRec note = preset ? w.Engine->NewNote(e.Note, std::min<int>(e.Vel, 127), e.Chnl) : nullptr;
  if (!note)
    return false;
  const bool sounds = CreateVoices(*w.Engine, note, preset, false) > 0;
  w.Engine->FreeNote(note);
  return sounds;
}

void TSongRenderer::NoteOff(TWorker& w, const TSongEvent& e)
{
  const int ch = e.Chnl;
  const auto c = static_cast<size_t>(ch);
  // The released key becomes the portamento start, also when its note can no longer be found.
  w.Ch.PortaNotes[c] = e.Note;
  if (e.Pointr < 0 || static_cast<size_t>(e.Pointr) >= FNoteRefs.size())
    return;
  const TNoteRef& ref = FNoteRefs[static_cast<size_t>(e.Pointr)];
  PTrackDataRec note = ref.Note;
  // A note whose voices have all ended went back to its pool, and may since sound another event.
  if (!note || note->Pointr != e.Pointr + 1 || note->WTRz.Count == 0)
    return;
  for (PWNoteWaveRec v : note->WTRz)
    if (v->WPortamentoCount0 > 0 && v->WscaleTuning > 0 && v->WShiftFactorPW > 0 && v->WCorrection > 0) {
      // Inverts AddNewNote's pitch formula. A voice still gliding gives the key its current pitch
      // stands for, and that key becomes the portamento start.
      const double p = -12 * std::log2(v->WCorrection / (v->WfSampleRate * v->WShiftFactorPW));
      const double key = std::round((p - v->WKeyShift) / v->WscaleTuning + v->WOriginKey);
      if (std::isfinite(key))
        w.Ch.PortaNotes[c] = static_cast<uint8_t>(std::clamp(key, 0.0, 127.0));
      break;
    }
  // A note already released or held by the pedal keeps its state.
  if (note->WKeyState == KEY_DOWN || note->WKeyState == KEY_SHORT)
    w.Engine->TurnKeyOff(note, true);
}

void TSongRenderer::PlayEvent(TWorker& w, size_t index, bool skipping)
{
  const TSongEvent& e = FPlayList[index];
  // From the end mark on, notes, controllers, pressure and programs are ignored, but note-offs
  // still end notes.
  const bool beyondEnd = FOptions.EndMark > 0 && e.When >= FOptions.EndMark;
  const bool channelEvent = e.Ctrl >= evNoteOff && e.Ctrl <= evPitchBend;
  // Channel events outside channels 0..15 are dropped.
  if (channelEvent && (e.Chnl < 0 || e.Chnl > 15))
    return;
  const int ch = e.Chnl;
  if (channelEvent && !Plays(w, ch)) {
    // Another worker plays it; the last controller values, which new notes read, are every worker's.
    if (e.Ctrl == evController && !skipping && !beyondEnd && e.Note <= 127 && e.Vel <= 127)
      w.Engine->SetLastController(ch, e.Note, e.Vel);
    return;
  }
  const auto c = static_cast<size_t>(ch & 15);
  // The track index is clamped to the table, so an event's track number cannot index past it.
  const auto& track = FSong.SongTracks[std::min<size_t>(e.Trck, FSong.SongTracks.size() - 1)];
  if (IsKeyEvent(e) && !PlaysKey(w, ch, e.Note)) {
    // A key of a channel shared with other workers that another worker plays: a note with voices
    // still ends this worker's channel-pressure setting.
    if (e.Ctrl == evNote && !skipping && !beyondEnd && TrackPlays(e.Trck) && e.Note <= 127 && e.Vel > 0 &&
        w.Ch.ChnlPress[c].Target != 127 && NoteSounds(w, e))
      SetController(w, w.Ch.ChnlPress[c], ch, 1, 127, false);
    return;
  }
  switch (e.Ctrl) {
    case evNoteOff:
      // Note-offs are kept for silenced tracks too; the TrackPlays test only decides whether the
      // note is released here.
      if (!skipping && TrackPlays(e.Trck) && e.Note <= 127)
        NoteOff(w, e);
      break;
    case evNote:
      if (!skipping && !beyondEnd && TrackPlays(e.Trck) && e.Note <= 127 && e.Vel > 0)
        NoteOn(w, index, e);
      break;
    case evPolyPressure:
      if (!skipping && !beyondEnd && e.Note <= 127)
        ChangeAftertouch(w, ch, e.Note, std::min<int>(e.Vel, 127));
      break;
    case evController:
      if (!skipping && !beyondEnd && e.Note <= 127) {
        if (e.Vel <= 127)
          Controller(w, ch, e.Note, e.Vel);
        // Any controller clears the portamento start, unless portamento is on with a time.
        if (!(w.Ch.Portamento[c] && w.Ch.PortaTime[c] != 0))
          w.Ch.PortaNotes[c] = 0;
      }
      break;
    case evProgram: {
      // A program change is applied also while skipping, so a start mark begins with the right
      // preset. The Pointr indexes the track's FProgPresets.
      if (beyondEnd || track.MidiChnl < 0)
        break;
      const auto& progs = FProgPresets[std::min<size_t>(e.Trck, FProgPresets.size() - 1)];
      if (progs.size() > 1 && e.Pointr >= 0 && static_cast<size_t>(e.Pointr) < progs.size())
        w.Ch.Presets[c] = progs[static_cast<size_t>(e.Pointr)];
      // Only the channel's owner worker reports, so one program change gives one callback.
      if (FOptions.OnProgram && FOwner[c] == w.Index)
        FOptions.OnProgram(e.Trck, e.Pointr);
      break;
    }
    case evChannelPressure:
      if (!skipping && !beyondEnd) {
        const int v = std::min<int>(e.Note, 127);
        // Pressure v gives 0.6 × v + 50 percent. For example, 127 gives 126 (×1.26), 1 gives 51
        // (×0.51), and 0 gives 110 (×1.1).
        const int scaled = v > 0 ? static_cast<int>(std::lround(0.6 * v)) + 50 : 110;
        SetController(w, w.Ch.ChnlPress[c], ch, static_cast<float>(scaled) / 100.0f, static_cast<uint8_t>(scaled), false);
      }
      break;
    case evPitchBend:
      if (!beyondEnd) {
        const float position = std::clamp(TMidiIO::ScalePitchWheel(e.Pointr), 0.0f, 1.0f);
        // While skipping, only the wheel's position is stored; the first note after the start mark
        // picks it up.
        if (skipping)
          w.Engine->Channels[c].PitchWheel = position;
        else
          ApplyPitchWheel(w, ch, position);
      }
      break;
    default:
      break;
  }
}

// True when the worker must first render up to the event's sample and then play it. False when
// playing it at once, with no rendering between, gives the same sound.
bool TSongRenderer::NeedsPosition(const TWorker& w, const TSongEvent& e) const noexcept
{
  // Events for another worker's channel do not stop this worker.
  if (e.Ctrl >= evNoteOff && e.Ctrl <= evPitchBend && !Plays(w, e.Chnl))
    return false;
  if (IsKeyEvent(e) && !PlaysKey(w, e.Chnl, e.Note))
    return e.Ctrl == evNote && w.Ch.ChnlPress[static_cast<size_t>(e.Chnl & 15)].Target != 127;
  switch (e.Ctrl) {
    case evBeat:
    case evMeta:
    case evProgram:  // sample positions come from the play list; programs act on later notes
      return false;
    case evController:
      // Controllers that no modulator may use and that act only on later notes or data entries.
      switch (e.Note) {
        case 0: case 5: case 6: case 65: case 84: case 98: case 99: case 100: case 101:
          return false;
        case 38:
          // The data-entry fine byte needs its position only when NRPN filter changes are used.
          return FOptions.UseFilterNRPN;
        default:
          return !(e.Note >= 32 && e.Note <= 63);
      }
    default:
      return true;
  }
}

// --- channels and workers ---

void TSongRenderer::AssignChannels()
{
  // The busiest first, each to the worker with the least work so far: whole channels, and the keys
  // of a channel with more work than a worker's fair share, where the keys of one exclusive class
  // stay together (a note cuts the notes of its class). The share depends on the song alone, so a
  // song renders the same with the same number of workers.
  struct TItem {
    // AssignChannels splits the channels, or the keys of a busy channel, among the workers by
    // their estimated loads.
    int Channel;
    int Key;  // -1: the whole channel; else the first key of its group
    double Load;
  };
  std::array<double, NumMidiChannels> channelLoad{};
  double total = 0;
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    for (int key = 0; key < 128; ++key)
      channelLoad[static_cast<size_t>(ch)] += FKeyLoad[ch][key];
  for (double load : channelLoad)
    total += load;
  std::array<double, MaxSongWorkers> load{};
  const double frames = FEventSample.empty() ? 0.0 : static_cast<double>(FEventSample.back());
  // The song thread's own share: every output frame weighs three voices, plus ten more with
  // reverb. Worker 0 carries it, so it gets fewer channels.
  load[0] = frames * (SongThreadVoices + (FOptions.ReverbProgram >= 0 ? ReverbVoices : 0.0));
  const double share = (total + load[0]) / FWorkerCount;
  std::vector<TItem> items;
  for (int ch = 0; ch < NumMidiChannels; ++ch) {
    // With one worker, or a channel within the fair share, the whole channel is one item.
    if (FWorkerCount < 2 || channelLoad[static_cast<size_t>(ch)] <= share) {
      items.push_back({ch, -1, channelLoad[static_cast<size_t>(ch)]});
      continue;
    }
    for (int key = 0; key < 128; ++key) {
      const uint8_t cls = FKeyClass[ch][key];
      bool grouped = false;  // a key of a class whose first key is earlier
      // Only the first key of an exclusive class starts a group, and the group takes every key of
      // that class.
      for (int k = 0; k < key && cls != 0 && !grouped; ++k)
        grouped = FKeyClass[ch][k] == cls;
      if (grouped || FKeyLoad[ch][key] <= 0)
        continue;
      double groupLoad = 0;
      for (int k = key; k < 128; ++k)
        if (k == key || (cls != 0 && FKeyClass[ch][k] == cls))
          groupLoad += FKeyLoad[ch][k];
      items.push_back({ch, key, groupLoad});
    }
  }
  // Heaviest items first. The stable sort keeps equal loads in channel and key order, so the split
  // is the same every time.
  std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) { return a.Load > b.Load; });
  std::array<bool, NumMidiChannels> placed{};
  for (const TItem& item : items) {
    size_t least = 0;
    // The worker with the least load so far; ties go to the lowest index.
    for (size_t k = 1; k < static_cast<size_t>(FWorkerCount); ++k)
      if (load[k] < load[least])
        least = k;
    load[least] += item.Load;
    const auto c = static_cast<size_t>(item.Channel);
    const auto owner = static_cast<uint8_t>(least);
    TWorker& w = FWorkers[least];
    w.Channels = static_cast<uint16_t>(w.Channels | (1u << item.Channel));
    if (item.Key < 0) {
      FKeyOwner[c].fill(owner);
    } else {
      const uint8_t cls = FKeyClass[item.Channel][item.Key];
      for (int k = item.Key; k < 128; ++k)
        if (k == item.Key || (cls != 0 && FKeyClass[item.Channel][k] == cls))
          FKeyOwner[c][static_cast<size_t>(k)] = owner;
    }
    // A channel's owner is the lowest-numbered worker holding any of its keys; Plays and the
    // program callback depend on it.
    if (!placed[c] || owner < FOwner[c])
      FOwner[c] = owner;
    placed[c] = true;
  }
  // Keys of a shared channel that the song never plays go to its first worker.
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    for (int key = 0; key < 128; ++key)
      if (FKeyLoad[ch][key] <= 0 && channelLoad[static_cast<size_t>(ch)] > share && FWorkerCount > 1 &&
          FKeyClass[ch][key] == 0)
        FKeyOwner[static_cast<size_t>(ch)][static_cast<size_t>(key)] = FOwner[static_cast<size_t>(ch)];
  // Every worker starts from worker 0's channel state, with the controllers and presets Prepare
  // gave it.
  for (size_t k = 1; k < FWorkers.size(); ++k)
    FWorkers[k].Ch = FWorkers[0].Ch;
}

void TSongRenderer::StartWorkers()
{
  if (FWorkerCount < 2)
    return;
  {
    std::lock_guard<std::mutex> lock(FBlockMutex);
    // Set under the lock before the generation changes, so WaitForWorkers waits for every worker
    // of this block.
    FBusyWorkers = FWorkerCount - 1;
    ++FGeneration;
  }
  FBlockStart.notify_all();
}

bool TSongRenderer::WaitForWorkers(std::string& error)
{
  if (FWorkerCount < 2)
    return true;
  std::unique_lock<std::mutex> lock(FBlockMutex);
  // A worker that never comes back ends the song with an error instead of a hang.
  if (!FBlockDone.wait_for(lock, std::chrono::seconds(60), [this] { return FBusyWorkers == 0; })) {
    for (auto& engine : FEngines)
      engine->StopRequest = true;
    error = "A song worker did not finish its voices";
    return false;
  }
  if (FWorkerFailed) {
    error = "A song worker failed: " + FWorkerError;
    return false;
  }
  return true;
}

void TSongRenderer::WorkerLoop(int worker)
{
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(FBlockMutex);
      // Wakes for each new generation or for the quit flag; a worker renders exactly one block per
      // generation.
      FBlockStart.wait(lock, [&] { return FQuit || FGeneration != seen; });
      if (FQuit)
        return;
      seen = FGeneration;
    }
    std::string failure;
    try {
      // PlayBlock exceptions are caught here, so a failing worker still reports back and does not
      // leave the song thread waiting.
      PlayBlock(FWorkers[static_cast<size_t>(worker)]);
    } catch (const std::exception& e) {
      failure = e.what();
      if (failure.empty())
        failure = "unknown error";
    } catch (...) {
      failure = "unknown error";
    }
    bool last = false;
    {
      std::lock_guard<std::mutex> lock(FBlockMutex);
      // Only the first failure of a block is kept.
      if (!failure.empty() && !FWorkerFailed) {
        FWorkerFailed = true;
        FWorkerError = failure;
      }
      // The last worker to finish wakes the song thread.
      last = --FBusyWorkers == 0;
    }
    if (last)
      FBlockDone.notify_one();
  }
}

void TSongRenderer::StopWorkers() noexcept
{
  {
    std::lock_guard<std::mutex> lock(FBlockMutex);
    FQuit = true;
  }
  FBlockStart.notify_all();
  for (std::thread& t : FThreads)
    if (t.joinable())
      t.join();
  // The list is cleared after joining, so a later Prepare can start a fresh set.
  FThreads.clear();
}

// --- rendering ---

void TSongRenderer::RenderChunk(TWorker& w, int n)
{
  // After the end mark, a fixed level of 0.01 ends the released tail notes; otherwise the level
  // follows the voice count.
  w.Engine->MinWEnv = w.StoppedAtMark ? 0.01f : SongMinWEnv(FVoicesCounted);
  if (w.Index > 0 && FOptions.WorkerHook)
    FOptions.WorkerHook(w.Index);
  w.Engine->RenderVoices(n);
  UpdateAfterTouch(w, n);
  MixChunk(w, n);
}

void TSongRenderer::MixChunk(TWorker& w, int n) noexcept
{
  // w.Fill frames of the block are already mixed, so the chunk goes after them in both halves.
  float* outL = w.Block.data() + w.Fill;
  float* outR = w.Block.data() + SongBlockFrames + w.Fill;
  TNoteEngine& engine = *w.Engine;
  for (int ch = 0; ch < NumMidiChannels; ++ch) {
    if (!Plays(w, ch))
      continue;
    const auto c = static_cast<size_t>(ch);
    const bool written = (engine.WrittenChannels() & (1u << ch)) != 0;
    const float* l = engine.ChannelLeft(ch);
    const float* r = engine.ChannelRight(ch);
    TController& vol = w.Ch.Volume[c];
    TController& press = w.Ch.ChnlPress[c];
    TController& expr = w.Ch.Expression[c];
    TPanController& pan = w.Ch.Pan[c];
    // When a controller ramps, gain and pan are taken afresh every sample; otherwise one gain
    // serves the whole chunk.
    const bool ramps = vol.NewVal || press.NewVal || expr.NewVal || pan.NewVal;
    if (!ramps) {
      // A channel with nothing written and no ramp is skipped, so the ramp of a silent channel
      // still advances.
      if (!written)
        continue;
      const float g = vol.Val * press.Val * expr.Val;
      const float gl = g * pan.Left, gr = g * pan.Right;
      for (int i = 0; i < n; ++i) {
        outL[i] += l[i] * gl;
        outR[i] += r[i] * gr;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        if (written) {
          const float g = vol.Val * press.Val * expr.Val;
          outL[i] += l[i] * g * pan.Left;
          outR[i] += r[i] * g * pan.Right;
        }
        if (vol.NewVal)
          vol.Advance();
        if (press.NewVal)
          press.Advance();
        if (expr.NewVal)
          expr.Advance();
        if (pan.NewVal)
          pan.Advance();
      }
    }
  }
  // The channel buffers are cleared for the next chunk, after all of them are mixed.
  engine.ClearChannels(n);
}

void TSongRenderer::Finish(TWorker& w) noexcept
{
  // Whatever still sounds is released; the block is completed, and a range ends with the release
  // of its last notes (the tail blocks, which the song thread asks for).
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    if (Plays(w, ch))
      ReleaseChannel(w, ch, false);
  // A block already begun is completed with SongBlockFrames − Fill more frames, so every block
  // output is whole.
  if (w.Fill > 0) {
    w.Pending = SongBlockFrames - w.Fill;
    w.Phase = phComplete;
  } else {
    w.Pending = 0;
    w.Phase = phFinished;
  }
}

// Plays events in order until one needs its sample position, the end mark is met, a stop is asked
// for, or the list ends.
void TSongRenderer::TakeEvents(TWorker& w)
{
  while (w.Next < FPlayList.size()) {
    if (FStopRequest.load()) {
      Finish(w);
      return;
    }
    const size_t i = w.Next;
    const TSongEvent& e = FPlayList[i];
    // Before the start mark, events only set the state, and no time passes.
    const bool skipping = !w.Started && e.When < FOptions.StartMark;
    if (!skipping && !w.Started) {
      w.Started = true;
      // The first event at or after the start mark sets where this worker's output starts.
      w.Position = FEventSample[i];
      if (w.Index == 0)
        FPlayedSeconds = static_cast<double>(w.Position) / FRate;
    }
    if (FOptions.EndMark > 0 && e.When >= FOptions.EndMark) {
      // The range ends at its marker, also for a note that would sound on far beyond it (a damaged
      // song's note-off may lie hours later): the notes sounding there are released.
      w.Pending = 0;
      if (i > 0) {
        const int64_t d = static_cast<int64_t>(FOptions.EndMark) - FPlayList[i - 1].When;
        // The mark's sample lies between the previous event and this one at the worker's current
        // tempo. It is limited to this event's sample and never lies before the worker's position.
        const int64_t mark = FEventSample[i - 1] + std::llround(static_cast<double>(std::max<int64_t>(d, 0)) * w.SamplesPerTick);
        w.Pending = std::max<int64_t>(std::min(mark, FEventSample[i]) - w.Position, 0);
      }
      w.Phase = phMark;
      return;
    }
    if (!skipping && NeedsPosition(w, e)) {
      // Renders up to the event first; phEventDue then plays it, after the chunk is in the block.
      w.Pending = std::max<int64_t>(FEventSample[i] - w.Position, 0);
      w.Position = FEventSample[i];
      w.Phase = phEventDue;
      return;
    }
    if (!PlayNextEvent(w, skipping))
      return;
  }
  Finish(w);
}

bool TSongRenderer::PlayNextEvent(TWorker& w, bool skipping)
{
  const size_t i = w.Next;
  const TSongEvent& e = FPlayList[i];
  // Uses the same formula as BuildPlayList: 0 or below means the default tempo, with the cap at
  // 0xFFFFFF. The end mark's sample is worked out with it.
  if (e.Ctrl == evMeta && e.Note == metaTempo)
    w.SamplesPerTick = (e.Pointr > 0 ? std::min<int32_t>(e.Pointr, 0xFFFFFF) : DefaultMidiTempo) *
                       (static_cast<double>(FRate) / (1e6 * std::max<int32_t>(FSong.PPQN, 1)));
  // The song-end event is never played. It ends the worker and marks the song as finished, which
  // makes Stop do nothing from then on.
  if (e.Ctrl == evSongEnd) {
    FEndReached = true;
    Finish(w);
    return false;
  }
  PlayEvent(w, i, skipping);
  ++w.Next;
  return true;
}

void TSongRenderer::SetTrackPlays(int track, bool plays) noexcept
{
  // Track numbers 0..MaxSongTracks only; others are ignored.
  if (track < 0 || track > MaxSongTracks)
    return;
  FTrackPlays[static_cast<size_t>(track)].store(plays, std::memory_order_relaxed);
  // The release order makes the new play flag visible to a worker that sees the changed counter.
  FTracksChanged.fetch_add(1, std::memory_order_release);
}

// Notes of tracks that are now silent are cut at once rather than released.
void TSongRenderer::CutSilencedTracks(TWorker& w) noexcept
{
  TNoteEngine& engine = *w.Engine;
  for (int i = 0; i < engine.NoteCount(); ++i) {
    PTrackDataRec note = engine.Note(i);
    if (note && !TrackPlays(note->Trck))
      engine.ShutKeyOff(note, true);
  }
}

void TSongRenderer::PlayBlock(TWorker& w)
{
  // Each worker checks for changed play flags once per block.
  if (const uint32_t changed = FTracksChanged.load(std::memory_order_acquire); changed != w.TracksSeen) {
    w.TracksSeen = changed;
    CutSilencedTracks(w);
  }
  while (w.Fill < SongBlockFrames) {
    // A stop ends the song at the next chunk or event; the block it is in is completed.
    if (w.Pending > 0 && (w.Phase == phComplete || !FStopRequest.load(std::memory_order_relaxed))) {
      const int n = static_cast<int>(std::min<int64_t>(w.Pending, SongBlockFrames - w.Fill));
      RenderChunk(w, n);
      w.Fill += n;
      w.Pending -= n;
      if (w.Index == 0)
        FPlayedSeconds.store(FPlayedSeconds.load(std::memory_order_relaxed) + static_cast<double>(n) / FRate,
                             std::memory_order_relaxed);
      if (w.Pending == 0 && w.Phase == phComplete)
        w.Phase = phFinished;
      continue;
    }
    switch (w.Phase) {
      case phEvents:
        TakeEvents(w);
        break;
      case phEventDue:
        // The event is played after the rendering that led up to it.
        w.Phase = phEvents;
        if (FStopRequest.load())
          Finish(w);
        else
          PlayNextEvent(w, false);
        break;
      case phMark:
        w.StoppedAtMark = true;
        // Play uses the fill at the mark to count the part of this block that already belongs to
        // the tail.
        w.FillAtMark = w.Fill;
        Finish(w);
        break;
      case phComplete:
      case phFinished:
        w.Phase = phFinished;
        return;
    }
  }
}

void TSongRenderer::GatherBlock() noexcept
{
  // Worker 0's block becomes the output block, and the others are added to it.
  std::swap(FOut, FWorkers[0].Block);
  for (size_t k = 1; k < FWorkers.size(); ++k) {
    std::vector<float>& block = FWorkers[k].Block;
    for (size_t i = 0; i < FOut.size(); ++i)
      FOut[i] += block[i];
    // The other workers' blocks are zeroed here for the next round.
    std::fill(block.begin(), block.end(), 0.0f);
  }
  for (TWorker& w : FWorkers)
    w.Fill = 0;
  int voices = 0;
  for (const auto& engine : FEngines)
    voices += engine->VoiceCount();
  // The voices of all engines set the voice-kill level of the next block's chunks.
  FVoicesCounted = voices;
  FMaxVoices = std::max(FMaxVoices, voices);
}

bool TSongRenderer::AnySounding() const noexcept
{
  // True while any engine has a note, sounding or released.
  for (const auto& engine : FEngines)
    if (engine->NoteCount() > 0)
      return true;
  return false;
}

bool TSongRenderer::OutputBlock(TSongOutput& output, std::string& error)
{
  float* left = FOut.data();
  float* right = FOut.data() + SongBlockFrames;
  // The reverb works on the summed block before the main volume and the live gains are applied.
  if (FOptions.ReverbProgram >= 0)
    FReverb.Process(left, right, SongBlockFrames);
  const float gl = FMainVolume * SongGainL.load(std::memory_order_relaxed);
  const float gr = FMainVolume * SongGainR.load(std::memory_order_relaxed);
  for (int i = 0; i < SongBlockFrames; ++i) {
    // Interleaved left and right frames, the layout the output's Write takes.
    FFrames[static_cast<size_t>(2 * i)] = ToOutputSample(left[i] * gl);
    FFrames[static_cast<size_t>(2 * i + 1)] = ToOutputSample(right[i] * gr);
  }
  // Levels are reported on every second block only, from the same gained samples that are written.
  if (FOptions.OnLevels && ++FBlocksOut % 2 == 0) {
    float peakL = 0, peakR = 0;
    for (int i = 0; i < SongBlockFrames; ++i) {
      peakL = std::max(peakL, std::abs(left[i] * gl));
      peakR = std::max(peakR, std::abs(right[i] * gr));
    }
    FOptions.OnLevels(peakL, peakR);
  }
  // The block is cleared before it is written, so GatherBlock finds it zeroed even after a failed
  // Write.
  std::fill(FOut.begin(), FOut.end(), 0.0f);
  if (!output.Write(FFrames.data(), SongBlockFrames)) {
    error = "The output did not take the sound";
    return false;
  }
  // Counts only blocks the output took.
  FFramesDone.fetch_add(SongBlockFrames, std::memory_order_relaxed);
  return true;
}

bool TSongRenderer::Play(TSongOutput& output, std::string& error)
{
  error.clear();
  // Prepare must succeed before every Play, because Play clears FPrepared when it ends.
  if (!FPrepared) {
    error = "The song was not prepared";
    return false;
  }
  bool ok = true;
  try {
    const double factor = static_cast<double>(FRate) / (1e6 * std::max<int32_t>(FSong.PPQN, 1));
    for (TWorker& w : FWorkers) {
      // Every worker starts at the song's tempo; a tempo of 0 or below plays at the default.
      w.SamplesPerTick = (FSong.MidiTempo > 0 ? FSong.MidiTempo : DefaultMidiTempo) * factor;
      w.Started = FOptions.StartMark <= 0;
    }
    FPlayedSeconds = 0;
    const int64_t tailEnd = static_cast<int64_t>(SongTailSeconds * FRate);
    // -1 until the first block after the end mark; then the frames of the release tail played so
    // far.
    int64_t tailDone = -1;  // frames of the range's release tail played; -1 before the tail
    StartWorkers();
    for (;;) {
      std::string failure;
      try {
        PlayBlock(FWorkers[0]);
      } catch (const std::exception& e) {
        failure = std::string("The song stopped: ") + e.what();
      }
      // A worker's error is kept before the song thread's own.
      if (!WaitForWorkers(error) || !failure.empty()) {
        if (error.empty())
          error = failure;
        ok = false;
        break;
      }
      bool full = false, finished = true;
      for (const TWorker& w : FWorkers) {
        // A block is gathered when any worker filled it; a worker that finished without a partial
        // block adds silence.
        full = full || w.Fill == SongBlockFrames;
        finished = finished && w.Phase == phFinished;
      }
      if (full)
        GatherBlock();
      // The next block: the song goes on, or a range's release tail sounds on for up to its length.
      bool next = false;
      const bool stop = FStopRequest.load();
      if (!finished) {
        next = !stop;
      } else if (FWorkers[0].StoppedAtMark && !stop) {
        if (tailDone < 0)
          tailDone = full && FWorkers[0].FillAtMark > 0 ? SongBlockFrames - FWorkers[0].FillAtMark : 0;
        else
          tailDone += SongBlockFrames;
        // The tail goes on while notes still sound, for at most SongTailSeconds, as whole blocks.
        next = tailDone < tailEnd && AnySounding();
        if (next)
          for (TWorker& w : FWorkers) {
            w.Pending = SongBlockFrames;
            w.Phase = phComplete;
          }
      }
      // The workers go on while this block is output.
      if (next)
        StartWorkers();
      if (full && !OutputBlock(output, error)) {
        ok = false;
        // The workers of the next block are waited for before the loop ends, so none of them still
        // renders when Play returns.
        if (next)
          WaitForWorkers(failure);
        break;
      }
      if (!next)
        break;
    }
  } catch (const std::exception& e) {
    error = std::string("The song stopped: ") + e.what();
    ok = false;
  }
  StopWorkers();
  FStoppedAtMark = !FWorkers.empty() && FWorkers[0].StoppedAtMark;
  // Notes left in any engine are released, so a new Prepare starts without keys still down.
  for (auto& engine : FEngines)
    for (int k = engine->NoteCount() - 1; k >= 0; --k)
      engine->TurnKeyOff(engine->Note(k), false);
  // A renderer plays once per Prepare.
  FPrepared = false;
  return ok;
}

}  // namespace zelto
