// The session's bookkeeping: listeners and the end of each command, references by identity, the
// texts the window shows, the preferences and the reports from other threads.
#include "SessionInternal.h"

#include "Common.h"
#include "GenCatalogue.h"
#include "Chords.h"
#include "FileInfo.h"
#include "SessionTexts.h"
#include "SessionUI.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "zones/LayersView.h"
#include "zones/SplitsView.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

namespace zelto {
namespace fs = std::filesystem;

// The clipboard commands return at once while this is set.
bool PoolActive = false;

namespace {

// Missing parts count as 0, so "1.2" gives "1.200". Parts past the fourth are dropped.
std::string ProgramVersion()
{
  // "1.2.3.4" is shown as "1.234": the first part, a dot, the other three run together.
  std::vector<std::string> parts;
  std::string version = ZELTO_VERSION;
  for (size_t start = 0;;) {
    const size_t dot = version.find('.', start);
    // On the last part dot is npos, so dot - start is huge, and substr then takes the rest of the
    // string.
    parts.push_back(version.substr(start, dot - start));
    if (dot == std::string::npos)
      break;
    start = dot + 1;
  }
  while (parts.size() < 4)
    parts.push_back("0");
  return parts[0] + "." + parts[1] + parts[2] + parts[3];
}

// The running executable's name is read through /proc/self/exe. An error, an empty name, or
// "zelto" in any letter case gives no suffix. Otherwise the part after the first five characters
// is returned, for example "zelto-x" gives "-x".
std::string EditionSuffix()
{
  std::error_code ec;
  const std::string base = fs::read_symlink("/proc/self/exe", ec).stem().string();
  if (ec || base.empty() || ::strcasecmp(base.c_str(), "zelto") == 0)
    return {};
  return base.size() > 5 ? base.substr(5) : std::string();
}

}  // namespace

// Each slot is given its own index as CurrTab. A stored many-files path that is empty or not a
// directory falls back to the documents folder. That path also serves as the source path when none
// is stored.
TEditorSession::TEditorSession(bool withLive) : FWithLive(withLive)
{
  for (int i = 0; i < NumSlots; ++i)
    FSlots[static_cast<size_t>(i)].CurrTab = i;
  auto ini = GetIniFile();
  FLastSf2File = ini->ReadString(keys::Files, keys::LastSoundFont, "");
  FLastManyFilesPath = ini->ReadString(keys::Files, keys::LastManyFilesPath, "");
  std::error_code ec;
  if (FLastManyFilesPath.empty() || !fs::is_directory(FLastManyFilesPath, ec))
    FLastManyFilesPath = keys::DocumentsFolder();
  FLastSourcePath = ini->ReadString(keys::Files, keys::LastSourcePath, "");
  if (FLastSourcePath.empty())
    FLastSourcePath = FLastManyFilesPath;
  FPrefs.MiddleC3 = ini->ReadBool(keys::Options, keys::MiddleC, true);
  MiddleCSetting = FPrefs.MiddleC3 ? mcC3 : mcC5;
  FPrefs.AlphaSort = ini->ReadBool(keys::Files, keys::Alphasort, true);
  FPrefs.ShowHints = ini->ReadBool(keys::Options, keys::ShowHints, true);
  FPrefs.PlayChord = ini->ReadBool(keys::Options, keys::PlayChord, false);
  FPrefs.Chord = ChordIndexFromSetting(ini->ReadString(keys::Options, keys::ChordType, ""));
  FPrefs.AlwaysShowDataTable = ini->ReadBool(keys::Options, keys::AlwaysShowDataTable, false);
  // Language is kept to 1..4, the same range SetLanguage accepts.
  FPrefs.Language = std::clamp(ini->ReadInteger(keys::Options, keys::Language, 1), 1, 4);
  CompressedFormatEnabled = ini->ReadBool(keys::Options, keys::WriteSFQP, false);
  FPrefs.UniqueSnapshots = ini->ReadBool(keys::Files, keys::UniqueSnapshots, true);
  FPrefs.SnapshotComments = ini->ReadBool(keys::Files, keys::SnapshotComments, false);
  FView.UsedByCount = texts::NotUsed;
  // The live player is created only with withLive, before the song tab and zone views.
  if (FWithLive)
    CreateLivePlay();
  FSongTab = std::make_unique<TSongTab>(*this);
  FSplitsView = std::make_unique<TSplitsView>(*this);
  FLayersView = std::make_unique<TLayersView>(*this);
}

TEditorSession::~TEditorSession()
{
  // Listeners are dropped first, so changes sent while shutting down reach none of them.
  FListeners.clear();
  if (FTargetValueListener)
    SetTargetValueListener({});
  Shutdown();
  if (FWithLive)
    EndLivePlay();
}

// Null and duplicate listeners are ignored, so each registered listener hears a flush round once.
void TEditorSession::AddListener(TSessionListener* listener)
{
  if (listener && std::find(FListeners.begin(), FListeners.end(), listener) == FListeners.end())
    FListeners.push_back(listener);
}

void TEditorSession::RemoveListener(TSessionListener* listener)
{
  // This removes every occurrence. An unknown listener changes nothing.
  std::erase(FListeners, listener);
}

// --- the end of each command ---------------------------------------------------------------

void TEditorSession::Changed(uint32_t kinds, int slot)
{
  // Changes pile up in FPending. A slot outside 0..NumSlots-1 adds its kinds but no slot bit. They
  // are sent at once only when FDepth is zero.
  FPending.Kinds |= kinds;
  if (slot >= 0 && slot < NumSlots)
    FPending.Slots |= 1u << slot;
  if (FDepth == 0)
    Flush();
}

void TEditorSession::Flush()
{
  // A flush started from inside a listener returns here. Its changes stay pending for the loop
  // below.
  if (FFlushing)
    return;
  FFlushing = true;
  // A listener that runs a command meanwhile adds changes of its own: they go out in the next round.
  for (int round = 0; round < 4 && (round == 0 || FPending.Kinds != 0); ++round) {
    PublishSelection();
    // This is set only outside structural work and on the preset or instrument page. DrainReports
    // reads it before starting live play.
    LiveAutoStart = FStructural == 0 && (FPage == dpPreset || FPage == dpInstrument);
    if (FWithLive)
      PublishLivePlay();
    TSessionChange change = FPending;
    change.Kinds |= ckCommands;
    // Pending changes are cleared before listeners are called, so what they change lands in the
    // next round.
    FPending = {};
    // The copy keeps the loop steady if a listener adds or removes listeners during its call.
    const std::vector<TSessionListener*> listeners = FListeners;
    for (TSessionListener* l : listeners)
      l->SessionChanged(change);
  }
  FFlushing = false;
}

void TEditorSession::BeginTreeRebuild(PSoundFontData sfd)
{
  // Listeners are told directly, outside the pending changes. The end call also queues focus,
  // label and page changes for that slot.
  for (TSessionListener* l : FListeners)
    l->TreeAboutToRebuild(IndexOf(sfd));
}

void TEditorSession::EndTreeRebuild(PSoundFontData sfd)
{
  for (TSessionListener* l : FListeners)
    l->TreeRebuilt(IndexOf(sfd));
  Changed(ckFocus | ckTreeLabels | ckPage, IndexOf(sfd));
}

// Slots are matched by address. A pointer outside FSlots gives -1, which Changed treats as no
// slot.
int TEditorSession::IndexOf(const TSoundFontData* sfd) const
{
  for (int i = 0; i < NumSlots; ++i)
    if (&FSlots[static_cast<size_t>(i)] == sfd)
      return i;
  return -1;
}

// --- references -----------------------------------------------------------------------------

const TSf2Riff* TEditorSession::DocOf(uint64_t serial) const
{
  // The loaded slots are searched first, then the held copy source. A serial that matches none
  // gives null, which is how a reference to a closed bank fails.
  for (const TSoundFontData& s : FSlots)
    if (s.Sf2File && s.Sf2File->Serial == serial)
      return s.Sf2File.get();
  if (FCopySource && FCopySource->Serial == serial)
    return FCopySource.get();
  return nullptr;
}

RPresetData TEditorSession::Resolve(const TRecordRef& ref, RPresetData*) const
{
  // An unset reference gives null without a search. The unused pointer parameter only picks the
  // overload.
  const TSf2Riff* doc = ref ? DocOf(ref.Doc) : nullptr;
  return doc ? FindPreset(*doc, ref) : nullptr;
}

RInstData TEditorSession::Resolve(const TRecordRef& ref, RInstData*) const
{
  const TSf2Riff* doc = ref ? DocOf(ref.Doc) : nullptr;
  return doc ? FindInstrument(*doc, ref) : nullptr;
}

RSampleData TEditorSession::Resolve(const TRecordRef& ref, RSampleData*) const
{
  const TSf2Riff* doc = ref ? DocOf(ref.Doc) : nullptr;
  return doc ? FindSample(*doc, ref) : nullptr;
}

RPresetData TEditorSession::CurrentPresetData() const
{
  return Resolve(FCurrentPreset, static_cast<RPresetData*>(nullptr));
}

RInstData TEditorSession::CurrentInstrumentData() const
{
  return Resolve(FCurrentInstrument, static_cast<RInstData*>(nullptr));
}

RSampleData TEditorSession::CurrentSampleData() const
{
  return Resolve(FCurrentSample, static_cast<RSampleData*>(nullptr));
}

// The owners are found by comparing addresses only: a pointer that outlived its record is never
// followed.
namespace {
template <typename TRecord, typename TList>
TSf2Riff* OwnerIn(const std::array<TSoundFontData, NumSlots>& slots, const TRecord* record, TList TSf2Riff::*list)
{
  // Each loaded slot's list is scanned through the member pointer. The held copy source is not
  // searched, so its records have no owner here.
  if (record)
    for (const TSoundFontData& s : slots)
      if (s.Sf2File)
        for (const auto& each : s.Sf2File.get()->*list)
          if (each.get() == record)
            return s.Sf2File.get();
  return nullptr;
}
}  // namespace

TSf2Riff* TEditorSession::OwnerOfPreset(RPresetData p) const
{
  return OwnerIn(FSlots, p, &TSf2Riff::AllPresets);
}

TSf2Riff* TEditorSession::OwnerOfInstrument(RInstData i) const
{
  return OwnerIn(FSlots, i, &TSf2Riff::AllInsts);
}

TSf2Riff* TEditorSession::OwnerOfSample(RSampleData s) const
{
  return OwnerIn(FSlots, s, &TSf2Riff::AllSamples);
}

PSoundFontData TEditorSession::SlotOf(const TSf2Riff* doc)
{
  // The null check keeps a null doc from matching an empty slot.
  for (TSoundFontData& s : FSlots)
    if (doc && s.Sf2File.get() == doc)
      return &s;
  return nullptr;
}

namespace {
// A record becomes current, and the slot's own selection too when the slot's bank holds it.
template <typename TRecord>
void MakeCurrent(TRecordRef& current, TRecordRef* slotField, const TSf2Riff* slotDoc, TSf2Riff* owner,
                 const TRecord* record)
{
  current = RefOf(owner, record);
  // The slot field takes the reference only when the record's bank is that slot's bank. Otherwise
  // it is cleared.
  if (slotField)
    *slotField = owner && owner == slotDoc ? current : TRecordRef{};
}
}  // namespace

void TEditorSession::SetCurrentPreset(RPresetData p, PSoundFontData alsoSlot)
{
  MakeCurrent(FCurrentPreset, alsoSlot ? &alsoSlot->SelPresetDataA : nullptr,
              alsoSlot ? alsoSlot->Sf2File.get() : nullptr, OwnerOfPreset(p), p);
  Changed(ckSelection);
}

void TEditorSession::SetCurrentInstrument(RInstData i, PSoundFontData alsoSlot)
{
  MakeCurrent(FCurrentInstrument, alsoSlot ? &alsoSlot->SelInstDataA : nullptr,
              alsoSlot ? alsoSlot->Sf2File.get() : nullptr, OwnerOfInstrument(i), i);
  Changed(ckSelection);
}

void TEditorSession::SetCurrentSample(RSampleData s, PSoundFontData alsoSlot)
{
  MakeCurrent(FCurrentSample, alsoSlot ? &alsoSlot->SelSampleA : nullptr,
              alsoSlot ? alsoSlot->Sf2File.get() : nullptr, OwnerOfSample(s), s);
  Changed(ckSelection);
}

void TEditorSession::PublishSelection()
{
  // The public pointers are refreshed from the references at the start of each flush round.
  CurrentPreset = CurrentPresetData();
  CurrentInstrument = CurrentInstrumentData();
  CurrentSample = CurrentSampleData();
}

// Each reference that no longer resolves is cleared, both the current ones and those of each slot,
// and the public pointers are then republished. Run it after banks change so stale records are
// dropped.
void TEditorSession::Revalidate()
{
  if (!CurrentPresetData())
    FCurrentPreset = {};
  if (!CurrentInstrumentData())
    FCurrentInstrument = {};
  if (!CurrentSampleData())
    FCurrentSample = {};
  for (TSoundFontData& s : FSlots) {
    const TSf2Riff* doc = s.Sf2File.get();
    if (!doc || !FindPreset(*doc, s.SelPresetDataA))
      s.SelPresetDataA = {};
    if (!doc || !FindInstrument(*doc, s.SelInstDataA))
      s.SelInstDataA = {};
    if (!doc || !FindSample(*doc, s.SelSampleA))
      s.SelSampleA = {};
  }
  PublishSelection();
}

TTreeData* TEditorSession::FocusedNode(int slot) const
{
  // A negative slot means the current one.
  const TSoundFontData& s = slot < 0 ? *GetCurrSf2() : Slot(slot);
  return s.Focused;
}

bool TEditorSession::CanGoBack() const
{
  const TSoundFontData* s = GetCurrSf2();
  return s->Sf2File && !s->NodeHistory.empty();
}

// --- texts ----------------------------------------------------------------------------------

std::string TEditorSession::Title() const
{
  char start[64];
  // TitleStart is given the pointer width in bits, for example 64 on a 64-bit build. The version,
  // any edition suffix, a closing parenthesis, then the file name with * when changed follow.
  std::snprintf(start, sizeof start, texts::TitleStart, static_cast<int>(sizeof(void*) * 8));
  std::string title = start + ProgramVersion() + EditionSuffix() + ")";
  const TSoundFontData* sfd = GetCurrSf2();
  if (sfd->Sf2File) {
    title += " - " + sfd->Sf2File->FileName + (sfd->Sf2File->FChanged ? "*" : "");
    if (!sfd->SnapShotFile.empty())
      title += " (Snapshot: " + sfd->SnapShotFile + ")";
  }
  return title;
}

std::string TEditorSession::BankListEntry(int i) const
{
  const TSf2Riff* doc = Slot(i).Sf2File.get();
  char text[32];
  if (!doc) {
    // The buffer holds only the numbered prefix. The file stem is appended as a string afterwards,
    // so it is not cut off.
    std::snprintf(text, sizeof text, texts::SlotEmpty, i + 1);
    return text;
  }
  std::snprintf(text, sizeof text, texts::SlotEntry, i + 1);
  return text + fs::path(doc->FileName).stem().string() + (doc->FChanged ? texts::SlotChanged : "");
}

namespace {

// "Undo actions:" (or "Redo actions:") and a line per state, newest first, at most six, and how many
// more there are.
std::string StatesHint(const char* start, const std::vector<std::unique_ptr<TSf2UndoRecord>>& states)
{
  if (states.empty())
    return {};
  static const char* const Lines[] = {
      "\nnew preset",      "\npaste preset",     "\nnew preset",    "\npaste instrument", "\nnew instrument",
      "\nnew sample",      "\ndelete preset",    "\ndelete instrument", "\ndelete sample", "\npurge unused",
      "\nedit info",       "\nedit preset",      "\nedit instrument",   "\nedit samples",  "\nedit sample",
      "\nedit split",      "\nedit layer",       "\nedit all instruments", "\nedit all presets",
      "\nedit wave data",  "\nedit all wave data", "\narrange splits"};
  // This keeps Lines in step with the undo kinds. An action past the table still shows as "?".
  static_assert(std::size(Lines) == UndoEditSplitsAndRoots + 1, "a line for every kind of undo state");
  std::string hint = start;
  const int count = static_cast<int>(states.size());
  // The newest state is last in the vector, so the walk goes backwards. For example, with eight
  // states and six lines, states 7 down to 2 are listed, then a line for the 2 more.
  for (int i = 0; i < std::min(count, texts::UndoHintLines); ++i) {
    const TUndoActions action = states[static_cast<size_t>(count - 1 - i)]->UndoAction;
    hint += action < std::size(Lines) ? Lines[action] : "\n?";
  }
  if (count > texts::UndoHintLines) {
    char more[64];
    std::snprintf(more, sizeof more, texts::UndoHintMore, count - texts::UndoHintLines);
    hint += std::string("\n") + more;
  }
  return hint;
}

}  // namespace

std::string TEditorSession::UndoHint() const
{
  const TSf2Riff* doc = CurrentDoc();
  return doc ? StatesHint(texts::UndoHintStart, doc->UndoStates) : std::string();
}

std::string TEditorSession::RedoHint() const
{
  const TSf2Riff* doc = CurrentDoc();
  return doc ? StatesHint(texts::RedoHintStart, doc->RedoStates) : std::string();
}

std::vector<std::string> TEditorSession::FileInfoRows() const
{
  const TSf2Riff* doc = CurrentDoc();
  return doc ? InfoRowTexts(*doc) : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> TEditorSession::FileStats() const
{
  TSf2Riff* doc = CurrentDoc();
  return doc ? FileStatistics(*doc) : std::vector<std::pair<std::string, std::string>>{};
}

void TEditorSession::SetStatus(int panel, const std::string& text)
{
  // An unchanged status text sends nothing, while SetHint always sends.
  if (FView.Status[panel] == text)
    return;
  FView.Status[panel] = text;
  Changed(ckStatus);
}

void TEditorSession::SetHint(const std::string& text)
{
  FView.Hint = text;
  Changed(ckStatus);
}

void TEditorSession::RunCommand(const char* name, const std::function<void()>& body)
{
  Command(name, body);
}

void TEditorSession::SetPlayingVelocity(int velocity)
{
  // The velocity is kept to MIDI's 1..127. The counter changes on every call, so a repeat of the
  // same velocity is still seen as new.
  FView.PlayingVelocity = std::clamp(velocity, 1, 127);
  ++FView.PlayingVelocityCount;
  Changed(ckSelection);
}

void TEditorSession::ZoneViewChanged()
{
  Changed(ckSelection);
}

// --- preferences ----------------------------------------------------------------------------

void TEditorSession::SetLanguage(int language)
{
  Command("Language", [&] {
    // A language out of range, or the one already set, sends no change.
    if (language < 1 || language > 4 || FPrefs.Language == language)
      return;
    FPrefs.Language = language;
    Changed(ckPrefs);
  });
}

void TEditorSession::SetSideBySide(bool on)
{
  Command("Side by side", [&] {
    if (FPrefs.SideBySide == on)
      return;
    FPrefs.SideBySide = on;
    Changed(ckPrefs | ckBankList);
    // Turning it on while a slot past the second is current switches to the first slot.
    if (on && FCurrentSlot > 1)
      ActivateSlot(0);
  });
}

void TEditorSession::SetAlphaSort(bool samplesAndInstruments, bool presets)
{
  Command("Alpha sort", [&] {
    // Only the sorting that changed is redone. For example, toggling only presets rebuilds just
    // each loaded bank's preset root. Only the sample and instrument setting is written to the ini
    // file.
    const bool resortSamples = FPrefs.AlphaSort != samplesAndInstruments;
    const bool resortPresets = FPrefs.AlphaSortPresets != presets;
    FPrefs.AlphaSort = samplesAndInstruments;
    FPrefs.AlphaSortPresets = presets;
    if (resortSamples)
      GetIniFile()->WriteBool(keys::Files, keys::Alphasort, samplesAndInstruments);
    for (int i = 0; i < NumBankTabs; ++i)
      if (Slot(i).Sf2File)
        BuildRoots(&Slot(i), (resortSamples ? RootBit(riSamples) | RootBit(riInstruments) : 0u) |
                                 (resortPresets ? RootBit(riPresets) : 0u));
    Changed(ckPrefs);
  });
}

void TEditorSession::SetShowHints(bool on)
{
  FPrefs.ShowHints = on;
  GetIniFile()->WriteBool(keys::Options, keys::ShowHints, on);
  Changed(ckPrefs);
}

void TEditorSession::SetMiddleC3(bool on)
{
  FPrefs.MiddleC3 = on;
  MiddleCSetting = on ? mcC3 : mcC5;
  GetIniFile()->WriteBool(keys::Options, keys::MiddleC, on);
  Changed(ckPrefs | ckSelection);
}

void TEditorSession::SetAlwaysShowDataTable(bool on)
{
  FPrefs.AlwaysShowDataTable = on;
  Changed(ckPrefs | ckSelection);
}

void TEditorSession::SetPlayChord(bool on)
{
  FPrefs.PlayChord = on;
  Changed(ckPrefs);
}

void TEditorSession::SetChord(int position)
{
  // The value is clamped to a valid index into Chords.
  FPrefs.Chord = std::clamp(position, 0, static_cast<int>(Chords.size()) - 1);
  Changed(ckPrefs);
}

std::vector<int> TEditorSession::ChordSteps() const
{
  std::vector<int> steps;
  // The result is empty when chords are off. Otherwise it holds the offsets from 1 to 24 that the
  // chosen chord marks.
  if (FPrefs.PlayChord)
    for (int step = 1; step < 25; ++step)  // the played key itself is the root note
      if (Chords[static_cast<size_t>(FPrefs.Chord)].Notes[static_cast<size_t>(step)])
        steps.push_back(step);
  return steps;
}

// --- reports from other threads -------------------------------------------------------------

void TEditorSession::DrainReports()
{
  Command("Reports", [&] {
    FReports.ClearWake();
    TReport report;
    bool startAsked = false;
    std::vector<uint64_t> notLoaded;
    while (FReports.Take(report)) {
      switch (report.Kind) {
      case rkStartLive: startAsked = true; break;
      case rkSampleNotLoaded:
        // Each sample id is reported once per drain, however many notes hit it.
        if (std::find(notLoaded.begin(), notLoaded.end(), report.A) == notLoaded.end())
          notLoaded.push_back(report.A);
        break;
      case rkMessage: break;
      case rkSongProgram:
      case rkSongLevels:
      case rkSongDone: FSongTab->HandleReport(report); break;
      case rkPresetFile:
      case rkPresetFilesDone: PresetExportReport(report); break;
      case rkTargetValue: TargetValueReport(report); break;
      }
    }
    for (uint64_t uid : notLoaded) {
      // The name falls back to "#" and the id when no loaded bank has that sample. With several
      // matches the last one wins.
      std::string name = "#" + std::to_string(uid);
      for (const TSoundFontData& s : FSlots)
        if (s.Sf2File)
          for (const auto& sample : s.Sf2File->AllSamples)
            if (sample && sample->Uid == uid)
              name = sample->SName.str();
      Info("MIDI note without sound: sample %s is not loaded", name.c_str());
    }
    // A start request is acknowledged to the MIDI target. Live play starts only when the last
    // flush allowed auto start and the synth is not already running.
    if (startAsked) {
      if (FMidiTarget)
        FMidiTarget->StartHandled();
      if (LiveAutoStart && !LiveSynth().Running())
        StartLive();
    }
    std::vector<std::pair<int, std::string>> messages;
    {
      // Messages are swapped out under the lock and shown after it is released, so the lock is not
      // held while a message is up.
      std::lock_guard lock(FMessagesLock);
      messages.swap(FMessages);
    }
    for (const auto& [kind, text] : messages)
      UI().ShowMessage(static_cast<TMessageKind>(kind), text);
  });
}

}  // namespace zelto
