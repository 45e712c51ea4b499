// Reading Standard MIDI Files into the song model, and the song's bar and time arithmetic.
#include "MidiFile.h"

#include "Trace.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

namespace zelto {

std::unique_ptr<TMidiIO> SongFile;

namespace {

// Each of these texts goes through Message, which records it in ReadMessages and then either shows
// it or logs it.
const char* const msgNotMidi = "Not a valid MIDI file";
const char* const msgBadRiff = "Brivane cannot currently read this file structure.";
const char* const msgTooManyTracks = "Too many tracks (>255)!";
const char* const msgWrongType0 =
    "This file is wrongly encoded as MIDI Type 0 (=one single track)\r\nalthough it contains %d tracks! It will be "
    "read as a MIDI Type 1 file.";
const char* const msgCannotRead = "Cannot read this kind of file!";
const char* const msgTempoZero = "Tempo = 0? Hey...";
const char* const msgException = "An exception occured - the file was not correctly read";
const char* const msgFormat2 =
    "This file was originally a Format 2 file. It has been converted\r\n to a Format 1 file with multiple Sequences.";

// Reads through a byte source with a 32 KB buffer, never past a limit (the file, or the current chunk).
// A read past the limit gives 0 and marks the end.
class TMidiCursor {
public:
  // The limit starts as the whole file; ReadTracks narrows it to one chunk at a time.
  explicit TMidiCursor(TByteSource& source) : FSource(source), FSize(source.Size()), FLimit(FSize) {}

  uint64_t Pos() const { return FPos; }
  uint64_t Size() const { return FSize; }
  uint64_t Limit() const { return FLimit; }
  // Remaining is zero once the position reaches the limit, so chunk-bounded loops stop there even
  // if the file goes on.
  uint64_t Remaining() const { return FPos < FLimit ? FLimit - FPos : 0; }
  bool AtEnd() const { return FEnd; }
  void ClearEnd() { FEnd = false; }
  // Bounds reads to [pos, end) of the file.
  void SetLimit(uint64_t end) { FLimit = std::min(end, FSize); }
  // Seek clamps only to the file size, not to the limit; that lets ReadTracks jump to a chunk end
  // after widening the limit again.
  void Seek(uint64_t pos) { FPos = std::min(pos, FSize); }

  uint8_t U8()
  {
    // Reading at the limit does not touch the source. It sets FEnd and yields 0, so callers must
    // check AtEnd rather than trust the byte.
    if (FPos >= FLimit) {
      FEnd = true;
      return 0;
    }
    // When the position lies outside the buffered window, the buffer is refilled starting exactly
    // at the position. A source that returns no bytes counts as the end.
    if (FPos < FBufStart || FPos >= FBufStart + FBufLen) {
      FBufStart = FPos;
      FBufLen = FSource.ReadAt(FPos, FBuf.data(), FBuf.size());
      if (FBufLen == 0) {
        FEnd = true;
        return 0;
      }
    }
    // The index is taken relative to the window start before the position advances.
    return FBuf[static_cast<size_t>(FPos++ - FBufStart)];
  }
  uint32_t U16() { return (static_cast<uint32_t>(U8()) << 8) | U8(); }
  uint32_t U32() { return (U16() << 16) | U16(); }
  // Four bytes as a chunk identifier.
  std::string Id()
  {
    std::string id(4, '\0');
    for (char& c : id)
      c = static_cast<char>(U8());
    return id;
  }
  // A variable-length quantity of at most four bytes; false when it runs longer or past the limit.
  bool Vlq(uint32_t& value)
  {
    // Seven bits come from each byte, and a set top bit means another byte follows. The bytes 81
    // 00 (hex) give 128. At most four bytes are read, so values stay below 2^28; a fifth
    // continuation byte or the end returns false.
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = U8();
      if (FEnd)
        return false;
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80) == 0)
        return true;
    }
    return false;
  }
  // Steps back over the byte just read.
  void Back() { FPos -= FPos > 0 ? 1 : 0; }
  // The count is cut to what remains before the limit, so Skip never moves past the chunk.
  void Skip(uint64_t count) { FPos = std::min(FPos + std::min(count, Remaining()), FLimit); }

private:
  TByteSource& FSource;
  uint64_t FSize;
  uint64_t FLimit;
  uint64_t FPos = 0;
  bool FEnd = false;
  // FBufStart and FBufLen describe which file bytes FBuf currently holds; FBufLen is 0 until the
  // first read.
  std::array<uint8_t, 32768> FBuf{};
  uint64_t FBufStart = 0;
  size_t FBufLen = 0;
};

// Line breaks of a text as the song tab shows it: each break a backslash, the second character of a
// two-character break a space.
std::string FlattenBreaks(std::string text)
{
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n')
      continue;
    text[i] = '\\';
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
      text[i + 1] = ' ';
      ++i;
    }
  }
  return text;
}

bool IsTempo(const TSongEvent& e)
{
  return e.Ctrl == evMeta && e.Note == metaTempo;
}

int32_t ClampTick(double t)
{
  // The negated test also sends NaN to 0. Other values are truncated toward zero and capped at
  // INT32_MAX.
  if (!(t > 0))
    return 0;
  if (t > static_cast<double>(INT32_MAX))
    return INT32_MAX;
  return static_cast<int32_t>(t);
}

// Lists of events by channel: index 0 for meta events, 1..16 for channels 0..15.
using TChannelLists = std::array<std::vector<TSongEvent>, 17>;

}  // namespace

// The state of one reading.
struct TMidiIO::TReader {
  TMidiIO& M;
  TMidiCursor C;
  // The header's division replaces this default before any delta is read.
  uint32_t Division = 96;
  // Set when the file's division exceeds MaxSongPPQN. Deltas are then rescaled so a quarter note
  // spans MaxSongPPQN ticks.
  bool ScaleDeltas = false;
  bool Damaged = false;      // the data stopped early or was cut
  bool NeedSplit = false;    // a format 1 track used more than one channel
  bool TempoSeen = false;
  int Format = 1;
  int TrackCount = 0;
  // Per chunk.
  std::vector<TSongEvent> Events;
  // Each queue holds indices into Events of note-ons still waiting for an off. The indices stay
  // valid only until FinishNotes erases events.
  std::array<std::array<std::vector<int32_t>, 128>, 16> Pending;  // notes per channel and key in start order
  std::array<std::array<uint32_t, 128>, 16> PendingHead{};       // the oldest of them still open
  // -1 until the chunk's first channel message. After that it holds the channel of the first
  // message or of the latest program change, and it becomes a format 1 track's MidiChnl.
  int8_t ChunkChannel = -1;
  int LastChannel = -1;      // channel of the latest channel message (format 0 and 2 naming)
  // Indexed by channel plus one, with 0 for names seen before any channel message.
  std::array<std::string, 17> ListNames;  // formats 0 and 2: names by channel list

  TReader(TMidiIO& m, TByteSource& source) : M(m), C(source) {}

  void Damage(const char* why)
  {
    // Only the first reason is logged; later damage just keeps the flag set.
    if (!Damaged)
      Info("MIDI file %s: %s", M.Filename.c_str(), why);
    Damaged = true;
  }

  // Where a name text of the current chunk goes.
  std::string& NameSlot(int chunk)
  {
    // Format 1 names the chunk's own track. Formats 0 and 2 name the list of the latest channel,
    // so a name before any channel message goes to the meta list.
    if (Format == 1)
      return M.SongTracks[static_cast<size_t>(chunk)].TrName;
    return ListNames[static_cast<size_t>(LastChannel + 1)];
  }

  void NoteOff(int ch, int key, int32_t when)
  {
    auto& queue = Pending[static_cast<size_t>(ch)][static_cast<size_t>(key)];
    uint32_t& head = PendingHead[static_cast<size_t>(ch)][static_cast<size_t>(key)];
    // An off with no open note on that channel and key is ignored.
    if (head >= queue.size())
      return;
    // Offs close notes oldest first. Note-ons at 100 and 120 followed by an off at 150 give the
    // first note length 50 and leave the second open. The length is never less than 1 tick.
    TSongEvent& note = Events[static_cast<size_t>(queue[head++])];
    note.NLength = std::max(1, when - note.When);
  }

  void RecordChannel(int ch, bool program)
  {
    // A second channel in one chunk marks the file for SplitTracks. A program change moves the
    // chunk's channel to its own channel, while other messages keep the first one.
    if (ChunkChannel >= 0 && ChunkChannel != ch)
      NeedSplit = true;
    if (program || ChunkChannel < 0)
      ChunkChannel = static_cast<int8_t>(ch);
    LastChannel = ch;
  }

  // Reads a text of length len (bounded by the chunk); false when it was cut short.
  bool Text(uint32_t len, std::string& text)
  {
    // Only the bytes left in the chunk can be read, and of those only MaxMidiText are kept; the
    // rest are skipped. With len 10 and 6 bytes left, 6 are read and false is returned.
    const uint64_t avail = std::min<uint64_t>(len, C.Remaining());
    const uint64_t keep = std::min<uint64_t>(avail, MaxMidiText);
    text.resize(static_cast<size_t>(keep));
    for (char& c : text)
      c = static_cast<char>(C.U8());
    C.Skip(avail - keep);
    return avail == len;
  }

  // One meta event; false ends the chunk.
  bool Meta(int chunk, int32_t when)
  {
    const uint8_t type = C.U8();
    uint32_t len = 0;
    if (C.AtEnd() || !C.Vlq(len))
      return false;
    // End of track is exempt from this check because it ends the chunk anyway.
    if (len > C.Remaining() && type != metaEndOfTrack) {
      // A meta event reaching past its chunk: the texts keep what is there, then the chunk ends.
      Damage("a meta event runs past its chunk");
    }
    // The end of the event's data is clamped to the chunk, so the Seek below never leaves it.
    const uint64_t dataEnd = C.Pos() + std::min<uint64_t>(len, C.Remaining());
    TSongEvent e;
    e.When = when;
    e.Ctrl = evMeta;
    e.Note = type;
    e.Chnl = -1;
    bool keep = true;
    bool complete = true;
    switch (type) {
      case metaEndOfTrack:
        return false;
      case metaSeqNumber:
        // One or two bytes are a number assembled by SeqNumber from b2 and b1, marked by Vel 0.
        // Three or more bytes are kept as a text, marked by Vel 1.
        if (len >= 1 && len <= 2) {
          M.b2 = C.U8();
          M.b1 = len == 2 ? C.U8() : 0;
          e.Vel = 0;
          e.Pointr = M.SeqNumber();
        } else if (len >= 3) {
          e.Vel = 1;
          std::string text;
          complete = Text(len, text);
          AddText(chunk, e, std::move(text), true);
        }
        break;
      case metaText:
      case metaInstrument:
      case metaCopyright:
      case metaLyric:
      case metaMarker:
      case metaCuePoint:
      case metaProgramName:
      case metaDeviceName: {
        std::string text;
        complete = Text(len, text);
        // Only plain text and instrument texts may supply a track name, and only when the slot is
        // still empty.
        AddText(chunk, e, std::move(text), type == metaText || type == metaInstrument);
        break;
      }
      case metaTrackName: {
        std::string text;
        complete = Text(len, text);
        NameSlot(chunk) = std::move(text);
        e.Pointr = -1;
        break;
      }
      case metaChannelPrefix:
      case metaPort:
        if (len > 0)
          e.Vel = C.U8();
        break;
      case metaTempo:
        if (len < 3) {
          keep = false;
          Info("MIDI file %s: tempo event of %u bytes ignored", M.Filename.c_str(), len);
          break;
        }
        // The three bytes form the tempo in microseconds per quarter note, as TickToSeconds uses
        // it.
        e.Pointr = static_cast<int32_t>((static_cast<uint32_t>(C.U8()) << 16) | C.U16());
        if (e.Pointr == 0)
          M.Message(mkWarning, msgTempoZero);
        // Only the first tempo in the file becomes MidiTempo, whichever track holds it.
        if (!TempoSeen) {
          M.MidiTempo = e.Pointr;
          TempoSeen = true;
        }
        break;
      case metaSmpte:
        if (len == 5) {
          M.hr = C.U8();
          M.mn = C.U8();
          M.se = C.U8();
          M.fr = C.U8();
          M.ff = C.U8();
          M.HasSmpte = true;
        }
        break;
      case metaTimeSignature:
        if (len < 2) {
          keep = false;
          Info("MIDI file %s: time signature of %u bytes ignored", M.Filename.c_str(), len);
          break;
        }
        // The bytes are packed big-endian into Pointr, and missing bytes read as 0. The bytes 6 3
        // 24 8 give 0x06031808, from which AnalyzeTracks takes 6 as numerator and 3 as power of
        // two.
        for (uint32_t i = 0; i < 4; ++i)
          e.Pointr = static_cast<int32_t>((static_cast<uint32_t>(e.Pointr) << 8) | (i < len ? C.U8() : 0u));
        break;
      case metaKeySignature:
        if (len > 0)
          e.Pointr = static_cast<int32_t>(static_cast<uint32_t>(C.U8()) << 24);
        if (len > 1)
          e.Pointr |= static_cast<int32_t>(static_cast<uint32_t>(C.U8()) << 16);
        break;
      case metaSequencerSpecific:
        break;
      default:
        // Meta types not listed above are skipped and leave no event.
        keep = false;
        break;
    }
    // Reaching the limit inside the event ends the chunk and drops the event.
    if (C.AtEnd())
      return false;
    // Every meta event is left by its length, whatever of it was used.
    C.Seek(dataEnd);
    if (keep)
      Events.push_back(e);
    // A text cut short by its chunk is still kept, but reading of the chunk stops after it.
    return complete && !C.AtEnd();
  }

  void AddText(int chunk, TSongEvent& e, std::string text, bool names)
  {
    // The name receives the text as read, while TextMessages receives it with its breaks
    // flattened. Pointr holds the text's index there.
    std::string& name = NameSlot(chunk);
    if (names && name.empty())
      name = text;
    e.Pointr = static_cast<int32_t>(M.TextMessages.size());
    M.TextMessages.push_back(FlattenBreaks(std::move(text)));
  }

  // Reads one track chunk's events into Events, with the note lengths resolved.
  void ReadChunk(int chunk)
  {
    // Events, open notes, channel and running status all start fresh for each chunk.
    Events.clear();
    for (auto& channel : Pending)
      for (auto& queue : channel)
        queue.clear();
    for (auto& channel : PendingHead)
      channel.fill(0);
    ChunkChannel = -1;
    int64_t when = 0;
    uint8_t running = 0;
    while (C.Remaining() > 0) {
      uint32_t delta = 0;
      if (!C.Vlq(delta)) {
        Damage(C.AtEnd() ? "the track data ends inside an event" : "a delta time longer than four bytes");
        break;
      }
      // With rescaling, a delta equal to the file's division becomes MaxSongPPQN ticks; each delta
      // is rounded before adding.
      if (ScaleDeltas)
        when += std::llround(static_cast<double>(delta) * MaxSongPPQN / Division);
      else
        when += delta;
      // The running tick is 64-bit so it can be tested against MaxSongTick before the narrowing
      // cast below.
      if (when > MaxSongTick) {
        Damage("ticks beyond the song's range");
        break;
      }
      const int32_t t = static_cast<int32_t>(when);
      uint8_t status = C.U8();
      if (C.AtEnd()) {
        Damage("the track data ends inside an event");
        break;
      }
      uint8_t first = 0;
      bool haveFirst = false;
      // Running status: a data byte in status position reuses the last channel status and becomes
      // the first data byte.
      if (status < 0x80) {
        if (running == 0) {
          Damage("a data byte without a status");
          break;
        }
        first = status;
        haveFirst = true;
        status = running;
      } else if (status < 0xF0) {
        running = status;
      }
      if (status == 0xFF) {
        if (!Meta(chunk, t))
          break;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        // System exclusive: skipped by its length; the running status stays.
        uint32_t len = 0;
        if (!C.Vlq(len) || len > C.Remaining()) {
          Damage("a system exclusive message runs past its chunk");
          break;
        }
        C.Skip(len);
        continue;
      }
      if (status > 0xF0) {
        // System common and real-time messages carry nothing for a song. Song position (F2), song
        // select (F3) and time code (F1) bring their data bytes, which are passed over.
        const int count = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
        // A status byte found where a data byte was expected is stepped back over, so it starts
        // the next event.
        for (int i = 0; i < count && C.Remaining() > 0; ++i)
          if (C.U8() >= 0x80) {
            C.Back();
            break;
          }
        continue;
      }
      auto data = [&]() -> uint8_t {
        if (haveFirst) {
          haveFirst = false;
          return first & 0x7F;
        }
        return C.U8() & 0x7F;
      };
      const int kind = status & 0xF0;
      const int ch = status & 0x0F;
      const uint8_t d1 = data();
      // Program change and channel pressure carry a single data byte.
      const uint8_t d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : data();
      if (C.AtEnd()) {
        Damage("the track data ends inside an event");
        break;
      }
      // A note-on with velocity 0 counts as a note-off. Offs create no event and do not mark the
      // channel.
      if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
        NoteOff(ch, d1, t);
        continue;
      }
      RecordChannel(ch, kind == 0xC0);
      TSongEvent e;
      e.When = t;
      e.Ctrl = static_cast<uint8_t>(kind);
      e.Chnl = static_cast<int8_t>(ch);
      e.Note = d1;
      switch (kind) {
        case 0x90:
          e.Vel = d2;
          // The index the note-on is about to get in Events is queued for NoteOff.
          Pending[static_cast<size_t>(ch)][d1].push_back(static_cast<int32_t>(Events.size()));
          break;
        case 0xA0:
        case 0xB0:
          e.Vel = d2;
          break;
        case 0xE0:
          e.Vel = d2;
          // The two 7-bit bytes form a value centred on 0: d1 0 and d2 64 give 0, both 0 give
          // -8192, both 127 give 8191.
          e.Pointr = std::min(d2 * 128 + d1 - 8192, 8191);
          break;
        default:
          break;
      }
      Events.push_back(e);
    }
    FinishNotes();
  }

  // Notes left pending: all but the last of a key end where the next one starts; notes that never
  // ended are dropped.
  void FinishNotes()
  {
    // Only keys 1 to 127 are finished here.
    for (size_t ch = 0; ch < Pending.size(); ++ch)
      for (size_t key = 1; key < 128; ++key) {
        const auto& queue = Pending[ch][key];
        for (size_t i = PendingHead[ch][key]; i + 1 < queue.size(); ++i) {
          TSongEvent& note = Events[static_cast<size_t>(queue[i])];
          // An open note ends where the next note-on of the same channel and key begins. The
          // newest one has no successor and stays unended.
          note.NLength = std::max(1, Events[static_cast<size_t>(queue[i + 1])].When - note.When);
        }
      }
    // Erasing comes last because the pending queues hold indices that erasing would shift.
    std::erase_if(Events, [](const TSongEvent& e) { return e.Ctrl == evNote && e.NLength <= 0; });
  }

  // Formats 0 and 2: the chunk's events become one track per channel list, meta events first.
  void BuildFromChannels()
  {
    TChannelLists lists;
    for (const TSongEvent& e : Events)
      lists[static_cast<size_t>(e.Chnl + 1)].push_back(e);
    for (int n = 1; n <= MaxSongTracks; ++n)
      M.SongTracks[static_cast<size_t>(n)] = TrackInfoRec();
    M.numMiditracks = 0;
    for (size_t l = 0; l < lists.size(); ++l) {
      if (lists[l].empty())
        continue;
      // Tracks are numbered in list order: meta first, then channels 0 to 15. Meta, channel 0 and
      // channel 9 events give tracks 1, 2 and 3 with MidiChnl -1, 0 and 9.
      TrackInfoRec& tr = M.SongTracks[static_cast<size_t>(++M.numMiditracks)];
      tr.Data = std::move(lists[l]);
      tr.MidiChnl = static_cast<int8_t>(static_cast<int>(l) - 1);
      tr.Play = true;
      tr.TrName = ListNames[l];
    }
  }

  // Format 1 tracks that used several channels: one track per channel, as the merged song gives them.
  void SplitTracks()
  {
    TChannelLists lists;
    std::array<std::vector<int>, 17> contributors;
    const int count = M.numMiditracks;
    std::vector<size_t> next(static_cast<size_t>(count) + 1, 0);
    // The tracks are merged by time. On equal ticks the lower track number is taken first, and
    // each track's own order is kept.
    for (;;) {
      int best = 0;
      for (int t = 1; t <= count; ++t) {
        const auto& data = M.SongTracks[static_cast<size_t>(t)].Data;
        if (next[static_cast<size_t>(t)] >= data.size())
          continue;
        if (best == 0 || data[next[static_cast<size_t>(t)]].When <
                             M.SongTracks[static_cast<size_t>(best)].Data[next[static_cast<size_t>(best)]].When)
          best = t;
      }
      if (best == 0)
        break;
      const TSongEvent& e = M.SongTracks[static_cast<size_t>(best)].Data[next[static_cast<size_t>(best)]++];
      const size_t l = static_cast<size_t>(e.Chnl + 1);
      lists[l].push_back(e);
      // contributors lists, per channel, the track numbers that gave it events, in order of first
      // appearance.
      if (std::find(contributors[l].begin(), contributors[l].end(), best) == contributors[l].end())
        contributors[l].push_back(best);
    }
    for (int t = 1; t <= count; ++t) {
      TrackInfoRec& tr = M.SongTracks[static_cast<size_t>(t)];
      // Each existing track takes the merged list of its own channel. The list is then emptied, so
      // a later track on the same channel gets nothing.
      auto& list = lists[static_cast<size_t>(tr.MidiChnl + 1)];
      if (tr.Data != list)
        tr.Data = list;
      list.clear();
    }
    for (size_t l = 0; l < lists.size(); ++l) {
      if (lists[l].empty())
        continue;
      // Lists matched by no existing track become new tracks while MaxSongTracks allows.
      if (M.numMiditracks >= MaxSongTracks) {
        M.Message(mkWarning, msgTooManyTracks);
        Damage("no track left for the events of another channel");
        break;
      }
      TrackInfoRec& tr = M.SongTracks[static_cast<size_t>(++M.numMiditracks)];
      tr = TrackInfoRec();
      tr.Data = std::move(lists[l]);
      tr.MidiChnl = static_cast<int8_t>(static_cast<int>(l) - 1);
      tr.DefVol = 127;
      tr.Play = true;
      // Names the source tracks, such as "Split from 2,5".
      tr.TrName = "Split from ";
      for (size_t i = 0; i < contributors[l].size(); ++i)
        tr.TrName += (i ? "," : "") + std::to_string(contributors[l][i]);
    }
  }

  // Reads the chunks after the header; any exception ends the reading of the chunks.
  void ReadTracks()
  {
    int chunk = 0;
    while (chunk < TrackCount) {
      // The limit is widened to the whole file so the chunk header can be read after the previous
      // chunk's limit.
      C.SetLimit(C.Size());
      const uint64_t at = C.Pos();
      const std::string id = C.Id();
      const uint32_t len = C.U32();
      if (C.AtEnd())
        break;
      // The end may lie beyond the file; SetLimit and Seek clamp it.
      const uint64_t end = C.Pos() + len;
      // Other chunks do not count toward TrackCount.
      if (id != "MTrk") {
        // Any other chunk is passed over by its length.
        Info("MIDI file %s: chunk \"%s\" of %u bytes at %llu skipped", M.Filename.c_str(),
             ToPrintable(id).c_str(), len, static_cast<unsigned long long>(at));
        C.Seek(end);
        continue;
      }
      ++chunk;
      if (end > C.Size())
        Damage("a track chunk reaches past the end of the file");
      C.SetLimit(end);
      ReadChunk(chunk);
      // The chunk read stops at its limit with FEnd set. Clearing it lets the next header be read.
      C.ClearEnd();
      C.SetLimit(C.Size());
      C.Seek(end);
      // In format 1 each chunk becomes the track of its own number.
      if (Format == 1) {
        TrackInfoRec& tr = M.SongTracks[static_cast<size_t>(chunk)];
        tr.Data = std::move(Events);
        Events.clear();
        tr.MidiChnl = ChunkChannel;
        tr.Play = true;
        M.numMiditracks = chunk;
      } else if (!Events.empty()) {
        // In formats 0 and 2 the first chunk holding events is split by channel, and any chunks
        // after it are not read.
        BuildFromChannels();
        return;
      } else {
        // A chunk without events leaves no names behind for the next chunk.
        ListNames.fill({});
        LastChannel = -1;
      }
    }
    if (chunk < TrackCount)
      Damage("fewer track chunks than the header declares");
  }

  static std::string ToPrintable(const std::string& id)
  {
    std::string s = id;
    for (char& c : s)
      if (c < 32 || c > 126)
        c = '?';
    return s;
  }

  // The header and the chunks; false when the file is refused.
  bool Read()
  {
    std::string id = C.Id();
    // The file ended before four bytes could be read.
    if (C.AtEnd() && id != "MThd") {
      M.LastResult = midiNotMidi;
      M.Message(mkWarning, msgNotMidi);
      return false;
    }
    // A RIFF wrapper must name RMID and a data chunk, with the MIDI header directly inside; the
    // two sizes are read and not used.
    if (id == "RIFF") {
      C.U32();
      const std::string rmid = C.Id();
      const std::string data = C.Id();
      C.U32();
      id = C.Id();
      if (rmid != "RMID" || data != "data" || id != "MThd") {
        M.LastResult = midiBadRiff;
        M.Message(mkWarning, msgBadRiff);
        return false;
      }
    } else if (id != "MThd") {
      M.LastResult = midiNotMidi;
      M.Message(mkWarning, msgNotMidi);
      return false;
    }
    const uint32_t headerLen = C.U32();
    const uint32_t format = C.U16();
    const uint32_t tracks = C.U16();
    Division = C.U16();
    // The header must be exactly six bytes.
    if (headerLen != 6 || C.AtEnd()) {
      M.LastResult = midiBadHeader;
      Info("MIDI file %s: header length %u", M.Filename.c_str(), headerLen);
      return false;
    }
    M.midiType = M.origMidiType = static_cast<uint8_t>(format & 0xFF);
    if (tracks >= 256) {
      M.LastResult = midiTooManyTracks;
      M.Message(mkWarning, msgTooManyTracks);
      return false;
    }
    // A type 0 header with several tracks is read as type 1, with a warning.
    if (tracks > 1 && M.midiType == 0) {
      char text[256];
      std::snprintf(text, sizeof text, msgWrongType0, static_cast<int>(tracks));
      M.Message(mkWarning, text);
      M.midiType = 1;
    }
    // Formats above 2 and a zero division are refused.
    if (M.midiType >= 3 || Division == 0) {
      M.LastResult = midiBadFormat;
      M.Message(mkWarning, msgCannotRead);
      return false;
    }
    Format = M.midiType;
    TrackCount = static_cast<int>(tracks);
    M.PPQN = static_cast<int32_t>(Division);
    if (Division > static_cast<uint32_t>(MaxSongPPQN)) {
      M.PPQN = MaxSongPPQN;
      ScaleDeltas = true;
    }
    // Every track slot is cleared, including index 0.
    for (TrackInfoRec& tr : M.SongTracks)
      tr = TrackInfoRec();
    M.numMiditracks = 0;
    M.TextMessages.clear();
    M.BarSize = M.BeatSize = 4;
    M.MultipleTimeSignatures = false;
    M.TimeSignature.clear();
    M.lastNoteWhen = M.lastNoteEnd = 0;
    M.MidiTempo = 0;
    try {
      // An exception while reading the tracks keeps whatever was read and marks it damaged.
      ReadTracks();
      if (Format == 1 && NeedSplit)
        SplitTracks();
    } catch (const std::exception& e) {
      Info("MIDI file %s: %s", M.Filename.c_str(), e.what());
      Damaged = true;
      M.Message(mkError, msgException);
    }
    if (Format == 2)
      M.Message(mkInformation, msgFormat2);
    // After reading the song is always type 1; origMidiType keeps the header's value.
    M.midiType = 1;
    if (M.BarSize == 0)
      M.BarSize = 4;
    if (M.MidiTempo == 0)
      M.MidiTempo = DefaultMidiTempo;
    for (int n = 1; n <= M.numMiditracks; ++n)
      if (M.SongTracks[static_cast<size_t>(n)].TrName.empty())
        M.SongTracks[static_cast<size_t>(n)].TrName = "Track " + std::to_string(n);
    // Damaged files still return true. Callers tell them apart by LastResult.
    M.LastResult = Damaged ? midiReadDamaged : midiReadOk;
    return true;
  }
};

// Tracks are numbered from 1, so slot 0 is never filled by the reader.
TMidiIO::TMidiIO() : SongTracks(MaxSongTracks + 1) {}

void TMidiIO::Message(TMessageKind kind, const std::string& text)
{
  // Every message is recorded. It is then logged when warnings are skipped, or shown otherwise.
  ReadMessages.push_back(text);
  if (FSkipWarnings)
    Info_2(text);
  else
    UI().ShowMessage(kind, text);
}

bool TMidiIO::ReadFile(const std::string& FileName, bool SkipWarnings)
{
  try {
    auto source = TFileByteSource::Open(FileName);
    // A file that cannot be opened leaves the song untouched and returns false.
    if (!source) {
      Filename = FileName;
      ReadMessages.clear();
      LastResult = midiCannotOpen;
      return false;
    }
    const bool ok = ReadFrom(*source, FileName, SkipWarnings);
    // The read-only flag follows the file's write access once the file has been read.
    isReadOnly = ::access(FileName.c_str(), W_OK) != 0;
    return ok;
  } catch (const std::exception& e) {
    Info("MIDI file %s: %s", FileName.c_str(), e.what());
    LastResult = midiCannotOpen;
    return false;
  }
}

bool TMidiIO::ReadFrom(TByteSource& source, const std::string& FileName, bool SkipWarnings)
{
  FSkipWarnings = SkipWarnings;
  Filename = FileName;
  ReadMessages.clear();
  NewVersion = false;
  SongTimeMap.clear();
  SongTimeMapLast = -1;
  try {
    // The reader holds a 32 KB buffer and 2048 note queues, so it is allocated on the heap. It is
    // freed before the analysis.
    auto reader = std::make_unique<TReader>(*this, source);
    if (!reader->Read())
      return false;
    reader.reset();
    // Argument 0 asks for the full analysis of all tracks.
    AnalyzeTracks(0);
    return true;
  } catch (const std::exception& e) {
    // Only running out of memory gets here; what was read stays unusable.
    Info("MIDI file %s: %s", FileName.c_str(), e.what());
    // An exception here empties the song but still returns true; LastResult reports the damage.
    for (TrackInfoRec& tr : SongTracks)
      tr = TrackInfoRec();
    numMiditracks = 0;
    SongTimeMap.clear();
    SongTimeMapLast = -1;
    LastResult = midiReadDamaged;
    Message(mkError, msgException);
    return true;
  }
}

// ---- Analysis ----

int32_t TMidiIO::BeatLength(int beatValue) const
{
  // The length of one beat in ticks for a beat value. With PPQN 96, beat value 4 gives 96 and 8
  // gives 48. A nonpositive beat value counts as 4, and the result is never below 1.
  if (beatValue <= 0)
    beatValue = 4;
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(PPQN * 4.0 / beatValue)));
}

void TMidiIO::AnalyzeOne(int track)
{
  TrackInfoRec& tr = Track(track);
  auto& data = tr.Data;
  // Sorting only happens when events are out of order. The stable sort keeps the order of events
  // on the same tick.
  if (std::adjacent_find(data.begin(), data.end(), [](const auto& a, const auto& b) { return b.When < a.When; }) !=
      data.end())
    std::stable_sort(data.begin(), data.end(), [](const auto& a, const auto& b) { return a.When < b.When; });
  tr.NumNotes = 0;
  tr.numProgs = 0;
  tr.Progs.clear();
  tr.HasProgChange = false;
  tr.DefVol = 127;
  tr.DefPan = 0;
  tr.Play = true;
  tr.DefPreset = 0;
  if (data.empty())
    tr.MidiChnl = -1;
  // Channel 9 defaults to bank 128, every other channel to 0.
  tr.DefBank = tr.MidiChnl == 9 ? 128 : 0;
  int b = tr.DefBank;
  bool msbSeen = false, volSeen = false, panSeen = false, playable = false;
  for (TSongEvent& e : data) {
    e.Trck = static_cast<uint16_t>(track);
    switch (e.Ctrl) {
      case evNote:
        ++tr.NumNotes;
        playable = true;
        break;
      case evController:
        playable = true;
        // Bank select MSB (controller 0) sets the bank. LSB (32) counts only while no MSB was seen
        // and only when it exceeds the default. Channel 9 is always 128, values over 128 become 0,
        // and the bank replaces the event's value.
        if (e.Note == 0 || e.Note == 32) {
          if (e.Chnl == 9) {
            b = 128;
          } else if (e.Note == 0) {
            b = e.Vel;
            msbSeen = true;
          } else if (!msbSeen && e.Vel > tr.DefBank) {
            b = e.Vel;
          }
          if (b > 128)
            b = 0;
          e.Vel = static_cast<uint8_t>(b);
        } else if (e.Note == 7 && !volSeen) {
          tr.DefVol = e.Vel;
          volSeen = true;
        } else if ((e.Note == 10 || e.Note == 8) && !panSeen) {
          tr.DefPan = static_cast<int8_t>(e.Vel - 64);
          panSeen = true;
        }
        break;
      case evProgram: {
        playable = true;
        // A program on channel 9 is moved into the banks from 128 upward.
        if (e.Chnl == 9 && b <= 127)
          b += 128;
        const uint8_t program = e.Note > 127 ? 0 : e.Note;
        e.Vel = static_cast<uint8_t>(b);
        if (tr.Progs.size() < UINT16_MAX) {
          // Pointr indexes the program's entry in Progs.
          e.Pointr = static_cast<int32_t>(tr.Progs.size());
          tr.Progs.push_back({e.When, nullptr, static_cast<uint8_t>(b), program, nullptr});
        } else {
          e.Pointr = -1;  // more program changes than the table counts: this one is not offered
        }
        // The last program change of the track becomes its default preset.
        tr.DefPreset = program;
        tr.HasProgChange = true;
        break;
      }
      case evMeta:
        // A track of meta events only plays when it holds a tempo.
        if (IsTempo(e))
          playable = true;
        break;
      default:
        playable = true;
        break;
    }
  }
  // An empty track stays marked as playing.
  if (!data.empty())
    tr.Play = playable;
  for (TProgsRec& p : tr.Progs) {
    p.Sf2 = SongBank;
    if (SongBank && FindPreset) {
      // The preset is looked up in the song's bank. A preset carrying its own bank replaces it.
      p.PPreset = FindPreset(*SongBank, p.DefPreset, p.DefBank);
      if (p.PPreset && p.PPreset->Sf2)
        p.Sf2 = p.PPreset->Sf2;
    }
  }
  tr.numProgs = static_cast<uint16_t>(tr.Progs.size());
  tr.currProg = 0;
}

void TMidiIO::AnalyzeTracks(int track)
{
  // Analysing one track keeps the time signatures and the defaults of the other tracks. It only
  // renumbers bars and recomputes the song's end and length.
  if (track >= 1) {
    if (track > numMiditracks || track > MaxSongTracks)
      return;
    AnalyzeOne(track);
    NumberTimeSignatures();
    CompleteSong();
    return;
  }
  TimeSignature.clear();
  MultipleTimeSignatures = false;
  BarSize = BeatSize = 4;
  for (int t = 1; t <= numMiditracks; ++t) {
    AnalyzeOne(t);
    // Track 1 is always searched for time signatures; later tracks only while none has been found
    // yet.
    if (t != 1 && !TimeSignature.empty())
      continue;
    for (const TSongEvent& e : Track(t).Data) {
      if (e.Ctrl != evMeta || e.Note != metaTimeSignature)
        continue;
      const uint32_t slot = static_cast<uint32_t>(e.Pointr);
      const int numerator = static_cast<int>(slot >> 24);
      const int power = static_cast<int>((slot >> 16) & 0xFF);
      // A numerator of 0 or a power above 10 (beat values over 1024) is logged and skipped.
      if (numerator == 0 || power > 10) {
        Info("MIDI file %s: time signature %d/2^%d at tick %d ignored", Filename.c_str(), numerator, power, e.When);
        continue;
      }
      TBarsBeats sig;
      sig.When = e.When;
      sig.BeatsPerBar = static_cast<uint8_t>(numerator);
      sig.BeatLen = static_cast<uint16_t>(1u << power);
      if (TimeSignature.empty()) {
        BarSize = sig.BeatsPerBar;
        BeatSize = sig.BeatLen;
        TimeSignature.push_back(sig);
      } else if (TimeSignature.back().BeatsPerBar != sig.BeatsPerBar || TimeSignature.back().BeatLen != sig.BeatLen) {
        TimeSignature.push_back(sig);
        MultipleTimeSignatures = true;
      }
    }
  }
  NumberTimeSignatures();
  if (BarSize == 0)
    BarSize = 4;
  CompleteSong();

  // Tracks on a channel without programs take those of the first other track on that channel.
  for (int t = 1; t <= numMiditracks; ++t) {
    TrackInfoRec& tr = Track(t);
    if (tr.MidiChnl < 0 || !tr.Progs.empty())
      continue;
    for (int o = 1; o <= numMiditracks; ++o) {
      const TrackInfoRec& other = Track(o);
      if (o == t || other.MidiChnl != tr.MidiChnl || other.Progs.empty())
        continue;
      tr.Progs = other.Progs;
      tr.numProgs = other.numProgs;
      tr.DefPreset = other.DefPreset;
      tr.DefBank = other.DefBank;
      tr.HasProgChange = true;
      break;
    }
  }
  // Any channel track still without one starts with program 0 of its default bank.
  for (int t = 1; t <= numMiditracks; ++t) {
    TrackInfoRec& tr = Track(t);
    if (tr.MidiChnl < 0 || !tr.Progs.empty())
      continue;
    TProgsRec p;
    p.DefBank = tr.MidiChnl == 9 ? 128 : 0;
    p.Sf2 = SongBank;
    if (SongBank && FindPreset) {
      p.PPreset = FindPreset(*SongBank, 0, p.DefBank);
      if (p.PPreset && p.PPreset->Sf2)
        p.Sf2 = p.PPreset->Sf2;
    }
    tr.Progs.push_back(p);
    tr.numProgs = 1;
    tr.DefPreset = 0;
    tr.DefBank = p.DefBank;
    tr.currProg = 0;
    // A program of its own it has not: the song tab shows this default one in parentheses.
    TSongEvent e;
    e.Ctrl = evProgram;
    e.Chnl = tr.MidiChnl;
    e.Trck = static_cast<uint16_t>(t);
    // The event is shifted in at the front so it precedes every other event of the track.
    tr.Data.resize(tr.Data.size() + 1);
    std::move_backward(tr.Data.begin(), tr.Data.end() - 1, tr.Data.end());
    tr.Data.front() = e;
  }
  // A track that would not play is turned on when another track on its channel plays.
  for (int t = 1; t <= numMiditracks; ++t) {
    TrackInfoRec& tr = Track(t);
    if (tr.MidiChnl < 0 || tr.Play)
      continue;
    for (int o = 1; o <= numMiditracks; ++o)
      if (o != t && Track(o).MidiChnl == tr.MidiChnl && Track(o).Play) {
        tr.Play = true;
        break;
      }
  }
}

void TMidiIO::CompleteSong()
{
  // lastNoteWhen is the latest note start and lastNoteEnd the latest note end. The length
  // calculation then moves FullStopWhen to a beat boundary.
  lastNoteWhen = lastNoteEnd = 0;
  for (int t = 1; t <= numMiditracks; ++t)
    for (const TSongEvent& e : Track(t).Data)
      if (e.Ctrl == evNote) {
        lastNoteWhen = std::max(lastNoteWhen, e.When);
        lastNoteEnd = std::max(lastNoteEnd, e.When + e.NLength);
      }
  FullStopWhen = lastNoteEnd;
  SongLengthSec = GetSongLengthSec();
}

void TMidiIO::NumberTimeSignatures()
{
  // Bar and beat numbers are only stored when there are at least two signatures.
  if (!MultipleTimeSignatures || TimeSignature.size() < 2)
    return;
  // When the first signature starts after tick 0, a copy of it is put at tick 0, so bar 1 always
  // has one.
  if (TimeSignature[0].When > 0) {
    TimeSignature.resize(TimeSignature.size() + 1);
    std::move_backward(TimeSignature.begin(), TimeSignature.end() - 1, TimeSignature.end());
    TimeSignature[0] = TimeSignature[1];
    TimeSignature[0].When = 0;
  }
  TimeSignature[0].BarNr = 1;
  TimeSignature[0].BeatNr = 1;
  int64_t tick = 0, beatNr = 1, bar = 1, beatInBar = 0;
  int32_t length = BeatLength(TimeSignature[0].BeatLen);
  int64_t perBar = std::max<int>(1, TimeSignature[0].BeatsPerBar);
  for (size_t j = 1; j < TimeSignature.size(); ++j) {
    TBarsBeats& sig = TimeSignature[j];
    if (sig.When > tick) {
      // A partial beat counts as whole, and a partial bar before a change counts as a bar. In 4/4
      // at PPQN 96, a change at tick 480 counts 5 beats, so it gets beat number 6 and starts bar
      // 3.
      const int64_t beats = (sig.When - tick + length - 1) / length;
      beatNr += beats;
      beatInBar += beats;
      bar += beatInBar / perBar;
      beatInBar %= perBar;
    }
    if (beatInBar != 0)
      ++bar;
    beatInBar = 0;
    sig.BeatNr = static_cast<int32_t>(std::min<int64_t>(beatNr, INT32_MAX));
    sig.BarNr = static_cast<int32_t>(std::min<int64_t>(bar, INT32_MAX));
    tick = sig.When;
    length = BeatLength(sig.BeatLen);
    perBar = std::max<int>(1, sig.BeatsPerBar);
  }
}

// ---- Bar arithmetic ----

void TMidiIO::GetBarBeatTick(int32_t When, int32_t& Bar, int32_t& Beat, int32_t& Tick) const
{
  Bar = 1;
  Beat = 1;
  Tick = 0;
  // Non-positive ticks and unset sizes give bar 1, beat 1, tick 0.
  if (When <= 0 || PPQN <= 0 || BeatSize == 0 || BarSize == 0)
    return;
  if (!MultipleTimeSignatures || TimeSignature.size() < 2) {
    // With one signature, PPQN 96 in 4/4 and When 500, the beat length is 96, giving 5 beats, tick
    // 20, bar 2, beat 2.
    const int32_t length = BeatLength(BeatSize);
    const int32_t beats = When / length;
    Tick = When % length;
    Bar = beats / BarSize + 1;
    Beat = beats % BarSize + 1;
    return;
  }
  size_t i = 0;
  // A tick exactly at a signature's start is counted in the signature before it.
  while (i + 1 < TimeSignature.size() && TimeSignature[i + 1].When < When)
    ++i;
  const TBarsBeats& sig = TimeSignature[i];
  if (When <= sig.When) {
    Bar = sig.BarNr;
    return;
  }
  const double length = PPQN * 4.0 / sig.BeatLen;
  const double perBar = std::max<int>(1, sig.BeatsPerBar) * length;
  double d = When - sig.When;
  const double bars = std::trunc(d / perBar);
  // The beat length can be fractional, so whole bars and beats are rounded to ticks before
  // subtracting.
  d -= std::round(perBar * bars);
  Beat = static_cast<int32_t>(std::trunc(d / length)) + 1;
  Tick = static_cast<int32_t>(d - std::round(length * (Beat - 1)));
  Bar = ClampTick(sig.BarNr + bars);
}

void TMidiIO::GetBarBeat(int32_t When, int32_t& Bar, int32_t& Beat) const
{
  int32_t tick = 0;
  int32_t perBar = BarSize;
  if (MultipleTimeSignatures && TimeSignature.size() >= 2 && When > 0 && PPQN > 0) {
    // The signature in force includes one that starts exactly here.
    size_t i = 0;
    // Unlike GetBarBeatTick, a signature starting exactly at When is the one in force.
    while (i + 1 < TimeSignature.size() && TimeSignature[i + 1].When <= When)
      ++i;
    const TBarsBeats& sig = TimeSignature[i];
    perBar = std::max<int>(1, sig.BeatsPerBar);
    if (When == sig.When) {
      Bar = sig.BarNr;
      Beat = 1;
      return;
    }
    const double length = PPQN * 4.0 / sig.BeatLen;
    double d = When - sig.When;
    const double bars = std::trunc(d / (perBar * length));
    d -= std::round(perBar * length * bars);
    Beat = static_cast<int32_t>(std::trunc(d / length)) + 1;
    tick = static_cast<int32_t>(d - std::round(length * (Beat - 1)));
    Bar = ClampTick(sig.BarNr + bars);
  } else {
    GetBarBeatTick(When, Bar, Beat, tick);
  }
  // A position inside a beat is reported as the next beat. In 4/4 at PPQN 96, tick 500 gives bar
  // 2, beat 3, and tick 380 passes beat 4 of bar 1 and wraps to bar 2, beat 1.
  if (tick > 0) {
    ++Beat;
    if (Beat > std::max<int32_t>(1, perBar)) {
      Beat = 1;
      if (Bar < INT32_MAX)
        ++Bar;
    }
  }
}

int32_t TMidiIO::GetWhenFromBarBeat(int32_t Bar, int32_t Beat) const
{
  if (Bar <= 0)
    Bar = 1;
  if (Beat <= 0)
    Beat = 1;
  // Bar and beat count from 1; values below 1 are treated as 1.
  if (Bar == 1 && Beat == 1)
    return 0;
  if (!MultipleTimeSignatures || TimeSignature.size() < 2) {
    const double length = BeatLength(BeatSize);
    // In 4/4 at PPQN 96, bar 3, beat 2 gives 2 × 384 + 96 = 864.
    return ClampTick(std::round(BarSize * length * (Bar - 1.0) + length * (Beat - 1.0)));
  }
  size_t i = 0;
  // Uses the last signature whose bar number does not exceed Bar.
  for (size_t k = 1; k < TimeSignature.size(); ++k)
    if (TimeSignature[k].BarNr <= Bar)
      i = k;
  const TBarsBeats& sig = TimeSignature[i];
  const double length = PPQN * 4.0 / sig.BeatLen;
  return ClampTick(sig.When +
                   std::round(sig.BeatsPerBar * length * (static_cast<double>(Bar) - sig.BarNr) + length * (Beat - 1.0)));
}

int32_t TMidiIO::GetWhenFromBarBeat(double Bar, double Beat) const
{
  // Doubles are rounded and held to 0..65535 before the integer version runs, which turns 0 into
  // 1.
  auto word = [](double v) { return static_cast<int32_t>(std::clamp(std::round(v), 0.0, 65535.0)); };
  return GetWhenFromBarBeat(word(Bar), word(Beat));
}

int32_t TMidiIO::GetBeatsPerBar(int32_t Bar) const
{
  if (!MultipleTimeSignatures || TimeSignature.size() < 2)
    return BarSize;
  if (Bar <= TimeSignature[0].BarNr)
    return TimeSignature[0].BeatsPerBar;
  // The signature of the given bar, or that of the last signature starting before it.
  for (size_t i = 0; i < TimeSignature.size(); ++i) {
    if (TimeSignature[i].BarNr == Bar)
      return TimeSignature[i].BeatsPerBar;
    if (TimeSignature[i].BarNr > Bar)
      return TimeSignature[i > 0 ? i - 1 : 0].BeatsPerBar;
  }
  return TimeSignature.back().BeatsPerBar;
}

int32_t TMidiIO::GetBeatSize(int32_t When) const
{
  if (!MultipleTimeSignatures || TimeSignature.size() < 2)
    return BeatSize;
  size_t i = 0;
  // As in GetBarBeatTick, a signature starting exactly at When does not yet count.
  while (i + 1 < TimeSignature.size() && TimeSignature[i + 1].When < When)
    ++i;
  return TimeSignature[i].BeatLen;
}

float TMidiIO::ScalePitchWheel(int32_t value)
{
  // Maps -8192..8191 onto 0..1: 0 gives 0.5 and -8192 gives 0.
  return static_cast<float>(value + 8192) / 16384.0f;
}

std::string TMidiIO::GetMessage(int32_t Pointr) const
{
  if (Pointr < 0 || static_cast<size_t>(Pointr) >= TextMessages.size())
    return "??";
  return TextMessages[static_cast<size_t>(Pointr)];
}

// ---- Time ----

std::vector<TTempoChange> TMidiIO::GetTempoList() const
{
  std::vector<TTempoChange> list;
  // Only track 1 is searched for tempo changes. Without any, the song runs at MidiTempo from tick
  // 0.
  if (numMiditracks >= 1)
    for (const TSongEvent& e : Track(1).Data)
      if (IsTempo(e))
        list.push_back({e.When, e.Pointr});
  if (list.empty())
    list.push_back({0, MidiTempo});
  return list;
}

double TMidiIO::TickToSeconds(int32_t When) const
{
  if (PPQN <= 0)
    return 0;
  // Seconds per tick are tempo × 10^-6 / PPQN. At tempo 500000 and PPQN 96, 960 ticks take 5
  // seconds. Changes at or after When do not count.
  double seconds = 0, perTick = MidiTempo * 1e-6 / PPQN;
  int32_t at = 0;
  for (const TTempoChange& t : GetTempoList()) {
    if (t.When >= When)
      break;
    seconds += (t.When - at) * perTick;
    at = t.When;
    perTick = t.Tempo * 1e-6 / PPQN;
  }
  return seconds + (When - at) * perTick;
}

void TMidiIO::GetTimeArray()
{
  // The map is built once and reused; GetSongLengthSec clears it to force a rebuild.
  if (!SongTimeMap.empty())
    return;
  FullStopWhen = lastNoteEnd;
  bool anyEvents = false;
  size_t totalEvents = 0;
  for (int t = 1; t <= numMiditracks; ++t) {
    anyEvents |= !Track(t).Data.empty();
    totalEvents += Track(t).Data.size();
  }
  SongTimeMapLast = -1;
  if (!anyEvents || PPQN <= 0)
    return;
  const std::vector<TTempoChange> tempi = GetTempoList();
  size_t nextTempo = 0;
  double perTick = MidiTempo * 1e-6 / PPQN;
  int32_t length = BeatLength(BeatSize);
  int perBar = std::max<int>(1, BarSize);
  const bool several = MultipleTimeSignatures && TimeSignature.size() >= 2;
  size_t nextSig = 1;
  SongTimeMap.reserve(std::min<size_t>(totalEvents, MaxTimeMapEntries));
  SongTimeMap.push_back({0, 0.0f, 1, 1, 0});
  double seconds = 0;
  int64_t at = 0;  // where the seconds were last advanced to
  int64_t tick = 0;
  int bar = 1, beat = 1;
  bool capped = false;
  // One entry per beat, up to the first beat boundary beyond FullStopWhen.
  while (tick <= FullStopWhen) {
    // Bars and beats are stored in 16 bits, and the map size is capped, so building stops early
    // with a log entry.
    if (SongTimeMap.size() >= static_cast<size_t>(MaxTimeMapEntries) || bar >= UINT16_MAX) {
      capped = true;
      break;
    }
    int64_t a = tick + length;
    // Tempo changes inside the coming beat split the seconds at their ticks.
    while (nextTempo < tempi.size() && tempi[nextTempo].When < a) {
      seconds += static_cast<double>(tempi[nextTempo].When - at) * perTick;
      at = tempi[nextTempo].When;
      perTick = tempi[nextTempo].Tempo * 1e-6 / PPQN;
      ++nextTempo;
    }
    seconds += static_cast<double>(a - at) * perTick;
    at = a;
    ++beat;
    bool barComplete = beat > perBar;
    // A signature change cuts the current beat short at its tick and always starts a new bar, as
    // NumberTimeSignatures counts it.
    if (several && nextSig < TimeSignature.size() && a >= TimeSignature[nextSig].When) {
      a = TimeSignature[nextSig].When;
      at = a;
      length = BeatLength(TimeSignature[nextSig].BeatLen);
      perBar = std::max<int>(1, TimeSignature[nextSig].BeatsPerBar);
      ++nextSig;
      barComplete = true;
    }
    if (barComplete) {
      ++bar;
      beat = 1;
    }
    SongTimeMap.push_back(
        {static_cast<int32_t>(a), static_cast<float>(seconds), static_cast<uint16_t>(bar), static_cast<uint16_t>(beat), 0});
    tick = a;
  }
  if (capped)
    Info("MIDI file %s: the time map ends at bar %d, tick %lld", Filename.c_str(), bar, static_cast<long long>(tick));
  SongTimeMapLast = static_cast<int32_t>(SongTimeMap.size()) - 1;
  // The end of the song moves out to the last beat boundary in the map.
  FullStopWhen = std::max(FullStopWhen, SongTimeMap.back().Start);
}

float TMidiIO::GetSongLengthSec()
{
  // Without tracks, a bar size or PPQN, the length is 0 and the map is left as it was.
  if (numMiditracks == 0 || BarSize == 0 || PPQN == 0)
    return 0;
  SongTimeMap.clear();
  SongTimeMapLast = -1;
  GetTimeArray();
  if (SongTimeMapLast < 0)
    return 0;
  FullStopWhen = SongTimeMap.back().Start;
  // The song ends on the beat after its last note. With the last note ending at tick 200, PPQN 96
  // and tempo 500000, the map stops at tick 288 and the length is 1.5 seconds.
  return SongTimeMap.back().AbsTime;
}

}  // namespace zelto
