// The batch tools: purges, systematic names, bank moves, one generator for every instrument and the
// check of stereo links.
#include "BatchTools.h"

#include "BatchOps.h"
#include "EditOps.h"
#include "EditorSession.h"
#include "GenCatalogue.h"
#include "PresetTexts.h"
#include "SessionUI.h"
#include "TreeData.h"

#include <cstdio>
#include <filesystem>

namespace zelto {
namespace {

// The bank of the current tab, or nullptr (no bank, or the pool shows).
TSf2Riff* CurrentBank(TEditorSession& session)
{
  PSoundFontData sfd = session.GetCurrSf2();
  // The pool view counts as having no bank, so every command below quietly does nothing while the
  // pool shows.
  return sfd && sfd->Sf2File && !PoolActive ? sfd->Sf2File.get() : nullptr;
}

// Plural(1) gives "", so "1 Instrument"; Plural(0) or Plural(3) gives "s".
std::string Plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

void PurgeUnusedCommand(TEditorSession& session, bool fromMenu)
{
  session.RunCommand("Purge unused", [&] {
    PSoundFontData sfd = session.GetCurrSf2();
    // With no bank nothing is purged, and PurgeUnused is not set.
    if (!CurrentBank(session))
      return;
    // Only the menu path asks for confirmation; other callers purge straight away.
    if (fromMenu &&
        UI().Ask(mkConfirmation,
                 "This will remove all unused Instruments and Audio Samples! Are you sure you want to continue?",
                 mbYes | mbNo) != mrYes)
      return;
    int instruments = 0, samples = 0;
    // The lambda reports whether anything was removed: for example, 2 instruments and 0 samples
    // gives true.
    session.Edit(UndoPurgeUnused, RootBit(riInstruments) | RootBit(riSamples) | RootBit(riPresets), [&](TSf2Riff& bank) {
      PurgeUnusedItems(bank, instruments, samples);
      return instruments + samples > 0;
    });
    char text[128];
    std::snprintf(text, sizeof text, "%d Instrument%s and %d Audio Sample%s were removed.", instruments,
                  Plural(instruments).c_str(), samples, Plural(samples).c_str());
    UI().ShowMessage(mkInformation, text);
    // The flag is set after the message even when nothing was removed.
    sfd->PurgeUnused = true;
  });
}

void PurgeInstrumentGeneratorsCommand(TEditorSession& session)
{
  session.RunCommand("Purge Instrument Generators", [&] {
    if (!CurrentBank(session))
      return;
    int freed = 0;
    session.Edit(UndoEditAllInstr, RootBit(riInstruments), [&](TSf2Riff& bank) {
      // freed is the count of generators the call moves out; the edit reports a change only when
      // it is above zero.
      freed = MoveCommonValuesToGlobal(bank, nullptr, -1);
      return freed > 0;
    });
    char text[64];
    std::snprintf(text, sizeof text, "%d generators freed.", freed);
    UI().ShowMessage(mkInformation, text);
  });
}

void AutoNameCommand(TEditorSession& session, TAutoNameKind kind)
{
  session.RunCommand("Auto-name", [&] {
    if (!CurrentBank(session))
      return;
    switch (kind) {
    case anSamples:
      session.Edit(UndoEditSamples, RootBit(riSamples) | RootBit(riInstruments), [](TSf2Riff& bank) {
        AutoNameSamples(bank);
        return true;
      });
      break;
    case anInstruments:
      session.Edit(UndoEditAllInstr, RootBit(riInstruments) | RootBit(riPresets), [](TSf2Riff& bank) {
        AutoNameInstruments(bank);
        return true;
      });
      break;
    case anPresets: {
      const TModalResult answer = UI().Ask(mkConfirmation,
                                           "Do you want to use the simple format \"Bank:Preset\" (press \"Yes\")? If "
                                           "not, press \"No\" for the extended format \"Bank:Preset OLDNAME\"",
                                           mbYes | mbNo | mbCancel);
      // Cancel, or any answer other than Yes or No, leaves the presets unchanged.
      if (answer != mrYes && answer != mrNo)
        return;
      session.Edit(UndoEditAllPresets, RootBit(riPresets), [answer](TSf2Riff& bank) {
        // Yes selects the simple "Bank:Preset" format, and No selects the extended one.
        AutoNamePresets(bank, answer == mrYes);
        return true;
      });
      break;
    }
    }
  });
}

void ChangeBankCommand(TEditorSession& session)
{
  session.RunCommand("Change bank", [&] {
    TSessionUI* ui = SessionUI();
    if (!CurrentBank(session) || !ui)
      return;
    TChangeBankRequest request;
    // Without a current preset, OriginalBank keeps the request's default, and NewBank starts equal
    // to it.
    if (CurrentPreset)
      request.OriginalBank = CurrentPreset->Bank;
    request.NewBank = request.OriginalBank;
    static const char* const Options[] = {"Do not move", "Overwrite (old with moved)", "Use first free Preset slot"};
    // Apply returns false when there is nothing to change or the user declines the conflict
    // warning. It returns true after an edit, and also when the bank has gone.
    request.Apply = [&session](TChangeBankRequest& r) {
      TSf2Riff* bank = CurrentBank(session);
      if (!bank)
        return true;
      if (r.OriginalBank == r.NewBank) {
        UI().ShowMessage(mkInformation, "Nothing to do (no change)!");
        return false;
      }
      // Conflict is clamped to the three Options, so the same index picks both the label shown and
      // the TBankConflict passed on.
      const int option = std::clamp(r.Conflict, 0, 2);
      // The warning appears only when the target bank already holds presets. For example, 3
      // conflicts gives "There are already 3 Presets in Bank N."
      if (const int conflicts = BankConflicts(*bank, r.OriginalBank, r.NewBank); conflicts > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "There are already %d Presets in Bank %d.", conflicts, r.NewBank);
        if (UI().Ask(mkWarning, std::string(text) + " Continue and use option \"" + Options[option] + "\"?",
                     mbYes | mbCancel) != mrYes)
          return false;
      }
      session.Edit(UndoEditAllPresets, RootBit(riPresets), [&](TSf2Riff& b) {
        return ChangeBankOfPresets(b, r.OriginalBank, r.NewBank, static_cast<TBankConflict>(option)) > 0;
      });
      return true;
    };
    ui->ChangeBankDialog(request);
  });
}

void ChangeParameterCommand(TEditorSession& session)
{
  session.RunCommand("Change all", [&] {
    TSessionUI* ui = SessionUI();
    if (!CurrentBank(session) || !ui)
      return;
    const TTreeData* node = session.FocusedNode();
    // Only the Instruments branch, an instrument or a split is accepted.
    if (!node || (node->iType != nInstruments && node->iType != nInstrument && node->iType != nSplit)) {
      UI().ShowMessage(mkInformation, "You must select an Instrument or the tree branch of Instruments");
      return;
    }
    TChangeParamRequest request;
    // The display names are listed in ChangeAllGenerators order, so the dialog's Parameter index
    // maps straight back to a generator.
    for (int gen : ChangeAllGenerators)
      request.Parameters.push_back(GenTable[static_cast<size_t>(gen)].DisplayName);
    request.Apply = [&session](TChangeParamRequest& r) {
      if (r.Parameter < 0 || r.Parameter >= static_cast<int>(ChangeAllGenerators.size()))
        return false;
      const int gen = ChangeAllGenerators[static_cast<size_t>(r.Parameter)];
      // The value is first clamped to -12000..12000, then narrowed further to the generator's own
      // limits.
      int value = std::clamp(r.Value, -12000, 12000);
      GetAmountWithinLimits(gen, value);
      return session.Edit(UndoEditAllInstr, RootBit(riInstruments), [&](TSf2Riff& bank) {
        return SetGeneratorForAllInstruments(bank, gen, value, r.Erase) > 0;
      });
    };
    ui->ChangeParameterDialog(request);
  });
}

void CheckLinksCommand(TEditorSession& session, bool runNow)
{
  session.RunCommand("Check links", [&] {
    PSoundFontData sfd = session.GetCurrSf2();
    TSessionUI* ui = SessionUI();
    if (!CurrentBank(session))
      return;
    bool fixed = false;
    std::vector<RSampleData> unmatched;
    TCheckLinksRequest request;
    // Run clears RunEnabled before working, so a second call on the same request does nothing.
    request.Run = [&](TCheckLinksRequest& r) {
      if (!r.RunEnabled)
        return;
      r.RunEnabled = false;
      int count = 0;
      std::vector<std::string> problems, report;
      session.Edit(UndoEditSamples, RootBit(riSamples), [&](TSf2Riff& bank) {
        FindStereoLinks(bank, nullptr, count, &problems, &report);
        return !report.empty();
      });
      fixed = !report.empty();
      r.Details = report;
      r.Unmatched = problems;
      unmatched.clear();
      // Each problem name is mapped back to the first sample record with that name; names with no
      // match get no entry, so unmatched can be shorter than problems.
      for (const std::string& name : problems)
        for (const auto& s : sfd->Sf2File->AllSamples)
          if (s && s->SName.str() == name) {
            unmatched.push_back(s.get());
            break;
          }
      // Save and Clear are offered only while unmatched names exist.
      r.SaveEnabled = r.ClearEnabled = !problems.empty();
      r.Summary.clear();
      // With nothing fixed and nothing unmatched, the summary is the single "no bad links" line.
      if (report.empty() && problems.empty()) {
        r.Summary.push_back("Zelto did not find any bad links!");
        return;
      }
      char text[96];
      if (!report.empty()) {
        std::snprintf(text, sizeof text, "Zelto fixed %d missing or broken links.", static_cast<int>(report.size()));
        r.Summary.push_back(text);
      }
      if (!problems.empty()) {
        std::snprintf(text, sizeof text, "Links could not be found for %d samples.", static_cast<int>(problems.size()));
        r.Summary.insert(r.Summary.end(), {text, "Press \"Save as text file\" to save the",
                                           "list of samples for your own use.",
                                           "You can then fix them yourself in the Sample Editor."});
      }
      r.Summary.push_back("Please remember to save the file later!");
    };
    request.Save = [&](TCheckLinksRequest& r) {
      const std::filesystem::path bankFile = sfd->Sf2File->FileName;
      // The default file name sits beside the bank, so a bank Piano.sf2 in some folder suggests
      // Piano-BadSampleLinks.txt in that folder.
      std::string file = (bankFile.parent_path() / (bankFile.stem().string() + "-BadSampleLinks.txt")).string();
      if (!UI().ChooseFile(file, "Text file", "*.txt", "txt", true, bankFile.parent_path().string(), "Save as text"))
        return;
      std::string text, reason;
      // Each unmatched sample name goes on its own line.
      for (const std::string& line : r.Unmatched)
        text += line + "\n";
      if (!WriteTextFile(file, text, &reason)) {
        UI().ShowMessage(mkError, reason);
        return;
      }
      r.Saved = true;
    };
    request.Clear = [&](TCheckLinksRequest& r) {
      // The confirmation appears only if the list has not been saved, since clearing drops the
      // names for good.
      if (!r.Saved && UI().Ask(mkInformation,
                               "This will remove the bad link information from the sample records. Note: there is "
                               "no second chance to save the list to a text file.",
                               mbOK | mbCancel) != mrOk)
        return;
      session.Edit(UndoEditSamples, RootBit(riSamples), [&](TSf2Riff&) {
        // Each unmatched sample loses its link and becomes a mono sample, marked as changed.
        for (RSampleData s : unmatched) {
          s->SampleLink = nullptr;
          s->SampleType = monoSample;
          s->Changed = true;
        }
        return !unmatched.empty();
      });
      fixed = fixed || !unmatched.empty();
      unmatched.clear();
      r.Unmatched.clear();
      // After clearing, nothing remains to save or clear.
      r.SaveEnabled = r.ClearEnabled = false;
    };
    request.ShowSample = [&](int row) {
      // Rows outside the unmatched list are ignored.
      if (row >= 0 && row < static_cast<int>(unmatched.size()))
        session.GotoSample(sfd, unmatched[static_cast<size_t>(row)], false, true);
    };
    // runNow runs the check straight away with no dialog; otherwise the dialog is shown only when
    // a session UI exists.
    if (runNow)
      request.Run(request);
    else if (ui)
      ui->CheckLinksDialog(request);
    // LinksChecked is set whichever path ran, even if the dialog was never opened.
    sfd->LinksChecked = true;
  });
}

}  // namespace zelto
