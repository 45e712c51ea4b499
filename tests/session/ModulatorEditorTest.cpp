// The modulator editors: their lists, curve names and drawings, the status of the modulator in the
// controls, and Add / Update / Delete with their undo states at split and layer level.
#include "ZoneFixture.h"

#include "ModulatorEditor.h"
#include "ModulatorTexts.h"
#include "VoiceParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace zelto;
using namespace zelto::test;

// The list has 118 entries: seven plain sources, a separator at item 7, then controllers from item
// 8. Each controller's value is 128 plus its number, so "#1 Mod Wheel" is 129 and "#119" is 247.
TEST(ModulatorLists, SourceListHas118ItemsWithItsSeparatorAndControllers)
{
  const auto& items = ModSourceItems();
  ASSERT_EQ(items.size(), 118u);
  const struct {
    size_t Item;
    const char* Text;
    int Value;
  } cases[] = {{0, "No control", 0},
               {1, "Note ON Velocity", 2},
               {2, "Note ON Key #", 3},
               {6, "MIDI Pitch Sensitivity", 16},
               {7, "-------- MIDI Controllers --------", 0},
               {8, "#1 Mod Wheel (coarse)", 129},
               {117, "#119 ", 247}};
  for (const auto& c : cases) {
    EXPECT_EQ(items[c.Item].Value, c.Value) << c.Item;
    // rfind(text, 0) == 0 holds only when the entry starts with the expected text, so "#119 "
    // matches whatever name follows the number.
    EXPECT_EQ(items[c.Item].Text.rfind(c.Text, 0), 0u) << items[c.Item].Text;
  }
  // These nine controllers have no entry, so GetController returns 0 for them. With them left out,
  // controllers 1 to 119 fill the 110 items 8 to 117.
  for (int left : {6, 32, 33, 38, 63, 98, 99, 100, 101})
    EXPECT_EQ(GetController(items, 128 + left), 0) << left;
  // Controller 7 sits at item 13 rather than 14 because controller 6 has no entry.
  EXPECT_EQ(GetController(items, 128 + 7), 13);
  // Choosing the separator moves the selection to the item after it, the first controller. An
  // ordinary item resolves to itself.
  EXPECT_EQ(ResolveSourceItem(SourceSeparatorItem), 8);
  EXPECT_EQ(ResolveSourceItem(3), 3);
}

TEST(ModulatorLists, TargetListsAndTheNonRealTimeSeparator)
{
  const auto& page = ModTargetItems(true);
  const auto& layer = ModTargetItems(false);
  // The page list holds "No operation", 31 targets, the "NOT REAL TIME" separator and four more
  // targets. The layer list has 32 entries.
  EXPECT_EQ(page.size(), 1u + 31u + 1u + 4u);
  EXPECT_EQ(layer.size(), 32u);
  EXPECT_EQ(page[0].Text, "No operation");
  EXPECT_EQ(page[0].Value, 59);
  EXPECT_EQ(page[static_cast<size_t>(NotRealTimeItem())].Text, "=== NOT REAL TIME ===");
  // As with the source separator, picking the non-real-time separator resolves to another item,
  // here one whose generator value is 0.
  const int next = ResolveTargetItem(NotRealTimeItem(), true);
  EXPECT_EQ(page[static_cast<size_t>(next)].Value, 0);
  // Generator 12 has no entry in the layer list, which is reported as -1.
  EXPECT_EQ(TargetItemOf(12, false), -1);
  EXPECT_EQ(layer[static_cast<size_t>(TargetItemOf(6, false))].Text, "Vib LFO->Pitch (c)");
}

TEST(ModulatorLists, FuncNamesOfEveryCurveCode)
{
  const char* names[16] = {"Linear: Positive Unipolar",  "Linear: Negative Unipolar",  "Linear: Positive Bipolar",
                           "Linear: Negative Bipolar",   "Concave: Positive Unipolar", "Concave: Negative Unipolar",
                           "Concave: Positive Bipolar",  "Concave: Negative Bipolar",  "Convex: Positive Unipolar",
                           "Convex: Negative Unipolar",  "Convex: Positive Bipolar",   "Convex: Negative Bipolar",
                           "Switch: Positive Unipolar",  "Switch: Negative Unipolar",  "Switch: Positive Bipolar",
                           "Switch: Negative Bipolar"};
  // Following the table's order, the code's two low bits choose direction and polarity and the
  // next two choose the shape: code 6 is Concave, Positive, Bipolar.
  for (uint8_t c = 0; c < 16; ++c)
    EXPECT_EQ(CurveName(c), names[c]);
  // GetFuncName takes the shape type on its own; type 7 lies past the named shapes and falls back
  // to Switch.
  EXPECT_EQ(GetFuncName(7, 0, 0), "Switch: Positive Unipolar");  // any other type is a switch
}

TEST(ModulatorLists, EntryTextsStatusAndDefaults)
{
  // Amount, target generator, first source and first curve come first, as the saved-record check
  // in the split test confirms. Source 13 is channel pressure, as the main text shows.
  const TCCModulator pressure{50, 6, 13, 0, 0, 0};
  const TModEntryTexts t = ModulatorEntryTexts(pressure, true);
  EXPECT_EQ(t.Main, "'MIDI Channel pressure' to 'Vib LFO->Pitch (c)', Amount=50");
  // With no secondary source the text names "No control" and the second curve stays hidden.
  EXPECT_EQ(t.Secondary, " SEC: 'No control'");
  EXPECT_FALSE(t.ShowCurve2);
  EXPECT_TRUE(IsDefaultModulator(pressure));
  // This is the CC7 record checked in the split test, but with amount 0, and it still counts as
  // default. The next record changes only the curve from 5 to 4, and that is enough to lose the
  // default status.
  EXPECT_TRUE(IsDefaultModulator({0, 48, 135, 5, 0, 0}));  // the amount does not count
  EXPECT_FALSE(IsDefaultModulator({960, 48, 135, 4, 0, 0}));
  // The status joins the list part and the default part with no space between them. An existing
  // non-default modulator leaves "Exists. " with its trailing space.
  EXPECT_EQ(ModulatorStatusText(false, true), "Not in list.Default modulator.");
  EXPECT_EQ(ModulatorStatusText(true, false), "Exists. ");
}

TEST(ModulatorLists, CurveDrawingsFollowTheirShapes)
{
  // In a 60 by 50 box the drawing keeps a 10-pixel margin: x runs from 10 to 50, and y runs from
  // 40 at the bottom to 10 at the top.
  const int w = 60, h = 50;
  const TCurveDrawing lin = CurveDrawing(0, w, h);
  EXPECT_EQ(lin.Curve, (std::vector<TPointI>{{10, 40}, {50, 10}}));
  EXPECT_EQ(lin.Axes[0][0].X, 10);
  const TCurveDrawing bip = CurveDrawing(3, w, h);
  // A bipolar curve puts its vertical axis at the middle, x = 30, instead of at the left margin.
  EXPECT_EQ(bip.Axes[0][0].X, w / 2);
  EXPECT_EQ(bip.Curve, (std::vector<TPointI>{{10, 10}, {50, 40}}));
  // The switch curves step at the middle, x = 30. The positive one sits at y 39 while low, while
  // the negative one spans the full 10 to 40.
  EXPECT_EQ(CurveDrawing(12, w, h).Curve, (std::vector<TPointI>{{10, 39}, {30, 39}, {30, 10}, {50, 10}}));
  EXPECT_EQ(CurveDrawing(15, w, h).Curve, (std::vector<TPointI>{{10, 10}, {30, 10}, {30, 40}, {50, 40}}));
  // Concave curves stay low at the middle, convex ones high; negative ones fall; the concave bipolar
  // ones start at x = 0.
  const struct {
    uint8_t Code;
    size_t Points;
    int MidY;  // y at the middle point, against the straight line's 25
    bool Rising;
  } cases[] = {{4, 127, 32, true}, {5, 127, 32, false}, {8, 127, 14, true}, {9, 127, 18, false},
               {6, 128, 25, true}, {11, 127, 25, false}};
  for (const auto& c : cases) {
    const TCurveDrawing d = CurveDrawing(c.Code, w, h);
    ASSERT_EQ(d.Curve.size(), c.Points) << int(c.Code);
    // With w = 60, lround(40 / 127.0) is 0, so both branches expect the first point at x = 10.
    EXPECT_EQ(d.Curve.front().X, c.Points == 128 ? 10 : 10 + static_cast<int>(std::lround(40 / 127.0)));
    EXPECT_EQ(d.Curve.back().X, 50);
    // A 2-pixel tolerance applies. Concave codes sit near y 32, which is lower on screen than the
    // straight line's 25; convex codes sit near 14 to 18; the bipolar ones pass through 25.
    EXPECT_NEAR(d.Curve[c.Points / 2].Y, c.MidY, 2) << int(c.Code);
    // Screen y grows downward, so a last y smaller than the first y means the curve rises.
    EXPECT_EQ(d.Curve.back().Y < d.Curve.front().Y, c.Rising) << int(c.Code);
  }
}

TEST(ModulatorLists, TargetValueReachesThePanelOnlyForTheShownTarget)
{
  // Each of the four changes below hides the value on its own. The panel gets the value only with
  // both pages shown, the split fields as set here, and the matching generator, 48.
  TTargetValueView v{true, true, 4, 1, 48};
  EXPECT_TRUE(TargetValueShown(v, 48));
  EXPECT_FALSE(TargetValueShown(v, 8));
  for (auto change : {+[](TTargetValueView& x) { x.ModulatorsPageShown = false; },
                      +[](TTargetValueView& x) { x.InstrumentPageShown = false; },
                      +[](TTargetValueView& x) { x.SplitNr = 4; }, +[](TTargetValueView& x) { x.SplitCount = 0; }}) {
    TTargetValueView o = v;
    change(o);
    EXPECT_FALSE(TargetValueShown(o, 48));
  }
}

namespace {

class ModEditorTest : public ZoneTest {
protected:
  size_t UndoCount() { return S->CurrentDoc()->UndoStates.size(); }
  // Sets the controls to a modulator.
  static void Enter(TModulatorEditor& e, const TCCModulator& m)
  {
    // Each field is mapped to the item that holds it: the target through the page list, the
    // sources through the controller lookup. A source missing from the list therefore becomes item
    // 0, "No control".
    e.SelectTarget(TargetItemOf(m.GenOp, true));
    e.SelectSource(1, GetController(ModSourceItems(), m.Source1));
    e.SelectSource(2, GetController(ModSourceItems(), m.Source2));
    e.SetCurve(1, m.Curve1);
    e.SetCurve(2, m.Curve2);
    e.SetAmount(m.Amount);
  }
};

}  // namespace

TEST_F(ModEditorTest, EmptySplitThenCC7ToAttenuationAddedAsTheSavedRecordSays)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  TModulatorEditor e(*S, TModZone::Split);
  // Split 1 holds no modulators, so the controls show their first items and Update stays disabled.
  e.ShowZone(1);
  EXPECT_EQ(e.Status(), "List is empty");
  EXPECT_EQ(e.TargetItem(), 0);
  EXPECT_EQ(e.Source1Item(), 0);
  EXPECT_EQ(e.CurveCaption(1), "Linear: Positive Unipolar");
  EXPECT_EQ(e.CurvePicture(1), 0);
  EXPECT_FALSE(e.CanUpdate());

  // Curve 5 is concave, negative, unipolar. With source 135 (controller 7) and target 48 this
  // matches a default modulator even with amount 960.
  const TCCModulator cc7{960, 48, 135, 5, 0, 0};
  Enter(e, cc7);
  EXPECT_EQ(e.Status(), "Not in list.Default modulator.");
  EXPECT_TRUE(e.CanAdd());
  const size_t before = UndoCount();
  ASSERT_TRUE(e.Add());
  // Add takes one undo state, so the single Undo below removes the record.
  EXPECT_EQ(UndoCount(), before + 1);
  EXPECT_EQ(e.Status(), "Exists. Default modulator.");
  EXPECT_TRUE(e.CanUpdate() && e.CanDelete() && !e.CanAdd());
  const RInstGenData& split = Keys()->SplitIGENs[1];
  ASSERT_EQ(split.CCModulatorArray.size(), 1u);
  // The count field follows the array, and the instrument is marked changed.
  EXPECT_EQ(split.numIMODS, 1);
  EXPECT_TRUE(Keys()->IChanged);
  const sfModList rec = GetSfMod(split.CCModulatorArray[0]);
  EXPECT_EQ(rec.sfModSrcOper, 0x0587);  // concave, max to min, unipolar, controller 7
  EXPECT_EQ(rec.sfModDestOper, 48);
  EXPECT_EQ(static_cast<int16_t>(rec.modAmount), 960);
  EXPECT_EQ(rec.sfModAmtSrcOper, 0);
  EXPECT_EQ(rec.sfModTransOper, 0);

  S->Undo();
  EXPECT_TRUE(Keys()->SplitIGENs[1].CCModulatorArray.empty());
}

TEST_F(ModEditorTest, AmountAndTargetChangesPickTheModulatorUpdateOverwrites)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  TModulatorEditor e(*S, TModZone::Split);
  e.ShowZone(2);
  // Two modulators go on split 2 with the same source 130 and curve but different targets, 8 and
  // 6. The second one added becomes current.
  Enter(e, {100, 8, 130, 0, 0, 0});
  ASSERT_TRUE(e.Add());
  Enter(e, {200, 6, 130, 0, 0, 0});
  ASSERT_TRUE(e.Add());
  ASSERT_EQ(e.ModIx(), 1);

  // Only the amount: the same modulator, Update writes in place.
  e.SetAmount(300);
  // The amount takes no part in matching, so the controls still name modulator 1 and Update
  // rewrites it in place.
  EXPECT_EQ(e.Status(), "Exists. ");
  EXPECT_TRUE(e.CanUpdate() && !e.CanAdd());
  EXPECT_TRUE(e.SaveQuestionDue());
  ASSERT_TRUE(e.Update());
  EXPECT_EQ(Keys()->SplitIGENs[2].CCModulatorArray[1].Amount, 300);

  // The target of the first one: that one becomes current, Update overwrites it.
  e.SelectTarget(TargetItemOf(8, true));
  EXPECT_EQ(e.ModIx(), 0);
  ASSERT_TRUE(e.Update());
  const auto& list = Keys()->SplitIGENs[2].CCModulatorArray;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Amount, 300);
  EXPECT_EQ(list[1].GenOp, 6);

  // A non-real-time target enables the warning.
  e.SelectTarget(NotRealTimeItem());
  // The separator is never kept as the selection: it resolves to the next item, whose generator
  // value is 0.
  EXPECT_EQ(e.Targets()[static_cast<size_t>(e.TargetItem())].Value, 0);
  EXPECT_TRUE(e.WarningEnabled());

  // Deleting index 0 of two leaves one, current 0; undo brings it back.
  e.ChooseModulator(0);
  ASSERT_TRUE(e.Delete());
  EXPECT_EQ(Keys()->SplitIGENs[2].CCModulatorArray.size(), 1u);
  // After index 0 of two is deleted, the current index stays 0, which now holds the former second
  // modulator.
  EXPECT_EQ(e.ModIx(), 0);
  S->Undo();
  EXPECT_EQ(Keys()->SplitIGENs[2].CCModulatorArray.size(), 2u);

  // A split with fewer modulators shows its first.
  e.ShowZone(3);
  EXPECT_EQ(e.Status(), "List is empty");
}

TEST_F(ModEditorTest, DefaultCopiesAndTheGlobalLayer)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  TModulatorEditor e(*S, TModZone::Split);
  e.ShowZone(1);
  // The default's number picks the record; 5 gives the CC7 one with amount 0, which the split does
  // not yet hold.
  ASSERT_TRUE(e.CanCopyDefault(5));
  ASSERT_TRUE(e.CopyDefault(5, true));
  const auto& list = Keys()->SplitIGENs[1].CCModulatorArray;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (TCCModulator{0, 48, 135, 5, 0, 0}));
  // Once that copy is present it can no longer be copied, and CopyDefault returns false. Default 4
  // is still absent.
  EXPECT_FALSE(e.CanCopyDefault(5));
  EXPECT_FALSE(e.CopyDefault(5, false));
  EXPECT_TRUE(e.CanCopyDefault(4));

  Click(PresetNode("000:000 = Keys"));
  TModulatorEditor layer(*S, TModZone::Layer);
  layer.ShowZone(1);
  ASSERT_NE(layer.List(), nullptr);
  // Layer 1 of the preset already holds a default record.
  EXPECT_EQ(layer.Status(), "Exists. Default modulator.");
  layer.ShowZone(0);
  Enter(layer, {50, 6, 13, 0, 0, 0});
  EXPECT_FALSE(layer.Add());  // the global layer takes nothing here
  EXPECT_TRUE(S->CurrentPresetData()->Layers[0].CCModulatorArray.empty());
  layer.ShowZone(2);
  Enter(layer, {50, 6, 13, 0, 0, 0});
  // An amount above 12000 is clamped in the control before Add uses it.
  layer.SetAmount(20000);
  EXPECT_EQ(layer.Amount(), 12000);
  ASSERT_TRUE(layer.Add());
  // At layer level the count field is numPMods, and the preset rather than the instrument is
  // marked changed.
  EXPECT_EQ(S->CurrentPresetData()->Layers[2].numPMods, 1);
  EXPECT_TRUE(S->CurrentPresetData()->PChanged);
}

TEST_F(ModEditorTest, TargetValuesFromAnotherThreadReachTheListenerOneAtATime)
{
  // The listener only records its calls. The vector is read only after the thread has joined and
  // DrainReports has run.
  std::vector<std::pair<int, std::string>> heard;
  S->SetTargetValueListener([&](int gen, const std::string& text) { heard.emplace_back(gen, text); });
  std::thread audio([] {
    WNoteWaveRec v;
    v.WVolEnv.iHold = -12000;
    SetFilterFc(v, 0, 13500);  // "19912.126958 Hz": the longest text, 15 bytes
    SetAttackVolEnv(v, 0, 0);  // not posted: the first report still waits
  });
  audio.join();
  // Reports from the other thread reach the listener through DrainReports. Only one is there,
  // because the second setter found the first report not yet taken.
  S->DrainReports();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, genInitialFilterFc);
  EXPECT_EQ(heard[0].second, TargetValueText(genInitialFilterFc, AbsCentsToHz(13500)));
  // Taken: the next one goes through; without a listener nothing is posted.
  std::thread([] {
    WNoteWaveRec v;
    SetdelayVolEnv(v, 0, -12000);
  }).join();
  S->DrainReports();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (std::pair<int, std::string>{genDelayVolEnv, "0.0000 sec"}));
  // With an empty listener nothing is posted, so the third setter's value never arrives.
  S->SetTargetValueListener({});
  std::thread([] {
    WNoteWaveRec v;
    SetdelayVolEnv(v, 0, -12000);
  }).join();
  S->DrainReports();
  EXPECT_EQ(heard.size(), 2u);
}
