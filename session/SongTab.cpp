/*
 * Loads a MIDI file into a TMidiIO, ties each track's program changes to presets of sound banks,
 * and plays the song through a TSongRenderer on a worker thread, either to the audio device or to
 * a WAV file. Banks come from the session's bank tabs or from FOwnBanks, which this tab opens and
 * owns; BankAlive checks a pointer against both before it is used. BankGoing, RemoveFile and
 * ReplaceFile clear entries of a closing window bank and give them a bank again later. The worker
 * reports program changes, levels and its end through the session's report queue; HandleReport
 * applies them, and rkSongDone leads to DonePlaying, which joins the thread and releases the
 * outputs. Start and stop marks and the volumes are kept per MIDI file in a settings section named
 * after the file.
 */
#include "SongTab.h"

#include "EditorSession.h"
#include "GmNames.h"
#include "LiveSynth.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "Sf2Riff.h"
#include "SongRenderer.h"
#include "SynthRender.h"
#include "Trace.h"
#include "UserInterface.h"
#include "WaveOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace zelto {
namespace {

// Keys inside the per-MIDI-file section named by SettingsSection.
constexpr const char* SecStartAt = "StartAt";
constexpr const char* SecStopAt = "StopAt";
constexpr const char* SecLeftVolume = "Left Volume";
constexpr const char* SecRightVolume = "Right Volume";
// With more program changes than this, the menu shows this many entries and a final "... and N
// more ..." item.
constexpr size_t MaxProgramItems = 50;
// Level reports waiting for TimerTick; further reports are dropped until the timer takes some.
constexpr size_t MaxWaitingLevels = 64;

// The result is cut to fit 32 bytes by snprintf.
std::string Format(const char* format, int value)
{
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string FileNameOf(const std::string& path)
{
  return std::filesystem::path(path).filename().string();
}

std::string PresetCaption(const RPresetDataObj& p)
{
  // Example: bank 0, preset 5, name "Piano" gives "000:005 Piano".
  char text[64];
  std::snprintf(text, sizeof text, "%.3d:%.3d %s", p.Bank, p.Preset, p.PresetName.str().c_str());
  return text;
}

// The settings file of the sister program, which names the default song bank.
std::string SisterSettingsPath()
{
  // Two folders up from our settings file: for A/B/x.ini this is A/Brivane/Brivane.ini.
  return (std::filesystem::path(SettingsPath()).parent_path().parent_path() / "Brivane" / "Brivane.ini")
      .string();
}

class TDeviceOutput final : public TSongOutput {
public:
  explicit TDeviceOutput(TWaveOut& device) : FDevice(device) {}
  // A write counts as done only when the device returns woOk.
  bool Write(const int16_t* interleaved, int frames) override { return FDevice.Write(interleaved, frames) == woOk; }

private:
  TWaveOut& FDevice;
};

}  // namespace

TSongTab::TSongTab(TEditorSession& session) : FSession(session)
{
  std::error_code ec;
  const std::string sister = SisterSettingsPath();
  // The sister program's default bank wins; our own setting is read only when that file is missing
  // or names no bank.
  if (std::filesystem::is_regular_file(sister, ec))
    FDefaultPath = TIniFile(sister).ReadString(keys::Files, keys::DefaultSoundFont, "");
  auto ini = GetIniFile();
  if (FDefaultPath.empty())
    FDefaultPath = ini->ReadString(keys::Files, keys::DefaultSoundFont, "");
  FLastMidiFile = ini->ReadString(keys::Files, keys::LastMidiFile, "");
  // A fresh random seed, so each tab gets its own track colours.
  NewTrackColors(std::random_device{}());
}

TSongTab::~TSongTab()
{
  // Playback is stopped and its thread joined before members go; volumes are saved only for a
  // loaded song.
  PlayStop();
  if (FSong)
    SaveVolumes();
}

void TSongTab::Changed()
{
  if (OnChanged)
    OnChanged();
}

// --- banks ------------------------------------------------------------------------------------

std::vector<TSf2Riff*> TSongTab::WindowBanks() const
{
  std::vector<TSf2Riff*> banks;
  // Only the first NumBankTabs session slots hold banks; empty slots are skipped.
  for (int i = 0; i < NumBankTabs; ++i)
    if (TSf2Riff* doc = FSession.Slot(i).Sf2File.get())
      banks.push_back(doc);
  return banks;
}

TSf2Riff* TSongTab::CurrentWindowBank() const
{
  // Null when the current slot lies beyond the bank tabs.
  return FSession.CurrentSlotIndex() < NumBankTabs ? FSession.CurrentDoc() : nullptr;
}

bool TSongTab::BankAlive(const TSf2Riff* bank) const
{
  if (!bank)
    return false;
  for (const auto& own : FOwnBanks)
    if (own.get() == bank)
      return true;
  const auto window = WindowBanks();
  return std::find(window.begin(), window.end(), bank) != window.end();
}

TSf2Riff* TSongTab::OpenSongBank(const std::string& fileName)
{
  if (fileName.empty())
    return nullptr;
  std::error_code ec;
  // A bank already open under another spelling of the same path is reused instead of being read a
  // second time.
  const auto wanted = std::filesystem::weakly_canonical(fileName, ec);
  auto same = [&](const TSf2Riff* b) {
    std::error_code e;
    return b->FileName == fileName || std::filesystem::weakly_canonical(b->FileName, e) == wanted;
  };
  for (const auto& own : FOwnBanks)
    if (same(own.get()))
      return own.get();
  for (TSf2Riff* b : WindowBanks())
    if (same(b))
      return b;
  if (!std::filesystem::is_regular_file(fileName, ec))
    return nullptr;
  // Read from disk only when no open bank matches; the new bank is owned by FOwnBanks for the life
  // of this tab.
  auto bank = std::make_unique<TSf2Riff>(fileName, false);
  if (bank->FileType == ftFailed || (!bank->FS && bank->SnapshotFileName.empty()))
    return nullptr;
  FOwnBanks.push_back(std::move(bank));
  return FOwnBanks.back().get();
}

bool TSongTab::SelectDefaultBank(const std::string& fileName)
{
  TSf2Riff* bank = OpenSongBank(fileName);
  // A bank without presets cannot be the default.
  if (!bank || bank->AllPresets.empty())
    return false;
  FDefaultBank = bank;
  FDefaultPath = bank->FileName;
  // The sister program's file is not ours to write: the choice is kept in our own settings.
  GetIniFile()->WriteString(keys::Files, keys::DefaultSoundFont, FDefaultPath);
  Changed();
  return true;
}

bool TSongTab::InitTab()
{
  // Entries whose bank was closed or deleted are reassigned before the default bank is worked out.
  if (FSong)
    CheckTracks();
  if (FDefaultBank && !BankAlive(FDefaultBank))
    FDefaultBank = nullptr;
  // Order: the kept pointer while it is alive, then the saved path, then the current window bank
  // on the first call only, then the user.
  if (!FDefaultBank && !FDefaultPath.empty()) {
    FDefaultBank = OpenSongBank(FDefaultPath);
    if (FDefaultBank && FDefaultBank->AllPresets.empty())
      FDefaultBank = nullptr;
  }
  if (!FInitDone) {
    FInitDone = true;
    if (!FDefaultBank) {
      FDefaultBank = CurrentWindowBank();
      if (FDefaultBank)
        FDefaultPath = FDefaultBank->FileName;
    }
  }
  if (!FDefaultBank) {
    // Refusing the prompt or the dialog makes InitTab fail with no default bank.
    if (UI().Ask(mkError, MsgNeedDefaultBank, mbOK | mbCancel) != mrOk)
      return false;
    std::string file;
    if (!UI().ChooseFile(file, "SoundFont files", "*.sf2;*.dls;*.sfqp;*.snap", ".sf2", false, "",
                         "Select Default SoundFont") ||
        !SelectDefaultBank(file))
      return false;
  }
  if (!FSong) {
    std::error_code ec;
    if (!FLastMidiFile.empty() && std::filesystem::is_regular_file(FLastMidiFile, ec)) {
      // The file's section is read before the song, as ReadSong reads no settings.
      ReadFileSettings();
      ReadSong(FLastMidiFile);
    } else {
      OpenMidiFileDialog();
    }
  }
  Changed();
  return true;
}

bool TSongTab::OpenMidiFileDialog()
{
  // The bank dialog comes first when there is no usable default; the MIDI dialog opens only when a
  // default or a current window bank exists, starting in the last file's folder.
  if (!FDefaultBank || !BankAlive(FDefaultBank)) {
    std::string bank = FDefaultPath;
    if (UI().ChooseFile(bank, "SoundFont files", "*.sf2;*.dls;*.sfqp;*.snap", ".sf2", false, "",
                        "Select Default SoundFont"))
      SelectDefaultBank(bank);
  }
  if ((!FDefaultBank || !BankAlive(FDefaultBank)) && !CurrentWindowBank())
    return false;
  std::string file = FLastMidiFile;
  const std::string folder = file.empty() ? std::string() : std::filesystem::path(file).parent_path().string();
  return UI().ChooseFile(file, "MIDI Files", "*.mid", ".mid", false, folder, "Open MIDI file") && OpenMidiFile(file);
}

// --- the song ---------------------------------------------------------------------------------

std::string TSongTab::SettingsSection() const
{
  // Only the file name: empty when no MIDI file was chosen.
  return FileNameOf(FLastMidiFile);
}

void TSongTab::ReadFileSettings()
{
  // Defaults (no marks, volume 100) hold when the file has no section; stored values are limited
  // to marks of at least 0 and volumes of 0 to 300.
  FStartMark = FEndMark = 0;
  FVolumeL = FVolumeR = 100;
  auto ini = GetIniFile();
  const std::string section = SettingsSection();
  if (!section.empty() && !ini->ReadSection(section).empty()) {
    FStartMark = std::max(0, ini->ReadInteger(section, SecStartAt, 0));
    FEndMark = std::max(0, ini->ReadInteger(section, SecStopAt, 0));
    FVolumeL = std::clamp(ini->ReadInteger(section, SecLeftVolume, 100), 0, 300);
    FVolumeR = std::clamp(ini->ReadInteger(section, SecRightVolume, 100), 0, 300);
  }
  ini->WriteString(keys::Files, keys::LastMidiFile, FLastMidiFile);
}

void TSongTab::SaveVolumes()
{
  const std::string section = SettingsSection();
  if (section.empty())
    return;
  auto ini = GetIniFile();
  ini->WriteInteger(section, SecLeftVolume, FVolumeL);
  ini->WriteInteger(section, SecRightVolume, FVolumeR);
}

void TSongTab::ReadSong(const std::string& fileName)
{
  auto song = std::make_unique<TMidiIO>();
  TSf2Riff* bank = FDefaultBank;
  song->SongBank = bank;
  // The preset of each program change: the renderer's lookup in the default song bank.
  song->FindPreset = [bank](TSf2Riff&, int program, int bankNumber) {
    return Find_Preset(bank, program, bankNumber, bank);
  };
  // A damaged file still loads; any other result drops the current song.
  if (!song->ReadFile(fileName, false) ||
      (song->LastResult != midiReadOk && song->LastResult != midiReadDamaged)) {
    FSong.reset();
    return;
  }
  // Orphan records point into the old song's entries, so they must go with it.
  FOrphans.clear();
  FSong = std::move(song);
  int first = 0;
  // Tracks count from 1. Only tracks with a MIDI channel play; the first track with program
  // changes is selected, else track 1.
  for (int t = 1; t <= TrackCount(); ++t) {
    TrackInfoRec& track = FSong->Track(t);
    track.Play = track.MidiChnl >= 0;
    track.Selected = false;
    if (first == 0 && !track.Progs.empty())
      first = t;
  }
  if (TrackCount() > 0)
    FSong->Track(first > 0 ? first : 1).Selected = true;
}

bool TSongTab::OpenMidiFile(const std::string& fileName)
{
  // Without a usable default, the saved path is tried, then the current window bank.
  if (!FDefaultBank || !BankAlive(FDefaultBank)) {
    FDefaultBank = OpenSongBank(FDefaultPath);
    if (!FDefaultBank)
      FDefaultBank = CurrentWindowBank();
    if (!FDefaultBank)
      return false;
  }
  // Stop and save before FLastMidiFile changes, because SaveVolumes writes under the section named
  // after that file.
  PlayStop();
  if (FSong)
    SaveVolumes();
  FLastMidiFile = fileName;
  ReadFileSettings();
  ReadSong(fileName);
  Changed();
  return FSong != nullptr;
}

std::string TSongTab::FileLabel() const
{
  return std::string(TxtMidiFilePrefix) + (FSong ? FLastMidiFile : "");
}

std::string TSongTab::TimeText(double seconds)
{
  // Negative times show as 00:00; 125.7 s becomes 125 and "02:05".
  const int s = std::max(0, static_cast<int>(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d", s / 60, s % 60);
  return text;
}

std::string TSongTab::LengthText() const
{
  return TimeText(FSong ? FSong->SongLengthSec : 0);
}

// --- the track list ---------------------------------------------------------------------------

int TSongTab::TrackCount() const
{
  if (!FSong)
    return 0;
  // At most SongTracks.size() - 1, so each track number from 1 to TrackCount is a valid index.
  return std::clamp<int>(FSong->numMiditracks, 0, static_cast<int>(FSong->SongTracks.size()) - 1);
}

TSongTrackRow TSongTab::Row(int t) const
{
  TSongTrackRow row;
  if (t < 1 || t > TrackCount())
    return row;
  const TrackInfoRec& track = FSong->Track(t);
  const bool channel = track.MidiChnl >= 0;
  row.Track = t;
  row.HasBox = channel;
  row.Checked = track.Play;
  row.Selected = track.Selected;
  auto& c = row.Cells;
  c[scTrack] = Format("%.2d", t);
  c[scName] = track.TrName;
  c[scSize] = std::to_string(track.NumNotes);
  // A track without a MIDI channel has no play box and shows "N/A" for program, bank file and
  // preset.
  if (!channel) {
    c[scProgram] = c[scSoundFont] = c[scPreset] = "N/A";
    return row;
  }
  c[scChannel] = std::to_string(track.MidiChnl);
  c[scBank] = std::to_string(track.DefBank);
  const std::string program =
      Format("%.3d=", track.DefPreset) + GmProgramName(track.DefPreset, track.DefBank, track.MidiChnl);
  // Parentheses mark a track with no program change of its own.
  c[scProgram] = track.HasProgChange ? program : "(" + program + ")";
  c[scVolume] = std::to_string(track.DefVol);
  c[scPan] = std::to_string(track.DefPan);
  const TProgsRec* entry = track.currProg < track.Progs.size() ? &track.Progs[track.currProg] : nullptr;
  // An entry's own bank when alive; an entry whose bank has gone shows none; a track without
  // entries falls back to the default bank.
  TSf2Riff* bank = entry && BankAlive(entry->Sf2) ? entry->Sf2 : (entry ? nullptr : FDefaultBank);
  if (bank)
    c[scSoundFont] = (bank->FChanged ? "*" : "") + FileNameOf(bank->FileName);
  const int bankNumber = entry ? entry->DefBank : track.DefBank;
  const int programNumber = entry ? entry->DefPreset : track.DefPreset;
  // Name from the assigned preset, else from the bank by number, else the General MIDI name.
  if (entry && entry->PPreset && bank)
    c[scPreset] = entry->PPreset->PresetName.str();
  else if (bank && bank->PresetExists(bankNumber, programNumber))
    c[scPreset] = bank->GetPresetName(bankNumber, programNumber);
  else
    c[scPreset] = GmProgramName(programNumber, bankNumber, track.MidiChnl);
  return row;
}

void TSongTab::SetTrackPlay(int t, bool play)
{
  // Channel-less tracks cannot be switched; a running renderer gets the change at once.
  if (t < 1 || t > TrackCount() || FSong->Track(t).MidiChnl < 0)
    return;
  FSong->Track(t).Play = play;
  if (FRenderer)
    FRenderer->SetTrackPlays(t, play);
  Changed();
}

void TSongTab::ClickRow(int t, bool ctrl, bool shift)
{
  if (t < 1 || t > TrackCount())
    return;
  // Taken before any clearing, so Shift extends from the first row selected before the click; a
  // plain click selects only t and Ctrl toggles t.
  const int first = FirstSelected();
  if (!ctrl && !shift)
    for (int i = 1; i <= TrackCount(); ++i)
      FSong->Track(i).Selected = false;
  if (shift && first > 0)
    for (int i = std::min(first, t); i <= std::max(first, t); ++i)
      FSong->Track(i).Selected = true;
  FSong->Track(t).Selected = ctrl ? !FSong->Track(t).Selected : true;
  Changed();
}

int TSongTab::FirstSelected() const
{
  for (int t = 1; t <= TrackCount(); ++t)
    if (FSong->Track(t).Selected)
      return t;
  return 0;
}

std::vector<TSongMenuItem> TSongTab::HeaderMenu(int section)
{
  const int t = FirstSelected();
  if (t == 0)
    return {};
  const TrackInfoRec& track = FSong->Track(t);
  if (section != scProgram && section != scSoundFont && section != scPreset)
    return {};
  // Only the program, bank file and preset columns have menus, and only for a track with notes and
  // a channel.
  if (track.NumNotes == 0 || track.MidiChnl < 0) {
    UI().ShowMessage(mkInformation, MsgNoNotesInTrack);
    return {};
  }
  switch (section) {
    case scProgram: return ProgramChangesMenu(track);
    case scSoundFont: return BankMenu();
    default: return PresetMenu(track);
  }
}

std::vector<TSongMenuItem> TSongTab::ProgramChangesMenu(const TrackInfoRec& track)
{
  std::vector<TSongMenuItem> items;
  const size_t count = track.Progs.size();
  // Example: 73 changes give this message, 50 items and "... and 23 more ...".
  if (count > MaxProgramItems) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "This track contains %d Midi Program changes, which is more than can be displayed here.\n"
                  "Go to the \"Midi events\" list to see them all and removes surplus events.",
                  static_cast<int>(count));
    UI().ShowMessage(mkInformation, text);
  }
  for (size_t i = 0; i < count && i < MaxProgramItems; ++i) {
    const TProgsRec& p = track.Progs[i];
    int32_t bar = 0, beat = 0, tick = 0;
    FSong->GetBarBeatTick(p.When, bar, beat, tick);
    // Entries whose bank has gone show "?" for bank and preset; the items only display, with the
    // current entry checked.
    const bool alive = BankAlive(p.Sf2);
    const std::string bankName = alive ? FileNameOf(p.Sf2->FileName) : "?";
    const std::string preset = alive && p.PPreset ? PresetCaption(*p.PPreset) : "?";
    char text[512];
    std::snprintf(text, sizeof text, "%.6d %.4d.%.2d: %.3d:%.3d-%s => %s / %s", p.When, bar, beat, p.DefBank,
                  p.DefPreset, GmProgramName(p.DefPreset, p.DefBank, track.MidiChnl).c_str(), bankName.c_str(),
                  preset.c_str());
    TSongMenuItem item;
    item.Caption = text;
    item.Checked = i == track.currProg;
    item.Enabled = false;
    items.push_back(std::move(item));
  }
  if (count > MaxProgramItems) {
    TSongMenuItem more;
    more.Caption = "... and " + std::to_string(count - MaxProgramItems) + " more ...";
    more.Enabled = false;
    items.push_back(std::move(more));
  }
  return items;
}

std::vector<TSongMenuItem> TSongTab::BankMenu() const
{
  std::vector<TSongMenuItem> items;
  std::vector<std::string> listed;
  auto add = [&](const TSf2Riff* bank) {
    // Listed once per file name: window banks, then the default bank, a separator, then recent
    // files.
    if (!bank || std::find(listed.begin(), listed.end(), bank->FileName) != listed.end())
      return;
    listed.push_back(bank->FileName);
    TSongMenuItem item;
    item.Caption = bank->FileName;
    item.File = bank->FileName;
    items.push_back(std::move(item));
  };
  for (TSf2Riff* bank : WindowBanks())
    add(bank);
  add(FDefaultBank && BankAlive(FDefaultBank) ? FDefaultBank : nullptr);
  TSongMenuItem separator;
  separator.Separator = true;
  items.push_back(separator);
  if (RecentBanks)
    for (std::string file : RecentBanks()) {
      // Only the part before any '>' is the file name: "a.sf2>x" gives "a.sf2".
      file = file.substr(0, file.find('>'));
      if (file.empty() || std::find(listed.begin(), listed.end(), file) != listed.end())
        continue;
      listed.push_back(file);
      TSongMenuItem item;
      item.Caption = file;
      item.File = file;
      items.push_back(std::move(item));
    }
  return items;
}

std::vector<TSongMenuItem> TSongTab::PresetMenu(const TrackInfoRec& track) const
{
  const TProgsRec* entry = track.currProg < track.Progs.size() ? &track.Progs[track.currProg] : nullptr;
  // The current entry's bank while alive, else the default; no menu when neither is alive.
  TSf2Riff* bank = entry && BankAlive(entry->Sf2) ? entry->Sf2 : FDefaultBank;
  if (!bank || !BankAlive(bank))
    return {};
  std::vector<RPresetData> presets;
  for (const auto& p : bank->AllPresets)
    presets.push_back(p.get());
  std::sort(presets.begin(), presets.end(), [](RPresetData a, RPresetData b) {
    return a->Bank != b->Bank ? a->Bank < b->Bank : a->Preset < b->Preset;
  });
  auto itemOf = [&](RPresetData p) {
    TSongMenuItem item;
    item.Caption = PresetCaption(*p);
    item.Bank = p->Bank;
    item.Program = p->Preset;
    item.Checked = entry && entry->PPreset == p;
    return item;
  };
  std::vector<TSongMenuItem> items;
  // Channel 9 or fewer than 127 presets gives one flat list in bank and preset order; otherwise 16
  // groups of 8 programs (program 25 is in group 3), leaving out presets of bank 128 and above.
  if (track.MidiChnl == 9 || presets.size() < 127) {
    for (RPresetData p : presets)
      items.push_back(itemOf(p));
    return items;
  }
  for (int family = 0; family < 16; ++family) {
    TSongMenuItem group;
    group.Caption = GmFamilyCaption(family);
    for (RPresetData p : presets)
      if (p->Bank < 128 && p->Preset / 8 == family)
        group.Items.push_back(itemOf(p));
    items.push_back(std::move(group));
  }
  return items;
}

bool TSongTab::ChooseBank(const std::string& fileName)
{
  TSf2Riff* bank = OpenSongBank(fileName);
  if (!bank)
    return false;
  // Applies to the selected tracks only.
  SetSoundFont(bank, false);
  return true;
}

void TSongTab::ChoosePreset(int bankNumber, int program)
{
  const int t = FirstSelected();
  if (t == 0)
    return;
  TrackInfoRec& track = FSong->Track(t);
  // Only the current entry of the first selected track changes, and only to a preset found in that
  // entry's bank or else the default bank.
  if (track.currProg >= track.Progs.size())
    return;
  TProgsRec& entry = track.Progs[track.currProg];
  TSf2Riff* bank = BankAlive(entry.Sf2) ? entry.Sf2 : FDefaultBank;
  RPresetData preset = nullptr;
  if (!bank || !bank->FindPreset(bankNumber, program, preset) || !preset)
    return;
  entry.Sf2 = bank;
  entry.PPreset = preset;
  Changed();
}

void TSongTab::UseCurrentSoundFont()
{
  SetSoundFont(CurrentWindowBank(), true);
}

void TSongTab::AssignEntry(TProgsRec& entry, TSf2Riff* bank) const
{
  RPresetData p = nullptr;
  const int b = entry.DefBank, program = entry.DefPreset;
  // Fallbacks: the exact bank and program; for bank 128, 128:0; for banks 1 to 127, the same
  // program in bank 0; then 0:0; then the bank's first preset, or null for an empty bank. Example:
  // a missing 8:25 tries 0:25, then 0:0.
  if (!bank->FindPreset(b, program, p) && !(b == 128 && bank->FindPreset(128, 0, p)) &&
      !(b >= 1 && b <= 127 && bank->FindPreset(0, program, p)) && !bank->FindPreset(0, 0, p))
    p = bank->AllPresets.empty() ? nullptr : bank->AllPresets.front().get();
  entry.Sf2 = bank;
  entry.PPreset = p;
}

void TSongTab::SetSoundFont(TSf2Riff* bank, bool allTracks)
{
  if (!FSong)
    return;
  // A missing or empty bank falls back to the default; nothing changes when that is empty too.
  if (!bank || bank->AllPresets.empty()) {
    if (!FDefaultBank || FDefaultBank->AllPresets.empty())
      return;
    bank = FDefaultBank;
  }
  for (int t = 1; t <= TrackCount(); ++t) {
    TrackInfoRec& track = FSong->Track(t);
    if (track.Progs.empty() || (!allTracks && !track.Selected))
      continue;
    // An out-of-range current entry is reset to the first.
    if (track.currProg >= track.Progs.size())
      track.currProg = 0;
    AssignEntry(track.Progs[track.currProg], bank);
  }
  Changed();
}

void TSongTab::CheckTracks()
{
  if (!FSong)
    return;
  // The current window bank is preferred, then the default while alive; nothing is done without
  // either.
  TSf2Riff* target = CurrentWindowBank();
  if (!target)
    target = FDefaultBank && BankAlive(FDefaultBank) ? FDefaultBank : nullptr;
  if (!target)
    return;
  std::error_code ec;
  for (int t = 1; t <= TrackCount(); ++t)
    for (TProgsRec& entry : FSong->Track(t).Progs)
      if (!BankAlive(entry.Sf2) ||
          (!entry.Sf2->newFile && !std::filesystem::exists(entry.Sf2->FileName, ec)))
        AssignEntry(entry, target);
}

void TSongTab::BankGoing(const TSf2Riff* bank)
{
  if (!bank)
    return;
  // Playback stops before the bank's entries are cleared.
  if (FRenderer && FPlayback != spStopped)
    PlayStop();
  if (bank == FDefaultBank)
    FDefaultBank = nullptr;
  if (!FSong)
    return;
  for (int t = 1; t <= TrackCount(); ++t)
    for (TProgsRec& entry : FSong->Track(t).Progs)
      if (entry.Sf2 == bank) {
        // Each cleared entry remembers the file name, so ReplaceFile can give it the same file
        // again when it reopens.
        FOrphans.emplace_back(&entry, bank->FileName);
        entry.Sf2 = nullptr;
        entry.PPreset = nullptr;
      }
}

void TSongTab::RemoveFile()
{
  // When the default is gone, the first window bank with presets takes its place.
  if (!FDefaultBank || !BankAlive(FDefaultBank)) {
    FDefaultBank = nullptr;
    FDefaultPath.clear();
    for (TSf2Riff* other : WindowBanks())
      if (!other->AllPresets.empty()) {
        FDefaultBank = other;
        FDefaultPath = other->FileName;
        break;
      }
  }
  FOrphans.clear();
  if (FSong) {
    if (!FDefaultBank) {
      FSong.reset();  // no bank is left to play the song with
    } else {
      for (int t = 1; t <= TrackCount(); ++t)
        for (TProgsRec& entry : FSong->Track(t).Progs)
          if (!entry.Sf2)
            AssignEntry(entry, FDefaultBank);
    }
  }
  Changed();
}

int TSongTab::ReplaceFile(TSf2Riff* bank)
{
  int uses = 0;
  if (!bank)
    return uses;
  // A reopened file that was the default becomes the default bank again.
  if (!FDefaultBank && !FDefaultPath.empty() && bank->FileName == FDefaultPath)
    FDefaultBank = bank;
  if (!FSong)
    return uses;
  // Orphans of this file get it back first; then entries without a bank that are not waiting for
  // another file take it too. The result counts both.
  for (auto it = FOrphans.begin(); it != FOrphans.end();)
    if (it->second == bank->FileName) {
      AssignEntry(*it->first, bank);
      ++uses;
      it = FOrphans.erase(it);
    } else {
      ++it;
    }
  for (int t = 1; t <= TrackCount(); ++t)
    for (TProgsRec& entry : FSong->Track(t).Progs)
      if (!entry.Sf2 && std::none_of(FOrphans.begin(), FOrphans.end(), [&](const auto& o) { return o.first == &entry; })) {
        AssignEntry(entry, bank);
        ++uses;
      }
  Changed();
  return uses;
}

void TSongTab::UseFile(TSf2Riff* bank)
{
  if (!bank || !FSong)
    return;
  for (int t = 1; t <= TrackCount(); ++t)
    for (TProgsRec& entry : FSong->Track(t).Progs)
      AssignEntry(entry, bank);
  Changed();
}

// --- range and levels -------------------------------------------------------------------------

int32_t TSongTab::MarkerTick(double x, double width, double scale) const
{
  if (!FSong || FSong->FullStopWhen <= 0)
    return 0;
  // x is scaled across the width less a border of 2 * scale: width 1002, scale 1, x 500 and
  // FullStopWhen 9600 give 4800.
  const double usable = std::max(width - 2 * scale, 1.0);
  const auto tick = static_cast<int32_t>(
      std::clamp(std::lround(x / usable * FSong->FullStopWhen), 0L, static_cast<long>(FSong->FullStopWhen)));
  // Forward to the start of the next beat.
  for (int i = 0; i <= FSong->SongTimeMapLast && i < static_cast<int>(FSong->SongTimeMap.size()); ++i)
    if (FSong->SongTimeMap[static_cast<size_t>(i)].Start >= tick)
      return FSong->SongTimeMap[static_cast<size_t>(i)].Start;
  return tick;
}

double TSongTab::TickSeconds(int32_t tick) const
{
  return FSong ? FSong->TickToSeconds(tick) : 0;
}

void TSongTab::SetMarker(bool start, int32_t tick)
{
  (start ? FStartMark : FEndMark) = std::max(0, tick);
  const std::string section = SettingsSection();
  if (!section.empty())
    GetIniFile()->WriteInteger(section, start ? SecStartAt : SecStopAt, std::max(0, tick));
  Changed();
}

void TSongTab::SetVolume(bool left, int value)
{
  value = std::clamp(value, 0, 300);
  (left ? FVolumeL : FVolumeR) = value;
  // With Sync both sides take the value; a running renderer gets gains at once, 150 becoming 1.5.
  if (Sync)
    (left ? FVolumeR : FVolumeL) = value;
  if (FRenderer) {
    FRenderer->SongGainL = static_cast<float>(FVolumeL) / 100.0f;
    FRenderer->SongGainR = static_cast<float>(FVolumeR) / 100.0f;
  }
  Changed();
}

void TSongTab::NewTrackColors(uint32_t seed)
{
  std::mt19937 random(seed);
  // Components stay between 75 and 254, so no colour is near black.
  std::uniform_int_distribution<int> component(75, 254);
  auto draw = [&] {
    return std::array<int, 3>{component(random), component(random), component(random)};
  };
  FTrackColors.clear();
  auto last = draw();
  auto pack = [](const std::array<int, 3>& c) {
    // Example: (200, 100, 80) packs to 0xC86450.
    return static_cast<uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
  };
  FTrackColors.push_back(pack(last));
  // Each further colour differs enough from the one before to tell neighbouring tracks apart.
  for (int tries = 0; FTrackColors.size() < MaxSongTracks && tries < 100000; ++tries) {
    const auto c = draw();
    if (std::abs(c[0] - last[0]) + std::abs(c[1] - last[1]) + std::abs(c[2] - last[2]) > 80) {
      FTrackColors.push_back(pack(c));
      last = c;
    }
  }
}

// --- playback ---------------------------------------------------------------------------------

std::string TSongTab::DefaultWavFile() const
{
  return FLastMidiFile + ".wav";
}

bool TSongTab::PlayToSpeakers()
{
  return StartPlaying(false, "");
}

bool TSongTab::PlayToFile(const std::string& wavFile)
{
  return StartPlaying(true, wavFile);
}

bool TSongTab::StartPlaying(bool toFile, const std::string& wavFile)
{
  // Starts only from the stopped state with a song; the live synth is stopped and the tracks
  // checked first.
  if (!FSong || FPlayback != spStopped)
    return false;
  LiveSynth().Stop();
  CheckTracks();
  if (!FDefaultBank || !BankAlive(FDefaultBank)) {
    UI().ShowMessage(mkError, MsgNeedDefaultBank);
    return false;
  }
  const TLiveSettings settings = ReadLiveSettings();
  TSongRenderOptions options;
  options.Banks.push_back(FDefaultBank);
  options.StartMark = FStartMark;
  options.EndMark = FEndMark;
  // -1 means no reverb.
  options.ReverbProgram = settings.ReverbOn ? settings.ReverbProgram : -1;
  options.MainVolumeDb = static_cast<float>(settings.OutputVolume);
  options.Interpolation = settings.Interpolation;
  options.UseFilterNRPN = settings.UseFilterNRPN;
  TReportQueue& reports = FSession.Reports();
  // These run on the render thread and only post reports; they hold the session's queue by
  // reference.
  options.OnProgram = [&reports](int track, int entry) {
    reports.Post({rkSongProgram, static_cast<uint64_t>(track), entry});
  };
  options.OnLevels = [&reports](float left, float right) {
    reports.Post({rkSongLevels, static_cast<uint64_t>(std::lround(left)), std::lround(right)});
  };
  std::string error;
  try {
    if (!toFile) {
      FDevice = std::make_unique<TWaveOut>();
      // Only speaker playback opens the device; the renderer uses the rate the device actually
      // gives.
      const int rc = FDevice->Open(DefaultOutputRate, 2, SongBlockFrames, 4,
                                   settings.DefaultDevice.empty() ? "default" : settings.DefaultDevice);
      if (rc != woOk) {
        FDevice.reset();
        UI().ShowMessage(mkError, SongDeviceOpenMessage(rc));
        return false;
      }
      options.OutputRate = FDevice->Rate();
      FDeviceOutput = std::make_unique<TDeviceOutput>(*FDevice);
    }
    FRenderer = std::make_unique<TSongRenderer>(*FSong, options);
    FRenderer->SongGainL = static_cast<float>(FVolumeL) / 100.0f;
    FRenderer->SongGainR = static_cast<float>(FVolumeR) / 100.0f;
    if (!FRenderer->Prepare(error)) {
      FRenderer.reset();
      FDeviceOutput.reset();
      FDevice.reset();
      UI().ShowMessage(mkError, error);
      return false;
    }
    if (toFile) {
      // The WAV file takes options.OutputRate, which only the device path sets here.
      FFile = std::make_unique<TWavFileOutput>(options.OutputRate);
      if (!FFile->Open(wavFile, error)) {
        FFile.reset();
        FRenderer.reset();
        UI().ShowMessage(mkError, error);
        return false;
      }
      FWavFile = wavFile;
    }
    // The output lives in FFile or FDeviceOutput, which are released only in DonePlaying after the
    // join.
    TSongOutput& output = toFile ? static_cast<TSongOutput&>(*FFile) : *FDeviceOutput;
    FThreadOk = false;
    FThreadError.clear();
    // The thread stores its error, then its result, then posts rkSongDone; DonePlaying reads them
    // only after joining.
    FThread = std::thread([this, &output, &reports] {
      std::string threadError;
      const bool ok = FRenderer->Play(output, threadError);
      FThreadError = threadError;
      FThreadOk = ok;
      reports.Post({rkSongDone, 0, 0});
    });
  } catch (const std::exception& e) {
    Info("song playback: %s", e.what());
    FRenderer.reset();
    FFile.reset();
    FDeviceOutput.reset();
    FDevice.reset();
    UI().ShowMessage(mkError, MsgCannotStartPlayback);
    return false;
  }
  FPlayback = toFile ? spFile : spSpeakers;
  FLevels.clear();
  FMeterL = FMeterR = {};
  Changed();
  return true;
}

bool TSongTab::PlayStop()
{
  if (FPlayback == spStopped)
    return false;
  // The renderer is stopped and the device aborted before DonePlaying joins the worker.
  FRenderer->Stop();
  if (FDevice)
    FDevice->Abort();
  DonePlaying();
  return true;
}

void TSongTab::DonePlaying()
{
  if (FThread.joinable())
    FThread.join();
  const bool ok = FThreadOk.load();
  // True when the renderer did not reach the end, as after a stop.
  const bool stopped = FRenderer && !FRenderer->EndReached();
  std::string error = FThreadError;
  const TSongPlayback was = FPlayback;
  FPlayback = spStopped;
  if (was == spFile && FFile) {
    // A stopped song keeps what was rendered up to the stop.
    if ((ok || stopped) && FFile->Finish(error))
      UI().ShowMessage(mkInformation, SongFileCreatedMessage(FWavFile));
    else {
      FFile->Abandon();
      UI().ShowMessage(mkError, error);
    }
  } else if (FDevice) {
    int rc = woOk;
    // A finished song drains, so queued audio plays out; a stopped or failed one resets the
    // device. woAborted is not reported, and a failure message shows only when the song was not
    // stopped.
    if (ok && !stopped)
      rc = FDevice->Drain();
    else
      FDevice->Reset();
    FDevice->Close();
    if (rc != woOk && rc != woAborted)
      UI().ShowMessage(mkError, SongDeviceCloseMessage(rc));
    else if (!ok && !stopped)
      UI().ShowMessage(mkError, error);
  }
  FFile.reset();
  FDeviceOutput.reset();
  FDevice.reset();
  FRenderer.reset();
  FLevels.clear();
  FMeterL = FMeterR = {};
  Changed();
}

double TSongTab::PlayedSeconds() const
{
  // The start mark's time plus the time rendered since then.
  return TickSeconds(FStartMark) + (FRenderer ? FRenderer->PlayedSeconds() : 0);
}

void TSongTab::HandleReport(const TReport& report)
{
  switch (report.Kind) {
    case rkSongProgram: {
      const auto t = static_cast<int>(report.A);
      // Reports that no longer fit (another song, an entry out of range) are ignored; a valid one
      // updates the track's shown program and bank.
      if (!FSong || t < 1 || t > TrackCount())
        break;
      TrackInfoRec& track = FSong->Track(t);
      if (report.B < 0 || static_cast<size_t>(report.B) >= track.Progs.size())
        break;
      track.currProg = static_cast<uint16_t>(report.B);
      track.DefPreset = track.Progs[track.currProg].DefPreset;
      track.DefBank = track.Progs[track.currProg].DefBank;
      Changed();
      break;
    }
    case rkSongLevels:
      // Levels arriving while stopped, or beyond the cap, are dropped.
      if (FPlayback != spStopped && FLevels.size() < MaxWaitingLevels)
        FLevels.emplace_back(static_cast<float>(report.A), static_cast<float>(report.B));
      break;
    case rkSongDone:
      if (FPlayback != spStopped)
        DonePlaying();
      break;
    default:
      break;
  }
}

void TSongTab::TimerTick()
{
  // Each tick the shown levels decay by 10% (0.5 to 0.45) and take at most one waiting report;
  // peaks only rise.
  FMeterL.Shown *= 0.9f;
  FMeterR.Shown *= 0.9f;
  if (!FLevels.empty()) {
    const auto [left, right] = FLevels.front();
    FLevels.erase(FLevels.begin());
    FMeterL.Shown = std::max(FMeterL.Shown, left);
    FMeterR.Shown = std::max(FMeterR.Shown, right);
    FMeterL.Peak = std::max(FMeterL.Peak, left);
    FMeterR.Peak = std::max(FMeterR.Peak, right);
  }
}

}  // namespace zelto
