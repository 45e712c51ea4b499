// The wave view's pitch analysis: run for each sample shown, its spectrum shown in place of the
// frames, and the root key it found taken over into the working header.
#include "EditorSession.h"
#include "WaveEditor.h"

namespace zelto {

void TWaveEditor::Analyse()
{
  TSf2Riff* bank = Bank();
  FAnalysis = Blank() || !bank ? TPitchAnalysis{} : CalcFFT(*bank, FSample, -1);
  if (!SpectrumAvailable())
    FSpectrum = false;
}

std::string TWaveEditor::AnalysisText() const
{
  return Blank() ? std::string() : PitchAnalysisText(FAnalysis);
}

bool TWaveEditor::ShowSpectrum(bool on)
{
  if (on && !SpectrumAvailable())
    return false;
  if (on == FSpectrum)
    return true;
  FSpectrum = on;
  FZoom = 1;
  ScrollTo(0);
  return true;
}

bool TWaveEditor::TakeAnalysedRoot()
{
  if (Blank() || !FCopy.Header || !FAnalysis.Found())
    return false;
  SetRootAndCorrection(FAnalysis, *FCopy.Header);
  NewRoot = FCopy.Header->OriginalKey;
  FHeaderPending = true;
  return true;
}

}  // namespace zelto
