// The splits and layers grids without a window: rows, columns, texts, bands and which cells are
// edited; a committed cell stores its amount with one undo state, and Undo restores it.
#include "SessionFixture.h"

#include "GenCatalogue.h"
#include "UndoStates.h"
#include "ZoneFixture.h"
#include "zones/LayersView.h"
#include "zones/SplitsView.h"

using namespace zelto;
using namespace zelto::test;

// Clicking the instrument node fills the splits grid. Row 0 holds the headers, and each
// generator's row is its place in SplitRowGenerators plus one, as SplitRow returns.
TEST_F(ZoneTest, SplitsGridRowsColumnsAndTexts)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  const TZoneGrid g = S->SplitsView().Grid();
  ASSERT_EQ(g.Rows, 42);
  ASSERT_EQ(g.Columns, 6);  // names, defaults, global, three splits
  EXPECT_EQ(g.Corner, "Splits: ");
  // The count includes the global split: "Keys" has three splits of its own, and the text says
  // four.
  EXPECT_EQ(S->SplitsView().SplitCountText(), "4 splits");
  // A split's header is its number and the name of the sample it plays, in the bank's order.
  const std::vector<std::string> header = {"Parameters", "Default", "Global", "1: PianoL", "2: PianoR", "3: Bass"};
  for (int c = 0; c < g.Columns; ++c)
    EXPECT_EQ(g.Text(0, c), header[static_cast<size_t>(c)]);

  struct TCell {
    int Gen, Column;
    const char* Text;
  };
  // Columns run names 0, defaults 1, global 2, then split n at n+2. Amounts are shown scaled: the
  // first split's pan of -500 reads " -50.0" and the global attenuation of 30 reads "   3.0". A
  // split's undefined velocity range shows its effective range in parentheses, and an undefined
  // global value is empty.
  const TCell cells[] = {
      {genKeyRange, 0, "Key Range"},      {genKeyRange, 1, ""},           {genKeyRange, 2, ""},
      {genKeyRange, 3, "60-84"},          {genVelRange, 3, "(0-127)"},    {genVelRange, 2, ""},
      {genPan, 0, "Pan (%)"},             {genPan, 1, "   0.0"},        {genPan, 2, ""},
      {genPan, 3, " -50.0"},              {genPan, 4, "  50.0"},        {genInitialAttenuation, 2, "   3.0"},
      {genAttackVolEnv, 1, " 0.001"},     {genInitialFilterFc, 1, "20005"}, {genScaleTuning, 5, " 100"},
      {genReverbEffectsSend, 0, "Reverb Send (%)"},
  };
  for (const TCell& c : cells) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " column " << c.Column);
    EXPECT_EQ(g.Text(SplitRow(c.Gen), c.Column), c.Text);
  }
  // Values of zones are edited in place; names, defaults and headers are not.
  EXPECT_TRUE(g.Editable(1, 2));
  // Row 41 is the last generator row of the 42, and column 4 is the second split.
  EXPECT_TRUE(g.Editable(41, 4));
  EXPECT_FALSE(g.Editable(1, 1));
  EXPECT_FALSE(g.Editable(0, 3));
  EXPECT_FALSE(g.Editable(5, 0));
  // The bands.
  const std::pair<int, TRgb> bands[] = {{1, {0xFD, 0xFF, 0xE8}},  {4, {0xFD, 0xFF, 0xE8}},  {5, {0xFC, 0xFF, 0xD5}},
                                        {10, {0xF0, 0xDF, 0xD9}}, {12, {0xCD, 0xFE, 0xFD}}, {29, {0xFF, 0xE1, 0xC6}},
                                        {30, {0xFF, 0xE8, 0xFD}}, {37, {0xEA, 0xF1, 0xFF}}, {41, {0xE4, 0xE8, 0xE3}},
                                        {0, {0xFF, 0xFF, 0xFF}}};
  // Rows of one group share a colour, as rows 1 and 4 do; the header row is white.
  for (const auto& [row, colour] : bands)
    EXPECT_EQ(g.Band(row), colour) << "row " << row;
  // Opening an instrument selects its global column.
  EXPECT_EQ(g.SelectedColumn, 2);  // the global split
  // Selecting column 5 makes split 3 current, since a split's column is its number plus two.
  S->SplitsView().SelectCell(3, 5);
  EXPECT_EQ(S->Xsplit(), 3);
  EXPECT_EQ(S->SplitsView().Grid().SelectedColumn, 5);
  // EditText is the text an in-place editor starts with; the global split has no pan, so its text
  // is empty.
  EXPECT_EQ(S->SplitsView().EditText(SplitRow(genPan), 3), " -50.0");
  EXPECT_EQ(S->SplitsView().EditText(SplitRow(genPan), 2), "");

  // An instrument with nothing but its global split shows the global column alone.
  Click(InstNode("Lone"));
  const TZoneGrid lone = S->SplitsView().Grid();
  // Only the names, defaults and global columns remain.
  EXPECT_EQ(lone.Columns, 3);
  EXPECT_EQ(lone.Text(0, 2), "Global");
}

TEST_F(ZoneTest, SplitCellCommitsStoreTheAmountWithOneUndoStateAndUndoRestoresIt)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  struct TCase {
    int Gen, Split;
    const char* Text;
    bool Stored;  // an undo state taken
    bool Defined;
    int Amount;
    const char* Message;
  };
  // Attack "0" is stored as -12000. "0,5" is read with a decimal comma as 0.5 s, which is
  // 1200·log2(0.5) = -1200. A key range packs the low key in the low byte and the high key in the
  // high byte, so "30" means 30-30 and "60-" runs to 127. Pan "80" is 800 tenths, and an empty
  // text undefines the value. Refused texts show their message if they have one. Clearing split
  // 3's undefined root key changes nothing.
  const TCase cases[] = {
      {genAttackVolEnv, 1, "0", true, true, -12000, nullptr},
      {genAttackVolEnv, 1, "0,5", true, true, -1200, nullptr},
      {genKeyRange, 2, "30", true, true, 30 | 30 << 8, nullptr},
      {genKeyRange, 2, "60-", true, true, 60 | 127 << 8, nullptr},
      {genPan, 1, "80", true, true, 800, nullptr},
      {genPan, 1, "", true, false, 0, nullptr},
      {genPan, 1, "-50", false, true, -500, nullptr},  // the value it has: nothing changes
      {genSampleModes, 1, "2", false, false, 0, "Only values 0,1 and 3 allowed"},
      {genAttackVolEnv, 1, "-1", false, false, 0, "Invalid number"},
      {genAttackVolEnv, 1, "soon", false, false, 0, nullptr},
      {genOverridingRootKey, 3, "", false, false, 0, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " split " << c.Split << " \"" << c.Text << "\"");
    TSf2Riff& doc = *S->CurrentDoc();
    // The count is taken before the commit, so each case checks only its own change.
    const size_t states = doc.UndoStates.size();
    // This is a copy, so it keeps the old value after the commit and Undo replace the record.
    const sfInstGenListX before = Keys()->SplitIGENs[static_cast<size_t>(c.Split)].igens[static_cast<size_t>(c.Gen)];
    // The shown text is kept to check that Undo brings back what the grid showed.
    const std::string shown = S->SplitsView().Grid().Text(SplitRow(c.Gen), c.Split + 2);
    Ui.Shown.clear();
    // With the synthesizer marked running, the Stops count shows whether a commit halted playing.
    Synth.IsRunning = true;
    const int stops = Synth.Stops;
    EXPECT_EQ(S->SplitsView().Commit(SplitRow(c.Gen), c.Split + 2, c.Text), c.Stored);
    const sfInstGenListX& after = Keys()->SplitIGENs[static_cast<size_t>(c.Split)].igens[static_cast<size_t>(c.Gen)];
    EXPECT_EQ(doc.UndoStates.size(), states + (c.Stored ? 1 : 0));
    EXPECT_EQ(Synth.Stops, stops) << "an edit of values lets the keyboard play on";
    if (c.Message) {
      EXPECT_EQ(Ui.Texts(), std::vector<std::string>{c.Message});
    } else {
      EXPECT_TRUE(Ui.Shown.empty());
    }
    // A refused or unchanged commit must leave the generator as it was.
    if (!c.Stored) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(after.defined, c.Defined);
    if (c.Defined) {
      EXPECT_EQ(static_cast<int16_t>(after.genAmount), static_cast<int16_t>(c.Amount));
    }
    EXPECT_TRUE(doc.FChanged);
    S->Undo();
    EXPECT_EQ(Keys()->SplitIGENs[static_cast<size_t>(c.Split)].igens[static_cast<size_t>(c.Gen)], before);
    EXPECT_EQ(S->SplitsView().Grid().Text(SplitRow(c.Gen), c.Split + 2), shown);
    // Clicking again puts the splits view back on "Keys" for the next case.
    Click(InstNode("Keys"));
  }
}

TEST_F(ZoneTest, LayersGridKeyRangesOfSplitsFactorsAndCounts)
{
  OpenZoneBank();
  Click(PresetNode("000:000 = Keys"));
  TLayersView& view = S->LayersView();
  TZoneGrid g = view.Grid();
  // Names, global and two layers; the layers grid has no defaults column.
  ASSERT_EQ(g.Rows, 39);
  ASSERT_EQ(g.Columns, 4);
  EXPECT_EQ(g.Corner, "Layers: ");
  // The count includes the global layer.
  EXPECT_EQ(view.LayerCountText(), "3 layers");
  const std::vector<std::string> header = {"Parameters", "Global", "1: Keys", "2: Lone"};
  for (int c = 0; c < g.Columns; ++c)
    EXPECT_EQ(g.Text(0, c), header[static_cast<size_t>(c)]);
  EXPECT_EQ(g.Text(1, 2), "(36-84)");  // the span of the instrument's splits
  EXPECT_EQ(g.Text(1, 3), "36-72");    // the layer's own
  // The global layer has no key range of its own and shows nothing.
  EXPECT_EQ(g.Text(1, 1), "");
  // Preset values read as factors or offsets, as the "(x)" and "(+/-)" headers mark.
  EXPECT_EQ(g.Text(LayerRow(genInitialAttenuation), 1), "1.00");
  EXPECT_EQ(g.Text(LayerRow(genInitialFilterFc), 0), "Filter Frequency (x)");
  EXPECT_EQ(g.Text(LayerRow(genPan), 0), "Pan (+/-)");
  EXPECT_EQ(g.Text(LayerRow(genAttackVolEnv), 0), "Vol Env Attack (x)");
  EXPECT_EQ(g.Band(LayerRow(genOverridingRootKey)), (TRgb{0xFC, 0xFF, 0xD5}));
  EXPECT_EQ(g.Band(LayerRow(genReverbEffectsSend)), (TRgb{0xE4, 0xE8, 0xE3}));
  EXPECT_TRUE(g.Editable(1, 1));
  EXPECT_FALSE(g.Editable(1, 0));
  // Multi-edit is off for the key range row and on for row 2.
  EXPECT_FALSE(view.MultiEditEnabled(1));
  EXPECT_TRUE(view.MultiEditEnabled(2));

  const int velocities = S->View().PlayingVelocityCount;
  // Column 2 is layer 1, the layer of "Keys"; the caption counts its one modulator.
  view.SelectCell(5, 2);
  EXPECT_EQ(view.SelectedLayer(), 1);
  EXPECT_EQ(view.Grid().SelectedColumn, 2);
  EXPECT_EQ(view.ModulatorsCaption(), "Edit modulators (1)");
  EXPECT_EQ(S->View().PlayingVelocity, 100);
  // The keyboards see each velocity given, also the same one again.
  EXPECT_EQ(S->View().PlayingVelocityCount, velocities + 1);
  view.SelectCell(5, 1);
  EXPECT_EQ(S->View().PlayingVelocityCount, velocities + 2);
  view.SelectCell(5, 2);

  // A factor of two in the attack row, and a key range of the layer's own.
  TSf2Riff& doc = *S->CurrentDoc();
  const size_t states = doc.UndoStates.size();
  // In the attack row, a factor of 2 is stored as 1200, that is 1200·log2(2).
  ASSERT_TRUE(view.Commit(LayerRow(genAttackVolEnv), 2, "2"));
  // Row 1 is the key range; the layer's own "40-60" replaces the span shown in parentheses.
  ASSERT_TRUE(view.Commit(1, 2, "40-60"));
  EXPECT_EQ(doc.UndoStates.size(), states + 2);
  RPresetData preset = S->CurrentPresetData();
  EXPECT_EQ(preset->Layers[1].pgens[genAttackVolEnv].genAmount, 1200);
  EXPECT_EQ(preset->Layers[1].keyRan, (TRangeBytes{40, 60}));
  g = view.Grid();
  EXPECT_EQ(g.Text(LayerRow(genAttackVolEnv), 2), "  2.00");
  EXPECT_EQ(g.Text(1, 2), "40-60");
  EXPECT_FALSE(view.Commit(LayerRow(genAttackVolEnv), 2, "2"));  // unchanged: no undo state
  EXPECT_EQ(doc.UndoStates.size(), states + 2);
  // Two undos, one per commit, leave the layer with no attack and no key range, so the span of the
  // splits shows again.
  S->Undo();
  S->Undo();
  preset = S->CurrentPresetData();
  EXPECT_FALSE(preset->Layers[1].pgens[genAttackVolEnv].defined);
  EXPECT_EQ(view.Grid().Text(1, 2), "(36-84)");
}

// WrapHeader splits a header into two lines and measures fit with the given predicate; here fit is
// a character count.
TEST(ZoneGrid, HeadersBreakAfterABlankDashOrUnderscoreBeyondHalfTheText)
{
  struct TCase {
    const char* Text;
    size_t Fits;  // characters that fit
    const char* First;
    const char* Second;
  };
  // "2: Strings-Ensemble" has 19 characters and 15 fit. The dash ends at 11, past half of 19, so
  // the break is there. "1: Violin_Section_Long" has 22 and 12 fit. Its last break in the fitting
  // part ends at 10, which is not past 11, so the text is cut after 12 characters. A text that
  // fits leaves the second line empty.
  const TCase cases[] = {
      {"2: Strings-Ensemble", 15, "2: Strings-", "Ensemble"},
      {"1: Violin_Section_Long", 12, "1: Violin_Se", "ction_Long"},  // the last break lies in the first half
      {"3: Bass", 10, "3: Bass", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto [first, second] = WrapHeader(c.Text, [&](std::string_view s) { return s.size() <= c.Fits; });
    EXPECT_EQ(first, c.First);
    EXPECT_EQ(second, c.Second);
  }
}
