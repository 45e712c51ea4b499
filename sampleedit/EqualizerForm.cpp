/*
 * Builds the equalizer panel and routes each control to the editor's equalizer state: sliders set
 * band gains, the preset row chooses, saves, removes or flattens presets, and the radio buttons
 * set the normalisation. When a change alters the sound, Process applies the equalizer to the
 * editor and emits Changed so the page redraws. When it alters only the preset list, Refresh
 * repaints every control from the state. FFilling is raised during Refresh, so the sliders'
 * valueChanged handlers ignore the values Refresh puts into them.
 */
#include "EqualizerForm.h"

#include "WaveEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zelto {
namespace {

// Index b in both arrays is also the band number passed to SetGain, so their order must match the
// sliders' left-to-right order.
constexpr const char* BandNames[] = {"tb80Hz", "tb200Hz", "tb500Hz", "tb1250Hz",
                                     "tb2500Hz", "tb5000Hz", "tb10000Hz", "tb15000Hz"};
constexpr const char* BandLabels[] = {"80", "200", "500", "1250", "2500", "5000", "10k", "15k"};

}  // namespace

TEqualizerForm::TEqualizerForm(TWaveEditor& editor, QWidget* parent) : QWidget(parent), FEditor(editor)
{
  setObjectName("paEqualizer");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("-- Equalizer --", this));
  auto* presets = new QHBoxLayout;
  presets->addWidget(new QLabel("Presets", this));
  cbEqualPresets = new QComboBox(this);
  cbEqualPresets->setObjectName("cbEqualPresets");
  presets->addWidget(cbEqualPresets, 1);
  btnAddEqualizer = new QPushButton("+", this);
  btnAddEqualizer->setObjectName("btnAddEqualizer");
  btnAddEqualizer->setToolTip("Add new");
  btnSaveEqualizer = new QPushButton("S", this);
  btnSaveEqualizer->setObjectName("btnSaveEqualizer");
  btnSaveEqualizer->setToolTip("Save");
  btnDelEqualizer = new QPushButton("X", this);
  btnDelEqualizer->setObjectName("btnDelEqualizer");
  btnDelEqualizer->setToolTip("Remove");
  btnFlatEqualizer = new QPushButton("Flat", this);
  btnFlatEqualizer->setObjectName("btnFlatEqualizer");
  for (QPushButton* b : {btnAddEqualizer, btnSaveEqualizer, btnDelEqualizer, btnFlatEqualizer})
    presets->addWidget(b);
  layout->addLayout(presets);

  auto* bands = new QGridLayout;
  bands->addWidget(new QLabel("+15dB", this), 0, 0, Qt::AlignTop);
  bands->addWidget(new QLabel("0dB", this), 1, 0, Qt::AlignVCenter);
  bands->addWidget(new QLabel("-15dB", this), 2, 0, Qt::AlignBottom);
  for (int b = 0; b < 8; ++b) {
    auto* slider = new QSlider(Qt::Vertical, this);
    slider->setObjectName(BandNames[b]);
    slider->setRange(-EqualizerMaxGain, EqualizerMaxGain);
    slider->setTickPosition(QSlider::TicksRight);
    slider->setTickInterval(5);
    slider->setToolTip("0");
    slider->setMinimumHeight(120);
    Trackbars[static_cast<size_t>(b)] = slider;
    bands->addWidget(slider, 0, b + 1, 3, 1, Qt::AlignHCenter);
    auto* label = new QLabel(BandLabels[b], this);
    bands->addWidget(label, 3, b + 1, Qt::AlignHCenter);
    // b and slider are captured by value, so each of the eight lambdas keeps its own band.
    connect(slider, &QSlider::valueChanged, this, [this, b, slider](int value) {
      // Refresh sets every slider's value. Without this guard, each of those calls would write the
      // gain back and reprocess the sample.
      if (FFilling != 0)
        return;
      FEditor.Equalizer.SetGain(b, value);
      slider->setToolTip(QString::number(value));
      // Dragging processes once, when the button is let go.
      if (!slider->isSliderDown())
        Process();
      else
        Refresh();
    });
    // A drag changes gains through valueChanged with the slider down, which only refreshes. The
    // single Process for the drag happens here, once the mouse is released.
    connect(slider, &QSlider::sliderReleased, this, [this] { Process(); });
  }
  layout->addLayout(bands);

  auto* normalize = new QGroupBox("Normalize", this);
  normalize->setObjectName("rgNormalize");
  auto* normalizeLayout = new QVBoxLayout(normalize);
  // Button ids 0 to 2 equal the indices in rgNormalize and are cast straight to TNormalize.
  // Refresh uses the same number in the other direction, so the three orders must agree.
  auto* group = new QButtonGroup(this);
  const char* choices[] = {"None", "Mean value (with clipping)", "Maximum value (no clipping)"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(choices[i], normalize);
    rgNormalize[static_cast<size_t>(i)] = button;
    group->addButton(button, i);
    normalizeLayout->addWidget(button);
  }
  rgNormalize[0]->setChecked(true);
  layout->addWidget(normalize);
  cbApplyEQtoLink = new QCheckBox("Apply equalizer to the stereo linked sample also", this);
  cbApplyEQtoLink->setObjectName("cbApplyEQtoLink");
  cbApplyEQtoLink->setChecked(true);
  layout->addWidget(cbApplyEQtoLink);
  layout->addStretch();

  // The normalisation is only stored here and takes effect at the next Process.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    FEditor.Equalizer.Normalize = static_cast<TNormalize>(id);
  });
  // activated fires only on a user's choice, not on the setCurrentIndex in Refresh. Choose's
  // result decides whether the sound is reprocessed or only the controls are redrawn.
  connect(cbEqualPresets, qOverload<int>(&QComboBox::activated), this, [this](int item) {
    if (FEditor.Equalizer.Choose(item))
      Process();
    else
      Refresh();
  });
  connect(btnFlatEqualizer, &QPushButton::clicked, this, [this] {
    FEditor.Equalizer.Flat();
    Process();
  });
  // Saving changes the preset list, not the gains, so redrawing the controls is enough.
  connect(btnAddEqualizer, &QPushButton::clicked, this, [this] {
    FEditor.Equalizer.Save(true);
    Refresh();
  });
  connect(btnSaveEqualizer, &QPushButton::clicked, this, [this] {
    FEditor.Equalizer.Save(false);
    Refresh();
  });
  connect(btnDelEqualizer, &QPushButton::clicked, this, [this] {
    if (FEditor.Equalizer.Remove())
      Process();
    else
      Refresh();
  });
  Refresh();
}

void TEqualizerForm::Process()
{
  // The link box counts only while it is enabled, that is, while a stereo partner is available. A
  // box left checked but disabled is ignored.
  FEditor.ApplyEqualizer(cbApplyEQtoLink->isEnabled() && cbApplyEQtoLink->isChecked());
  emit Changed();
}

void TEqualizerForm::SampleShown()
{
  // Only the checked state is set here; the Refresh that follows sets whether the box is enabled.
  cbApplyEQtoLink->setChecked(FEditor.StereoAvailable());
  Refresh();
}

void TEqualizerForm::Refresh()
{
  ++FFilling;
  const TEqualizerPanel& eq = FEditor.Equalizer;
  // The combo box is rebuilt from Names on every Refresh, and Selected then picks the current
  // entry.
  cbEqualPresets->clear();
  for (const std::string& name : eq.Names)
    cbEqualPresets->addItem(QString::fromStdString(name));
  cbEqualPresets->setCurrentIndex(eq.Selected);
  for (size_t b = 0; b < Trackbars.size(); ++b) {
    Trackbars[b]->setValue(eq.Gains[b]);
    Trackbars[b]->setToolTip(QString::number(eq.Gains[b]));
    Trackbars[b]->setEnabled(!FEditor.Blank());
  }
  // Normalize must lie in 0 to 2, because it indexes the three radio buttons directly.
  rgNormalize[static_cast<size_t>(eq.Normalize)]->setChecked(true);
  btnSaveEqualizer->setEnabled(eq.SaveEnabled);
  btnDelEqualizer->setEnabled(eq.RemoveEnabled());
  cbApplyEQtoLink->setEnabled(FEditor.StereoAvailable());
  --FFilling;
}

}  // namespace zelto
