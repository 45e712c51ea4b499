// The Sample page's processing tools, each run from its control on a bank built in code, written
// into the bank and undone: the pitch analysis with its spectrum, add silence (the split's start
// offset follows), trim to loop, change pitch, change sample rate (one and all), WAV export and
// import, the equalizer with a stored preset, and the stereo-link tools.
#include "AddSilenceDialog.h"
#include "AppFixture.h"
#include "AssignAudio.h"
#include "EqualizerForm.h"
#include "SampleToolsPanel.h"
#include "ScriptedInterface.h"
#include "Sf2Builder.h"
#include "Sf2Riff.h"
#include "WavBuilder.h"
#include "WaveEdit.h"
#include "WaveEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>

using namespace zelto;
using namespace zelto::test;

namespace {

std::vector<int16_t> Sine(size_t n, double hz, double rate)
{
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
  return v;
}

// "ToneL"/"ToneR": a 440 Hz stereo pair at 22050 Hz, 20000 frames looping 5000..15000; "Flute": a
// mono 32000 Hz sample. The left sample's split starts 300 frames in.
Sf2Builder ToolBank()
{
  Sf2Builder b;
  const auto tone = Sine(20000, 440, 22050);
  for (int i = 0; i < 2; ++i) {
    TBSample s;
    s.Name = i == 0 ? "ToneL" : "ToneR";
    s.Rate = 22050;
    s.Start = b.AddPoints(tone);
    s.End = s.Start + 20000;
    s.StartLoop = s.Start + 5000;
    s.EndLoop = s.Start + 15000;
    s.Type = i == 0 ? leftSample : rightSample;
    s.Link = static_cast<uint16_t>(1 - i);
    b.Samples.push_back(s);
  }
  TBSample flute;
  flute.Name = "Flute";
  flute.Rate = 32000;
  flute.Start = b.AddPoints(Sine(8000, 500, 32000));
  flute.End = flute.Start + 8000;
  flute.StartLoop = flute.Start + 1000;
  flute.EndLoop = flute.Start + 7000;
  b.Samples.push_back(flute);
  b.Instruments.push_back({"Tone", {{{{54, 1}}, {}},
                                    {{{0, 300}, {17, static_cast<uint16_t>(-500)}, {53, 0}}, {}},
                                    {{{17, 500}, {53, 1}}, {}},
                                    {{{53, 2}}, {}}}});
  b.Presets.push_back({"Tone", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

int16_t StartOffset(TSf2Riff& bank)
{
  uint16_t v = 0;
  bank.AllInsts[0]->SplitIGENs[1].GetIGEN(0, v);
  return static_cast<int16_t>(v);
}

}  // namespace

class SampleToolsViewTest : public QObject {
  Q_OBJECT

  TWaveEdit* Open(TKorvanForm& window, TScriptedInterface& ui, TScratch& scratch, const char* name = "ToneL")
  {
    window.resize(1300, 900);
    window.show();
    ui.Files = {scratch.Write("tools.sf2", ToolBank())};
    window.Action("Open1")->trigger();
    Show(window, name);
    return window.findChild<TWaveEdit*>();
  }
  RSampleData Sample(TKorvanForm& window, const char* name)
  {
    for (const auto& s : window.Session().CurrentDoc()->AllSamples)
      if (s->SName.str() == name)
        return s.get();
    return nullptr;
  }
  void Show(TKorvanForm& window, const char* name)
  {
    window.Session().GotoSample(nullptr, Sample(window, name), false, true);
    window.Session().PageChange(dpSample);
  }

private slots:
  void AnalysisSpectrumAndTheRootTakenOver()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TWaveEdit* page = Open(window, ui, scratch);
    TSampleToolsPanel* tools = page->Tools();
    QVERIFY(tools->stFFTData->text().startsWith("69 (A"));
    QVERIFY(tools->cbShowFFT->isEnabled() && !tools->logYScale->isEnabled());
    tools->cbShowFFT->click();
    QVERIFY(page->Editor().SpectrumShown());
    QVERIFY(tools->logYScale->isEnabled());
    tools->logYScale->click();
    QVERIFY(!page->View()->grab().isNull());  // the spectrum paints
    QCOMPARE(page->Editor().ViewStop(), page->Editor().Analysis().FSize);
    tools->cbShowFFT->click();
    QVERIFY(!page->Editor().SpectrumShown());

    QVERIFY(tools->btnSetFFTData->isEnabled());
    tools->btnSetFFTData->click();
    QCOMPARE(tools->spedNewRoot->value(), 69);
    QVERIFY(page->UpdateButton()->isEnabled());
    page->UpdateButton()->click();
    RSampleData left = Sample(window, "ToneL");
    QCOMPARE(left->OriginalKey, 69);
    window.Session().Undo();
    QCOMPARE(Sample(window, "ToneL")->OriginalKey, 60);
  }

  void WorkingCopyToolsSilenceTrimAndEqualizer()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TWaveEdit* page = Open(window, ui, scratch);
    TSf2Riff& bank = *window.Session().CurrentDoc();
    RSampleData left = Sample(window, "ToneL"), right = Sample(window, "ToneR");
    auto* updateWave = page->findChild<QPushButton*>("btnUpdateWave");
    QVERIFY(page->Tools()->cbAddSilencetoLink->isChecked());

    // 100 frames at the beginning, loop moved towards the end, for both channels; the split that
    // started 300 frames in still starts at the same sound.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TAddSilenceDlg*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      QVERIFY(dialog->rbTowardsEnd->isEnabled());
      dialog->edNumSamples->setValue(100);
      dialog->rbTowardsEnd->setChecked(true);
      dialog->accept();
    });
    page->Tools()->btnAddSilence->click();
    QCOMPARE(page->Editor().LoopStart(), 5100);
    QVERIFY(updateWave->isEnabled());
    updateWave->click();
    QCOMPARE(left->NumSamples, 20100u);
    QCOMPARE(right->NumSamples, 20100u);
    QCOMPARE(left->Startloop, 5100u);
    QCOMPARE(right->Endloop, 15100u);
    QCOMPARE(StartOffset(bank), int16_t{400});
    window.Session().Undo();
    QCOMPARE(left->NumSamples, 20000u);
    QCOMPARE(right->NumSamples, 20000u);
    QCOMPARE(StartOffset(bank), int16_t{300});
    QCOMPARE(page->HeaderGrid()->item(hrSize, 1)->text(), QString("20000"));  // the page follows the undo

    // Trim to loop: ten frames after the loop end stay.
    QVERIFY(page->Tools()->btnTrimToLoop->isEnabled());
    page->Tools()->btnTrimToLoop->click();
    updateWave->click();
    QCOMPARE(left->NumSamples, 15010u);
    QCOMPARE(right->NumSamples, 15010u);
    window.Session().Undo();
    QCOMPARE(left->NumSamples, 20000u);

    // The equalizer: +6 dB at 1250 Hz works on the working copy, then into the bank; stored as a preset.
    const std::vector<int16_t> before = left->Wave;
    TEqualizerForm* eq = page->EqualizerPanel();
    eq->Trackbars[3]->setValue(6);
    QVERIFY(updateWave->isEnabled());
    QVERIFY(page->Editor().Frames() != before);
    QVERIFY(eq->btnSaveEqualizer->isEnabled());
    ui.Inputs = {std::string("Bright")};
    eq->btnAddEqualizer->click();
    QCOMPARE(eq->cbEqualPresets->currentText(), QString("Bright"));
    QCOMPARE(ReadEqualizerPreset("Bright").value(), (TEqualizerGains{0, 0, 0, 6, 0, 0, 0, 0}));
    updateWave->click();
    QVERIFY(left->Wave != before);
    window.Session().Undo();
    QVERIFY(left->Wave == before);
    // "Remove" takes the preset out of the settings; "Flat" is chosen again.
    eq->cbEqualPresets->setCurrentIndex(1);
    emit eq->cbEqualPresets->activated(1);
    QVERIFY(eq->btnDelEqualizer->isEnabled());
    eq->btnDelEqualizer->click();
    QCOMPARE(eq->cbEqualPresets->currentText(), QString("Flat"));
    QVERIFY(!ReadEqualizerPreset("Bright"));
  }

  void DocumentToolsPitchRateImportExportWithUndo()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TWaveEdit* page = Open(window, ui, scratch);
    TSampleToolsPanel* tools = page->Tools();
    RSampleData left = Sample(window, "ToneL"), right = Sample(window, "ToneR");

    // Change pitch: a semitone up shortens both channels by 2^(-1/12); the bank changes at once.
    QVERIFY(!tools->btnApplyShift->isEnabled());
    tools->spedNewRoot->setValue(61);
    QVERIFY(tools->btnApplyShift->isEnabled());
    ui.Answers = {mrYes};
    tools->btnApplyShift->click();
    const double g = std::exp2(-1.0 / 12);
    QVERIFY(std::abs(static_cast<double>(left->NumSamples) - 19999 * g - 1) < 6);
    QCOMPARE(right->NumSamples, left->NumSamples);
    QCOMPARE(left->OriginalKey, 61);
    QCOMPARE(left->Startloop, static_cast<uint32_t>(std::lround(5000 * g)));
    window.Session().Undo();
    QCOMPARE(left->NumSamples, 20000u);
    QCOMPARE(left->OriginalKey, 60);

    // This sample's rate (with its partner), then all samples: 22050 -> 44100 doubles the loop.
    QVERIFY(tools->rb44100->isChecked() && tools->btnNewSampleRate->isEnabled());
    tools->btnNewSampleRate->click();
    QCOMPARE(left->SampleRate, 44100u);
    QCOMPARE(right->SampleRate, 44100u);
    QCOMPARE(left->Startloop, 10000u);
    QVERIFY(!tools->btnNewSampleRate->isEnabled());
    window.Session().Undo();
    QCOMPARE(left->SampleRate, 22050u);
    tools->btnNewSampleRateAll->click();
    QCOMPARE(Sample(window, "Flute")->SampleRate, 44100u);
    QCOMPARE(left->SampleRate, 44100u);
    window.Session().Undo();
    QCOMPARE(Sample(window, "Flute")->SampleRate, 32000u);
    QCOMPARE(right->SampleRate, 22050u);

    // Export the pair: 104 bytes of header and 4 bytes a frame; the loop as two cue points.
    QVERIFY(tools->cbSaveStereo->isChecked());
    const std::string exported = scratch.Path("pair.wav");
    ui.Files = {exported};
    tools->btnExport->click();
    QCOMPARE(std::filesystem::file_size(exported), 104u + 20000u * 4);
    // Importing it back is the same data; a mono file of other frames replaces the sample.
    ui.Files = {exported};
    ui.Shown.clear();
    tools->btnImport->click();
    QCOMPARE(ui.Texts(), std::vector<std::string>{"New data is same as old data. Nothing will be changed."});
    WavBuilder wav;
    wav.Rate = 22050;
    wav.Samples16(Sine(12000, 880, 22050));
    ui.Files = {scratch.WriteBytes("new.wav", wav.Build())};
    ui.Shown.clear();
    Show(window, "Flute");
    page->Tools()->btnImport->click();
    RSampleData flute = Sample(window, "Flute");
    QCOMPARE(flute->NumSamples, 12000u);
    QCOMPARE(flute->SampleRate, 22050u);
    QVERIFY(!ui.Shown.empty() && ui.Shown.back().Text.find("New data is different: ") == 0);
    window.Session().Undo();
    QCOMPARE(flute->NumSamples, 8000u);
    QCOMPARE(page->HeaderGrid()->item(hrSize, 1)->text(), QString("8000"));
  }

  void StereoLinkToolsOnTheSampleParametersPage()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TWaveEdit* page = Open(window, ui, scratch);
    auto* find = page->findChild<QPushButton*>("btnFindLink");
    auto* change = page->findChild<QPushButton*>("btnRemoveLink");
    auto* goTo = page->findChild<QPushButton*>("btnGoToLink");
    QVERIFY(goTo->isEnabled());
    goTo->click();
    QCOMPARE(page->Editor().Sample()->SName.str(), std::string("ToneR"));
    Show(window, "ToneL");
    find->click();
    QCOMPARE(page->LinkStatus()->text(), QString("OK"));

    ui.AssignAudio = [](TAssignAudioRequest&) { return aaRemoveLink; };
    change->click();
    QCOMPARE(Sample(window, "ToneL")->SampleLink, nullptr);
    QCOMPARE(Sample(window, "ToneR")->SampleType, monoSample);
    QVERIFY(!goTo->isEnabled());
    window.Session().Undo();
    QCOMPARE(Sample(window, "ToneL")->SampleLink, Sample(window, "ToneR"));
    QVERIFY(goTo->isEnabled());
  }
};

QTEST_MAIN(SampleToolsViewTest)
#include "SampleToolsViewTest.moc"
