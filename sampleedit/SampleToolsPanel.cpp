/*
 * Builds the tools panel and turns each control into a call on the shared TWaveEditor. Operations
 * that may change the sample go through the done helper: on success it emits Changed so the page
 * redraws everything, and on failure it only calls Refresh on this panel. Refresh copies the
 * editor's state into the controls with FFilling raised, and the handlers that would write that
 * state back check FFilling first. The page calls SampleShown when a new sample is shown, to
 * preset the stereo boxes, and Refresh after each change.
 */
#include "SampleToolsPanel.h"

#include "AddSilenceDialog.h"
#include "Translation.h"
#include "WaveEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelto {
namespace {

// Returns the widget it was given, so a widget can be created, named and stored in one expression.
template <typename T>
T* Named(T* widget, const char* name)
{
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TSampleToolsPanel::TSampleToolsPanel(TWaveEditor& editor, QWidget* parent) : QWidget(parent), FEditor(editor)
{
  setObjectName("paTools");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("-- Tools --", this));

  auto* analysis = new QHBoxLayout;
  cbShowFFT = Named(new QCheckBox("Frequency spectrum", this), "cbShowFFT");
  logYScale = Named(new QCheckBox("Log Y-scale", this), "logYScale");
  analysis->addWidget(cbShowFFT);
  analysis->addWidget(logYScale);
  layout->addLayout(analysis);
  stFFTData = Named(new QLabel(this), "stFFTData");
  MarkAsData(stFFTData);  // the analysis is not a caption to translate
  layout->addWidget(stFFTData);
  btnSetFFTData = Named(new QPushButton("Set root and correction to calculated  values", this), "btnSetFFTData");
  layout->addWidget(btnSetFFTData);

  auto* grid = new QGridLayout;
  btnAddSilence = Named(new QPushButton("Add silence", this), "btnAddSilence");
  cbAddSilencetoLink = Named(new QCheckBox("To linked stereo sample also", this), "cbAddSilencetoLink");
  btnTrimToLoop = Named(new QPushButton("Trim to loop", this), "btnTrimToLoop");
  cbTrimLinkAlso = Named(new QCheckBox("Trim linked stereo sample also", this), "cbTrimLinkAlso");
  grid->addWidget(btnAddSilence, 0, 0);
  grid->addWidget(cbAddSilencetoLink, 0, 1);
  grid->addWidget(btnTrimToLoop, 1, 0);
  grid->addWidget(cbTrimLinkAlso, 1, 1);
  btnExport = Named(new QPushButton("Export WAV file", this), "btnExport");
  btnExport->setToolTip("Export the sample as an audio file");
  cbSaveStereo = Named(new QCheckBox("Save  stereo pair", this), "cbSaveStereo");
  btnImport = Named(new QPushButton("Import WAV file", this), "btnImport");
  btnImport->setToolTip("Import an audio file to replace this one");
  grid->addWidget(btnExport, 2, 0);
  grid->addWidget(cbSaveStereo, 2, 1);
  grid->addWidget(btnImport, 3, 0);
  layout->addLayout(grid);

  auto* pitch = Named(new QGroupBox("Change pitch", this), "gbPitch");
  auto* pitchLayout = new QGridLayout(pitch);
  spedNewRoot = Named(new QSpinBox(pitch), "spedNewRoot");
  spedNewRoot->setRange(0, 127);
  spedNewCorrection = Named(new QSpinBox(pitch), "spedNewCorrection");
  spedNewCorrection->setRange(-100, 100);
  cbPitchLRLink = Named(new QCheckBox("Apply to the linked stereo sample also", pitch), "cbPitchLRLink");
  btnApplyShift = Named(new QPushButton("Apply change", pitch), "btnApplyShift");
  pitchLayout->addWidget(new QLabel("New root", pitch), 0, 0);
  pitchLayout->addWidget(spedNewRoot, 0, 1);
  pitchLayout->addWidget(new QLabel("Correction", pitch), 0, 2);
  pitchLayout->addWidget(spedNewCorrection, 0, 3);
  pitchLayout->addWidget(cbPitchLRLink, 1, 0, 1, 3);
  pitchLayout->addWidget(btnApplyShift, 1, 3);
  layout->addWidget(pitch);

  auto* rate = Named(new QGroupBox("Sample rate", this), "rgSampleRate");
  auto* rateLayout = new QGridLayout(rate);
  rb44100 = Named(new QRadioButton("44100 Hz", rate), "rb44100");
  rb48000 = Named(new QRadioButton("48000 Hz", rate), "rb48000");
  auto* rates = new QButtonGroup(this);
  rates->addButton(rb44100);
  rates->addButton(rb48000);
  // 44100 is checked before the toggled handler is connected, so this does not set the editor's
  // TargetRate, and Refresh never sets the radio buttons from it.
  rb44100->setChecked(true);
  btnNewSampleRate = Named(new QPushButton("Change this sample only", rate), "btnNewSampleRate");
  btnNewSampleRateAll = Named(new QPushButton("Change all samples", rate), "btnNewSampleRateAll");
  btnNewSampleRateAll->setToolTip("Make all samples have the same rate");
  rateLayout->addWidget(rb44100, 0, 0);
  rateLayout->addWidget(rb48000, 1, 0);
  rateLayout->addWidget(btnNewSampleRate, 0, 1);
  rateLayout->addWidget(btnNewSampleRateAll, 1, 1);
  layout->addWidget(rate);
  layout->addStretch();

  // On success the page's ShowState refreshes this panel too, through FTools->Refresh. On failure,
  // Refresh alone restores controls such as checkboxes the user just toggled.
  auto done = [this](bool changed) {
    if (changed)
      emit Changed();
    else
      Refresh();
  };
  // Refresh calls setChecked on this box, so it is guarded. ShowSpectrum's result then decides
  // between a full redraw and a panel refresh.
  connect(cbShowFFT, &QCheckBox::toggled, this, [this, done](bool on) {
    if (FFilling == 0)
      done(FEditor.ShowSpectrum(on));
  });
  // Only the drawing depends on the log scale, so Changed is emitted directly instead of going
  // through done.
  connect(logYScale, &QCheckBox::toggled, this, [this](bool on) {
    FEditor.LogYScale = on;
    emit Changed();
  });
  connect(btnSetFFTData, &QPushButton::clicked, this, [this, done] { done(FEditor.TakeAnalysedRoot()); });
  connect(btnAddSilence, &QPushButton::clicked, this, [this, done] {
    // The dialog is modal. Its place, length and loop choice are read only after Accept, so Cancel
    // changes nothing.
    TAddSilenceDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
      done(FEditor.AddSilence(dialog.Place(), dialog.Frames(), dialog.Loop(), Linked(cbAddSilencetoLink)));
  });
  connect(btnTrimToLoop, &QPushButton::clicked, this, [this, done] { done(FEditor.TrimToLoop(Linked(cbTrimLinkAlso))); });
  // Guarded because Refresh writes NewRoot into this box. After the value is stored, Refresh
  // updates the Apply change button from ApplyShiftEnabled.
  connect(spedNewRoot, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (FFilling == 0) {
      FEditor.NewRoot = v;
      Refresh();
    }
  });
  connect(spedNewCorrection, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (FFilling == 0) {
      FEditor.NewCorrection = v;
      Refresh();
    }
  });
  connect(btnApplyShift, &QPushButton::clicked, this, [this, done] { done(FEditor.ChangePitch(Linked(cbPitchLRLink))); });
  // One handler serves both radio buttons: the group is exclusive and has only two buttons, so
  // rb44100 turning off means 48000 was chosen.
  connect(rb44100, &QRadioButton::toggled, this, [this](bool on) {
    FEditor.TargetRate = on ? 44100 : 48000;
    Refresh();
  });
  connect(btnNewSampleRate, &QPushButton::clicked, this, [this, done] { done(FEditor.ChangeSampleRate()); });
  // ChangeAllSampleRates returns a count; any non-zero count is treated as a change.
  connect(btnNewSampleRateAll, &QPushButton::clicked, this, [this, done] { done(FEditor.ChangeAllSampleRates() != 0); });
  // Export leaves the sample as it is, so nothing is redrawn.
  connect(btnExport, &QPushButton::clicked, this, [this] { FEditor.ExportWav(Linked(cbSaveStereo)); });
  connect(btnImport, &QPushButton::clicked, this, [this, done] { done(FEditor.ImportWav()); });
  Refresh();
}

bool TSampleToolsPanel::Linked(const QCheckBox* box) const
{
  // A disabled box, meaning no stereo partner, counts as unchecked even if SampleShown left it
  // checked.
  return box->isEnabled() && box->isChecked();
}

void TSampleToolsPanel::SampleShown()
{
  const bool stereo = FEditor.StereoAvailable();
  // SampleShown decides only whether these boxes are checked; Refresh decides whether they are
  // enabled.
  for (QCheckBox* box : {cbAddSilencetoLink, cbTrimLinkAlso, cbPitchLRLink, cbSaveStereo})
    box->setChecked(stereo);
  Refresh();
}

void TSampleToolsPanel::Refresh()
{
  ++FFilling;
  const TWaveEditor& e = FEditor;
  const bool blank = e.Blank();
  const bool stereo = e.StereoAvailable();
  for (QCheckBox* box : {cbAddSilencetoLink, cbTrimLinkAlso, cbPitchLRLink, cbSaveStereo})
    box->setEnabled(stereo);
  cbShowFFT->setEnabled(e.SpectrumAvailable());
  cbShowFFT->setChecked(e.SpectrumShown());
  // The log-scale box is enabled only while the spectrum is shown, because only the spectrum uses
  // it.
  logYScale->setEnabled(e.SpectrumShown());
  logYScale->setChecked(e.LogYScale);
  stFFTData->setText(QString::fromStdString(e.AnalysisText()));
  // The analysed root can be taken only when the analysis found a peak.
  btnSetFFTData->setEnabled(!blank && e.Analysis().Found());
  for (QPushButton* b : {btnAddSilence, btnExport, btnImport})
    b->setEnabled(!blank);
  btnTrimToLoop->setEnabled(e.TrimToLoopEnabled());
  // These values are set while FFilling is raised, so the handlers above do not store them back.
  spedNewRoot->setValue(e.NewRoot);
  spedNewCorrection->setValue(e.NewCorrection);
  btnApplyShift->setEnabled(e.ApplyShiftEnabled());
  btnNewSampleRate->setEnabled(e.NewRateEnabled());
  btnNewSampleRateAll->setEnabled(!blank);
  --FFilling;
}

}  // namespace zelto
