// Fuzz target: a Standard MIDI File read into a song from arbitrary bytes, then the song's bar, beat and
// time arithmetic asked about every event, and one track analysed again.
#include "FuzzSupport.h"
#include "MidiFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  fuzz::SilenceUserInterface();
  TMemoryByteSource source(data, size);
  TMidiIO song;
  if (!song.ReadFrom(source, "fuzz.mid", true)) {
    if (song.LastResult == midiReadOk || song.LastResult == midiReadDamaged)
      std::abort();  // a refusal always says why
    return 0;
  }
  if (song.numMiditracks < 0 || song.numMiditracks > MaxSongTracks || song.PPQN < 1 || song.PPQN > MaxSongPPQN)
    std::abort();
  if (song.SongTimeMap.size() > static_cast<size_t>(MaxTimeMapEntries) ||
      song.SongTimeMapLast != static_cast<int32_t>(song.SongTimeMap.size()) - 1)
    std::abort();
  for (int n = 1; n <= song.numMiditracks; ++n) {
    const TrackInfoRec& tr = song.Track(n);
    if (tr.MidiChnl < -1 || tr.MidiChnl > 15 || tr.numProgs != tr.Progs.size())
      std::abort();
    int32_t previous = 0;
    for (const TSongEvent& e : tr.Data) {
      if (e.When < previous || e.When > MaxSongTick)
        std::abort();  // events out of order, or ticks the song cannot count
      previous = e.When;
      if (e.Ctrl != evMeta && (e.Note > 127 || e.Chnl < 0 || e.Chnl > 15))
        std::abort();  // a key, controller or channel that would index past a table
      if (e.Ctrl == evNote && (e.NLength < 1 || e.Vel < 1 || e.Vel > 127 || e.When + e.NLength > MaxSongTick + 1))
        std::abort();
      int32_t bar = 0, beat = 0, tick = 0;
      song.GetBarBeatTick(e.When, bar, beat, tick);
      song.GetBarBeat(e.When, bar, beat);
      if (song.GetWhenFromBarBeat(bar, beat) < 0)
        std::abort();
      song.GetBeatsPerBar(bar);
      song.GetBeatSize(e.When);
      if (e.Ctrl == evMeta)
        song.GetMessage(e.Pointr);
      if (!(song.TickToSeconds(e.When) >= 0))
        std::abort();
    }
  }
  if (song.numMiditracks >= 1)
    song.AnalyzeTracks(1);
  return 0;
}
