// The zone editor's pages: every control writes into the session's zone editor and is refilled from
// it, so the rules live without a window.
#include "ZoneEditorPanel.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "GenText.h"
#include "SplitsView.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelto {

namespace {

// A generator's spin: the arrows step by the editor's rules, the text is the value's text (empty
// for the default) and a typed text is read as the splits grid reads it.
class TGenSpin : public QAbstractSpinBox {
public:
  TGenSpin(TZoneEditor& editor, int gen, std::function<void()> changed, QWidget* parent)
      : QAbstractSpinBox(parent), E(editor), Gen(gen), Changed(std::move(changed))
  {
    setObjectName(QString("spGen%1").arg(gen));
    setMinimumWidth(90);
    // On editing finished the text is read the way the splits grid reads it, for this generator. A
    // value or a removal that differs from the pending amount is stored and reported through
    // Changed. Any other parse result is dropped. Show then puts the editor's text back in either
    // case.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
      const TAmountEntry entry = SplitTextToAmount(Gen, lineEdit()->text().toStdString());
      if (entry.Status == asValue || entry.Status == asRemove) {
        // A removal stores the generator's table default, so the spin then shows as a default. A
        // typed value is narrowed to int16_t first.
        const int amount = entry.Status == asRemove ? GenTable[static_cast<size_t>(Gen)].Default : static_cast<int16_t>(entry.Amount);
        // Comparing with the pending amount keeps a re-confirmed, unchanged text from calling
        // Changed.
        if (amount != E.Pending(Gen)) {
          E.SetPending(Gen, amount);
          Changed();
        }
      }
      Show();
    });
  }
  // Calls the editor's Step once per unit of steps, passing the signed count each time. Changed is
  // called even when the editor left the value as it was.
  void stepBy(int steps) override
  {
    for (int i = 0; i < std::abs(steps); ++i)
      E.Step(Gen, steps);
    Show();
    Changed();
  }
  void Show()
  {
    // Text and background both come from the editor. Show is called after each edit here and by
    // the form's fillers.
    lineEdit()->setText(QString::fromStdString(E.ValueText(Gen)));
    // Defaults show empty on grey, set values on white.
    setStyleSheet(E.IsDefaultShown(Gen) ? "background: #d8d8d8" : "background: white");
  }

protected:
  // Both arrows stay enabled whatever the value; any limit is left to the editor's Step.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
  TZoneEditor& E;
  int Gen;
  std::function<void()> Changed;
};

// Every button gets an object name so it can be found by name later.
QPushButton* Button(const char* name, const char* caption, QWidget* parent)
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// The envelope picture: the segments the editor computes, painted as they are.
class TEnvelopePicture : public QWidget {
public:
  // Holds no envelope data of its own: each paint asks the editor for a fresh drawing of Kind.
  TEnvelopePicture(TZoneEditor& editor, QWidget* parent) : QWidget(parent), E(editor)
  {
    setObjectName("pbEnvelope");
    setMinimumSize(260, 120);
  }
  // Which envelope is drawn. The envelope tab switch sets it: ekVolume for the first tab,
  // ekModulation for all others.
  TEnvelopeKind Kind = ekVolume;
  // Called after each paint with the drawing just used, so labels outside the picture show the
  // texts of that same drawing.
  std::function<void(const TEnvelopeDrawing&)> Drawn;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The drawing is asked for one pixel less than the widget in each direction, matching the
    // border drawn above. For example, a 260 by 120 widget gives a 259 by 119 drawing.
    const TEnvelopeDrawing d = E.Drawing(Kind, width() - 1, height() - 1);
    static const QColor colors[] = {Qt::black, Qt::blue, QColor(0, 128, 0), Qt::red, Qt::white};
    for (const TEnvSegment& s : d.Segments) {
      // s.Color indexes the five colours above. Solid segments get a 2-pixel pen; dashed and
      // dotted ones get a 1-pixel pen.
      QPen pen(colors[s.Color]);
      pen.setWidth(s.Style == esSolid ? 2 : 1);
      pen.setStyle(s.Style == esDashed ? Qt::DashLine : s.Style == esDotted ? Qt::DotLine : Qt::SolidLine);
      p.setPen(pen);
      p.drawLine(s.X1, s.Y1, s.X2, s.Y2);
    }
    if (Drawn)
      Drawn(d);
  }

private:
  TZoneEditor& E;
};

// Builds every page first and the split slider after, then calls Refresh. Refresh runs all fillers
// and ShowStates, which touch widgets such as btnApplyAll, pbEnvelope and tbSplit, so it has to
// stay last.
TIgenEditForm::TIgenEditForm(TEditorSession& session, QWidget* parent) : QWidget(parent), S(session), FEditor(session)
{
  setObjectName("IgenEditForm");
  setWindowTitle("Edit Instrument Generators");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  pcPages = new QTabWidget(this);
  pcPages->setObjectName("pcPages");
  pcPages->addTab(BasicPage(), "    Basic    ");
  pcPages->addTab(EnvelopePage(), "  Envelopes ");
  // Kept so Fill can hide the wave page while the global zone is edited.
  tsWave = WavePage();
  pcPages->addTab(tsWave, "Wave data");
  tsModulators = new QWidget(this);
  tsModulators->setObjectName("tsModulators");
  pcPages->addTab(tsModulators, "Modulators");
  pcPages->addTab(CustomPage(), "Custom Features");
  row->addWidget(pcPages, 1);

  auto* slider = new QVBoxLayout;
  slider->addWidget(new QLabel("0", this));
  tbSplit = new QSlider(Qt::Vertical, this);
  tbSplit->setObjectName("tbSplit");
  // Inverted so split 0 sits at the top next to the fixed "0" label, and the highest split at the
  // bottom next to laSplitMax.
  tbSplit->setInvertedAppearance(true);
  // A user move selects the split through the session's splits view rather than the editor, so the
  // grid's selection stays what decides the shown split. Moves made by Fill, or to the split
  // already shown, are ignored.
  connect(tbSplit, &QSlider::valueChanged, this, [this](int split) {
    if (!FFilling && split != FEditor.Split())
      S.SplitsView().SelectCell(0, split + 2);  // as a click into the split's grid column
  });
  slider->addWidget(tbSplit, 1);
  laSplitMax = new QLabel(this);
  laSplitMax->setObjectName("laSplitMax");
  slider->addWidget(laSplitMax);
  row->addLayout(slider);
  Refresh();
}

// Each Apply button is recorded with its group so ShowStates can enable it only while the editor's
// ApplyEnabled holds for that group. The object name carries the group number; for example, group
// 2 gives "btnApply2".
QPushButton* TIgenEditForm::ApplyButton(TZoneGroup group, QWidget* parent)
{
  auto* b = Button(QString("btnApply%1").arg(static_cast<int>(group)).toLatin1().constData(), "Apply", parent);
  connect(b, &QPushButton::clicked, this, [this, group] {
    // Apply does not change the shown values, so only the enabled states are redone, not a full
    // Fill.
    FEditor.Apply(group);
    ShowStates();
  });
  FApplyButtons.push_back({group, b});
  return b;
}

// Lays the spins out two per row, each as a label then a spin, with the button row spanning all
// four columns below them. Every spin gets a filler so Fill redraws it.
QWidget* TIgenEditForm::SpinGroup(const char* caption, TZoneGroup group,
                                  const std::vector<std::pair<const char*, int>>& spins, bool copyPaste,
                                  TEnvelopeKind kind)
{
  auto* box = new QGroupBox(caption, this);
  auto* grid = new QGridLayout(box);
  int r = 0;
  for (const auto& [label, gen] : spins) {
    // Spin r goes to row r/2 and column pair (r%2)*2. For example, the third spin (r = 2) lands in
    // row 1, with its label in column 0 and the spin in column 1.
    grid->addWidget(new QLabel(label, box), r / 2, (r % 2) * 2);
    auto* spin = new TGenSpin(FEditor, gen, [this] { ShowStates(); }, box);
    grid->addWidget(spin, r / 2, (r % 2) * 2 + 1);
    FFillers.push_back([spin] { spin->Show(); });
    ++r;
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ApplyButton(group, box));
  // Only the two envelope tabs ask for Copy and Paste. kind picks their object names and the
  // envelope they copy or paste.
  if (copyPaste) {
    auto* copy = Button(kind == ekVolume ? "btnCopyVolEnv" : "btnCopyModEnv", "Copy", box);
    auto* paste = Button(kind == ekVolume ? "btnPasteVolEnv" : "btnPasteModEnv", "Paste", box);
    connect(copy, &QPushButton::clicked, this, [this, kind] {
      FEditor.CopyEnvelope(kind);
      ShowStates();
    });
    // A paste can change every value of the envelope, so all fillers run here, not just
    // ShowStates.
    connect(paste, &QPushButton::clicked, this, [this, kind] {
      FEditor.PasteEnvelope(kind);
      for (auto& f : FFillers)
        f();
      ShowStates();
    });
    // Paste buttons are kept so ShowStates can enable them from TZoneEditor::CanPaste. That is a
    // static call, so it does not look at this form's editor.
    FPasteButtons.push_back({kind, paste});
    buttons->addWidget(copy);
    buttons->addWidget(paste);
  }
  buttons->addStretch(1);
  // The button row goes below the last spin row. With 8 spins r ends at 8 and the row is 4. With 5
  // spins r ends at 5, the last spin sits in row 2 and the buttons in row 3.
  grid->addLayout(buttons, (r + 1) / 2, 0, 1, 4);
  return box;
}

QWidget* TIgenEditForm::BasicPage()
{
  auto* page = new QWidget(this);
  auto* col = new QHBoxLayout(page);

  auto* keys = new QGroupBox("Keys and Velocity", page);
  gbKeys = keys;
  auto* kg = new QGridLayout(keys);
  // Makes a lo..127 spin. A user edit goes to set and is followed by a full Fill, so the spin and
  // its note label show what the editor kept rather than what was typed. Its filler reads the
  // value back through get and, when a note label is given, shows the key's text.
  const auto rangeBox = [&](const char* name, int lo, int row, int column, std::function<void(int)> set,
                            std::function<int()> get, QLabel* note) {
    auto* spin = new QSpinBox(keys);
    spin->setObjectName(name);
    spin->setRange(lo, 127);
    kg->addWidget(spin, row, column);
    connect(spin, &QSpinBox::valueChanged, this, [this, set](int v) {
      if (!FFilling) {
        set(v);
        Fill();
      }
    });
    FFillers.push_back([spin, get, note, this] {
      spin->setValue(get());
      if (note)
        note->setText(QString::fromStdString(FEditor.KeyText(get())));
    });
  };
  auto* edKeyLo = new QLabel(keys);
  edKeyLo->setObjectName("edKeyLo");
  auto* edKeyHi = new QLabel(keys);
  edKeyHi->setObjectName("edKeyHi");
  kg->addWidget(new QLabel("Key", keys), 0, 0);
  rangeBox("spedKeyLo", 0, 0, 1, [this](int v) { FEditor.SetKeyLo(v); }, [this] { return FEditor.KeyLo(); }, edKeyLo);
  rangeBox("spedKeyHi", 0, 0, 2, [this](int v) { FEditor.SetKeyHi(v); }, [this] { return FEditor.KeyHi(); }, edKeyHi);
  kg->addWidget(edKeyLo, 1, 1);
  kg->addWidget(edKeyHi, 1, 2);
  kg->addWidget(new QLabel("Velocity", keys), 2, 0);
  rangeBox("spedVelLo", 0, 2, 1, [this](int v) { FEditor.SetVelLo(v); }, [this] { return FEditor.VelLo(); }, nullptr);
  // The upper velocity bound starts at 1; the other three boxes start at 0.
  rangeBox("spedVelHi", 1, 2, 2, [this](int v) { FEditor.SetVelHi(v); }, [this] { return FEditor.VelHi(); }, nullptr);
  btnSuggest = Button("btnSuggest", "Suggest a key range", keys);
  btnSuggest->setToolTip("Let Zelto find a suitable range");
  // The editor picks the range, so the whole form is refilled to show the new bounds and key
  // names.
  connect(btnSuggest, &QPushButton::clicked, this, [this] {
    FEditor.SuggestKeyRange();
    Fill();
  });
  kg->addWidget(btnSuggest, 3, 0, 1, 3);
  col->addWidget(keys);

  auto* atten = new QGroupBox("Attenuation and pan", page);
  auto* ag = new QGridLayout(atten);
  auto* tbVolume = new QSlider(Qt::Horizontal, atten);
  tbVolume->setObjectName("tbVolume");
  // The slider works in raw units from 0 to 960, and the text box shows a tenth of that. For
  // example, 125 gives "  12.5" with the %6.1f format.
  tbVolume->setRange(0, 960);
  auto* edVolume = new QLineEdit(atten);
  edVolume->setObjectName("edVolume");
  edVolume->setMaximumWidth(70);
  // A slider move writes the pending attenuation directly. The text is rewritten only while the
  // user is not typing in it, so a move does not overwrite a half-typed entry.
  connect(tbVolume, &QSlider::valueChanged, this, [this, tbVolume, edVolume](int p) {
    if (FFilling)
      return;
    FEditor.SetPending(genInitialAttenuation, p);
    if (!edVolume->hasFocus())
      edVolume->setText(QString::asprintf("%6.1f", p / 10.0));
    tbVolume->setToolTip(QString::fromStdString(FEditor.AttenuationHint()));
    ShowStates();
  });
  // The editor parses the typed text and the whole form is refilled, which also moves the slider.
  // The FFilling test in the slider's handler keeps that move from writing back.
  connect(edVolume, &QLineEdit::editingFinished, this, [this, edVolume] {
    FEditor.TypeAttenuation(edVolume->text().toStdString());
    Fill();
  });
  auto* tbPan = new QSlider(Qt::Horizontal, atten);
  tbPan->setObjectName("tbPan");
  // Pan runs from -500 to 500, and stPan shows GenToStr's text for the value.
  tbPan->setRange(-500, 500);
  auto* stPan = new QLabel(atten);
  stPan->setObjectName("stPan");
  connect(tbPan, &QSlider::valueChanged, this, [this, stPan](int p) {
    if (FFilling)
      return;
    FEditor.SetPending(genPan, p);
    stPan->setText(QString::fromStdString(GenToStr(genPan, static_cast<int16_t>(p))));
    ShowStates();
  });
  auto* center = Button("btnCenter", "Center", atten);
  connect(center, &QPushButton::clicked, this, [this] {
    FEditor.CenterPan();
    Fill();
  });
  FFillers.push_back([this, tbVolume, edVolume, tbPan, stPan] {
    const int a = FEditor.Pending(genInitialAttenuation);
    // The slider is clamped to its range, while the text box shows the real pending value.
    tbVolume->setValue(std::clamp(a, 0, 960));
    // The box stays empty only when both the pending and the loaded attenuation are 0. Any pending
    // value that differs from the loaded one shows in red, and the same holds for the pan label.
    edVolume->setText(a == 0 && FEditor.Loaded(genInitialAttenuation) == 0 ? QString()
                                                                          : QString::fromStdString(GenToStr(genInitialAttenuation, static_cast<int16_t>(a))));
    edVolume->setStyleSheet(a != FEditor.Loaded(genInitialAttenuation) ? "color: red" : "color: black");
    tbPan->setValue(FEditor.Pending(genPan));
    stPan->setText(QString::fromStdString(GenToStr(genPan, static_cast<int16_t>(FEditor.Pending(genPan)))));
    stPan->setStyleSheet(FEditor.Pending(genPan) != FEditor.Loaded(genPan) ? "color: red" : "color: black");
  });
  ag->addWidget(new QLabel("Attenuation", atten), 0, 0);
  ag->addWidget(tbVolume, 0, 1);
  ag->addWidget(edVolume, 0, 2);
  ag->addWidget(new QLabel("Pan", atten), 1, 0);
  ag->addWidget(tbPan, 1, 1);
  ag->addWidget(stPan, 1, 2);
  ag->addWidget(center, 2, 1);
  ag->addWidget(ApplyButton(zgAttenPan, atten), 2, 2);
  col->addWidget(atten);

  auto* filter = new QGroupBox("Low Pass Filter", page);
  auto* fg = new QGridLayout(filter);
  // Frequency is in whole hertz up to 25000 in steps of 10, and resonance in tenths up to 96. Both
  // go through SetFilterHz and SetFilterQ rather than SetPending.
  auto* eudFilterFreq = new QDoubleSpinBox(filter);
  eudFilterFreq->setObjectName("eudFilterFreq");
  eudFilterFreq->setRange(0, 25000);
  eudFilterFreq->setSingleStep(10);
  eudFilterFreq->setDecimals(0);
  eudFilterFreq->setSuffix(" Hz");
  auto* eudFilterQ = new QDoubleSpinBox(filter);
  eudFilterQ->setObjectName("eudFilterQ");
  eudFilterQ->setRange(0, 96);
  eudFilterQ->setDecimals(1);
  eudFilterQ->setSuffix(" dB");
  connect(eudFilterFreq, &QDoubleSpinBox::valueChanged, this, [this](double hz) {
    if (!FFilling) {
      FEditor.SetFilterHz(hz);
      ShowStates();
    }
  });
  connect(eudFilterQ, &QDoubleSpinBox::valueChanged, this, [this](double q) {
    if (!FFilling) {
      FEditor.SetFilterQ(q);
      ShowStates();
    }
  });
  FFillers.push_back([this, eudFilterFreq, eudFilterQ] {
    eudFilterFreq->setValue(FEditor.FilterHz());
    eudFilterQ->setValue(FEditor.FilterQ());
  });
  // Each Remove is followed by Fill, since the editor decides what the spins show afterwards.
  auto* removeFc = Button("btnRemoveFc", "Remove", filter);
  connect(removeFc, &QPushButton::clicked, this, [this] {
    FEditor.RemoveFilterFc();
    Fill();
  });
  auto* removeQ = Button("btnRemoveQ", "Remove", filter);
  connect(removeQ, &QPushButton::clicked, this, [this] {
    FEditor.RemoveFilterQ();
    Fill();
  });
  fg->addWidget(new QLabel("Frequency", filter), 0, 0);
  fg->addWidget(eudFilterFreq, 0, 1);
  fg->addWidget(removeFc, 0, 2);
  fg->addWidget(new QLabel("Resonance", filter), 1, 0);
  fg->addWidget(eudFilterQ, 1, 1);
  fg->addWidget(removeQ, 1, 2);
  fg->addWidget(ApplyButton(zgFilter, filter), 2, 2);
  col->addWidget(filter);
  col->addStretch(1);
  return page;
}

QWidget* TIgenEditForm::EnvelopePage()
{
  auto* page = new QWidget(this);
  auto* row = new QHBoxLayout(page);
  pcEnvelopes = new QTabWidget(page);
  pcEnvelopes->setObjectName("pcEnvelopes");
  // The number paired with each label is the generator index handed to TGenSpin.
  const std::vector<std::pair<const char*, int>> vol = {
      {"Delay", 33}, {"Attack", 34}, {"Hold", 35}, {"Decay", 36}, {"Sustain level", 37}, {"Release", 38},
      {"Key to H.", 39}, {"Key to D.", 40}};
  const std::vector<std::pair<const char*, int>> mod = {
      {"Delay", 25}, {"Attack", 26}, {"Hold", 27}, {"Decay", 28}, {"Sustain level", 29}, {"Release", 30},
      {"Key to H.", 31}, {"Key to D.", 32}, {"-> Pitch", 7}, {"-> Filter Fq", 11}};
  // The volume and modulation envelopes get Copy and Paste; the two LFO groups do not.
  pcEnvelopes->addTab(SpinGroup("Vol Envelope", zgVolEnv, vol, true, ekVolume), "Vol Envelope");
  pcEnvelopes->addTab(SpinGroup("Mod Envelope", zgModEnv, mod, true, ekModulation), "Mod Envelope");
  pcEnvelopes->addTab(SpinGroup("Mod LFO", zgModLfo,
                                {{"Delay", 21}, {"Frequency", 22}, {"-> Pitch", 5}, {"-> Filter Fq", 10}, {"-> Volume", 13}},
                                false, ekModulation),
                      "Mod LFO");
  pcEnvelopes->addTab(SpinGroup("Vib LFO", zgVibLfo, {{"Delay", 23}, {"Frequency", 24}, {"-> Pitch", 6}}, false, ekModulation),
                      "Vib LFO");
  row->addWidget(pcEnvelopes, 1);

  auto* drawing = new QVBoxLayout;
  pbEnvelope = new TEnvelopePicture(FEditor, page);
  auto* axis = new QGridLayout;
  axis->addWidget(new QLabel("0 dB", page), 0, 0);
  axis->addWidget(new QLabel("100 %", page), 0, 2);
  axis->addWidget(pbEnvelope, 0, 1, 3, 1);
  axis->addWidget(new QLabel("-60 dB", page), 1, 0);
  axis->addWidget(new QLabel("10 %", page), 1, 2);
  axis->addWidget(new QLabel("-100 dB", page), 2, 0);
  axis->addWidget(new QLabel("0.10 %", page), 2, 2);
  drawing->addLayout(axis, 1);
  auto* times = new QHBoxLayout;
  times->addWidget(new QLabel("0", page));
  times->addStretch(1);
  times->addWidget(new QLabel("Time / s ", page));
  laTMax = new QLabel(page);
  laTMax->setObjectName("laTMax");
  times->addWidget(laTMax);
  drawing->addLayout(times);
  auto* sustain = new QHBoxLayout;
  sustain->addWidget(new QLabel("Example envelope for a note that stays in sustain for ", page));
  laSusTime = new QLabel(page);
  laSusTime->setObjectName("laSusTime");
  sustain->addWidget(laSusTime);
  sustain->addStretch(1);
  drawing->addLayout(sustain);
  // Set before the first paint, so the sustain and time labels are filled from every drawing,
  // including the first.
  pbEnvelope->Drawn = [this](const TEnvelopeDrawing& d) {
    laSusTime->setText(QString::fromStdString(d.SustainText));
    laTMax->setText(QString::fromStdString(d.TMaxText));
  };
  // Tab 0 draws the volume envelope; every other tab, the two LFO tabs included, draws the
  // modulation envelope.
  connect(pcEnvelopes, &QTabWidget::currentChanged, this, [this](int index) {
    pbEnvelope->Kind = index == 0 ? ekVolume : ekModulation;
    pbEnvelope->update();
  });
  row->addLayout(drawing, 1);
  return page;
}

QWidget* TIgenEditForm::WavePage()
{
  auto* page = new QWidget(this);
  auto* col = new QHBoxLayout(page);
  // The spin range comes from GenTable for the generator, except the root key override, whose
  // range starts at -1 instead of the table minimum.
  const auto numberBox = [&](QGridLayout* grid, QWidget* box, const char* name, int gen, int row, int column) {
    auto* spin = new QSpinBox(box);
    spin->setObjectName(name);
    const TGenInfo& info = GenTable[static_cast<size_t>(gen)];
    spin->setRange(gen == genOverridingRootKey ? -1 : info.Min, info.Max);
    grid->addWidget(spin, row, column);
    // Writes only user edits. Values set by the fillers arrive while FFilling is true and are
    // skipped.
    connect(spin, &QSpinBox::valueChanged, this, [this, gen](int v) {
      if (!FFilling) {
        FEditor.SetPending(gen, v);
        ShowStates();
      }
    });
    FFillers.push_back([this, spin, gen] { spin->setValue(FEditor.Pending(gen)); });
  };

  auto* wave = new QGroupBox("Wave data overrides", page);
  auto* wg = new QGridLayout(wave);
  auto* stWaveName = new QLabel(wave);
  stWaveName->setObjectName("stWaveName");
  auto* reassign = Button("btnReassign", "Reassign", wave);
  connect(reassign, &QPushButton::clicked, this, [this] {
    FEditor.Reassign();
    Fill();
  });
  auto* stLinkedSample = new QLabel(wave);
  stLinkedSample->setObjectName("stLinkedSample");
  auto* reassignLink = Button("btnReassignLink", "Reassign", wave);
  reassignLink->setEnabled(false);  // the link command belongs to the Sample page
  wg->addWidget(stWaveName, 0, 0, 1, 2);
  wg->addWidget(reassign, 0, 2);
  wg->addWidget(stLinkedSample, 1, 0, 1, 2);
  wg->addWidget(reassignLink, 1, 2);
  wg->addWidget(new QLabel("Start offset", wave), 2, 0);
  numberBox(wg, wave, "edStartOfsC", 4, 2, 1);
  numberBox(wg, wave, "edStartOfsF", 0, 2, 2);
  wg->addWidget(new QLabel("Stop offset", wave), 3, 0);
  numberBox(wg, wave, "edStopOfsC", 12, 3, 1);
  numberBox(wg, wave, "edStopOfsF", 1, 3, 2);
  wg->addWidget(new QLabel("Root key", wave), 4, 0);
  numberBox(wg, wave, "edRootkey", 58, 4, 1);
  auto* laRootKey = new QLabel(wave);
  laRootKey->setObjectName("laRootKey");
  wg->addWidget(laRootKey, 4, 2);
  wg->addWidget(new QLabel("Tune", wave), 5, 0);
  numberBox(wg, wave, "edTuneC", 51, 5, 1);
  numberBox(wg, wave, "edTuneF", 52, 5, 2);
  wg->addWidget(ApplyButton(zgWave, wave), 6, 2);
  FFillers.push_back([this, stWaveName, stLinkedSample, reassignLink, laRootKey] {
    // Shows the missing sample's name when the editor reports one, and otherwise the sample name.
    stWaveName->setText(QString::fromStdString(FEditor.MissingSample().empty() ? FEditor.SampleName() : FEditor.MissingSample()));
    stLinkedSample->setText(QString::fromStdString(FEditor.LinkedSampleName()));
    laRootKey->setText(QString::fromStdString(FEditor.RootKeyText()));
    (void)reassignLink;
  });
  col->addWidget(wave);

  auto* loop = new QGroupBox("Wave data Loop overrides", page);
  auto* lg = new QGridLayout(loop);
  auto* cbDoLoop = new QCheckBox(loop);
  cbDoLoop->setObjectName("cbDoLoop");
  cbDoLoop->setTristate(true);
  auto* cbLoopContinue = new QCheckBox("Continue after release", loop);
  cbLoopContinue->setObjectName("cbLoopContinue");
  // Both loop boxes share this handler, which reads both states each time and sends them as one
  // choice. Checked maps to lsOn, unchecked to lsOff and the partial state to lsUndefined.
  const auto takeLoop = [this, cbDoLoop, cbLoopContinue] {
    if (FFilling)
      return;
    const Qt::CheckState st = cbDoLoop->checkState();
    FEditor.SetLoop({st == Qt::Checked ? lsOn : st == Qt::Unchecked ? lsOff : lsUndefined, cbLoopContinue->isChecked()});
    Fill();
  };
  // stateChanged also fires when Fill sets the check state; the FFilling test at the top of
  // takeLoop turns that into a no-op.
  connect(cbDoLoop, &QCheckBox::stateChanged, this, takeLoop);
  connect(cbLoopContinue, &QCheckBox::toggled, this, takeLoop);
  FFillers.push_back([this, cbDoLoop, cbLoopContinue] {
    const TLoopChoice& c = FEditor.Loop();
    // The reverse mapping: lsOn shows checked, lsOff unchecked and anything else partial, with the
    // box's text naming the state.
    cbDoLoop->setCheckState(c.State == lsOn ? Qt::Checked : c.State == lsOff ? Qt::Unchecked : Qt::PartiallyChecked);
    cbDoLoop->setText(LoopStateText(c.State));
    cbLoopContinue->setChecked(c.Continue);
    cbLoopContinue->setEnabled(FEditor.ContinueEnabled());
  });
  lg->addWidget(cbDoLoop, 0, 0, 1, 2);
  lg->addWidget(cbLoopContinue, 0, 2);
  lg->addWidget(new QLabel("Loop start", loop), 1, 0);
  numberBox(lg, loop, "edLoopStartOfsC", 45, 1, 1);
  numberBox(lg, loop, "edLoopStartOfsF", 2, 1, 2);
  auto* removeStart = Button("btnRemoveLoopStart", "Remove", loop);
  connect(removeStart, &QPushButton::clicked, this, [this] {
    FEditor.RemoveLoopStart();
    Fill();
  });
  lg->addWidget(removeStart, 1, 3);
  lg->addWidget(new QLabel("Loop end", loop), 2, 0);
  numberBox(lg, loop, "edLoopStopOfsC", 50, 2, 1);
  numberBox(lg, loop, "edLoopStopOfsF", 3, 2, 2);
  auto* removeEnd = Button("btnRemoveLoopEnd", "Remove", loop);
  connect(removeEnd, &QPushButton::clicked, this, [this] {
    FEditor.RemoveLoopEnd();
    Fill();
  });
  lg->addWidget(removeEnd, 2, 3);
  lg->addWidget(ApplyButton(zgLoop, loop), 3, 3);
  // Its enabled state comes from the editor's ApplyToAllEnabled in ShowStates. A click is followed
  // by a full Fill.
  btnApplyAll = Button("btnApplyAll", "Apply to all samples", loop);
  btnApplyAll->setToolTip("Apply to all samples for this instrument");
  connect(btnApplyAll, &QPushButton::clicked, this, [this] {
    FEditor.ApplyToAllSamples();
    Fill();
  });
  lg->addWidget(btnApplyAll, 4, 0, 1, 4);
  col->addWidget(loop);
  col->addStretch(1);
  return page;
}

QWidget* TIgenEditForm::CustomPage()
{
  auto* page = new QWidget(this);
  auto* col = new QVBoxLayout(page);
  auto* note = new QLabel("Custom features are supported by ALL products in the Brivane series. Other programs should "
                          "be capable of ignoring these features.",
                          page);
  note->setWordWrap(true);
  col->addWidget(note);
  auto* audio = new QGroupBox("Audio Sample", page);
  auto* ag = new QVBoxLayout(audio);
  auto* cbPlayToEnd = new QCheckBox("Always play sample to end", audio);
  cbPlayToEnd->setObjectName("cbPlayToEnd");
  // clicked fires only on user clicks, not on the filler's setChecked, so this handler needs no
  // FFilling test.
  connect(cbPlayToEnd, &QCheckBox::clicked, this, [this](bool on) {
    FEditor.SetPlayToEnd(on);
    Fill();
  });
  FFillers.push_back([this, cbPlayToEnd] { cbPlayToEnd->setChecked(FEditor.PlayToEnd()); });
  ag->addWidget(cbPlayToEnd);
  auto* row = new QHBoxLayout;
  row->addWidget(audio);
  // This group has no Copy or Paste, so the ekVolume passed here is not used for anything.
  row->addWidget(SpinGroup("DLS", zgDls,
                           {{"Velocity to Volume Env. Attack (2^AV/s)", 18},
                            {"Vel. to Modulation Env. Attack (2^AV/s)", 19},
                            {"Vib LFO to Volume", 14}},
                           false, ekVolume));
  auto* help = Button("btnDlsHelp", "?", page);
  // Explains the attack-time formula for the two velocity-to-attack values in the DLS group.
  connect(help, &QPushButton::clicked, this, [this] {
    QMessageBox::information(this, "DLS",
                             "The attack time A becomes AI * 2^(AV * vel / 127): AI is the initial attack time, vel "
                             "the note velocity and AV the value set here. A value with 2^AV below 1.0 shortens the "
                             "attack at higher velocities.");
  });
  row->addWidget(help);
  col->addLayout(row);
  col->addStretch(1);
  return page;
}

// Reloads the editor for the selected split unless that would drop unapplied values. While some
// group can still be applied and the same instrument and split are shown, the pending values are
// kept.
void TIgenEditForm::Refresh()
{
  const RInstData inst = S.CurrentInstrumentData();
  const int split = S.SplitsView().SelectedSplit();
  // Values typed but not applied stay while the same split is shown.
  bool pending = false;
  for (int g = 0; g < zgCount; ++g)
    pending |= FEditor.ApplyEnabled(static_cast<TZoneGroup>(g));
  // For example, with a pending attenuation on split 3, a refresh that still shows split 3 of the
  // same instrument keeps it. A switch to split 4 reloads the editor and drops it.
  if (!(pending && inst == FShownInstrument && split == FShownSplit))
    FEditor.UpdateParameters(split);
  FShownInstrument = inst;
  // The split is taken from the editor after the update, not from the view, so the next comparison
  // uses the split the editor actually loaded.
  FShownSplit = FEditor.Split();
  Fill();
}

void TIgenEditForm::Fill()
{
  // FFilling stays set for the whole refill so the change handlers do not write values back into
  // the editor. It is cleared before ShowStates.
  FFilling = true;
  for (auto& f : FFillers)
    f();
  // At least one slider position is kept. With no splits the range is 0..0 and laSplitMax shows 0;
  // with 5 splits it is 0..4.
  const int count = std::max(1, FEditor.SplitCount());
  tbSplit->setRange(0, count - 1);
  tbSplit->setValue(FEditor.Split());
  laSplitMax->setText(QString::number(count - 1));
  // The global zone has no keys or wave of its own here, so its key box is disabled and the wave
  // page hidden.
  gbKeys->setEnabled(!FEditor.IsGlobal());
  pcPages->setTabVisible(pcPages->indexOf(tsWave), !FEditor.IsGlobal());
  FFilling = false;
  ShowStates();
}

// Only enables buttons and repaints the picture, reading no values into controls. That is why
// single edits call it instead of Fill.
void TIgenEditForm::ShowStates()
{
  for (auto& [group, button] : FApplyButtons)
    button->setEnabled(FEditor.ApplyEnabled(group));
  for (auto& [kind, button] : FPasteButtons)
    button->setEnabled(TZoneEditor::CanPaste(kind));
  btnApplyAll->setEnabled(FEditor.ApplyToAllEnabled());
  // The picture asks the editor for a fresh drawing, so it follows each edit.
  pbEnvelope->update();
}

}  // namespace zelto
