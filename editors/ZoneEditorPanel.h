// "Edit Instrument Generators": the split selected in the splits grid on pages of grouped controls,
// a thin view over the session's zone editor. The "Modulators" page is left empty for its own view.
#pragma once

#include "ZoneEditor.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace zelto {

class TEditorSession;
class TEnvelopePicture;

class TIgenEditForm : public QWidget {
  Q_OBJECT
public:
  TIgenEditForm(TEditorSession& session, QWidget* parent = nullptr);
  // Refills the controls from the selected split; values being edited in the split shown are kept.
  void Refresh();
  TZoneEditor& Editor() { return FEditor; }
  // The "Modulators" page, for the modulator view to fill.
  QWidget* ModulatorsPage() const { return tsModulators; }

private:
  QWidget* BasicPage();
  QWidget* EnvelopePage();
  QWidget* WavePage();
  QWidget* CustomPage();
  QWidget* SpinGroup(const char* caption, TZoneGroup group, const std::vector<std::pair<const char*, int>>& spins,
                     bool copyPaste, TEnvelopeKind kind);
  QPushButton* ApplyButton(TZoneGroup group, QWidget* parent);
  void Fill();
  void ShowStates();

  TEditorSession& S;
  TZoneEditor FEditor;
  bool FFilling = false;
  std::vector<std::function<void()>> FFillers;  // each control's refill from the editor
  QTabWidget* pcPages = nullptr;
  QTabWidget* pcEnvelopes = nullptr;
  QWidget* tsWave = nullptr;
  QWidget* tsModulators = nullptr;
  QSlider* tbSplit = nullptr;
  QLabel* laSplitMax = nullptr;
  TEnvelopePicture* pbEnvelope = nullptr;
  QLabel* laSusTime = nullptr;
  QLabel* laTMax = nullptr;
  std::vector<std::pair<TZoneGroup, QPushButton*>> FApplyButtons;
  std::vector<std::pair<TEnvelopeKind, QPushButton*>> FPasteButtons;
  QPushButton* btnApplyAll = nullptr;
  QPushButton* btnSuggest = nullptr;
  QWidget* gbKeys = nullptr;
  int FShownSplit = -1;
  const void* FShownInstrument = nullptr;
};

}  // namespace zelto
