// The splits view's grid, cell edits, tools, check boxes and controller tester.
#include "SplitsView.h"

#include "EditOps.h"
#include "EditorSession.h"
#include "GenCatalogue.h"
#include "GenText.h"
#include "LiveSynth.h"
#include "MultiEdit.h"
#include "SamplesAndSplits.h"
#include "SessionUI.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "ZoneTexts.h"

#include <algorithm>
#include <cstdio>

namespace zelto {
namespace zt = zonetexts;
namespace {

// Formats one int into a 64-byte buffer; snprintf cuts longer output.
std::string Fmt(const char* format, int value)
{
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Fmt(const char* format, const std::string& value)
{
  // Sized for the format, the string and 16 more characters, then shrunk to the length snprintf
  // reports, or to empty on an error.
  std::string text(std::char_traits<char>::length(format) + value.size() + 16, '\0');
  const int n = std::snprintf(text.data(), text.size(), format, value.c_str());
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

std::string Fmt(const char* format, int number, const std::string& value)
{
  std::string text(std::char_traits<char>::length(format) + value.size() + 32, '\0');
  const int n = std::snprintf(text.data(), text.size(), format, number, value.c_str());
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

// A generator's display name up to its unit, as the questions name it.
std::string ShortName(int gen)
{
  // Keeps the text before the first '(' (the whole name when there is none) and trims spaces at
  // both ends, so "Name (unit)" becomes "Name".
  std::string name = GenTable[static_cast<size_t>(gen)].DisplayName;
  name = name.substr(0, name.find('('));
  while (!name.empty() && name.back() == ' ')
    name.pop_back();
  while (!name.empty() && name.front() == ' ')
    name.erase(name.begin());
  return name;
}

// Key and velocity ranges show no catalogue default, and a split that leaves them out reads as
// full range.
bool IsRangeRow(int gen)
{
  return gen == genKeyRange || gen == genVelRange;
}

// A left or right sample with its partner.
bool IsPairSample(RSampleData sd)
{
  // The top bit of the type is masked off before comparing, so a type with that bit set still
  // counts as left or right.
  const uint16_t type = sd->SampleType & 0x7FFF;
  return sd->SampleLink && (type == leftSample || type == rightSample);
}

// Yes and Yes to All both go ahead; any other answer cancels.
bool Yes(TModalResult r)
{
  return r == mrYes || r == mrYesToAll;
}

}  // namespace

TSplitsView::TSplitsView(TEditorSession& session) : S(session)
{
  // Only the two check boxes kept in the settings are read; the other options start at their field
  // defaults.
  auto ini = GetIniFile();
  FOptions.PlayGlobal = ini->ReadBool(keys::Options, keys::PlayGlobal, true);
  FOptions.ShowDefaults = ini->ReadBool(keys::Options, keys::ShowDefaultValues, false);
}

RInstData TSplitsView::Instrument() const
{
  // Null unless the current instrument belongs to the current bank and has at least one split, so
  // the commands below do nothing otherwise.
  RInstData inst = S.CurrentInstrumentData();
  return inst && inst->Sf2 == S.CurrentDoc() && inst->numSplits() > 0 ? inst : nullptr;
}

int TSplitsView::GenOfRow(int row) const
{
  const auto& gens = SplitRowGenerators();
  // Row 0 is the header, so row 1 maps to the first entry of SplitRowGenerators; any row past the
  // last gives -1.
  return row >= 1 && row <= static_cast<int>(gens.size()) ? gens[static_cast<size_t>(row - 1)] : -1;
}

// --- the grid -------------------------------------------------------------------------------

TZoneGrid TSplitsView::Grid() const
{
  TZoneGrid g;
  RInstData inst = S.CurrentInstrumentData();
  if (!inst || inst->numSplits() == 0)
    return g;
  const std::vector<int>& gens = SplitRowGenerators();
  // One header row sits above the generator rows, and two columns (names, defaults) come before
  // the zones, so zone s lands in column s + 2.
  g.Rows = static_cast<int>(gens.size()) + 1;
  g.Columns = inst->numSplits() + 2;
  g.Corner = zt::SplitsCorner;
  g.FirstZoneColumn = 2;
  g.SelectedColumn = SelectedSplit() + 2;
  g.DefaultsShown = FOptions.ShowDefaults;
  g.Texts.resize(static_cast<size_t>(g.Rows) * static_cast<size_t>(g.Columns));
  g.RowGen.push_back(-1);
  g.RowGen.insert(g.RowGen.end(), gens.begin(), gens.end());
  // The name and default columns map to no zone (-1); column 2 is the global split, zone 0.
  g.ColumnZone = {-1, -1};
  for (int s = 0; s < inst->numSplits(); ++s)
    g.ColumnZone.push_back(s);
  auto cell = [&](int row, int column) -> std::string& {
    return g.Texts[static_cast<size_t>(row) * static_cast<size_t>(g.Columns) + static_cast<size_t>(column)];
  };
  cell(0, 0) = zt::CornerParameters;
  cell(0, 1) = zt::DefaultColumn;
  cell(0, 2) = zt::GlobalColumn;
  // Starts at 1 because the global split's header is the fixed text above; each other split is
  // titled with its number and its sample name, or the missing-sample text when it has no sample.
  for (int s = 1; s < inst->numSplits(); ++s) {
    const RSampleData sd = inst->SplitIGENs[static_cast<size_t>(s)].iSampleData;
    cell(0, s + 2) = Fmt(zt::ZoneColumn, s, sd ? sd->SName.str() : std::string(zt::MissingSample));
  }
  for (int row = 1; row < g.Rows; ++row) {
    const int gen = g.RowGen[static_cast<size_t>(row)];
    cell(row, 0) = GenTable[static_cast<size_t>(gen)].DisplayName;
    // Range rows leave the defaults column empty.
    if (!IsRangeRow(gen))
      cell(row, 1) = GenToStr(gen, GenTable[static_cast<size_t>(gen)].Default);
    for (int s = 0; s < inst->numSplits(); ++s) {
      const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(s)].igens[static_cast<size_t>(gen)];
      // A defined value shows its text; an undefined range in a real split shows as full range,
      // and the global split's other undefined cells stay empty.
      if (slot.defined)
        cell(row, s + 2) = GenToStr(gen, slot.shAmount());
      else if (IsRangeRow(gen) && s > 0)
        cell(row, s + 2) = zt::FullRange;
    }
  }
  return g;
}

std::string TSplitsView::SplitCountText() const
{
  RInstData inst = S.CurrentInstrumentData();
  return inst ? Fmt(zt::SplitCount, inst->numSplits()) : std::string();
}

int TSplitsView::SelectedSplit() const
{
  RInstData inst = S.CurrentInstrumentData();
  if (!inst || inst->numSplits() == 0)
    return 0;
  // Keeps the session's split index inside 0..numSplits-1, e.g. 7 with five splits gives 4; 0 when
  // there is no instrument.
  return std::clamp(S.Xsplit(), 0, inst->numSplits() - 1);
}

void TSplitsView::SelectCell(int /*row*/, int column)
{
  RInstData inst = S.CurrentInstrumentData();
  const int split = column - 2;
  // The row is ignored; a click in a non-zone column, outside the splits or on the split already
  // selected changes nothing.
  if (!inst || split < 0 || split >= inst->numSplits() || split == S.Xsplit())
    return;
  S.RunCommand("Select split", [&] {
    S.SelectSplit(split);
    // The tree follows when it shows this instrument.
    S.GotoInstruSplit(nullptr, split);
    uint16_t velocity = 0;
    // A real split whose fixed velocity is defined and above 0 also sets the velocity the keyboard
    // plays with.
    if (split > 0 && inst->SplitIGENs[static_cast<size_t>(split)].GetIGEN(genVelocity, velocity) && velocity > 0)
      S.SetPlayingVelocity(velocity);
  });
}

std::string TSplitsView::EditText(int row, int column) const
{
  RInstData inst = S.CurrentInstrumentData();
  const int gen = GenOfRow(row), split = column - 2;
  // Gives empty text for the name and default columns, for the header row and for undefined
  // values.
  if (!inst || gen < 0 || split < 0 || split >= inst->numSplits())
    return {};
  const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(split)].igens[static_cast<size_t>(gen)];
  return slot.defined ? GenToStr(gen, slot.shAmount()) : std::string();
}

bool TSplitsView::Commit(int row, int column, const std::string& text)
{
  bool changed = false;
  S.RunCommand("Edit split", [&] {
    RInstData inst = Instrument();
    const int gen = GenOfRow(row), split = column - 2;
    // The cell is checked inside the command, so an invalid cell ends it with changed still false.
    if (!inst || gen < 0 || split < 0 || split >= inst->numSplits())
      return;
    const TAmountEntry entry = SplitTextToAmount(gen, text);
    // Unreadable text is dropped silently; bad numbers and wrong sample modes show an error and
    // write nothing.
    switch (entry.Status) {
    case asUnreadable: return;
    case asInvalidNumber: UI().ShowMessage(mkError, zt::InvalidNumber); return;
    case asBadSampleMode: UI().ShowMessage(mkError, zt::OnlySampleModes); return;
    case asRemove:
    case asValue: break;
    }
    changed = S.EditValues(UndoEditSplit, [&](TSf2Riff&) {
      const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(split)].igens[static_cast<size_t>(gen)];
      if (entry.Status == asRemove)
        return DelIGENValue(inst, split, gen);
      // Typing the value already stored makes no edit, so EditValues gets false and no change is
      // reported.
      if (slot.defined && slot.genAmount == entry.Amount)
        return false;
      return SetIGENValue(inst, split, gen, entry.Amount);
    });
    // A velocity range is stored as lo | hi << 8, so the high byte is its upper bound: 40-100 is
    // stored as 25640 and sets velocity 100.
    if (changed && gen == genVelRange && entry.Status == asValue)
      S.SetPlayingVelocity(entry.Amount >> 8);
  });
  return changed;
}

void TSplitsView::EraseValue(int row, int column)
{
  S.RunCommand("Erase value", [&] {
    RInstData inst = Instrument();
    const int gen = GenOfRow(row), split = column - 2;
    // Rows below 2 are refused, so erasing starts at the second generator row.
    if (!inst || row < 2 || gen < 0 || split < 0 || split >= inst->numSplits())
      return;
    S.EditValues(UndoEditSplit, [&](TSf2Riff&) { return DelIGENValue(inst, split, gen); });
  });
}

void TSplitsView::ShowWaveData(int column)
{
  RInstData inst = Instrument();
  const int split = column - 2;
  // The global split (column 2) has no sample to show, and neither have the non-zone columns.
  if (!inst || split < 1 || split >= inst->numSplits())
    return;
  if (RSampleData sd = inst->SplitIGENs[static_cast<size_t>(split)].iSampleData)
    S.GotoSample(nullptr, sd, false, true);
}

// --- the tools ------------------------------------------------------------------------------

std::vector<TSplitToolItem> TSplitsView::Tools() const
{
  // Arrange stays enabled even without an instrument; moving to global and deleting also need a
  // real split selected.
  const bool any = Instrument() != nullptr;
  const bool split = any && SelectedSplit() > 0;
  return {
      {stArrange, zt::ToolArrange, true},
      {stAutosort, zt::ToolAutosort, any},
      {stReplaceSamples, zt::ToolReplaceSamples, any},
      {stMoveToGlobal, zt::ToolMoveToGlobal, split},
      {stRemoveDefaults, zt::ToolRemoveDefaults, any},
      {stRemoveAll, zt::ToolRemoveAll, any},
      {stRootKeys, zt::ToolRootKeys, any},
      {stCopyPaste, zt::ToolCopyPaste, any},
      {stDeleteSplit, zt::ToolDeleteSplit, split},
      {stNewSplits, zt::ToolNewSplits, any},
      {stShowSamples, zt::ToolShowSamples, any},
      {stMultiEdit, zt::ToolMultiEdit, any},
  };
}

bool TSplitsView::RunTool(TSplitTool tool, int row, int column)
{
  switch (tool) {
  case stAutosort: Autosort(); return true;
  case stReplaceSamples: ReplaceSamples(); return true;
  case stMoveToGlobal: MoveToGlobal(row); return true;
  case stRemoveDefaults: RemoveDefaultValues(); return true;
  case stRemoveAll: RemoveAllValues(row); return true;
  case stRootKeys: SetRootKeyToKeyRange(column); return true;
  case stCopyPaste: CopyPasteSplit(); return true;
  case stDeleteSplit: DeleteSplit(); return true;
  case stNewSplits: S.NewSplits(); return true;
  case stMultiEdit: ChangeGlobalValue(row); return true;
  case stShowSamples: ShowSamplesAndSplits(S); return true;
  // Arrange runs elsewhere and stCount is no tool, so both report false to the caller.
  case stArrange:
  case stCount: return false;
  }
  return false;
}

void TSplitsView::DeleteSplit()
{
  // The main window's delete takes the focused node: it must be the selected split, never its instrument.
  RInstData inst = Instrument();
  const int split = SelectedSplit();
  if (!inst || split < 1)
    return;
  S.GotoInstruSplit(nullptr, split);
  const TTreeData* node = S.FocusedNode();
  // Deletes only when the focus landed on exactly this split of this instrument; otherwise nothing
  // happens.
  if (node && node->iType == nSplit && node->Inst == inst && node->SLIndex == split)
    S.Delete();
}

void TSplitsView::Autosort()
{
  S.RunCommand("Autosort", [&] {
    RInstData inst = Instrument();
    if (!inst)
      return;
    // After Yes to All the question is skipped for the rest of this view's life.
    if (!FAutosortYesToAll) {
      const TModalResult r =
          UI().AskTitled(mkConfirmation, zt::AutosortCaption, zt::AutosortQuestion, mbYes | mbNo | mbYesToAll);
      if (!Yes(r))
        return;
      FAutosortYesToAll = r == mrYesToAll;
    }
    bool sorted = false;
    // sorted records whether AutosortSplits changed anything, so the same value decides both the
    // undo state and the message.
    S.Edit(UndoEditInstr, RootBit(riInstruments), [&](TSf2Riff&) { return sorted = AutosortSplits(inst); });
    if (!sorted)
      UI().ShowMessage(mkInformation, zt::NothingToDo);
  });
}

void TSplitsView::MoveSplit(TSplitMove how)
{
  S.RunCommand("Move split", [&] {
    RInstData inst = Instrument();
    if (!inst)
      return;
    int to = -1;
    const int from = SelectedSplit();
    // to stays negative when zelto::MoveSplit refuses; the edit then reports no change and the
    // selection stays where it was.
    S.Edit(UndoEditInstr, RootBit(riInstruments), [&](TSf2Riff&) { return (to = zelto::MoveSplit(inst, from, how)) >= 0; });
    if (to < 0)
      return;
    S.SelectSplit(to);
    S.GotoInstruSplit(nullptr, to);
  });
}

void TSplitsView::MoveToGlobal(int row)
{
  S.RunCommand("Move to global split", [&] {
    RInstData inst = Instrument();
    if (!inst)
      return;
    // With the global split selected the check uses split 1; an instrument with only the global
    // split stops here.
    const int split = std::max(1, SelectedSplit());
    if (split >= inst->numSplits())
      return;
    // Rows 0 to 2 stand for moving every generator, which is gen -1.
    const bool allRows = row <= 2;
    int gen = allRows ? -1 : GenOfRow(row);
    if (!allRows && gen < 0)
      return;
    // Yes to All skips only this first question; the questions about one generator below are still
    // asked.
    if (!FMoveYesToAll) {
      const TModalResult r = UI().AskTitled(mkConfirmation, zt::MoveCaption, Fmt(zt::MoveQuestion, allRows ? zt::MoveAll : ""),
                                            mbYes | mbCancel | mbYesToAll);
      if (!Yes(r))
        return;
      FMoveYesToAll = r == mrYesToAll;
    }
    if (!allRows) {
      if (!MovableToGlobal(gen)) {
        UI().ShowMessage(mkInformation, zt::NotMovable);
        return;
      }
      const std::string name = ShortName(gen);
      // There are three cases for one generator: it is already in the global split, it is defined
      // in this split, or it is absent from this split. In the first and last cases the move can
      // only go on for all values (gen -1). In the middle case Yes moves the one generator and Yes
      // to All moves all of them.
      if (inst->SplitIGENs[0].igens[static_cast<size_t>(gen)].defined) {
        if (UI().AskTitled(mkConfirmation, zt::MoveCaption, Fmt(zt::AlreadyGlobal, name) + zt::MoveOthers,
                           mbYes | mbCancel) != mrYes)
          return;
        gen = -1;
      } else if (inst->SplitIGENs[static_cast<size_t>(split)].igens[static_cast<size_t>(gen)].defined) {
        const TModalResult r =
            UI().AskTitled(mkConfirmation, zt::MoveCaption, Fmt(zt::MoveOneOrAll, name), mbYes | mbCancel | mbYesToAll);
        if (!Yes(r))
          return;
        if (r == mrYesToAll)
          gen = -1;
      } else {
        if (UI().AskTitled(mkConfirmation, zt::MoveCaption, Fmt(zt::NotInSplit, name) + zt::MoveOthers,
                           mbYes | mbCancel) != mrYes)
          return;
        gen = -1;
      }
    }
    int freed = 0;
    // freed is the count MoveCommonValuesToGlobal returns, and the message shows it even when it
    // is 0.
    S.EditValues(UndoEditSplit, [&](TSf2Riff& doc) { return (freed = MoveCommonValuesToGlobal(doc, inst, gen)) > 0; });
    UI().ShowTitledMessage(mkInformation, zt::MoveCaption, Fmt(zt::Freed, freed));
  });
}

void TSplitsView::RemoveDefaultValues()
{
  S.RunCommand("Remove default values", [&] {
    if (RInstData inst = Instrument())
      S.EditValues(UndoEditInstr, [&](TSf2Riff&) { return zelto::RemoveDefaultValues(inst) > 0; });
  });
}

void TSplitsView::RemoveAllValues(int row)
{
  S.RunCommand("Remove all values", [&] {
    RInstData inst = Instrument();
    const int gen = GenOfRow(row);
    if (!inst || gen < 0)
      return;
    // Asked every time, with no Yes to All.
    if (UI().Ask(mkConfirmation, Fmt(zt::RemoveAllQuestion, std::string(GenTable[static_cast<size_t>(gen)].DisplayName)),
                 mbYes | mbCancel) != mrYes)
      return;
    S.EditValues(UndoEditInstr, [&](TSf2Riff&) { return RemoveGeneratorValues(inst, gen) > 0; });
  });
}

void TSplitsView::SetRootKeyToKeyRange(int column)
{
  S.RunCommand("Set root key", [&] {
    RInstData inst = Instrument();
    if (!inst)
      return;
    const TModalResult r = UI().Ask(mkConfirmation, zt::RootKeyQuestion, mbYes | mbCancel | mbYesToAll);
    int split = -1;
    // Yes limits the change to the clicked column's split and refuses the global split and
    // non-zone columns; Yes to All passes -1; any other answer cancels.
    if (r == mrYes) {
      split = column - 2;
      if (split < 1 || split >= inst->numSplits()) {
        UI().ShowMessage(mkError, zt::GlobalCannotChange);
        return;
      }
    } else if (r != mrYesToAll) {
      return;
    }
    S.EditValues(UndoEditInstr, [&](TSf2Riff&) { return SetRootKeysToKeyRanges(inst, split) > 0; });
  });
}

void TSplitsView::CopyPasteSplit()
{
  S.RunCommand("Copy/Paste split", [&] {
    RInstData inst = Instrument();
    // Works on the split focused in the tree, not on the grid's selection, and only for a real
    // split of this instrument.
    const TTreeData* node = S.FocusedNode();
    if (!inst || !node || node->iType != nSplit || node->Inst != inst || node->SLIndex < 1 ||
        node->SLIndex >= inst->numSplits())
      return;
    const int split = node->SLIndex;
    S.Edit(UndoEditInstr, RootBit(riInstruments), [&](TSf2Riff&) {
      const int before = inst->numSplits();
      PasteSplit(inst, inst, split, true);
      // Success is judged by the split count growing, because PasteSplit's result isn't used.
      return inst->numSplits() > before;
    });
  });
}

void TSplitsView::ReplaceSamples()
{
  S.RunCommand("Replace samples", [&] {
    RInstData inst = Instrument();
    TSessionUI* ui = SessionUI();
    if (!inst || !ui)
      return;
    TReplaceSamplesRequest request;
    std::vector<int> rowSplits;
    // Only splits with a sample become rows; rowSplits keeps each row's split index so the answers
    // can be mapped back.
    for (int s = 1; s < inst->numSplits(); ++s)
      if (RSampleData sd = inst->SplitIGENs[static_cast<size_t>(s)].iSampleData) {
        request.Rows.push_back(sd->SName.str());
        rowSplits.push_back(s);
      }
    std::vector<RSampleData> available;
    // Null entries are skipped, so the positions below index this filtered list, not AllSamples.
    for (const auto& sd : inst->Sf2->AllSamples)
      if (sd) {
        request.Available.push_back(sd->SName.str());
        available.push_back(sd.get());
      }
    const auto positionOf = [&](RSampleData sd) {
      const auto at = std::find(available.begin(), available.end(), sd);
      return sd && at != available.end() ? static_cast<int>(at - available.begin()) : -1;
    };
    for (int s : rowSplits)
      request.RowSample.push_back(positionOf(inst->SplitIGENs[static_cast<size_t>(s)].iSampleData));
    for (RSampleData sd : available)
      request.AvailablePartner.push_back(IsPairSample(sd) ? positionOf(sd->SampleLink) : -1);
    // Every row starts at -1, which means it keeps its sample.
    request.Replacement.assign(request.Rows.size(), -1);
    if (!ui->ReplaceSamplesDialog(request))
      return;
    std::vector<std::pair<int, RSampleData>> replacements;
    for (size_t i = 0; i < rowSplits.size() && i < request.Replacement.size(); ++i) {
      const int chosen = request.Replacement[i];
      // Rows left at -1 and answers out of range are dropped.
      if (chosen >= 0 && chosen < static_cast<int>(available.size()))
        replacements.emplace_back(rowSplits[i], available[static_cast<size_t>(chosen)]);
    }
    S.Edit(UndoEditInstr, RootBit(riInstruments),
           [&](TSf2Riff&) { return ReplaceSplitSamples(inst, replacements) > 0; });
  });
}

void TSplitsView::ChangeGlobalValue(int row)
{
  const int gen = GenOfRow(row);
  if (Instrument() && gen >= 0)
    RunMultiEdit(S, false, gen);
}

// --- check boxes ----------------------------------------------------------------------------

void TSplitsView::SetPlayGlobal(bool on)
{
  FOptions.PlayGlobal = on;
  // Written to the settings at once, unlike PlayAllSplits, KeepPlaying and KeyboardSelect, which
  // last only as long as this view.
  GetIniFile()->WriteBool(keys::Options, keys::PlayGlobal, on);
  S.ZoneViewChanged();
}

void TSplitsView::SetPlayAllSplits(bool on)
{
  FOptions.PlayAllSplits = on;
  S.ZoneViewChanged();
}

void TSplitsView::SetShowDefaults(bool on)
{
  FOptions.ShowDefaults = on;
  GetIniFile()->WriteBool(keys::Options, keys::ShowDefaultValues, on);
  S.ZoneViewChanged();
}

void TSplitsView::SetKeepPlaying(bool on)
{
  FOptions.KeepPlaying = on;
  // Turning it off while the synthesizer runs sends notes off with channel -1.
  if (!on && LiveSynth().Running())
    LiveSynth().AllChnlNotesOff(-1);
  S.ZoneViewChanged();
}

void TSplitsView::SetKeyboardSelect(bool on)
{
  FOptions.KeyboardSelect = on;
  S.ZoneViewChanged();
}

// --- the controller tester ------------------------------------------------------------------

const std::vector<TControllerItem>& TSplitsView::ControllerItems()
{
  // Built once on the first call and shared by every view.
  static const std::vector<TControllerItem> items = [] {
    std::vector<TControllerItem> list;
    for (int cc = 1; cc <= 119; ++cc) {
      // Leaves out 6, 32, 33, 38, 63 and 98 to 101, so the list holds 110 of the 119 controllers.
      if (cc == 6 || cc == 32 || cc == 33 || cc == 38 || cc == 63 || (cc >= 98 && cc <= 101))
        continue;
      char text[64];
      // The buffer cuts each text to 63 characters.
      std::snprintf(text, sizeof text, zt::ControllerItem, cc, ControllerNames[static_cast<size_t>(cc)]);
      list.push_back({cc, text});
    }
    return list;
  }();
  return items;
}

void TSplitsView::SendController(int controller, int value)
{
  // Controllers outside 0..127, and any call while the synthesizer is stopped, are ignored; the
  // value is clamped, so 200 sends 127.
  if (controller >= 0 && controller < 128 && LiveSynth().Running())
    LiveSynth().ApplyController(0, controller, std::clamp(value, 0, 127));
}

}  // namespace zelto
