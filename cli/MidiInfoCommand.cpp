// midi-info: what the song reader makes of a Standard MIDI File.
#include "Commands.h"
#include "JsonWriter.h"
#include "MidiFile.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zelto::cli {
namespace {

// Rounds to the nearest millisecond, halves away from zero. For example, 1.2345 s becomes 1235 ms.
int64_t Millis(double seconds)
{
  return std::llround(seconds * 1000.0);
}

// Tracks are numbered 1 to numMiditracks inclusive. Note events on channels outside 0 to 15 are
// skipped.
std::array<int64_t, 16> NotesPerChannel(const TMidiIO& song)
{
  std::array<int64_t, 16> notes{};
  for (int t = 1; t <= song.numMiditracks; ++t)
    for (const TSongEvent& e : song.Track(t).Data)
      if (e.Ctrl == evNote && e.Chnl >= 0 && e.Chnl < 16)
        ++notes[static_cast<size_t>(e.Chnl)];
  return notes;
}

// The bar of the last time-map entry, or 0 when SongTimeMapLast is negative.
int32_t LengthBars(const TMidiIO& song)
{
  return song.SongTimeMapLast >= 0 ? song.SongTimeMap[static_cast<size_t>(song.SongTimeMapLast)].Bar : 0;
}

std::string Json(const TMidiIO& song)
{
  TJsonWriter j;
  j.BeginObject();
  j.Key("file").String(song.Filename);
  j.Key("format").Int(song.origMidiType);
  j.Key("ppqn").Int(song.PPQN);
  // A song can read successfully yet be incomplete. MidiInfoCommand still shows such a song after
  // a warning.
  j.Key("complete").Bool(song.LastResult == midiReadOk);
  j.Key("messages").BeginArray();
  for (const std::string& m : song.ReadMessages)
    j.String(m);
  j.EndArray();
  j.Key("tracks").BeginArray();
  for (int t = 1; t <= song.numMiditracks; ++t) {
    const TrackInfoRec& tr = song.Track(t);
    j.BeginObject();
    j.Key("number").Int(t);
    j.Key("name").String(tr.TrName);
    j.Key("channel").Int(tr.MidiChnl);
    j.Key("notes").Int(tr.NumNotes);
    j.Key("events").Int(static_cast<int64_t>(tr.Data.size()));
    j.Key("play").Bool(tr.Play);
    j.Key("programs").BeginArray();
    for (const TProgsRec& p : tr.Progs)
      j.BeginObject().Key("tick").Int(p.When).Key("bank").Int(p.DefBank).Key("program").Int(p.DefPreset).EndObject();
    j.EndArray();
    j.EndObject();
  }
  j.EndArray();
  j.Key("notesPerChannel").BeginArray();
  for (int64_t n : NotesPerChannel(song))
    j.Int(n);
  j.EndArray();
  j.Key("tempoChanges").BeginArray();
  // The time of each change, summed along the list once (a song may hold thousands of them).
  double seconds = 0, perTick = song.PPQN > 0 ? song.MidiTempo * 1e-6 / song.PPQN : 0;
  int32_t at = 0;
  // Each interval is timed at the tempo in force before the change, starting from MidiTempo. For
  // example, 500000 us per quarter at 480 PPQN makes a change at tick 960 fall at 1000 ms. A PPQN
  // of 0 puts every change at 0 ms.
  for (const TTempoChange& c : song.GetTempoList()) {
    seconds += (c.When - at) * perTick;
    at = c.When;
    perTick = song.PPQN > 0 ? c.Tempo * 1e-6 / song.PPQN : 0;
    j.BeginObject().Key("tick").Int(c.When).Key("ms").Int(Millis(seconds));
    j.Key("usPerQuarter").Int(c.Tempo);
    j.EndObject();
  }
  j.EndArray();
  j.Key("timeSignatures").BeginArray();
  for (const TBarsBeats& s : song.TimeSignature) {
    j.BeginObject().Key("tick").Int(s.When).Key("bar").Int(s.BarNr).Key("beat").Int(s.BeatNr);
    j.Key("numerator").Int(s.BeatsPerBar).Key("denominator").Int(s.BeatLen).EndObject();
  }
  j.EndArray();
  j.Key("lastNoteEndTick").Int(song.lastNoteEnd);
  j.Key("lastNoteEndMs").Int(Millis(song.TickToSeconds(song.lastNoteEnd)));
  j.Key("lengthMs").Int(Millis(song.SongLengthSec));
  j.Key("lengthBars").Int(LengthBars(song));
  j.EndObject();
  return j.Text() + "\n";
}

std::string Text(const TMidiIO& song)
{
  std::string out;
  char line[512];
  // Each piece is formatted into the 512-byte buffer, so a longer piece is cut short.
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    out += line;
  };
  add("File:        %s\n", song.Filename.c_str());
  add("Format:      %d\n", song.origMidiType);
  add("PPQN:        %d\n", song.PPQN);
  // The length is rounded to whole seconds before being split. For example, 125.6 s prints as
  // 2:06.
  const int seconds = static_cast<int>(std::lround(song.SongLengthSec));
  add("Length:      %d:%02d (%.2f s), %d bars\n", seconds / 60, seconds % 60, static_cast<double>(song.SongLengthSec),
      LengthBars(song));
  for (const TTempoChange& c : song.GetTempoList())
    add("Tempo:       tick %d: %d us per quarter%s\n", c.When, c.Tempo, c.Tempo > 0 ? "" : " (none)");
  for (const TBarsBeats& s : song.TimeSignature)
    add("Time sig.:   tick %d (bar %d): %d/%d\n", s.When, s.BarNr, s.BeatsPerBar, s.BeatLen);
  add("Tracks:      %d\n", song.numMiditracks);
  for (int t = 1; t <= song.numMiditracks; ++t) {
    const TrackInfoRec& tr = song.Track(t);
    // Channels are printed 1-based. A negative channel means the track has none.
    add("  %3d  %-28s ", t, ToUtf8(tr.TrName).c_str());
    if (tr.MidiChnl >= 0)
      add("channel %2d", tr.MidiChnl + 1);
    else
      add("%s", "no channel");
    add("  %6d notes", tr.NumNotes);
    for (const TProgsRec& p : tr.Progs)
      add("  %d:%d", p.DefBank, p.DefPreset);
    out += "\n";
  }
  return out;
}

}  // namespace

int MidiInfoCommand(const TArgs& args)
{
  std::string file;
  bool json = false;
  // Exactly one file. A second file, or any argument starting with a dash other than --json
  // (including a lone "-"), is a usage error.
  for (const std::string& a : args) {
    if (a == "--json")
      json = true;
    else if (!a.empty() && a[0] == '-')
      return ExitUsage;
    else if (file.empty())
      file = a;
    else
      return ExitUsage;
  }
  if (file.empty())
    return ExitUsage;
  TMidiIO song;
  // ReadFile can return true for a partial read. LastResult tells the two apart below.
  const bool read = song.ReadFile(file, false);
  if (!read) {
    // The reader gave its message for most refusals; these two it leaves to the caller.
    if (song.LastResult == midiCannotOpen)
      std::fprintf(stderr, "zelto-cli: cannot open %s\n", file.c_str());
    else if (song.LastResult == midiBadHeader)
      std::fprintf(stderr, "zelto-cli: %s: the MIDI header is damaged\n", file.c_str());
    return ExitFailed;
  }
  if (song.LastResult != midiReadOk)
    std::fprintf(stderr, "zelto-cli: %s: the track data is damaged; what could be read is shown\n", file.c_str());
  const std::string out = json ? Json(song) : Text(song);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return ExitOk;
}

}  // namespace zelto::cli
