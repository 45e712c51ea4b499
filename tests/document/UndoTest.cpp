// Undo states: edge cases, deletions with pack undone twice in a row, and random command sequences
// that, undone, leave the bank exactly as it was (model and saved bytes), and redone, as they made it.
#include "BankLoad.h"
#include "BankReport.h"
#include "EditOps.h"
#include "Recorders.h"
#include "UndoStates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// Copies the first sample of SmallBank three times under new names, so the bank holds four
// samples. Samples 1 and 2 get Link values that name each other, which lets a deletion with the
// partner remove both, as the pack test does. The two instruments and two presets added after them
// are what the deletion test follows when indices shift.
Sf2Builder UndoBank()
{
  Sf2Builder b = SmallBank();
  TBSample s = b.Samples[0];
  for (const char* name : {"Two_L", "Two_R", "Three"}) {
    s.Name = name;
    b.Samples.push_back(s);
  }
  b.Samples[1].Type = 4;
  b.Samples[1].Link = 2;
  b.Samples[2].Type = 2;
  b.Samples[2].Link = 1;
  b.Instruments.push_back({"Stereo", {{{{17, 5}}, {}}, {{{43, Range(0, 60)}, {53, 1}}, {{0x0081, 6, 20}}}, {{{53, 2}}, {}}}});
  b.Instruments.push_back({"Third", {{{{48, 15}, {53, 3}}, {}}}});
  b.Presets.push_back({"Stereo", 1, 0, {{{{48, 20}}, {}}, {{{41, 1}}, {}}, {{{41, 2}}, {}}}});
  b.Presets.push_back({"Drum", 0, 128, {{{{41, 2}}, {}}}});
  return b;
}

std::string Snapshot(const TSf2Riff& bank)
{
  // Two info strings are appended after the JSON so that a change to them, like the edit info
  // command's write to ICOP, always changes the snapshot.
  return DumpJson(bank) + bank.ICOP + "|" + bank.INAM;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
  // A file that cannot be opened yields an empty vector, so a failed save shows up as a byte
  // mismatch rather than an exception.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> SavedBytes(TSf2Riff& bank, const std::string& folder)
{
  fs::create_directories(folder);
  const std::string path = folder + "/bank.sf2";
  // The old file is removed first so that a save that writes nothing cannot hand back the bytes of
  // an earlier save.
  fs::remove(path);
  // A fixed creation date keeps the expected save and each undone save byte-for-byte comparable.
  if (bank.ICRD.empty())
    bank.ICRD = "2026";  // the writer would put the time of the save there
  TWriteFile options;
  options.aFileName = path;
  EXPECT_EQ(bank.WriteSoundFont(options), wrWritten);
  return ReadFile(path);
}

std::string TestFolder(const std::string& name)
{
  // The process id keeps concurrent test runs from sharing or deleting each other's files.
  return (fs::temp_directory_path() / ("zelto-undo-" + std::to_string(::getpid())) / name).string();
}

// A command of the editor: the undo state it takes, how it picks its target, and what it does.
struct TCommand {
  const char* Name;
  // The undo state kind handed to SaveUndoState before Run; it decides what part of the bank the
  // state holds, so a wrong kind shows up as an undo mismatch.
  TUndoActions Kind;
  // Gets the bank being edited, a second bank that only the cross-bank copy uses as a source, and
  // the sequence's generator, so one seed replays the same choices.
  std::function<void(TSf2Riff&, TSf2Riff& other, std::mt19937&)> Run;
};

// Picks uniformly among the non-null entries, skipping null slots. It returns nullptr when the
// list is empty or every entry is null, which RunAndUndo turns into a stopped sequence.
template <typename T>
T* Pick(const std::vector<std::unique_ptr<T>>& list, std::mt19937& random)
{
  std::vector<T*> live;
  for (const auto& x : list)
    if (x)
      live.push_back(x.get());
  return live.empty() ? nullptr : live[random() % live.size()];
}

int Below(int n, std::mt19937& random)
{
  // Gives 0 to n-1, and 0 when n is 0 or less. A command on an instrument with no splits still
  // gets an index: Below(0, r) is 0 without drawing from the generator.
  return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n));
}

// The thirteen generator numbers that the random generator commands choose from with Below(13, r).
// The count in those calls must match the length of this array.
const int PlainGens[] = {5, 8, 9, 17, 21, 34, 36, 38, 48, 51, 52, 56, 58};

// Selections are made before the state is taken, as the editor does.
const std::vector<TCommand>& Commands()
{
  // Built once on first use. The lambdas read the current preset, instrument and sample that
  // RunAndUndo selects just before each state is saved.
  static const std::vector<TCommand> commands = {
      {"set split generator", UndoEditInstr,
       [](TSf2Riff&, TSf2Riff&, std::mt19937& r) {
         SetIGENValue(CurrentInstrument, Below(CurrentInstrument->numSplits(), r), PlainGens[Below(13, r)],
                      static_cast<uint16_t>(Below(2000, r)));
       }},
      {"delete split generator", UndoEditSplit,
       [](TSf2Riff&, TSf2Riff&, std::mt19937& r) {
         DelIGENValue(CurrentInstrument, Below(CurrentInstrument->numSplits(), r), PlainGens[Below(13, r)]);
       }},
      {"set layer generator", UndoEditPreset,
       [](TSf2Riff&, TSf2Riff&, std::mt19937& r) {
         SetPGENValue(CurrentPreset, Below(CurrentPreset->numLayers(), r), PlainGens[Below(13, r)],
                      static_cast<uint16_t>(Below(500, r)));
       }},
      {"add layer", UndoEditLayer,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) { AddLayer(CurrentPreset, Pick(bank.AllInsts, r)); }},
      {"delete layer", UndoEditLayer,
       [](TSf2Riff&, TSf2Riff&, std::mt19937& r) { DeleteLayer(CurrentPreset, Below(CurrentPreset->numLayers(), r)); }},
      {"new split", UndoEditSplit,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) { CreateNewSplit(CurrentInstrument, Pick(bank.AllSamples, r)); }},
      {"paste split in the bank", UndoEditSplit,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) {
         RInstData from = Pick(bank.AllInsts, r);
         PasteSplit(from, CurrentInstrument, Below(from->numSplits(), r), true);
       }},
      {"paste split with a new sample", UndoPasteInstr,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) {
         RInstData from = Pick(bank.AllInsts, r), to = Pick(bank.AllInsts, r);
         PasteSplit(from, to, Below(from->numSplits(), r), false);
       }},
      {"new preset", UndoNewPreset,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) {
         int b = 0, p = 0;
         // Only adds a preset when a free bank and preset number were found; they are written into
         // b and p.
         if (bank.FindFreePresetNumber(b, p))
           AddNewPreset(bank, "Fresh", b, p);
       }},
      {"new instrument", UndoNewInstr,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) { AddNewInstrument(bank, "Fresh", true); }},
      {"rename instrument", UndoEditInstr,
       [](TSf2Riff&, TSf2Riff&, std::mt19937&) { ChangeInstruName(CurrentInstrument, "Renamed"); }},
      {"rename sample", UndoEditSample,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) { ChangeSampleName(bank, CurrentSample, "Renamed"); }},
      {"renumber preset", UndoEditPreset,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) {
         int b = 0, p = 0;
         if (bank.FindFreePresetNumber(b, p))
           ChangePresetNumber(bank, CurrentPreset->Bank, CurrentPreset->Preset, p, b);
       }},
      {"delete preset", UndoDelPreset,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) { DeletePreset(Pick(bank.AllPresets, r)); }},
      {"delete instrument", UndoDelInstr,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) { DeleteInstrument(Pick(bank.AllInsts, r), r() % 2 == 0); }},
      {"delete sample", UndoDelSample,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) { DeleteSample(bank, Pick(bank.AllSamples, r), r() % 2 == 0); }},
      {"purge", UndoPurgeUnused,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) {
         int i = 0, s = 0;
         // The two counts are outputs that are not checked.
         PurgeUnusedItems(bank, i, s);
       }},
      {"common values", UndoEditAllInstr,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) { MoveCommonValuesToGlobal(bank, nullptr, -1); }},
      {"stereo links", UndoEditSamples,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) {
         int count = 0;
         FindStereoLinks(bank, nullptr, count, nullptr, nullptr);
       }},
      {"preset volumes", UndoEditAllPresets,
       [](TSf2Riff& bank, TSf2Riff&, std::mt19937& r) {
         // Below(7, r) - 3 gives a volume from -3 to 3: a draw of 0 gives -3 and 6 gives 3. The
         // volume goes on a random preset, while the apply call is given the current one.
         Pick(bank.AllPresets, r)->PresetVolume = static_cast<int8_t>(Below(7, r) - 3);
         bank.ApplyPresetVolumes(false, CurrentPreset->Bank, CurrentPreset->Preset);
       }},
      {"edit info", UndoEditInfo, [](TSf2Riff& bank, TSf2Riff&, std::mt19937&) { bank.ICOP = "Typed over"; }},
      {"copy instrument from another bank", UndoPasteInstr,
       [](TSf2Riff& bank, TSf2Riff& other, std::mt19937& r) {
         bool same = false;
         // The instrument comes from the other bank, so the copy brings items in from outside;
         // same is only an output.
         CopyInstrument(bank, Pick(other.AllInsts, r), r() % 2 == 0, true, same);
       }},
  };
  return commands;
}

// Runs random commands, each after its undo state, then undoes them all (and with redo, redoes them
// all and undoes them again); true when the commands had changed the bank before the undo.
bool RunAndUndo(TSf2Riff& bank, TSf2Riff& other, uint32_t seed, int steps, const std::string& before, bool redo)
{
  // One seed fixes every choice below, so a failing sequence replays the same way from its
  // sequence number.
  std::mt19937 random(seed);
  int taken = 0;
  // states[i] holds the bank before command i. The entry added after the loop holds the bank after
  // the last command, so there are taken + 1 entries.
  std::vector<std::pair<const char*, std::string>> states;  // each command and the bank before it
  for (int step = 0; step < steps; ++step) {
    // Stops once a list is empty, since Pick would then return nullptr and the commands
    // dereference the current items.
    if (bank.AllPresets.empty() || bank.AllInsts.empty() || bank.AllSamples.empty())
      break;
    const TCommand& c = Commands()[random() % Commands().size()];
    CurrentPreset = Pick(bank.AllPresets, random);
    CurrentInstrument = Pick(bank.AllInsts, random);
    CurrentSample = Pick(bank.AllSamples, random);
    if (!CurrentPreset || !CurrentInstrument || !CurrentSample)
      break;
    // The snapshot comes before SaveUndoState so that it records exactly what the undo must give
    // back.
    states.emplace_back(c.Name, Snapshot(bank));
    EXPECT_TRUE(SaveUndoState(bank, c.Kind)) << c.Name;
    ++taken;
    c.Run(bank, other, random);
  }
  states.emplace_back("end", Snapshot(bank));
  // A sequence whose commands cancel each other out counts as unchanged, which the caller's count
  // then reports.
  const bool changed = Snapshot(bank) != before;
  // Every single undo must give back the bank as it was before its command, not only the last one.
  auto undoAll = [&] {
    // Undo i must give back states[taken - 1 - i]: with taken 3, the undos give states[2],
    // states[1] and states[0] in turn. The loop stops at the first mismatch, so one fault does not
    // produce a failure for every later step.
    for (int i = 0; i < taken; ++i) {
      RestoreUndoState(bank);
      const auto& [name, expected] = states[static_cast<size_t>(taken - 1 - i)];
      EXPECT_EQ(Snapshot(bank), expected) << "undo of " << name;
      if (Snapshot(bank) != expected)
        return;
    }
    // After as many undos as states taken, the undo list must be empty, so a command that pushed a
    // state of its own is caught here.
    EXPECT_TRUE(bank.UndoStates.empty());
  };
  undoAll();
  if (redo) {
    // Every redo gives back the bank as it was after its command.
    for (int i = 0; i < taken; ++i) {
      // Redo i must give back states[i + 1], the bank after command i; the first redo gives
      // states[1]. The message names the command being redone.
      RestoreRedoState(bank);
      EXPECT_EQ(Snapshot(bank), states[static_cast<size_t>(i) + 1].second) << "redo of " << states[static_cast<size_t>(i)].first;
      if (Snapshot(bank) != states[static_cast<size_t>(i) + 1].second)
        return changed;
    }
    EXPECT_TRUE(bank.RedoStates.empty());
    // The undo list rebuilt by the redos is undone once more, so the bank must end as it began
    // either way.
    undoAll();
  }
  return changed;
}

}  // namespace

TEST(Undo, EdgeCases)
{
  TRecordingInterface ui;
  auto bank = Load(UndoBank());
  CurrentPreset = nullptr;
  // With no current preset, a preset state is refused and nothing is pushed.
  EXPECT_FALSE(SaveUndoState(*bank, UndoEditPreset));
  EXPECT_TRUE(bank->UndoStates.empty());

  // Renaming a sample, undone, brings the old name back but keeps wave data edited in memory.
  RSampleData s = bank->GetRSampleData(3, true);
  // The edited point is not in the sample file, so it survives only if the restore leaves the
  // in-memory wave alone.
  s->Wave[5] = 1234;
  s->wChanged = true;
  CurrentSample = s;
  ASSERT_TRUE(SaveUndoState(*bank, UndoEditSample));
  ChangeSampleName(*bank, s, "New name");
  RestoreUndoState(*bank);
  EXPECT_EQ(s->SName, "Three");
  EXPECT_EQ(s->Wave[5], 1234);

  // ...an edit of the points comes back with the header the state holds...
  ASSERT_TRUE(SaveUndoState(*bank, UndoEditSample));
  s->NumSamples = 10;
  s->Wave.resize(10);
  RestoreUndoState(*bank);
  // 100 is this sample's point count as loaded; the restore takes it from the state's header, not
  // from the shortened Wave.
  EXPECT_EQ(s->NumSamples, 100u);
  ASSERT_EQ(s->Wave.size(), 100u);
  EXPECT_EQ(s->Wave[5], 1234);

  // ...and a cache of another length than the restored header is dropped, not read past its end.
  s->Wave.clear();
  ASSERT_TRUE(SaveUndoState(*bank, UndoEditSample));  // a state taken while no points were loaded
  s->NumSamples = 10;
  s->Wave.assign(10, 7);
  RestoreUndoState(*bank);
  EXPECT_EQ(s->NumSamples, 100u);
  EXPECT_TRUE(s->Wave.empty());

  // Undoing all samples keeps unsaved wave edits of samples the command did not touch.
  RSampleData edited = bank->GetRSampleData(0, true);
  edited->Wave[0] = -77;
  edited->wChanged = true;
  // The state for a sample deletion covers every sample, which is why the untouched sample 0 is
  // checked.
  ASSERT_TRUE(SaveUndoState(*bank, UndoDelSample));
  DeleteSample(*bank, bank->GetRSampleData(3), true);
  RestoreUndoState(*bank);
  ASSERT_EQ(bank->NumWavSamples(), 4);
  EXPECT_EQ(bank->GetRSampleData(0)->Wave[0], -77);
  EXPECT_TRUE(bank->GetRSampleData(0)->wChanged);

  ASSERT_TRUE(SaveUndoState(*bank, UndoEditInfo));
  bank->ICOP = "Mine";
  RestoreUndoState(*bank);
  EXPECT_EQ(bank->ICOP, "");

  // A selected-instrument state put into another instrument is refused.
  CurrentInstrument = bank->GetRInstData(1);
  ASSERT_TRUE(SaveUndoState(*bank, UndoEditInstr));
  // Changing the instrument's own index makes it no longer match the instrument the state was
  // taken from.
  bank->GetRInstData(1)->IIndx = 7;
  RestoreUndoState(*bank);
  ASSERT_FALSE(ui.Messages.empty());
  // The refusal is reported through the recording interface, not by a return value.
  EXPECT_EQ(ui.Messages.back().Text, "Error in RestoreSelInstr");
}

TEST(Undo, DeletionsWithPackUndoneTwiceInARow)
{
  auto bank = Load(UndoBank());
  const std::string before = Snapshot(*bank);
  RInstData stereo = bank->GetRInstData(1);
  // Each deletion, made with the true flag the test name refers to as pack, gets its own state.
  // The second state is therefore taken from a bank already renumbered by the first, and two undos
  // in a row must pass through it back to the original.
  ASSERT_TRUE(SaveUndoState(*bank, UndoDelInstr));
  DeleteInstrument(bank->GetRInstData(0), true);
  ASSERT_TRUE(SaveUndoState(*bank, UndoDelInstr));
  DeleteInstrument(stereo, true);
  EXPECT_EQ(bank->AllPresets[2]->Layers[1].instData, bank->GetRInstData(0));  // "Third", now number 0
  RestoreUndoState(*bank);
  RestoreUndoState(*bank);
  EXPECT_EQ(Snapshot(*bank), before);
  // Beyond the snapshot, these pointer checks make sure each reference leads to the object now at
  // that index, not to one freed by the deletions.
  EXPECT_EQ(bank->AllPresets[1]->Layers[1].instData, bank->GetRInstData(1));
  EXPECT_EQ(bank->AllPresets[2]->Layers[1].instData, bank->GetRInstData(2));

  ASSERT_TRUE(SaveUndoState(*bank, UndoDelSample));
  DeleteSample(*bank, bank->GetRSampleData(0), true);
  ASSERT_TRUE(SaveUndoState(*bank, UndoDelSample));
  DeleteSample(*bank, bank->GetRSampleData(0), true);  // Two_L, with its partner
  RestoreUndoState(*bank);
  RestoreUndoState(*bank);
  EXPECT_EQ(Snapshot(*bank), before);
  // After the sample deletions are undone, split references and the pair's SampleLink must point
  // at the restored objects by index.
  EXPECT_EQ(bank->GetRInstData(2)->SplitIGENs[0].iSampleData, nullptr);
  EXPECT_EQ(bank->GetRInstData(1)->SplitIGENs[2].iSampleData, bank->GetRSampleData(2));
  EXPECT_EQ(bank->GetRSampleData(1)->SampleLink, bank->GetRSampleData(2));
}

TEST(Undo, RandomCommandsUndoneLeaveTheBankAsItWasAndRedoneAsTheyMadeIt)
{
  struct TCase {
    std::string Name;
    std::string File;  // empty: the bank built in code
    int Sequences;
    int Steps;
  };
  // The two system banks are read if present. The built one is written below from UndoBank, so all
  // three cases go through the same file loading.
  const TCase cases[] = {
      {"built", "", 60, 25},
      {"FluidR3_GS", "/usr/share/sounds/sf2/FluidR3_GS.sf2", 12, 30},
      {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2", 6, 30},
  };
  TRecordingInterface ui;
  // Every question a command asks is answered yes, so no command stops waiting for a choice.
  ui.Answer = mrYes;
  const std::string built = TestFolder("built.sf2");
  fs::create_directories(fs::path(built).parent_path());
  {
    const std::vector<uint8_t> bytes = UndoBank().Build();
    std::ofstream(built, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Source of the cross-bank copy; it is only read from and never undone.
  auto other = Load(UndoBank());
  for (const TCase& c : cases) {
    const std::string file = c.File.empty() ? built : c.File;
    if (!fs::exists(file)) {
      // A missing system bank is skipped with a note rather than failing.
      std::printf("skipped %s: not installed\n", c.Name.c_str());
      continue;
    }
    SCOPED_TRACE(c.Name);
    // This load gives the reference snapshot and bytes. Each sequence below loads its own copy, so
    // one sequence's edits cannot leak into the next.
    TSf2Riff original(file, true);
    const std::string before = Snapshot(original);
    // The untouched bank, saved once, gives the bytes that every undone bank must save to.
    const std::vector<uint8_t> expected = SavedBytes(original, TestFolder("expected-" + c.Name));
    int changed = 0;
    for (int seq = 0; seq < c.Sequences; ++seq) {
      SCOPED_TRACE(seq);
      TSf2Riff bank(file, true);
      // Seeds are seq * 7919 + 1, so sequence 0 uses 1 and sequence 1 uses 7920. Only the first
      // three sequences also redo and undo again.
      changed += RunAndUndo(bank, *other, static_cast<uint32_t>(seq * 7919 + 1), c.Steps, before, seq < 3);
      ASSERT_EQ(Snapshot(bank), before);
      // Checks the written file as well as the model, so anything saved differently after the undo
      // fails here.
      ASSERT_EQ(SavedBytes(bank, TestFolder("undone-" + c.Name)), expected);
    }
    EXPECT_EQ(changed, c.Sequences);  // every sequence really changed the bank before it was undone
  }
  // The current selections point into banks destroyed during the loop, so they are cleared before
  // another test can read them.
  CurrentPreset = nullptr;
  CurrentInstrument = nullptr;
  CurrentSample = nullptr;
  fs::remove_all(fs::path(built).parent_path());
}
