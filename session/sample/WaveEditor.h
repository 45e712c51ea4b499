// The wave view without its window: the sample shown with its stereo partner, the working copy of its
// header and frames, loop editing (mouse, steps, typing), root key and correction, the smooth loop,
// zoom and scrolling, the header and split grids, the instruments that use the sample, and writing
// the edits into the document or dropping them. The Qt page draws it and hands it every action.
#pragma once

#include "EqualizerPanel.h"
#include "PitchAnalysis.h"
#include "SamplePreview.h"
#include "Silence.h"
#include "WaveSummary.h"
#include "WorkingCopy.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelto {

class TEditorSession;
class TSf2Riff;

// The texts of the wave view.
inline constexpr const char* MsgInvalidAudio = "Invalid audio data for sample ";
inline constexpr const char* MsgRomSample = "You cannot edit a sample placed in ROM!";
inline constexpr const char* MsgNoSampleData = "No sample data found for sample # %d!";
inline constexpr const char* MsgOutOfMemory = "Running out of memory?";
inline constexpr const char* MsgHeaderPending =
    "You have made changes to some audio sample parameters, but not update the SoundFont yet. Update the "
    "SoundFont now [=Yes] or ignore?";
inline constexpr const char* MsgWavePending =
    "You have made changes to the audio sample itself, but not update the SoundFont yet. Update the SoundFont "
    "now [=Yes] or ignore?";
inline constexpr const char* TxtUpdateSoundFont = "Update SoundFont with changes";
inline constexpr const char* TxtUpdateWave = "Update Sample wave data with changes";
inline constexpr const char* TxtUndoEdits = "Undo (before SoundFont update only!)";

inline constexpr std::array<const char*, 7> HeaderRowTitles = {"Size", "Loop S-E", "Rate (Hz)", "Root Key",
                                                               "Correction", "Link", "Type"};
enum THeaderRow { hrSize = 0, hrLoop, hrRate, hrRootKey, hrCorrection, hrLink, hrType };

constexpr int MaxZoom = 2048;
constexpr int MinSmoothLoop = 5, MaxSmoothLoop = 200;

// The frequency of a key with a correction in cents: 8.176 * 2^(key/12 + cents/1200).
double KeyFrequency(int key, int cents);
// "Mono", "Right", "Left", "Linked", with "ROM, " for ROM samples; "" for other types.
std::string SampleTypeText(uint16_t type);
// The large step of a scroll bar over `span` frames: span div 16, 1 up to 16, 32767 from 524288.
int64_t LargeStep(int64_t span);
// The smooth loop's cross-fade: frames E-k .. E+k-1 of a copy of `frames` become a blend of frames
// S-k .. S+k-1 and themselves, rising to the loop start's frame at E. False (nothing changed) when the
// fade does not fit the sample.
bool SmoothLoopFrames(std::vector<int16_t>& frames, int64_t loopStart, int64_t loopEnd, int k);

class TWaveEditor {
public:
  explicit TWaveEditor(TEditorSession& session);

  // --- the sample shown ---
  // Makes the sample the one shown (after offering to save pending edits). False, with its
  // message, when it has no frames; a ROM sample is shown blank. [UI]
  bool ShowSampleData(RSampleData sample);
  // The split's overrides of the sample (split > 0 of the instrument), or none (split <= 0). [UI]
  void ShowSplitData(RInstData instrument, int split);
  RSampleData Sample() const { return FSample; }
  RSampleData Partner() const { return FPartner; }
  bool Blank() const { return !FSample || FRom; }
  // The frames drawn (the working copy's when it has them) and their summary; partner: the stereo
  // partner's. [UI]
  const std::vector<int16_t>& Frames(bool partner = false) const;
  const TWaveSummary& Summary(bool partner = false) const { return partner ? FPartnerSummary : FSummary; }
  const TSampleWorkingCopy& WorkingCopy() const { return FCopy; }

  // --- grids ---
  std::array<std::string, HeaderRowTitles.size()> HeaderValues() const;
  // The split grid's rows that the split defines: title and value.
  const std::vector<std::pair<std::string, std::string>>& SplitRows() const { return FSplitRows; }
  // "%.3d: %s" of every instrument that uses the sample, and the one to preselect (-1 for none).
  std::vector<std::string> UsedBy(int& selected) const;
  bool ShowSplitLoop = false;  // the "Split parameters" page is shown: its loop is drawn
  bool HasSplitLoop() const { return FHasSplitLoop; }
  int64_t SplitStartOffset() const { return FSplitStart; }
  int64_t SplitStopOffset() const { return FSplitStop; }  // frames from the end; 0 when none

  // --- the loop ---
  int64_t LoopStart() const { return ShowSplitLoop && FHasSplitLoop ? FSplitLoopStart : FLoopStart; }
  int64_t LoopEnd() const { return ShowSplitLoop && FHasSplitLoop ? FSplitLoopEnd : FLoopEnd; }
  bool LoopValid() const { return FLoopStart < FLoopEnd; }
  // A marker dragged to a frame: accepted or refused by the loop's limits. [UI]
  bool DragLoopStart(int64_t frame);
  bool DragLoopEnd(int64_t frame);
  // The spin buttons (+1 or -1) and "Remove loop". [UI]
  void StepLoopStart(int direction);
  void StepLoopEnd(int direction);
  void RemoveLoop();
  // "start-end" typed into the "Loop S-E" row. False when the text has no "-" after its first
  // character. The loop is then kept within the sample: 0 <= start < end <= frames. [UI]
  bool TypeLoop(const std::string& text);
  bool TrimToLoopEnabled() const;

  // --- root key and correction (written into the document at once) ---
  void StepRootKey(int direction);
  void StepCorrection(int direction);
  bool TypeRootKey(const std::string& text);
  bool TypeCorrection(const std::string& text);

  // --- the smooth loop ---
  // Cross-fades k frames each side of the loop end with those of the loop start in the working copy.
  // False when the fade does not fit. [UI]
  bool SmoothLoop(int k);

  // --- zoom and scrolling ---
  int Zoom() const { return FZoom; }
  void ZoomIn();
  void ZoomOut();
  void ZoomOne();
  void ScrollTo(int64_t position);
  int64_t ViewStart() const { return FViewStart; }
  int64_t ViewStop() const { return FViewStop; }
  int64_t ScrollMax() const;
  int64_t Span() const;
  bool LoopOverlay = false;
  void SetLoopOverlay(bool on);
  // The frame under x of a view `width` pixels wide, and the x of a frame. [UI]
  int64_t FrameAt(double x, double width) const;
  double XOf(int64_t frame, double width) const;

  // --- writing the edits ---
  bool HeaderPending() const { return FHeaderPending; }
  bool WavePending() const { return FWavePending; }
  // "Update SoundFont with changes": the loop, key and correction into the sample (and its partner),
  // with an undo state. [UI]
  bool UpdateSoundFont();
  // "Update Sample wave data with changes": the working frames and loop into the sample (and the
  // partner's into the partner when a tool changed them), the splits' address offsets following the
  // audio, with one undo state. [UI]
  bool UpdateWaveData();
  // "Undo (before SoundFont update only!)": the working copy from the document again. [UI]
  void UndoEdits();
  // Before another sample is shown: asks about pending edits and saves or drops them. [UI]
  void CheckSaveState();

  // --- tools on the working copies ---
  // Runs a tool on the sample's working copy (and the partner's, when withPartner and there is one),
  // after the loop as shown went into the copy; afterwards the loop, drawing and pending state follow
  // what the tool did. False when the tool changed nothing. [UI]
  using TCopyTool = std::function<bool(TSf2Riff&, RSampleData, TSampleWorkingCopy&)>;
  bool ApplyTool(const TCopyTool& tool, bool withPartner);
  // "Delete silence from beginning": the most frames it may cut, how many frames lead up to the first
  // one louder than the threshold (the smaller count of sample and partner; partnerScanned says
  // whether the partner was looked at), and cutting them. Cutting as many frames as the sample or its
  // partner has says "Cannot delete the whole sample!" and changes nothing. [UI]
  int64_t SilenceLimit() const;
  int64_t CountSilence(int threshold, bool& partnerScanned) const;
  bool DeleteSilence(int64_t frames);

  // --- pitch analysis and the spectrum (WaveEditorAnalysis.cpp) ---
  const TPitchAnalysis& Analysis() const { return FAnalysis; }
  // "%d (%s%d=%.1fHz) + Correction %d cent", or "Not found???"; empty without an analysis.
  std::string AnalysisText() const;
  // "Frequency spectrum" may be checked: an analysis of a sample with frames and rate.
  bool SpectrumAvailable() const { return !Blank() && FAnalysis.FSize > 0; }
  bool SpectrumShown() const { return FSpectrum; }
  // Shows the spectrum's bins instead of the frames (zoom 1:1), or the frames again. False when
  // there is no spectrum to show. [UI]
  bool ShowSpectrum(bool on);
  bool LogYScale = false;
  // "Set root and correction to calculated  values": into the working header; "New root" follows. [UI]
  bool TakeAnalysedRoot();

  // --- the tools panel (WaveEditorProcessing.cpp) ---
  int NewRoot = 60;        // "New root"
  int NewCorrection = 0;   // "Correction" of the pitch change
  bool ApplyShiftEnabled() const;
  uint32_t TargetRate = 44100;  // "Sample rate"
  bool NewRateEnabled() const;
  // "Add silence" on the working copy (and the partner's). [UI]
  bool AddSilence(TSilencePlace place, uint32_t frames, TSilenceLoop loop, bool withPartner);
  // "Trim to loop" on the working copy (and the partner's). [UI]
  bool TrimToLoop(bool withPartner);
  // Tools that write the document at once, each with its undo state; pending edits are offered for
  // saving first and the sample is shown again afterwards. [UI]
  bool ChangePitch(bool withPartner);   // "Apply change"
  bool ChangeSampleRate();              // "Change this sample only", with the partner
  int ChangeAllSampleRates();           // "Change all samples": samples changed, -1 when aborted
  bool ImportWav();                     // "Import WAV file"
  // "Export WAV file": asks for the file and writes the document's frames with the loop shown;
  // stereo when asked for and the sample has a partner. [UI]
  bool ExportWav(bool stereo);

  // --- the equalizer (WaveEditorProcessing.cpp) ---
  TEqualizerPanel Equalizer;
  // The working copy (and the partner's) becomes the document's frames through the bands. [UI]
  bool ApplyEqualizer(bool withPartner);

  // --- the stereo link (WaveEditorLinks.cpp) ---
  const std::string& LinkStatus() const { return FLinkStatus; }
  // "Find": the link searched for by the samples' names, with an undo state. [UI]
  bool FindLink();
  // "Remove or change link" through "Audio Samples"; badLink shows its notice. [UI]
  bool ChangeLink(bool badLink = false);
  // "Go to": the partner on the samples page. [UI]
  bool GoToLink();

  // Shows the sample again as the document has it (after an edit elsewhere or an undo). [UI]
  void Reshow();

  // --- preview switches the player reads ---
  bool Looped = true;
  bool Stereo = false;       // "Play as stereo" (enabled with a partner)
  bool CalibrationSine = false;
  bool SineOnly = false;
  int Volume = 0;            // -100 .. 100: 10^(-v/200)
  bool StereoAvailable() const { return FPartner != nullptr; }
  // What "Play" plays: the frames shown (a copy the player keeps), in stereo the left sample on the
  // left channel, each channel with its own loop, and the key and correction for the sine. [UI]
  TPreviewSound PreviewSound() const;

private:
  TSf2Riff* Bank() const;
  void TakeHeader();
  void RebuildSummaries();
  void ClampView();
  void LoopChanged();
  void WriteRootKeyAndCorrection();
  void SyncLoopIntoCopy();
  void Analyse();
  bool DocumentEdit(int action, const std::function<bool(TSf2Riff&)>& change);

  TEditorSession& FSession;
  RSampleData FSample = nullptr;
  RSampleData FPartner = nullptr;
  bool FRom = false;
  bool FRomShown = false;
  TSampleWorkingCopy FCopy, FPartnerCopy;
  int64_t FLoopStart = 0, FLoopEnd = 0;
  int64_t FSplitLoopStart = 0, FSplitLoopEnd = 0;
  bool FHasSplitLoop = false;
  int64_t FSplitStart = 0, FSplitStop = 0;
  std::vector<std::pair<std::string, std::string>> FSplitRows;
  RInstData FInstrument = nullptr;
  int FZoom = 1;
  int64_t FViewStart = 0, FViewStop = 0;
  bool FHeaderPending = false, FWavePending = false;
  TWaveSummary FSummary, FPartnerSummary;
  TPitchAnalysis FAnalysis;
  bool FSpectrum = false;
  std::string FLinkStatus;
  std::string FImportFolder;
};

}  // namespace zelto
