// Reading Standard MIDI Files into the song model.
#include "MidiFile.h"

namespace zelto {

std::unique_ptr<TMidiIO> SongFile;

TMidiIO::TMidiIO() : SongTracks(MaxSongTracks + 1) {}

bool TMidiIO::ReadFile(const std::string& FileName, bool SkipWarnings)
{
  auto source = TFileByteSource::Open(FileName);
  if (!source) {
    LastResult = midiCannotOpen;
    return false;
  }
  return ReadFrom(*source, FileName, SkipWarnings);
}

bool TMidiIO::ReadFrom(TByteSource&, const std::string& FileName, bool SkipWarnings)
{
  FSkipWarnings = SkipWarnings;
  Filename = FileName;
  LastResult = midiNotMidi;
  return false;
}

void TMidiIO::AnalyzeTracks(int) {}
std::string TMidiIO::GetMessage(int32_t Pointr) const
{
  if (Pointr < 0 || static_cast<size_t>(Pointr) >= TextMessages.size())
    return "??";
  return TextMessages[static_cast<size_t>(Pointr)];
}
void TMidiIO::GetBarBeatTick(int32_t, int32_t& Bar, int32_t& Beat, int32_t& Tick) const { Bar = Beat = 1; Tick = 0; }
void TMidiIO::GetBarBeat(int32_t, int32_t& Bar, int32_t& Beat) const { Bar = Beat = 1; }
int32_t TMidiIO::GetWhenFromBarBeat(int32_t, int32_t) const { return 0; }
int32_t TMidiIO::GetWhenFromBarBeat(double, double) const { return 0; }
int32_t TMidiIO::GetBeatsPerBar(int32_t) const { return BarSize; }
int32_t TMidiIO::GetBeatSize(int32_t) const { return BeatSize; }
float TMidiIO::ScalePitchWheel(int32_t value) { return static_cast<float>(value + 8192) / 16384.0f; }
void TMidiIO::GetTimeArray() {}
float TMidiIO::GetSongLengthSec() { return 0; }
std::vector<TTempoChange> TMidiIO::GetTempoList() const { return {}; }
double TMidiIO::TickToSeconds(int32_t) const { return 0; }
void TMidiIO::Message(TMessageKind, const std::string&) {}
void TMidiIO::AnalyzeOne(int) {}
void TMidiIO::CompleteSong() {}
void TMidiIO::NumberTimeSignatures() {}
int32_t TMidiIO::BeatLength(int) const { return 1; }

}  // namespace zelto
