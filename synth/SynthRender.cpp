// The live synthesizer.
#include "SynthRender.h"

#include "AudioOutput.h"
#include "BridgeOutput.h"
#include "ChannelControls.h"
#include "JackOutput.h"
#include "OfflineRenderer.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "Trace.h"
#include "UserInterface.h"
#include "WaveOut.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelto {
namespace {

// How the watchdog judges an output that expects blocks to keep flowing: it looks this often, and
// a server that asked for no block for this long (after the first one; a little longer for that)
// has stalled. One second keeps a loaded machine from being taken for a stalled server.
constexpr auto WatchStep = std::chrono::milliseconds(100);
constexpr auto StallLimit = std::chrono::milliseconds(1000);
constexpr auto FirstBlockLimit = std::chrono::milliseconds(2000);
// How long the watchdog waits for the render thread to leave a stopped output before it closes it.
constexpr auto LeaveLimit = std::chrono::seconds(5);

std::mutex GStartStop;            // LiveStart / LiveStop; never taken on the audio side
std::mutex GHooksLock;
TLiveHooks GHooks;
std::atomic<TRender*> GLive{nullptr};
std::atomic<TNoteEngine::TSampleNotLoaded> GNotLoadedHook{nullptr};
std::string GNoticedFailure;  // the settings whose start failure the user was told about (under GStartStop)
std::atomic<int> GUsers{0};

// What identifies the output settings a start failed with.
std::string FailureKey(const TLiveSettings& s)
{
  return std::to_string(s.Output) + "|" + s.DefaultDevice + "|" + s.BridgeDevice + "|" + s.BridgeFolder + "|" +
         std::to_string(s.BlockLength) + "|" + std::to_string(s.Latency) + (s.OutputFactory ? "|own" : "");
}

TLiveHooks Hooks()
{
  std::lock_guard lock(GHooksLock);
  return GHooks;
}

}  // namespace

const char* OutputKindName(TOutputKind kind)
{
  switch (kind) {
    case okBridge: return "PulseAudio";
    case okJack: return "JACK";
    default: return "System Default";
  }
}

TLiveSettings ReadLiveSettings()
{
  TLiveSettings s;
  auto ini = GetIniFile();
  if (ini->ReadBool(keys::Options, keys::UseASIOOutput, false))
    s.Output = okJack;
  else if (ini->ReadBool(keys::Options, keys::UseWASAPI, false))
    s.Output = okBridge;
  int size = ini->ReadInteger(keys::Options, keys::SmallBufferSize, 1);
  if (size < 0 || size > 3)
    size = 1;
  s.BlockLength = BlockLengthChoices[size];
  s.Latency = std::max(2, ini->ReadInteger(keys::Options, keys::NumBuffers, 4));
  s.OutputVolume = std::clamp(ini->ReadInteger(keys::Options, keys::OutputVolume, 0), -12, 12);
  s.BridgeVolume = std::clamp(ini->ReadInteger(keys::Options, keys::WasapiVolume, 0), -12, 12);
  s.BridgeDevice = ini->ReadString(keys::Options, keys::WASAPIDevice, "");
  s.DefaultDevice = TWaveOut::PcmName(ini->ReadString(keys::Options, keys::StdAudioDevice, ""));
  s.Interpolation = ini->ReadInteger(keys::Options, keys::PitchShiftMethod, 0) == 1 ? ipBetter : ipNormal;
  s.ReverbOn = ini->ReadBool(keys::Reverb, keys::UseReverb, true);
  s.ReverbProgram = ini->ReadInteger(keys::Reverb, keys::ReverbModel, -1);
  return s;
}

int LatencyMs(int position, int blockLength)
{
  return position * 10 * blockLength / 441;
}

int LatencyPositionFor(int position, int oldBlockLength, int newBlockLength)
{
  if (newBlockLength <= 0)
    return std::max(position, 2);
  const double ms = static_cast<double>(position) * oldBlockLength;
  return std::max(2, static_cast<int>(std::lround(ms / newBlockLength)));
}

void SetLiveHooks(TLiveHooks hooks)
{
  std::lock_guard lock(GHooksLock);
  GHooks = std::move(hooks);
}

// Everything the renderer owns besides its settings.
struct TRender::TImpl final : TBlockSource, TChannelStage {
  TRender& R;
  explicit TImpl(TRender& r) : R(r) {}

  std::mutex NoteLock;  // one note or controller change at a time (held while samples are read)
  std::mutex Lock;      // the notes, voices and channel controls; held by a render pass
  std::unique_ptr<TOfflineRenderer> Core;
  std::unique_ptr<TAudioOutput> Out;
  std::thread Thread;
  std::atomic<bool> Stop{false};
  std::mutex FailLock;
  std::string Failure;
  // The audio side stamps every rendered pass here; the watchdog reads it. [RT] writes
  std::atomic<uint32_t> Progress{0};
  std::thread Watchdog;
  std::mutex WatchLock;
  std::condition_variable WatchCv;
  std::atomic<bool> FailureShown{false};

  // Channel controls (under Lock).
  TController CVolume[NumMidiChannels], CExpression[NumMidiChannels], CChnlPress[NumMidiChannels];
  TPanController CPan[NumMidiChannels];
  // Controller bookkeeping (under NoteLock).
  TChannelControls Ctl;
  float CPitchWheel[NumMidiChannels] = {};

  TNoteEngine& Engine() { return Core->Engine(); }

  bool ChannelHasVoices(int ch)
  {
    TNoteEngine& e = Engine();
    for (int i = 0; i < e.NoteCount(); ++i) {
      PTrackDataRec n = e.Note(i);
      if (n && (n->Chnl & 15) == ch && n->WTRz.Count > 0)
        return true;
    }
    return false;
  }

  void SetGain(TController& c, uint8_t raw, float value, bool immediate, int ch)
  {
    SetGainTarget(c, raw, value, immediate || !ChannelHasVoices(ch));
  }

  void SetPan(int ch, int pan, bool immediate) { SetPanTarget(CPan[ch], pan, immediate || !ChannelHasVoices(ch)); }

  // Volume, expression and pan of every channel, sample by sample while a ramp runs. [RT]
  void ApplyChannels(TNoteEngine& engine, int n) noexcept override
  {
    const uint16_t written = engine.WrittenChannels();
    for (int ch = 0; ch < NumMidiChannels; ++ch) {
      TController& vol = CVolume[ch];
      TController& press = CChnlPress[ch];
      TController& expr = CExpression[ch];
      TPanController& pan = CPan[ch];
      const bool hasSound = (written & (1u << ch)) != 0;
      float* left = engine.ChannelLeft(ch);
      float* right = engine.ChannelRight(ch);
      int i = 0;
      for (; i < n && (vol.NewVal || press.NewVal || expr.NewVal || pan.NewVal); ++i) {
        if (hasSound) {
          const float g = vol.Val * press.Val * expr.Val;
          left[i] *= g * pan.Left;
          right[i] *= g * pan.Right;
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
      if (!hasSound || i >= n)
        continue;
      const float g = vol.Val * press.Val * expr.Val;
      const float gl = g * pan.Left, gr = g * pan.Right;
      for (; i < n; ++i) {
        left[i] *= gl;
        right[i] *= gr;
      }
    }
  }

  // Renders frames in passes of at most MaxBlockLength under the render lock. [RT]
  void RenderFrames(int16_t* out, int frames) noexcept override
  {
    for (int done = 0; done < frames;) {
      const int n = std::min(frames - done, MaxBlockLength);
      const auto t0 = std::chrono::steady_clock::now();
      {
        std::lock_guard lock(Lock);
        Core->RenderBlock(n, out + 2 * done);
      }
      const auto us = static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
      TRenderTiming& t = R.FTiming;
      t.Count[std::min<uint32_t>(us / 10, TRenderTiming::Buckets - 1)].fetch_add(1, std::memory_order_relaxed);
      uint32_t worst = t.WorstMicroseconds.load(std::memory_order_relaxed);
      while (us > worst && !t.WorstMicroseconds.compare_exchange_weak(worst, us, std::memory_order_relaxed)) {
      }
      t.Blocks.fetch_add(1, std::memory_order_relaxed);
      done += n;
    }
    R.FTiming.LastFrames.store(static_cast<uint32_t>(frames), std::memory_order_relaxed);
    Progress.fetch_add(1, std::memory_order_relaxed);
  }
};

TRender::TRender(bool playOpenDlg, const TLiveSettings& settings, TSf2Riff* bank)
    : FPlayOpenDlg(playOpenDlg), FSettings(settings), FUsetSf2(bank), F(std::make_unique<TImpl>(*this))
{
}

TRender::~TRender()
{
  Finish();
}

std::string TRender::FailureText() const
{
  std::lock_guard lock(F->FailLock);
  return F->Failure;
}

void TRender::Fail(const std::string& text)
{
  Info("live renderer: %s", text.c_str());
  std::lock_guard lock(F->FailLock);
  if (F->Failure.empty())
    F->Failure = text;
}

std::unique_ptr<TAudioOutput> OpenChosenOutput(const TLiveSettings& s, TOutputKind& kind, uint32_t& rate,
                                               int& blockLength, std::string& error)
{
  std::unique_ptr<TAudioOutput> out;
  const uint32_t wanted = rate;
  if (s.OutputFactory) {
    out = s.OutputFactory();
    if (out && !out->Open(rate, blockLength, error))
      return nullptr;
    if (out)
      return out;
  } else if (kind == okJack) {
    out = MakeJackOutput();
    if (!out->Open(rate, blockLength, error)) {
      Info("JACK output not available (%s): the default output plays", error.c_str());
      out.reset();
    }
  } else if (kind == okBridge) {
    if (InitWASAPI(s.BridgeFolder)) {
      out = MakeBridgeOutput(BridgeEndpointIndex(s.BridgeDevice), s.BridgeVolume);
      if (!out->Open(rate, blockLength, error)) {
        Info("PulseAudio output not available (%s): the default output plays", error.c_str());
        out.reset();
      }
    } else {
      Info("InitWASAPI not ok: the default output plays");
    }
  }
  if (!out) {
    kind = okDefault;
    rate = wanted;
    blockLength = std::clamp(blockLength, 16, MaxBlockLength);
    out = MakeDefaultOutput(s.DefaultDevice, s.Latency);
    if (!out->Open(rate, blockLength, error))
      return nullptr;
  }
  return out;
}

bool TRender::Begin()
{
  const TLiveSettings& s = FSettings;
  uint32_t rate = DefaultOutputRate;
  int blockLength = 1024;
  if (std::find(std::begin(BlockLengthChoices), std::end(BlockLengthChoices), s.BlockLength) != std::end(BlockLengthChoices))
    blockLength = s.BlockLength;
  std::string error;
  FOutput = s.Output;
  F->Out = OpenChosenOutput(s, FOutput, rate, blockLength, error);
  if (!F->Out) {
    Fail(error);
    return false;
  }
  FOutputRate = rate;
  FBlockLength = blockLength;
  FMasterGain = static_cast<float>(std::pow(10.0, std::clamp(s.OutputVolume, -12, 12) / 20.0)) * F->Out->Gain();
  F->Core = std::make_unique<TOfflineRenderer>(rate, MaxBlockLength);
  F->Core->MasterGain = FMasterGain;
  F->Core->SetInterpolation(s.Interpolation);
  F->Core->SetReverbProgram(s.ReverbOn && s.ReverbProgram > 0 ? s.ReverbProgram : -1);
  F->Core->ChannelStage = F.get();
  ControllersOffLocked(-1);
  FRunning.store(true);
  F->Thread = std::thread([this] { ThreadBody(); });
  F->Watchdog = std::thread([this] { WatchBody(); });
  return true;
}

void TRender::ThreadBody()
{
  std::string error;
  if (!F->Out->Run(*F, F->Stop, error)) {
    // The thread ends instead of spinning on a dead device; the watchdog tells the user.
    Fail(error);
  }
  {
    std::lock_guard lock(F->WatchLock);
    FRunning.store(false);
  }
  F->WatchCv.notify_all();
}

// Watches the output from outside the audio side: an output whose Run ended by itself (the device
// or server is lost), or one that expects blocks to flow and got none for StallLimit (a stalled
// server, which may never answer again), is stopped and closed here and its failure shown once.
void TRender::WatchBody()
{
  const bool watchFlow = F->Out->ExpectsSteadyFlow();
  uint32_t seen = F->Progress.load(std::memory_order_relaxed);
  bool flowing = false;
  auto lastProgress = std::chrono::steady_clock::now();
  std::unique_lock lock(F->WatchLock);
  for (;;) {
    F->WatchCv.wait_for(lock, WatchStep, [&] { return F->Stop.load() || !FRunning.load(); });
    if (F->Stop.load())
      return;  // stopped by its owner, who closes the output
    if (!FRunning.load())
      break;  // Run failed and said why
    if (!watchFlow)
      continue;
    const uint32_t progress = F->Progress.load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    if (progress != seen) {
      seen = progress;
      flowing = true;
      lastProgress = now;
      continue;
    }
    if (now - lastProgress < (flowing ? StallLimit : FirstBlockLimit))
      continue;
    Info("live renderer: no block for %lld ms", static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - lastProgress).count()));
    Fail(F->Out->StalledText());
    F->Out->Abandon();
    F->Stop.store(true, std::memory_order_release);
    F->Out->Interrupt();
    if (!F->WatchCv.wait_for(lock, LeaveLimit, [&] { return !FRunning.load(); })) {
      // The output is left to its thread; closing it under that thread's feet would be worse.
      Info("live renderer: the render thread did not leave the stalled output");
      lock.unlock();
      ShowFailure();
      return;
    }
    break;
  }
  lock.unlock();
  F->Out->Close();
  ShowFailure();
}

void TRender::ShowFailure()
{
  if (F->FailureShown.exchange(true))
    return;
  // From this thread the message reaches the program's own queue (or standard error).
  UI().ShowMessage(mkError, std::string(MsgOutputFailed) + "\n" + OutputKindName(FOutput) + ": " + FailureText());
}

void TRender::Finish()
{
  if (!F)
    return;
  FStopping.store(true);
  if (F->Core) {
    std::lock_guard lock(F->Lock);
    NotesOffLocked(-1);
  }
  {
    std::lock_guard lock(F->WatchLock);
    F->Stop.store(true, std::memory_order_release);
  }
  F->WatchCv.notify_all();
  if (F->Out)
    F->Out->Interrupt();
  if (F->Thread.joinable())
    F->Thread.join();
  if (F->Watchdog.joinable())
    F->Watchdog.join();
  if (F->Out)
    F->Out->Close();
  FRunning.store(false);
}

// --- notes ---

bool TRender::StartNote(int channel, int key, int velocity, const RZoneSelector& sound, bool withChord, int track,
                        bool mayLoad)
{
  if (FStopping.load() || !F->Core || key < 0 || key > 127 || (!sound.Preset && !sound.Inst))
    return false;
  channel &= 15;
  velocity = std::clamp(velocity, 0, 127);
  std::array<int, 26> keys{key};  // the key and at most one note per chord step
  size_t keyCount = 1;
  if (withChord) {
    const TLiveHooks hooks = Hooks();
    if (hooks.ChordSteps)
      for (int step : hooks.ChordSteps())
        if (step > 0 && step <= 24 && key + step <= 127 && keyCount < keys.size())
          keys[keyCount++] = key + step;
  }
  std::lock_guard noteLock(F->NoteLock);
  TNoteEngine& e = F->Engine();
  // Samples are read from the bank here, before the render lock, so that a render pass never waits
  // for the disk. MIDI notes read nothing: they play what the editor has loaded.
  e.LoadMissingSamples = mayLoad;
  e.SampleNotLoaded = GNotLoadedHook.load();
  for (size_t i = 0; i < keyCount; ++i) {
    TrackDataRec probe;
    probe.Note = static_cast<uint8_t>(keys[i]);
    probe.Vel = static_cast<uint8_t>(velocity);
    probe.Chnl = static_cast<int8_t>(channel);
    if (e.CreateWave(&probe, nullptr, false, &sound) == 0 && i == 0) {
      e.SampleNotLoaded = nullptr;
      return false;
    }
  }
  e.SampleNotLoaded = nullptr;  // the probe has reported what was missing
  std::lock_guard lock(F->Lock);
  if (FStopping.load())
    return false;
  PTrackDataRec root = nullptr;
  for (size_t i = 0; i < keyCount; ++i) {
    PTrackDataRec note = e.NewNote(keys[i], velocity, channel);
    if (!note)
      break;
    note->Trck = static_cast<uint16_t>(track);
    note->ChordRoot = root;
    if (e.CreateWave(note, nullptr, true, &sound) == 0 || note->WTRz.Count == 0) {
      e.FreeNote(note);
      if (!root)
        return false;
      continue;
    }
    TNoteEngine::MakeVolumes(note);
    if (note->WExclusiveClass != 0)
      for (int n = 0; n < e.NoteCount(); ++n) {
        PTrackDataRec other = e.Note(n);
        if (other && other->WExclusiveClass == note->WExclusiveClass)
          e.ShutKeyOff(other, false);
      }
    if (!e.AddNote(note)) {
      e.FreeNote(note);
      break;
    }
    if (!root)
      root = note;
  }
  return root != nullptr;
}

bool TRender::ChangeSamples(const std::function<void()>& change, bool onlyWhenSilent)
{
  if (!F->Core) {
    change();
    return true;
  }
  std::lock_guard noteLock(F->NoteLock);
  if (onlyWhenSilent && !NoNotesPlaying())
    return false;
  change();
  return true;
}

bool TRender::PlayOneNote(const RZoneSelector& sound, int aNote, int velo, int track, int midiChnl)
{
  return StartNote(midiChnl, aNote, velo, sound, true, track, true);
}

bool TRender::NoteOn(int channel, int key, int velocity, const RZoneSelector& sound)
{
  if (velocity <= 0) {
    NoteOff(channel, key);
    return false;
  }
  return StartNote(channel, key, velocity, sound, false, 0, false);
}

void TRender::ReleaseKey(int channel, int key)
{
  TNoteEngine& e = F->Engine();
  for (int i = 0; i < e.NoteCount() && !F->Stop.load(std::memory_order_relaxed); ++i) {
    PTrackDataRec note = e.Note(i);
    if (!note || note->Note != key || (note->Chnl & 15) != channel)
      continue;
    e.TurnKeyOff(note, true);
    for (int j = i + 1; j < e.NoteCount(); ++j) {
      PTrackDataRec follower = e.Note(j);
      if (follower && follower->ChordRoot == note)
        e.TurnKeyOff(follower, true);
    }
  }
}

void TRender::NoteOff(int channel, int key)
{
  if (FStopping.load() || !F->Core || key < 0 || key > 127)
    return;
  std::lock_guard noteLock(F->NoteLock);
  std::lock_guard lock(F->Lock);
  ReleaseKey(channel & 15, key);
}

void TRender::KeyOff(int note)
{
  if (note >= 128)
    return;
  NoteOff(0, note);
}

void TRender::NotesOffLocked(int chnl)
{
  TNoteEngine& e = F->Engine();
  for (int i = 0; i < e.NoteCount(); ++i) {
    PTrackDataRec note = e.Note(i);
    if (note && (chnl < 0 || (note->Chnl & 15) == chnl))
      e.TurnKeyOff(note, true);
  }
}

void TRender::AllChnlNotesOff(int achnl)
{
  if (FStopping.load() || !F->Core)
    return;
  std::lock_guard noteLock(F->NoteLock);
  std::lock_guard lock(F->Lock);
  NotesOffLocked(achnl < 0 ? -1 : achnl & 15);
}

// --- controllers ---

void TRender::ControllersOffLocked(int chnl)
{
  TImpl& f = *F;
  TNoteEngine& e = f.Engine();
  const int first = chnl < 0 ? 0 : chnl & 15;
  const int last = chnl < 0 ? NumMidiChannels - 1 : first;
  bool wheelMoved[NumMidiChannels];
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    wheelMoved[ch] = e.Channels[ch].PitchWheel != 0.5f;
  if (chnl < 0) {
    e.ResetControllers();
    f.Ctl.PortaNotes.fill(0);
  } else {
    f.Ctl.PortaNotes[static_cast<size_t>(first)] = 0;
  }
  for (int ch = first; ch <= last; ++ch) {
    f.CChnlPress[ch] = TController{};
    f.CExpression[ch] = TController{};
    if (chnl < 0) {
      f.CVolume[ch] = TController{};
      f.CPan[ch] = TPanController{};
    }
    f.Ctl.Reset(ch);
    f.CPitchWheel[ch] = 0;
    e.Channels[ch] = TChannelState{};
    for (TPolyPressure& p : e.CAftertouch[ch])
      p = TPolyPressure{};
    if (wheelMoved[ch])
      e.ApplyPitchWheel(ch, 0.5f);
  }
}

void TRender::AllControllersOff(int chnl)
{
  if (FStopping.load() || !F->Core)
    return;
  std::lock_guard noteLock(F->NoteLock);
  std::lock_guard lock(F->Lock);
  ControllersOffLocked(chnl);
}

void TRender::ChangePan(int midiChnl, int newPan)
{
  if (FStopping.load() || !F->Core)
    return;
  std::lock_guard noteLock(F->NoteLock);
  std::lock_guard lock(F->Lock);
  const int ch = midiChnl & 15;
  F->SetPan(ch, F->CPan[ch].Pan + newPan, true);
}

void TRender::PitchWheel(int chnl, int value)
{
  if (FStopping.load() || !F->Core)
    return;
  std::lock_guard noteLock(F->NoteLock);
  std::lock_guard lock(F->Lock);
  F->Engine().ApplyPitchWheel(chnl & 15, std::clamp(value, 0, 16383) / 16383.0f);
}

void TRender::ApplyController(int aChnl, int controller, int value)
{
  if (FStopping.load() || !F->Core)
    return;
  std::lock_guard noteLock(F->NoteLock);
  std::lock_guard lock(F->Lock);
  ApplyControllerLocked(aChnl & 15, controller & 127, std::clamp(value, 0, 127));
}

void TRender::ApplyControllerLocked(int ch, int cc, int v)
{
  TImpl& f = *F;
  TNoteEngine& e = f.Engine();
  e.SetLastController(ch, cc, v);
  if (e.ApplyCCToModulators(ch, cc, v))
    return;
  switch (ApplyChannelControl(f.Ctl, e.Channels[ch], ch, cc, v, TDataEntryRule::UseOnce)) {
    case TControlAction::Volume:
      f.SetGain(f.CVolume[ch], static_cast<uint8_t>(v), v * v / 16129.0f, false, ch);
      break;
    case TControlAction::Pan:
      f.SetPan(ch, v, false);
      break;
    case TControlAction::Expression:
      f.SetGain(f.CExpression[ch], static_cast<uint8_t>(v), v * v / 16129.0f, false, ch);
      break;
    case TControlAction::FilterCutoff:
    case TControlAction::FilterResonance:
      if (FSettings.UseFilterNRPN)
        e.SetNrpnFilter(ch, f.Ctl.NRPN98[static_cast<size_t>(ch)] == 21, v);
      break;
    case TControlAction::HoldPedal:
      if (!e.Channels[ch].HoldPedal)
        for (int i = 0; i < e.NoteCount(); ++i) {
          PTrackDataRec note = e.Note(i);
          if (note && (note->Chnl & 15) == ch && note->WKeyState == KEY_HOLD)
            e.TurnKeyOff(note, false);
        }
      break;
    case TControlAction::NotesOff:
      NotesOffLocked(ch);
      break;
    case TControlAction::ResetControllers:
      ControllersOffLocked(ch);
      break;
    case TControlAction::Done:
      break;
  }
}

void TRender::MidiShortMessage(uint8_t status, uint8_t data1, uint8_t data2, const RZoneSelector& sound)
{
  const int ch = status & 15;
  switch (status & 0xF0) {
    case 0x90:
      if (data2 > 0)
        NoteOn(ch, data1 & 127, data2 & 127, sound);
      else
        NoteOff(ch, data1 & 127);
      break;
    case 0x80: NoteOff(ch, data1 & 127); break;
    case 0xB0: ApplyController(ch, data1 & 127, data2 & 127); break;
    case 0xE0: PitchWheel(ch, (data1 & 127) | ((data2 & 127) << 7)); break;
    default: break;
  }
}

// --- queries ---

bool TRender::IsNotePlaying(int key)
{
  if (!F->Core)
    return false;
  std::lock_guard lock(F->Lock);
  TNoteEngine& e = F->Engine();
  for (int i = 0; i < e.NoteCount(); ++i) {
    PTrackDataRec n = e.Note(i);
    if (n && n->Note == key && n->WKeyState == KEY_DOWN && n->WTRz.Count > 0)
      return true;
  }
  return false;
}

void TRender::GetNotesPlaying(bool playing[128])
{
  std::fill_n(playing, 128, false);
  if (!F->Core)
    return;
  std::lock_guard lock(F->Lock);
  TNoteEngine& e = F->Engine();
  for (int i = 0; i < e.NoteCount(); ++i) {
    PTrackDataRec n = e.Note(i);
    if (n && n->WKeyState == KEY_DOWN && n->WTRz.Count > 0)
      playing[n->Note & 127] = true;
  }
}

bool TRender::NoNotesPlaying()
{
  if (!F->Core)
    return true;
  std::lock_guard lock(F->Lock);
  TNoteEngine& e = F->Engine();
  for (int i = 0; i < e.NoteCount(); ++i) {
    PTrackDataRec n = e.Note(i);
    if (n && n->WTRz.Count > 0)
      return false;
  }
  return true;
}

int TRender::SoundingVoices()
{
  if (!F->Core)
    return 0;
  std::lock_guard lock(F->Lock);
  return F->Engine().VoiceCount();
}

// --- the process-wide renderer ---

TLiveRef::TLiveRef()
{
  GUsers.fetch_add(1);
  FRender = GLive.load();
  if (!FRender)
    GUsers.fetch_sub(1);
}

TLiveRef::~TLiveRef()
{
  if (FRender)
    GUsers.fetch_sub(1);
}

// LiveStop with GStartStop held.
bool LiveStopLocked();
bool LiveStopLocked()
{
  TRender* render = GLive.exchange(nullptr);
  if (!render)
    return false;
  render->Finish();
  // Callers that took the renderer before it was cleared finish their call first. One moment without
  // users is enough: whoever comes later finds no renderer (a second look could count a newcomer).
  bool idle = GUsers.load() == 0;
  for (int i = 0; !idle && i < 5100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    idle = GUsers.load() == 0;
  }
  if (!idle) {
    Info("LiveStop: the renderer is still in use; it is left allocated");
  } else {
    delete render;
  }
  if (const TLiveHooks hooks = Hooks(); hooks.Stopped)
    hooks.Stopped();
  return true;
}

bool LiveStart(bool playOpenDlg, TSf2Riff* bank, const TLiveSettings* settings)
{
  std::lock_guard lock(GStartStop);
  if (TRender* live = GLive.load()) {
    if (live->Running())
      return true;
    Info("LiveStart: the renderer's output failed; a new renderer starts");
    LiveStopLocked();
  }
  const TLiveSettings s = settings ? *settings : ReadLiveSettings();
  auto render = std::make_unique<TRender>(playOpenDlg, s, bank);
  if (!render->Begin()) {
    const std::string reason = render->FailureText();
    Info("waveOutOpen? %s", reason.c_str());
    // One box per output setting: a keyboard played without a device does not raise it per key.
    const std::string key = FailureKey(s);
    if (key != GNoticedFailure) {
      GNoticedFailure = key;
      UI().ShowMessage(mkError, std::string(MsgCantOpenOutput) + "\n" + OutputKindName(s.Output) +
                                    (reason.empty() ? std::string() : ": " + reason));
    }
    return false;
  }
  GNoticedFailure.clear();
  GLive.store(render.release());
  if (const TLiveHooks hooks = Hooks(); hooks.Started)
    hooks.Started();
  return true;
}

bool LiveStop()
{
  std::lock_guard lock(GStartStop);
  return LiveStopLocked();
}

bool LiveRunning()
{
  return GLive.load() != nullptr;
}

bool LiveSampleChange(const std::function<void()>& change, bool onlyWhenSilent)
{
  TLiveRef live;
  if (!live) {
    change();
    return true;
  }
  return live->ChangeSamples(change, onlyWhenSilent);
}

void SetLiveSampleNotLoadedHook(void (*hook)(uint64_t sampleUid) noexcept)
{
  GNotLoadedHook.store(hook);
}

void ResetLiveFailureNotice()
{
  std::lock_guard lock(GStartStop);
  GNoticedFailure.clear();
}

void LiveNotesOffAndWait()
{
  {
    TLiveRef live;
    if (!live)
      return;
    live->AllChnlNotesOff(-1);
  }
  for (int i = 0; i < 51; ++i) {
    {
      TLiveRef live;
      if (!live || live->NoNotesPlaying())
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace zelto
