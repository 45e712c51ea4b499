// Random sequences of the editing commands, with Undo and Redo of one and of several commands in
// between: after every Undo the bank is as it was before the command, after every Redo as it was
// after it. Copied items may be deleted or undone before they are pasted.
// ZELTO_PROPERTY_SEEDS and ZELTO_PROPERTY_FIRST choose the seeds of the bank built in code (40 from 1
// unless set), ZELTO_PROPERTY_REAL_SEEDS how many run on the real bank (1).
#include "SessionFixture.h"

#include "BankReport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace zelto;
using namespace zelto::test;

namespace {

// A node of the slot's tree below root kind (1 samples, 2 instruments, 3 presets) and, when asked,
// one level deeper (a split or layer); nullptr when there is none.
TTreeData* RandomNode(TEditorSession& s, int slot, std::mt19937& r, bool zones)
{
  std::vector<TTreeData*> nodes;
  for (int root = 0; root < 3; ++root)
    for (const auto& child : s.Slot(slot).Root(root)->Children) {
      nodes.push_back(child.get());
      if (zones)
        for (const auto& zone : child->Children)
          nodes.push_back(zone.get());
    }
  return nodes.empty() ? nullptr : nodes[r() % nodes.size()];
}

TTreeData* RandomUnder(TTreeData* root, std::mt19937& r)
{
  return root->Children.empty() ? nullptr : root->Children[r() % root->Children.size()].get();
}

std::vector<int> RandomPicks(size_t count, std::mt19937& r)
{
  std::vector<int> picks;
  for (size_t i = 0; i < count; ++i)
    if (r() % 3 == 0)
      picks.push_back(static_cast<int>(i));
  if (picks.empty() && count > 0)
    picks.push_back(static_cast<int>(r() % count));
  return picks;
}

// Where two dumps part: the first line that differs, with its neighbours (whole dumps of a large
// bank are too long to show).
std::string Difference(const std::string& a, const std::string& b)
{
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  const size_t from = at > 200 ? at - 200 : 0;
  return "\n--- now:\n" + a.substr(from, 400) + "\n--- expected:\n" + b.substr(from, 400);
}

struct TDone {
  std::string Name;
  std::string Before, After;
  size_t States;
};

}  // namespace

class EditProperty : public SessionTest {
protected:
  std::string Dump() { return DumpJson(*S->Slot(0).Sf2File); }
  size_t Undos() { return S->Slot(0).Sf2File->UndoStates.size(); }

  // One random command on tab 0 (copies may come from tab 1); its name.
  std::string RunOne(std::mt19937& r)
  {
    Ui.Answers.assign(8, mrYes);
    const int kind = static_cast<int>(r() % 11);
    switch (kind) {
    case 0: {
      const int slot = static_cast<int>(r() % 2);
      if (TTreeData* n = RandomNode(*S, slot, r, true)) {
        S->ActivateSlot(slot);
        Click(n, slot);
        S->Copy();
        S->ActivateSlot(0);
      }
      return "copy";
    }
    case 1:
      if (TTreeData* n = RandomNode(*S, 0, r, true))
        Click(n);
      S->Paste();
      return "paste";
    case 2: {
      std::vector<TTreeData*> picked;
      for (int i = 0; i < 2; ++i)
        if (TTreeData* n = RandomNode(*S, 0, r, i == 0))
          picked.push_back(n);
      if (!picked.empty()) {
        Click(picked[0]);
        S->SetSelection(0, picked);
      }
      S->Delete();
      return "delete";
    }
    case 3:
      Ui.NewPreset = [&r](TNewPresetRequest& q) {
        q.Source = static_cast<int>(r() % q.Sources.size());
        q.Checked = RandomPicks(q.Instruments[static_cast<size_t>(q.Source)].size(), r);
        return true;
      };
      S->NewPreset();
      return "new preset";
    case 4:
    case 5:
      Ui.NewSplits = [&r](TNewSplitsRequest& q) {
        q.Source = static_cast<int>(r() % q.Sources.size());
        const auto& bank = q.Banks[static_cast<size_t>(q.Source)];
        q.Mode = bank.Instruments.empty() || r() % 2 ? TNewSplitsRequest::mdSamples : TNewSplitsRequest::mdSplits;
        if (q.Mode == TNewSplitsRequest::mdSamples) {
          q.Checked = RandomPicks(bank.Samples.size(), r);
        } else {
          q.SourceInstrument = static_cast<int>(r() % bank.Instruments.size());
          q.Checked = RandomPicks(bank.SplitLabels[static_cast<size_t>(q.SourceInstrument)].size(), r);
        }
        q.Name = "Random";
        return true;
      };
      if (kind == 4) {
        S->NewInstrument();
        return "new instrument";
      }
      if (TTreeData* inst = RandomUnder(S->Slot(0).InstNode, r))
        Click(inst);
      S->NewSplits();
      return "new splits";
    case 6:
      if (TTreeData* n = RandomNode(*S, 0, r, false))
        Click(n);
      Ui.ItemName = [](TItemNameRequest& q) {
        q.Name = q.Name.substr(0, 5) + "x";
        return true;
      };
      Ui.PresetName = [&r](TPresetNameRequest& q) {
        q.Preset = static_cast<int>(r() % 128);
        q.Name += "y";
        return true;
      };
      S->EditName();
      return "rename";
    case 7:
    case 8: {
      // A zone moved within its instrument or preset, or an item dropped from the other bank.
      TTreeData* source = RandomNode(*S, kind == 7 ? 0 : 1, r, true);
      TTreeData* parent = source ? source->Parent : nullptr;
      TTreeData* target = kind == 7 && parent && !parent->IsRoot() ? RandomUnder(parent, r) : RandomNode(*S, 0, r, true);
      if (source && target)
        S->Drop(kind == 7 ? 0 : 1, source, 0, target, static_cast<TDropMark>(r() % 3), false);
      S->ActivateSlot(0);
      return kind == 7 ? "drag within" : "drag between";
    }
    case 9:
      if (TTreeData* preset = RandomUnder(S->Slot(0).ProgNode, r); preset && preset->Children.size() > 1)
        Click(preset->Children[1 + r() % (preset->Children.size() - 1)].get());
      Ui.SelectInstrument = [&r](TSelectInstrumentRequest& q) {
        q.Selected = q.Instruments.empty() ? -1 : static_cast<int>(r() % q.Instruments.size());
        return true;
      };
      S->ChangeInstrumentForLayer();
      return "change instrument";
    default:
      if (TTreeData* preset = RandomUnder(S->Slot(0).ProgNode, r))
        Click(preset);
      Ui.NewPreset = [&r](TNewPresetRequest& q) {
        q.Source = static_cast<int>(r() % q.Sources.size());
        q.Checked = RandomPicks(q.Instruments[static_cast<size_t>(q.Source)].size(), r);
        return true;
      };
      S->NewPresetLayers();
      return "new layers";
    }
  }

  // Runs steps random commands with undo and redo of the latest ones in between.
  void Run(uint32_t seed, int steps)
  {
    std::mt19937 r(seed);
    std::vector<TDone> done;  // commands that took undo states, oldest first
    size_t undone = 0;        // of those, how many are undone now (the newest ones)
    int checks = 0;
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      S->ActivateSlot(0);
      if (undone > 0 && r() % 3 == 0) {
        // Redo some of what is undone, each giving back the bank as its command left it.
        for (size_t n = 1 + r() % undone; n > 0; --n, --undone) {
          const TDone& d = done[done.size() - undone];
          for (size_t i = 0; i < d.States; ++i)
            S->Redo();
          ASSERT_TRUE(Dump() == d.After) << "redo of " << d.Name << " at step " << step << Difference(Dump(), d.After);
          ++checks;
        }
        continue;
      }
      if (done.size() > undone && r() % 3 == 0) {
        // Undo one to three commands, each giving back the bank as it was before it.
        for (size_t n = 1 + r() % 3; n > 0 && done.size() > undone; --n, ++undone) {
          const TDone& d = done[done.size() - 1 - undone];
          for (size_t i = 0; i < d.States; ++i)
            S->Undo();
          ASSERT_TRUE(Dump() == d.Before) << "undo of " << d.Name << " at step " << step << Difference(Dump(), d.Before);
          ++checks;
        }
        continue;
      }
      const std::string before = Dump();
      const size_t states = Undos();
      const std::string name = RunOne(r);
      if (Undos() > states) {
        const size_t taken = Undos() - states;
        // A new command: what was undone cannot be redone any more.
        done.resize(done.size() - undone);
        undone = 0;
        done.push_back({name, before, Dump(), taken});
      } else {
        ASSERT_TRUE(Dump() == before) << name << " changed the bank without an undo state at step " << step
                                      << Difference(Dump(), before);
      }
    }
    // Everything undone, then redone.
    while (done.size() > undone) {
      const TDone& d = done[done.size() - 1 - undone];
      for (size_t i = 0; i < d.States; ++i)
        S->Undo();
      ASSERT_TRUE(Dump() == d.Before) << "final undo of " << d.Name << Difference(Dump(), d.Before);
      ++undone;
    }
    std::printf("seed %u: %zu commands changed the bank, %d undo and redo checks\n", seed, done.size(), checks);
    EXPECT_GT(checks + static_cast<int>(done.size()), steps / 4) << "the sequence did little";
  }
};

TEST_F(EditProperty, RandomEditsOnABankBuiltInCodeUndoAndRedoExactly)
{
  const int seeds = std::getenv("ZELTO_PROPERTY_SEEDS") ? std::atoi(std::getenv("ZELTO_PROPERTY_SEEDS")) : 40;
  const int first = std::getenv("ZELTO_PROPERTY_FIRST") ? std::atoi(std::getenv("ZELTO_PROPERTY_FIRST")) : 1;
  for (uint32_t seed = static_cast<uint32_t>(first); seed < static_cast<uint32_t>(first + seeds); ++seed) {
    SCOPED_TRACE(seed);
    S = std::make_unique<TEditorSession>(false);
    ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("a" + std::to_string(seed) + ".sf2", NavigationBank()), false, false, false));
    S->ActivateSlot(1);
    ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("b" + std::to_string(seed) + ".sf2", NavigationBank()), false, false, false));
    Run(seed, 60);
  }
}

TEST_F(EditProperty, RandomEditsOnTimGM6mbUndoAndRedoExactly)
{
  const char* tim = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!std::filesystem::exists(tim))
    GTEST_SKIP() << "TimGM6mb.sf2 is not installed";
  const char* real = std::getenv("ZELTO_PROPERTY_REAL_SEEDS");
  const int seeds = real ? std::atoi(real) : 1;
  for (uint32_t seed = 11; seed < static_cast<uint32_t>(11 + seeds); ++seed) {
    SCOPED_TRACE(seed);
    S = std::make_unique<TEditorSession>(false);
    ASSERT_TRUE(S->OpenSoundFont(tim, false, false, false));
    S->ActivateSlot(1);
    ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("b" + std::to_string(seed) + ".sf2", NavigationBank()), false, false, false));
    Run(seed, 30);
  }
}
