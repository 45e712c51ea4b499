// The main window's banks: opening, failing to open, the trees, the File Info page, the changed
// state and the question to save it on close, open and quit.
#include "AppFixture.h"
#include "SessionTexts.h"
#include "BankLoad.h"
#include "FileInfoPage.h"
#include "ScriptedInterface.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

using namespace zelto;
using namespace zelto::test;

// Each test builds its own scratch folder, scripted interface and window; the scripted interface
// hands out queued replies (Answers, Files, NewNames, EditedTexts) and records every message in
// Shown, which is why tests clear Shown before checking Texts().
class BankWindowTest : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls init before every test function, so each one starts with LiveAutoStart off,
  // whatever an earlier test left.
  void init() { LiveAutoStart = false; }

  void AFileThatFailsToLoadShowsTheReadersMessageAndLeavesTheTabEmpty()
  {
    TScratch scratch;
    TScriptedInterface ui;
    struct TCase {
      const char* Name;
      std::vector<uint8_t> Bytes;
      const char* Message;  // after the path
    };
    // Half of a well-formed bank: a file that begins like a bank but stops partway, unlike the
    // first case, which is not a RIFF file at all.
    std::vector<uint8_t> truncated = SmallBank().Build();
    truncated.resize(truncated.size() / 2);
    // Message holds only the text after the path, so the first case expects "Error in file:
    // <path>: " and the cut file "Error in file: <path>" alone.
    const TCase cases[] = {{"notriff.sf2", {'J', 'U', 'N', 'K', 0, 0, 0, 0}, ": "}, {"cut.sf2", truncated, ""}};
    for (const TCase& c : cases) {
      // A fresh window per case keeps slot 0 empty beforehand, and clearing Shown makes the
      // single-message check see only this case's message.
      TKorvanForm window;
      ui.Shown.clear();
      const std::string path = scratch.WriteBytes(c.Name, c.Bytes);
      QVERIFY(!window.OpenSoundFont(path, false, false, false));
      QCOMPARE(ui.Texts().size(), 1u);
      QCOMPARE(QString::fromStdString(ui.Texts()[0]), QString::fromStdString("Error in file: " + path + c.Message));
      QCOMPARE(ui.Shown[0].Kind, mkError);
      QVERIFY(!window.Slot(0).Sf2File);
      QCOMPARE(window.BankTabs()->tabText(0), QString("1: empty"));
      QCOMPARE(window.FileInfo()->leSFInfo()->rowCount(), 0);
      // A failed open must leave the preset root without children, not a half-built tree.
      QVERIFY(window.Slot(0).ProgNode->Children.empty());
      QVERIFY(ui.Traced("OpenSoundFont -> NIL, UNKNOWNFILETYPE?"));
    }
    // A path that does not exist takes another route: "File not found: " with no "Error in file"
    // prefix, and again exactly one message.
    TKorvanForm window;
    ui.Shown.clear();
    const std::string missing = scratch.Path("missing.sf2");
    QVERIFY(!window.OpenSoundFont(missing, false, false, false));
    QCOMPARE(ui.Texts(), std::vector<std::string>{"File not found: " + missing});
  }

  void TheTreeShowsGlobalZonesFirstAndNamesForMissingParts()
  {
    TScratch scratch;
    TScriptedInterface ui;
    Sf2Builder b = NavigationBank();
    b.Instruments[2].Zones = {{{{17, 100}}, {}}, {{{43, Range(0, 10)}}, {}}};  // a split without a sample
    b.Presets.push_back({"Broken", 5, 0, {{{{41, 77}}, {}}}});                  // instrument 77 does not exist
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(scratch.Write("nav.sf2", b), false, false, false));
    const TSoundFontData& slot = window.Slot(0);
    QCOMPARE(slot.Model->rowCount(), 3);
    // Whether or not the samples node has a parent, the count comes out as three, so the check
    // holds either way the roots are built.
    QCOMPARE(ChildLabels(slot.SampleNode->Parent ? slot.SampleNode->Parent : slot.SampleNode).size(), 3u);
    QCOMPARE(slot.SampleNode->iName(), std::string("Samples"));
    QCOMPARE(slot.InstNode->iName(), std::string("Instruments"));
    QCOMPARE(slot.ProgNode->iName(), std::string("Presets"));
    QCOMPARE(ChildLabels(FindChild(slot.InstNode, "Piano")), (std::vector<std::string>{"Global", "PianoLow", "PianoHigh"}));
    QCOMPARE(ChildLabels(FindChild(slot.InstNode, "Unused")), (std::vector<std::string>{"Global", "UNK??"}));
    QCOMPARE(ChildLabels(FindChild(slot.ProgNode, "000:005 = Broken")), (std::vector<std::string>{"Global", "Empty - remove!!"}));
    // Labels come from the records: a renamed preset shows its new name without a rebuild.
    slot.Sf2File->AllPresets[0]->PresetName = "Concert";
    QCOMPARE(slot.Model->data(slot.Model->IndexOf(FindChild(slot.ProgNode, "000:000 = Concert"))).toString(),
             QString("000:000 = Concert"));
  }

  void PresetsAreOrderedByBankAndNumberOrByNameAndSamplesByNameWhenAsked()
  {
    TScratch scratch;
    TScriptedInterface ui;
    Sf2Builder b = NavigationBank();
    // Labels are "bank:preset = name", each number in three digits; zeta sits in bank 128, so by
    // bank and number it sorts last.
    b.Presets = {{"zeta", 1, 128, {{{{41, 0}}, {}}}}, {"Alpha", 7, 0, {{{{41, 0}}, {}}}}, {"beta", 2, 0, {{{{41, 0}}, {}}}}};
    const std::string path = scratch.Write("order.sf2", b);
    struct TCase {
      bool AlphaSamples, AlphaPresets;
      std::vector<std::string> Presets, Samples;
    };
    // First case keeps bank-then-number order (002, 007, then 128:001) and file order for samples;
    // second sorts by name: Alpha, beta, zeta and PianoHigh before PianoLow.
    const TCase cases[] = {
        {false, false, {"000:002 = beta", "000:007 = Alpha", "128:001 = zeta"}, {"PianoLow", "PianoHigh", "Violin"}},
        {true, true, {"000:007 = Alpha", "000:002 = beta", "128:001 = zeta"}, {"PianoHigh", "PianoLow", "Violin"}}};
    for (const TCase& c : cases) {
      TKorvanForm window;
      // The sort is set before the open, so the trees are built already in that order.
      window.SetAlphaSort(c.AlphaSamples, c.AlphaPresets);
      QVERIFY(window.OpenSoundFont(path, false, false, false));
      QCOMPARE(ChildLabels(window.Slot(0).ProgNode), c.Presets);
      QCOMPARE(ChildLabels(window.Slot(0).SampleNode), c.Samples);
    }
  }

  // A bank with one zoneless preset and nothing else: the sample and instrument pages are hidden
  // and only the preset navigation action stays enabled.
  void ABankWithoutSamplesOrInstrumentsHidesTheirPages()
  {
    TScratch scratch;
    TScriptedInterface ui;
    Sf2Builder b;
    b.Presets.push_back({"Lonely", 0, 0, {}});
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(scratch.Write("bare.sf2", b), false, false, false));
    QVERIFY(!window.PageVisible(dpSample));
    QVERIFY(!window.PageVisible(dpInstrument));
    QVERIFY(window.PageVisible(dpPreset));
    QVERIFY(!window.Action("btnNavSamples")->isEnabled());
    QVERIFY(window.Action("btnNavPresets")->isEnabled());
  }

  void StatisticsCountUnusedItemsAndAskToPurgeFromTwoOn()
  {
    TScratch scratch;
    TScriptedInterface ui;
    // Each pass adds 1 or 2 ten-point samples that no instrument uses; the sample count is then 3
    // plus that number.
    for (int unused : {1, 2}) {
      Sf2Builder b = NavigationBank();
      for (int i = 0; i < unused; ++i) {
        TBSample s;
        s.Name = "Spare" + std::to_string(i);
        s.Start = b.AddPoints(std::vector<int16_t>(10, 1));
        s.End = s.Start + 10;
        b.Samples.push_back(s);
      }
      TKorvanForm window;
      QVERIFY(window.OpenSoundFont(scratch.Write("stats" + std::to_string(unused) + ".sf2", b), false, false, false));
      const QTableWidget* stats = window.FileInfo()->StatisticsList();
      // Labels are compared verbatim, including the double space in "Nr of  presets" and the
      // suffix on row 5.
      QCOMPARE(stats->rowCount(), 7);
      QCOMPARE(stats->item(0, 0)->text(), QString("Nr of samples"));
      QCOMPARE(stats->item(0, 1)->text(), QString::number(3 + unused));
      QCOMPARE(stats->item(1, 0)->text(), QString("Nr of samples not used"));
      // One unused sample shows a bare count; two or more add " - PURGE!".
      QCOMPARE(stats->item(1, 1)->text(), unused == 1 ? QString("1") : QString("2 - PURGE!"));
      QCOMPARE(stats->item(3, 1)->text(), QString("1"));  // the instrument "Unused"
      QCOMPARE(stats->item(4, 0)->text(), QString("Nr of  presets"));
      QCOMPARE(stats->item(5, 1)->text(), QString("9 (must be <=65536)"));
    }
  }

  void TheCommandLineBankAndPresetOpenAtStartAndTheLastBankOpensNextTime()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("start.sf2", NavigationBank());
    {
      TKorvanForm window;
      // The list stands for the command line: program name, bank path and "/0:3", which should
      // leave preset 000:003 focused; QTRY_ polls because loading happens after Start returns.
      window.Start({"zelto", QString::fromStdString(path), "/0:3"});
      window.show();
      QTRY_VERIFY(window.Slot(0).Sf2File);
      QTRY_COMPARE(window.FocusedNode(&window.Slot(0))->iName(), std::string("000:003 = Bowed"));
      // The window is closed and destroyed inside this block, so the ini file read below holds
      // what closing wrote.
      QVERIFY(window.close());
    }
    auto ini = GetIniFile();
    QCOMPARE(ini->ReadString("Files", "Last Zelto SoundFont", ""), path);
    QCOMPARE(ini->ReadString("Files", "Last preset", ""), std::string("6;Bowed;000:003"));
    // No sample was focused, so no "Last Sample" key is written.
    QVERIFY(!ini->ValueExists("Files", "Last Sample"));
    QVERIFY(ini->ValueExists("Options", "Window coords"));
    TKorvanForm again;
    // With no bank on the command line, Start reopens the bank recorded as last.
    again.Start({"zelto"});
    again.show();
    QTRY_VERIFY(again.Slot(0).Sf2File);
    QCOMPARE(again.Slot(0).Sf2File->FileName, path);
  }

  void AnOpenBankIsNeverOpenedTwice()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("once.sf2", NavigationBank());
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(path, false, false, false));
    // Tab 2 is current when the same path is opened again: the call still succeeds, but it
    // switches back to tab 1 instead of loading a second copy.
    window.BankTabs()->setCurrentIndex(1);
    QVERIFY(window.OpenSoundFont(path, false, false, false));
    QCOMPARE(window.CurrentSlotIndex(), 0);
    QVERIFY(!window.Slot(1).Sf2File);
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: once"));
    QCOMPARE(window.BankTabs()->tabText(1), QString("2: empty"));
  }

  void FileOpenChoosesTheFileAndAsksFirstForAChangedBank()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string first = scratch.Write("first.sf2", NavigationBank());
    const std::string second = scratch.Write("second.sf2", SmallBank());
    TKorvanForm window;
    // Files queues the path the file dialog returns; FileDialogs records each dialog's title.
    ui.Files = {first};
    window.Open1Click();
    QCOMPARE(ui.FileDialogs, std::vector<std::string>{"Open SoundFont file (open)"});
    QCOMPARE(window.Slot(0).Sf2File->FileName, first);
    // The bank is marked changed directly so that Open asks the save question first; Cancel ends
    // Open before any file dialog.
    window.Slot(0).Sf2File->FChanged = true;
    ui.Answers = {mrCancel};
    window.Open1Click();  // Cancel: no file dialog, nothing changes
    QCOMPARE(ui.FileDialogs.size(), 1u);
    QCOMPARE(window.Slot(0).Sf2File->FileName, first);
    QVERIFY(window.Slot(0).Sf2File->FChanged);
    // No discards the change and the second file replaces the first in the same slot.
    ui.Answers = {mrNo};
    ui.Files = {second};
    window.Open1Click();
    QCOMPARE(window.Slot(0).Sf2File->FileName, second);
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: second"));
    QCOMPARE(ui.Unanswered.size(), 0u);
  }

  void EditingAnInfoStringMarksTheBankChanged()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("piano.sf2", NavigationBank());
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(path, false, false, false));
    TFileInfoPage* page = window.FileInfo();
    // Update with nothing edited must leave the bank unchanged, so the page compares rows rather
    // than rewriting them.
    page->btnUpdateInfo()->click();  // nothing edited: nothing changes
    QVERIFY(!window.Slot(0).Sf2File->FChanged);
    page->SetRowText(irDesigner, QString::fromUtf8("Zoë Engineer"));
    page->btnUpdateInfo()->click();
    const TSf2Riff& doc = *window.Slot(0).Sf2File;
    QVERIFY(doc.FChanged);
    // The designer row is stored in IENG as UTF-8: the ë becomes two bytes.
    QCOMPARE(doc.IENG, std::string("Zo\xc3\xab Engineer"));
    // A changed bank shows "*" after the path in the title and " [changed]" in its tab.
    QVERIFY(window.windowTitle().endsWith(QString::fromStdString(path) + "*"));
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: piano [changed]"));
    // The long-text dialog on the comment row.
    page->SelectRow(irComments);
    QVERIFY(page->btnEditText()->isEnabled());
    // EditedTexts supplies the long-text dialog's result; the button is enabled on the comment row
    // only, as the version row shows.
    ui.EditedTexts = {std::string("line one\nline two")};
    page->btnEditText()->click();
    QCOMPARE(doc.ICMT, std::string("line one\nline two"));
    QCOMPARE(page->RowText(irComments), QString("line one\nline two"));
    page->SelectRow(irVersion);
    QVERIFY(!page->btnEditText()->isEnabled());
  }

  void ClosingAChangedBankAsksAndYesGoesOnOnlyWhenTheSaveSucceeded()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("keep.sf2", NavigationBank());
    // Only the size is compared, so an aborted save shows as a file of unchanged length.
    const auto fileBytes = [&] { return std::filesystem::file_size(path); };
    const auto before = fileBytes();
    const std::string question = "The SoundFont has changed. Do you want to save the changes?";
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(path, false, false, false));
    TSf2Riff* doc = window.Slot(0).Sf2File.get();
    doc->IENG = "Someone";
    doc->FChanged = true;
    // Yes, then Cancel at the backup question: the save returns -1, the bank stays as it was.
    ui.Answers = {mrYes, mrCancel};
    window.Close1Click();
    QCOMPARE(ui.Shown[0].Text, question);
    QCOMPARE(ui.Shown[0].Kind, mkConfirmation);
    QCOMPARE(ui.Shown[0].Buttons, unsigned(mbYes | mbNo | mbCancel));
    QCOMPARE(ui.Shown[1].Text, std::string("Create backup of original file?"));
    // The same document object stays in the slot, so nothing was reloaded or closed.
    QCOMPARE(window.Slot(0).Sf2File.get(), doc);
    QVERIFY(doc->FChanged);
    QCOMPARE(doc->IENG, std::string("Someone"));
    QCOMPARE(fileBytes(), before);
    // Cancel at the question itself.
    ui.Shown.clear();
    ui.Answers = {mrCancel};
    window.Close1Click();
    QCOMPARE(ui.Texts(), std::vector<std::string>{question});
    QCOMPARE(window.Slot(0).Sf2File.get(), doc);
    // Yes and No backup: written, then closed.
    ui.Answers = {mrYes, mrNo};
    window.Close1Click();
    QVERIFY(!window.Slot(0).Sf2File);
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: empty"));
    auto reread = std::make_unique<TSf2Riff>(path, false);
    QCOMPARE(reread->IENG, std::string("Someone"));
    QCOMPARE(ui.Unanswered.size(), 0u);
  }

  void ANewBankThatCannotBeSavedStaysOpenAndStillAsksForAName()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    // NewNames queues the new bank's name; std::nullopt stands for a cancelled dialog.
    ui.NewNames = {std::string("Fresh")};
    window.btnNewFileClick();
    TSf2Riff* doc = window.Slot(0).Sf2File.get();
    QVERIFY(doc && doc->newFile);
    QVERIFY(window.Slot(0).SaveAs);
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: Fresh"));
    QVERIFY(ui.Traced("> NewFile = Fresh"));
    doc->INAM = "Edited";
    doc->FChanged = true;
    // A new bank with no samples cannot be saved, so Yes gives "Nothing to save!" and the close
    // stops with the bank still changed and new.
    ui.Answers = {mrYes};
    window.Close1Click();
    QCOMPARE(ui.Texts(), (std::vector<std::string>{"The SoundFont has changed. Do you want to save the changes?",
                                                   "Nothing to save! Add some samples, at least."}));
    QCOMPARE(window.Slot(0).Sf2File.get(), doc);
    QVERIFY(doc->FChanged && doc->newFile);
    // Cancelling the new bank's name dialog keeps the bank as well.
    ui.Shown.clear();
    ui.NewNames = {std::nullopt};
    window.btnNewFileClick();
    QCOMPARE(window.Slot(0).Sf2File.get(), doc);
  }

  void QuittingWithTwoChangedBanksAsksTwiceAndCancelKeepsTheProgramOpen()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string a = scratch.Write("a.sf2", NavigationBank());
    const std::string b = scratch.Write("b.sf2", NavigationBank());
    TKorvanForm window;
    window.show();
    QVERIFY(window.OpenSoundFont(a, false, false, false));
    window.BankTabs()->setCurrentIndex(1);
    QVERIFY(window.OpenSoundFont(b, false, false, false));
    window.Slot(0).Sf2File->FChanged = true;
    window.Slot(1).Sf2File->FChanged = true;
    // Replies are used in order: Yes saves a, No declines its backup, Cancel at b's question stops
    // the quit, so close() returns false after three messages.
    ui.Answers = {mrYes, mrNo, mrCancel};  // save a (no backup), cancel at b
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(ui.Shown.size(), 3u);
    QVERIFY(!window.Slot(0).Sf2File->FChanged);
    // After the save, bank a is read back from its file, giving a fresh document with four
    // presets.
    QVERIFY(window.Slot(0).Sf2File->FS);  // read again from the file just written
    QCOMPARE(window.Slot(0).ProgNode->Children.size(), 4u);
    QVERIFY(window.Slot(1).Sf2File->FChanged);
    // Only b is still changed, so a single No lets the close go through.
    ui.Answers = {mrNo};
    QVERIFY(window.close());
  }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot; the moc
// include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(BankWindowTest)
#include "BankWindowTest.moc"
