// The commands of zelto-cli. Each takes the arguments after its name and returns the exit code.
#pragma once

#include "Sf2Records.h"
#include "TerminalInterface.h"

#include <memory>
#include <string>
#include <vector>

namespace zelto {
class TSf2Riff;
struct TWriteFile;
}

namespace zelto::cli {

constexpr int ExitOk = 0, ExitFailed = 1, ExitUsage = 2;
using TArgs = std::vector<std::string>;

// Opens a bank for reading; nullptr (after the reader's messages) when it cannot be used.
std::unique_ptr<TSf2Riff> OpenBank(const std::string& fileName);
// The preset BANK:PROGRAM of an opened bank; nullptr after saying on standard error that it is missing.
RPresetData FindPresetOrSay(TSf2Riff& bank, int bankNumber, int program, const std::string& fileName);
// Saves a bank as the file named (its extension picks the kind); the exit code.
int SaveBankAs(TSf2Riff& bank, const std::string& fileName, bool backup, TTerminalInterface& terminal);
// Runs the writer with the options given; the exit code: done only when the file named was written.
int WriteAndExit(TSf2Riff& bank, TWriteFile& options);

int InfoCommand(const TArgs& args);
int DumpCommand(const TArgs& args);
int ConvertCommand(const TArgs& args, TTerminalInterface& terminal);
int ExportSampleCommand(const TArgs& args);
int NoteCommand(const TArgs& args);
int CopyPresetsCommand(const TArgs& args);
int AddSamplesCommand(const TArgs& args, TTerminalInterface& terminal);
// convert with --quality high|medium for a compressed container; any other output goes to ConvertCommand.
int ConvertWithQualityCommand(const TArgs& args, TTerminalInterface& terminal);
int UnpackCommand(const TArgs& args);
// A MIDI file rendered into a WAV file, or played to the default audio output.
int RenderCommand(const TArgs& args);
int PlayCommand(const TArgs& args);
int MidiInfoCommand(const TArgs& args);
// The audio outputs and their devices; the live renderer playing a short phrase.
int DevicesCommand(const TArgs& args);
int LiveCommand(const TArgs& args);
// The sample tools: pitch analysis, rate and pitch changes, WAV export, silence and trimming.
int PitchDetectCommand(const TArgs& args);
int ResampleCommand(const TArgs& args, TTerminalInterface& terminal);
int PitchShiftCommand(const TArgs& args, TTerminalInterface& terminal);
int ExportWavCommand(const TArgs& args);
int AddSilenceCommand(const TArgs& args, TTerminalInterface& terminal);
int TrimToLoopCommand(const TArgs& args, TTerminalInterface& terminal);
// Definitions files: a bank written as one (with its samples as WAV files), and one read into a bank.
int DefsExportCommand(const TArgs& args);
int DefsImportCommand(const TArgs& args, TTerminalInterface& terminal);
// Every preset of a bank as a small bank of its own, "BBB-PPP-name.sf2".
int PresetsAsFilesCommand(const TArgs& args);
// What differs between two banks; exit 0 when nothing does, 1 when anything does, 2 on trouble.
int DiffCommand(const TArgs& args);

// autosort, remove-defaults and move-to-global: a splits tool on every instrument (or one), then saved.
int SplitToolCommand(const std::string& name, const TArgs& args, TTerminalInterface& terminal);
// The duplicate-samples tool (listing, or --replace-all into OUT) and the purge of unused items.
int FindDupsCommand(const TArgs& args, TTerminalInterface& terminal);
int PurgeCommand(const TArgs& args, TTerminalInterface& terminal);
// The other batch tools on a whole bank, saved as another file.
int PurgeIgensCommand(const TArgs& args, TTerminalInterface& terminal);
int AutonameCommand(const TArgs& args, TTerminalInterface& terminal);
int ChangeBankCommand(const TArgs& args, TTerminalInterface& terminal);
int ChangeParamCommand(const TArgs& args, TTerminalInterface& terminal);
int CheckLinksCommand(const TArgs& args, TTerminalInterface& terminal);

}  // namespace zelto::cli
