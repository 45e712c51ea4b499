// The Setup dialog.
#include "SetupDialog.h"

#include "AudioSetupPanel.h"
#include "SessionTexts.h"
#include "GenCatalogue.h"
#include "MidiInput.h"
#include "Settings.h"
#include "SettingKeys.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelto {

TSetupForm1::TSetupForm1(QWidget* parent) : QDialog(parent)
{
  setObjectName("SetupForm1");
  setWindowTitle(texts::SetupCaption);
  FHeader = new QLabel(this);
  FHeader->setObjectName("laHeader");
  QFont bold = FHeader->font();
  bold.setBold(true);
  FHeader->setFont(bold);
  FPages = new QTabWidget(this);

  auto* io = new QWidget;
  auto* ioLayout = new QVBoxLayout(io);
  ioLayout->addWidget(new QLabel("Select MIDI input port for keyboard", io));
  FMidiPorts = new QListWidget(io);
  FMidiPorts->addItem("[NONE]");
  ioLayout->addWidget(FMidiPorts);
  FAutoMidiPort = new QCheckBox("Automatically open port for input when Zelto is active", io);
  ioLayout->addWidget(FAutoMidiPort);
  FPages->addTab(io, "IO Ports");

  auto* engine = new QWidget;
  auto* engineLayout = new QVBoxLayout(engine);
  FAudio = new TAudioSetupPanel(io, engine);
  ioLayout->addWidget(FAudio->OutputBox);
  engineLayout->addWidget(FAudio->EngineBox);
  engineLayout->addStretch();
  FPages->addTab(engine, "Synth Engine");

  auto* options = new QWidget;
  auto* optLayout = new QVBoxLayout(options);
  FLoadConfig = new QCheckBox("Always load last configuration", options);
  optLayout->addWidget(FLoadConfig);
  auto* layoutBox = new QGroupBox("Keyboard layout", options);
  auto* layoutBoxLayout = new QVBoxLayout(layoutBox);
  FMiddleC3 = new QRadioButton("Middle C is C3 (range C-2 to C8)", layoutBox);
  FMiddleC5 = new QRadioButton("Middle C is C5 (range C0 to C10)", layoutBox);
  layoutBoxLayout->addWidget(FMiddleC3);
  layoutBoxLayout->addWidget(FMiddleC5);
  optLayout->addWidget(layoutBox);
  auto* dialogs = new QGroupBox("File Open and Save dialogs", options);
  auto* dialogsLayout = new QVBoxLayout(dialogs);
  dialogsLayout->addWidget(new QLabel("If you run Linux/WINE you MUST select to use standard dialogs", dialogs));
  FStandardDialogs = new QCheckBox("Use standard dialogs", dialogs);
  dialogsLayout->addWidget(FStandardDialogs);
  optLayout->addWidget(dialogs);
  FDataTable = new QCheckBox("Clicking on an Instrument or Preset displays the data table and not a zone layout ", options);
  optLayout->addWidget(FDataTable);
  FShowHints = new QCheckBox("Show hints", options);
  optLayout->addWidget(FShowHints);
  FAskSaveWorkspace = new QCheckBox("On Exit: always ask to save workspace if it has changed", options);
  optLayout->addWidget(FAskSaveWorkspace);
  optLayout->addStretch();
  FPages->addTab(options, "Options");
  connect(FPages, &QTabWidget::currentChanged, this, &TSetupForm1::PageControl1Change);

  auto* store = new QLabel(QString(texts::SetupUsingFile1) + "\"" + QString::fromStdString(SettingsPath()) + "\"" +
                               texts::SetupUsingFile2,
                           this);
  store->setObjectName("laStore");
  store->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("&OK");
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    btnOKClick();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FHeader);
  layout->addWidget(FPages);
  layout->addWidget(store);
  layout->addWidget(buttons);
  FormShow();
  PageControl1Change(FPages->currentIndex());
}

void TSetupForm1::FormShow()
{
  // Loading is guarded as a whole: a value that cannot be read leaves the form's default.
  try {
    auto ini = GetIniFile();
    FAutoMidiPort->setChecked(ini->ReadBool(keys::Options, keys::AutoMidiPort, true));
    // "[NONE]" and the input ports of the ALSA sequencer, or of JACK MIDI where it is absent.
    for (const std::string& name : TMidiInput::PortNames())
      FMidiPorts->addItem(QString::fromStdString(name));
    const int port = ini->ReadInteger(keys::Options, keys::MidiInputPort, -1);
    FMidiPorts->setCurrentRow(port >= 0 && port + 1 < FMidiPorts->count() ? port + 1 : 0);
    FLoadConfig->setChecked(ini->ReadBool(keys::Options, keys::LoadConfig, false));
    const bool c3 = ini->ReadBool(keys::Options, keys::MiddleC, true);
    FMiddleC3->setChecked(c3);
    FMiddleC5->setChecked(!c3);
    FStandardDialogs->setChecked(ini->ReadBool(keys::Options, keys::UseStandardDialogs, false));
    FDataTable->setChecked(ini->ReadBool(keys::Options, keys::AlwaysShowDataTable, false));
    FShowHints->setChecked(ini->ReadBool(keys::Options, keys::ShowHints, true));
    FAskSaveWorkspace->setChecked(ini->ReadBool(keys::Options, keys::AskSaveWorkspace, true));
  } catch (...) {
  }
}

void TSetupForm1::PageControl1Change(int page)
{
  static const char* const headers[] = {"Define input and output ports", "Set Synth Engine options",
                                        "Set various options"};
  if (page >= 0 && page < 3)
    FHeader->setText(headers[page]);
}

void TSetupForm1::btnOKClick()
{
  auto ini = GetIniFile();
  ini->WriteInteger(keys::Options, keys::MidiInputPort, FMidiPorts->currentRow() - 1);
  ini->WriteBool(keys::Options, keys::AutoMidiPort, FAutoMidiPort->isChecked());
  ini->WriteBool(keys::Options, keys::LoadConfig, FLoadConfig->isChecked());
  ini->WriteBool(keys::Options, keys::MiddleC, FMiddleC3->isChecked());
  ini->WriteBool(keys::Options, keys::UseStandardDialogs, FStandardDialogs->isChecked());
  ini->WriteBool(keys::Options, keys::AlwaysShowDataTable, FDataTable->isChecked());
  ini->WriteBool(keys::Options, keys::ShowHints, FShowHints->isChecked());
  ini->WriteBool(keys::Options, keys::AskSaveWorkspace, FAskSaveWorkspace->isChecked());
  MiddleCSetting = FMiddleC3->isChecked() ? mcC3 : mcC5;
  FAudio->Write();
}

}  // namespace zelto
