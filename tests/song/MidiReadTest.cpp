// The MIDI file reader on files built in code: recognition, events, notes, tracks, programs, time.
#include "MidiFile.h"
#include "Recorders.h"
#include "SmfBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zelto {
namespace {

using test::SmfFile;
using test::SmfTrack;

// The song lives on the heap, so returning a TRead moves only the pointer and pointers into the
// song's tracks stay valid.
struct TRead {
  std::unique_ptr<TMidiIO> Song = std::make_unique<TMidiIO>();
  bool Ok = false;
};

// Every reading is named "test.mid" and skips user messages; Ok is what ReadFrom returned.
TRead Read(const std::vector<uint8_t>& bytes)
{
  TRead r;
  TMemoryByteSource source(bytes);
  r.Ok = r.Song->ReadFrom(source, "test.mid", true);
  return r;
}

TRead Read(const SmfFile& file)
{
  return Read(file.Bytes());
}

// The pointers point into tr.Data and are valid only while that track's data is unchanged and the
// song exists.
std::vector<const TSongEvent*> Notes(const TrackInfoRec& tr)
{
  std::vector<const TSongEvent*> notes;
  for (const TSongEvent& e : tr.Data)
    if (e.Ctrl == evNote)
      notes.push_back(&e);
  return notes;
}

// Defaults are format 1 and 96 ticks a quarter, the division the tick numbers in these tests
// assume.
SmfFile OneTrack(const SmfTrack& track, int format = 1, int division = 96)
{
  SmfFile f;
  f.Format = format;
  f.Division = division;
  f.Tracks = {track};
  return f;
}

TEST(MidiRead, RecognisesOrRefusesTheStartOfTheFile)
{
  const std::vector<uint8_t> smf = OneTrack(SmfTrack().On(0, 0, 60).Off(96, 0, 60).End()).Bytes();
  // Wraps the plain file in a RIFF header whose size field is zero, followed by the form type, one
  // chunk id and the file's length in four bytes from AppendBE.
  auto riff = [&](const char* form, const char* data) {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F', 0, 0, 0, 0};
    out.insert(out.end(), form, form + 4);
    out.insert(out.end(), data, data + 4);
    test::AppendBE(out, static_cast<uint32_t>(smf.size()), 4);
    out.insert(out.end(), smf.begin(), smf.end());
    return out;
  };
  // Builds only an MThd chunk with the given length, format, track count and division, each
  // big-endian; no track chunk follows.
  auto header = [](int len, int format, int tracks, int division) {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    test::AppendBE(out, static_cast<uint32_t>(len), 4);
    test::AppendBE(out, static_cast<uint32_t>(format), 2);
    test::AppendBE(out, static_cast<uint32_t>(tracks), 2);
    test::AppendBE(out, static_cast<uint32_t>(division), 2);
    return out;
  };
  // A null Message means the reading must add no message at all; otherwise exactly that one
  // message.
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    bool Ok;
    int Result;
    const char* Message;
  } cases[] = {
      {"plain", smf, true, midiReadOk, nullptr},
      {"RMID wrapper", riff("RMID", "data"), true, midiReadOk, nullptr},
      {"other RIFF form", riff("WAVE", "data"), false, midiBadRiff, "Brivane cannot currently read this file structure."},
      {"RIFF without data", riff("RMID", "LIST"), false, midiBadRiff, "Brivane cannot currently read this file structure."},
      {"empty", {}, false, midiNotMidi, "Not a valid MIDI file"},
      {"text", {'h', 'e', 'l', 'l', 'o', '!'}, false, midiNotMidi, "Not a valid MIDI file"},
      {"header length 8", header(8, 1, 1, 96), false, midiBadHeader, nullptr},
      {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, false, midiBadHeader, nullptr},
      {"256 tracks", header(6, 1, 256, 96), false, midiTooManyTracks, "Too many tracks (>255)!"},
      {"format 3", header(6, 3, 1, 96), false, midiBadFormat, "Cannot read this kind of file!"},
      {"division 0", header(6, 1, 1, 0), false, midiBadFormat, "Cannot read this kind of file!"},
      {"no track chunk", header(6, 1, 1, 96), true, midiReadDamaged, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRead r = Read(c.Bytes);
    EXPECT_EQ(r.Ok, c.Ok);
    EXPECT_EQ(r.Song->LastResult, c.Result);
    if (c.Message) {
      ASSERT_EQ(r.Song->ReadMessages.size(), 1u);
      EXPECT_EQ(r.Song->ReadMessages[0], c.Message);
    } else {
      EXPECT_TRUE(r.Song->ReadMessages.empty());
    }
    // Only fully good readings are expected to hold the one note of the plain file.
    if (c.Ok && c.Result == midiReadOk) {
      EXPECT_EQ(r.Song->Track(1).NumNotes, 1);
    }
  }
}

TEST(MidiRead, MessagesGoToTheUserUnlessSkipped)
{
  // Records what the reader shows to the user and what it traces while it exists.
  test::TRecordingInterface ui;
  TMidiIO song;
  const std::vector<uint8_t> bytes{'J', 'U', 'N', 'K'};
  TMemoryByteSource source(bytes);
  // With false the refusal reaches the user as one warning.
  EXPECT_FALSE(song.ReadFrom(source, "junk.mid", false));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Kind, mkWarning);
  EXPECT_EQ(ui.Messages[0].Text, "Not a valid MIDI file");
  ui.Messages.clear();
  // With true the same refusal shows nothing to the user but its text still goes to the trace.
  EXPECT_FALSE(song.ReadFrom(source, "junk.mid", true));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_TRUE(ui.TraceContains("Not a valid MIDI file"));
}

TEST(MidiRead, NotesEndFirstInFirstOutAndDanglingNotesFollowTheRules)
{
  SmfTrack t;
  t.On(0, 0, 60).On(10, 0, 60)     // two overlapping C4s
      .Ev(10, {0x90, 60, 0})        // velocity 0 ends the first (tick 20)
      .Off(10, 0, 60)               // note off ends the second (tick 30)
      .On(0, 0, 62).Off(0, 0, 62)   // ends at its own start: length 1
      .On(0, 1, 64).On(50, 1, 64)   // never end: the first takes the gap, the second is dropped
      .On(0, 2, 65)                 // never ends: dropped
      .End(10);
  TRead r = Read(OneTrack(t));
  ASSERT_TRUE(r.Ok);
  // Channels 0 and 1 in one track (channel 2's only note was dropped): the track is split by channel.
  ASSERT_EQ(r.Song->numMiditracks, 2);
  // Track 1 keeps channel 0: the overlapping C4s end in the order they began, 20 ticks each, and
  // the D4 has length 1.
  const auto c0 = Notes(r.Song->Track(1));
  ASSERT_EQ(c0.size(), 3u);
  EXPECT_EQ(c0[0]->When, 0);
  EXPECT_EQ(c0[0]->NLength, 20);
  EXPECT_EQ(c0[1]->When, 10);
  EXPECT_EQ(c0[1]->NLength, 20);
  EXPECT_EQ(c0[2]->NLength, 1);
  const auto c1 = Notes(r.Song->Track(2));
  ASSERT_EQ(c1.size(), 1u);
  // The first E4 on channel 1 starts at tick 30 and takes the 50 ticks up to the second E4 at tick
  // 80, which is dropped.
  EXPECT_EQ(c1[0]->When, 30);
  EXPECT_EQ(c1[0]->NLength, 50);
  // The track split off takes the name "Split from 1" and the channel it holds.
  EXPECT_EQ(r.Song->Track(2).TrName, "Split from 1");
  EXPECT_EQ(r.Song->Track(2).MidiChnl, 1);
  // 80 is the end of the E4, 30 + 50; the dropped notes and the track end at tick 90 do not count.
  EXPECT_EQ(r.Song->lastNoteEnd, 80);
}

TEST(MidiRead, FormatZeroBecomesOneTrackPerChannelWithMetaEventsFirst)
{
  SmfTrack t;
  t.Text(0, 3, "Song").Tempo(0, 400000).Program(0, 9, 5).On(0, 9, 36).On(0, 0, 60).Off(48, 9, 36).Off(48, 0, 60).End();
  TRead r = Read(OneTrack(t, 0));
  ASSERT_TRUE(r.Ok);
  // origMidiType keeps the file's format while midiType reports the format 1 layout the song now
  // has.
  EXPECT_EQ(r.Song->origMidiType, 0);
  EXPECT_EQ(r.Song->midiType, 1);
  // Three tracks: the meta events with channel -1, then channels 0 and 9 in ascending order.
  ASSERT_EQ(r.Song->numMiditracks, 3);
  const int channels[] = {-1, 0, 9};
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(r.Song->Track(n).MidiChnl, channels[n - 1]) << n;
  // The name text goes to the first track; the channel tracks are named "Track n" by their number.
  EXPECT_EQ(r.Song->Track(1).TrName, "Song");
  EXPECT_EQ(r.Song->Track(2).TrName, "Track 2");
  EXPECT_EQ(r.Song->MidiTempo, 400000);
  // Drum programs take bank 128; a channel without programs is given program 0 at tick 0.
  ASSERT_EQ(r.Song->Track(3).Progs.size(), 1u);
  // The program change on channel 9, the drum channel, is filed under bank 128.
  EXPECT_EQ(r.Song->Track(3).Progs[0].DefBank, 128);
  EXPECT_EQ(r.Song->Track(3).Progs[0].DefPreset, 5);
  ASSERT_EQ(r.Song->Track(2).Progs.size(), 1u);
  EXPECT_EQ(r.Song->Track(2).Progs[0].DefBank, 0);
  // The inserted program event is the first event of the track and sits at tick 0.
  EXPECT_EQ(r.Song->Track(2).Data.front().Ctrl, evProgram);
  EXPECT_EQ(r.Song->Track(2).Data.front().When, 0);
}

TEST(MidiRead, FormatTwoKeepsItsFirstSequenceWithEventsAndSaysSo)
{
  SmfFile f;
  f.Format = 2;
  // The first sequence holds only its end, so the second, on channel 3, is the first with events;
  // the third sequence is not read.
  f.Tracks = {SmfTrack().End(), SmfTrack().On(0, 3, 60).Off(96, 3, 60).End(), SmfTrack().On(0, 4, 60).Off(96, 4, 60).End()};
  TRead r = Read(f);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Song->numMiditracks, 1);
  EXPECT_EQ(r.Song->Track(1).MidiChnl, 3);
  ASSERT_EQ(r.Song->ReadMessages.size(), 1u);
  // The one read message says the file was Format 2.
  EXPECT_NE(r.Song->ReadMessages[0].find("originally a Format 2 file"), std::string::npos);
}

TEST(MidiRead, BanksFollowBankSelectsAndTracksShareTheirChannelsPrograms)
{
  SmfFile f;
  // Channel 2 selects bank 8 (MSB), takes program 40, then at tick 10 sends an LSB of 3 and
  // program 41; volume 90 and pan 100 follow.
  f.Tracks = {
      SmfTrack().Control(0, 2, 0, 8).Program(0, 2, 40).Control(10, 2, 32, 3).Program(0, 2, 41)
          .Control(0, 2, 7, 90).Control(0, 2, 10, 100).On(0, 2, 60).Off(10, 2, 60).End(),
      SmfTrack().Control(0, 9, 0, 5).Control(0, 9, 32, 7).On(0, 9, 38).Off(10, 9, 38).End(),
      SmfTrack().On(0, 2, 64).Off(10, 2, 64).End(),
  };
  TRead r = Read(f);
  ASSERT_TRUE(r.Ok);
  const TrackInfoRec& t1 = r.Song->Track(1);
  ASSERT_EQ(t1.Progs.size(), 2u);
  EXPECT_EQ(t1.Progs[0].DefBank, 8);
  EXPECT_EQ(t1.Progs[1].DefBank, 8);  // an LSB after an MSB does not change the bank
  EXPECT_EQ(t1.DefPreset, 41);
  EXPECT_EQ(t1.DefVol, 90);
  // Pan 100 is kept as 36, that is 100 less the centre 64.
  EXPECT_EQ(t1.DefPan, 36);
  for (const TSongEvent& e : r.Song->Track(2).Data) {
    if (e.Ctrl == evController) {
      EXPECT_EQ(e.Vel, 128);  // bank selects on the drum channel read as the drum bank
    }
  }
  EXPECT_EQ(r.Song->Track(2).Progs.at(0).DefBank, 128);
  // The third track has no programs of its own: it takes the first track's.
  ASSERT_EQ(r.Song->Track(3).Progs.size(), 2u);
  EXPECT_EQ(r.Song->Track(3).Progs[1].DefPreset, 41);
  EXPECT_TRUE(r.Song->Track(3).HasProgChange);
}

TEST(MidiRead, PresetLookupFillsProgramsWhenASongBankIsGiven)
{
  TMidiIO song;
  std::vector<std::pair<int, int>> asked;
  // The address only has to be distinct: the test compares it and the lookup returns without
  // reading it.
  TSf2Riff* bank = reinterpret_cast<TSf2Riff*>(&asked);  // never dereferenced by the reader
  RPresetDataObj preset;
  song.SongBank = bank;
  // Records each lookup as a (bank, program) pair and finds a preset only for program 7.
  song.FindPreset = [&](TSf2Riff& b, int program, int bankNumber) -> RPresetData {
    EXPECT_EQ(&b, bank);
    asked.emplace_back(bankNumber, program);
    return program == 7 ? &preset : nullptr;
  };
  const auto bytes = OneTrack(SmfTrack().Program(0, 0, 7).On(0, 0, 60).Off(10, 0, 60).Program(0, 0, 8).End()).Bytes();
  TMemoryByteSource source(bytes);
  // Reading with SongBank set makes the reader call FindPreset for each program change.
  ASSERT_TRUE(song.ReadFrom(source, "p.mid", true));
  ASSERT_EQ(song.Track(1).Progs.size(), 2u);
  EXPECT_EQ(song.Track(1).Progs[0].PPreset, &preset);
  EXPECT_EQ(song.Track(1).Progs[0].Sf2, bank);  // the preset has no bank of its own here
  EXPECT_EQ(song.Track(1).Progs[1].PPreset, nullptr);
  // One lookup per program change in file order, both in bank 0 because no bank select came before
  // them.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 7}, {0, 8}}));
}

TEST(MidiRead, LargeDivisionIsScaledTo1024)
{
  // A division of 1920 above the limit: ticks are multiplied by 1024 / 1920, so the 1920-tick note
  // becomes 1024 ticks.
  TRead r = Read(OneTrack(SmfTrack().On(0, 0, 60).Off(1920, 0, 60).On(1, 0, 62).Off(959, 0, 62).End(), 1, 1920));
  ASSERT_TRUE(r.Ok);
  // PPQN reports the scaled division, not the file's 1920.
  EXPECT_EQ(r.Song->PPQN, 1024);
  const auto notes = Notes(r.Song->Track(1));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0]->NLength, 1024);
  EXPECT_EQ(notes[1]->When, 1025);     // 1 tick scales to round(0.53) = 1
  EXPECT_EQ(notes[1]->NLength, 511);   // round(959 * 1024 / 1920) = round(511.47)
}

TEST(MidiRead, MetaEventsAreReadByTheirLengths)
{
  // 300 bytes need a two-byte variable-length size, which the reader must decode to stay aligned.
  const std::string longText(300, 'x');  // a two-byte length
  SmfTrack t;
  t.Text(0, 1, "line one\r\nline two").Text(0, 1, longText).Tempo(0, 600000)
      .Meta(0, 0x51, {0x07, 0xA1, 0x20, 0x99, 0x99})  // a tempo with extra bytes
      .Meta(0, 0x58, {3, 3, 24, 8, 0x90, 0x3C})        // a time signature with extra bytes
      .Meta(0, 0x54, {1, 2, 3, 4, 5})
      .Meta(0, 0x00, {0x12, 0x34})
      .Meta(0, 0x60, {0x90, 0x40, 0x40})               // unknown type: skipped
      .On(0, 0, 60).Off(10, 0, 60).End();
  TRead r = Read(OneTrack(t));
  ASSERT_TRUE(r.Ok);
  // None of the odd meta events marks the reading as damaged.
  EXPECT_EQ(r.Song->LastResult, midiReadOk);
  ASSERT_EQ(r.Song->TextMessages.size(), 2u);
  // In the message list the CR LF pair reads as a backslash and a space; the track name keeps the
  // text unchanged.
  EXPECT_EQ(r.Song->TextMessages[0], "line one\\ line two");
  EXPECT_EQ(r.Song->TextMessages[1], longText);
  EXPECT_EQ(r.Song->Track(1).TrName, "line one\r\nline two");
  // MidiTempo is the first tempo, 600000; the second, from the first three bytes of the longer
  // event, is 500000 and appears as the second entry of the list.
  EXPECT_EQ(r.Song->MidiTempo, 600000);
  const auto tempi = r.Song->GetTempoList();
  ASSERT_EQ(tempi.size(), 2u);
  EXPECT_EQ(tempi[1].Tempo, 500000);
  // The time signature with extra bytes still gives 3 beats of an eighth, 2 to the power 3.
  EXPECT_EQ(r.Song->BarSize, 3);
  EXPECT_EQ(r.Song->BeatSize, 8);
  EXPECT_TRUE(r.Song->HasSmpte);
  // ff takes the fifth byte of the SMPTE offset.
  EXPECT_EQ(r.Song->ff, 5);
  // The two bytes of the sequence number give 0x1234, high byte first.
  EXPECT_EQ(r.Song->SeqNumber(), 0x1234);
  // The skipped unknown event held note-like bytes, yet only the one real note is read.
  EXPECT_EQ(r.Song->Track(1).NumNotes, 1);
  EXPECT_EQ(r.Song->GetMessage(1), longText);
  EXPECT_EQ(r.Song->GetMessage(2), "??");
}

TEST(MidiRead, SystemExclusiveIsSkippedByItsLengthAndKeepsTheRunningStatus)
{
  SmfTrack t;
  // After a full note-on, the two-byte event is a running-status note-on with velocity 0, which
  // ends the note.
  t.On(0, 0, 60).Ev(10, {60, 0})                 // running status
      .SysEx(0, {0x7E, 0x90, 0x3C, 0x7F, 0xF7})  // status-like bytes inside
      .Ev(0, {62, 100}).Ev(10, {62, 0})          // running status goes on after it
      .Ev(0, {0xF7, 0x02, 0x01, 0x02})           // an escape
      .Ev(0, {64, 100}).Ev(10, {64, 0})
      .Ev(0, {0xF2, 0x10, 0x20}).Ev(0, {0xF8})   // song position and a clock
      .Ev(0, {65, 100}).Ev(10, {65, 0})
      .End();
  TRead r = Read(OneTrack(t));
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Song->LastResult, midiReadOk);
  const auto notes = Notes(r.Song->Track(1));
  // Four notes show that neither the SysEx, the escape, the song position nor the clock cleared
  // the running status.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[1]->Note, 62);
  EXPECT_EQ(notes[2]->Note, 64);
  EXPECT_EQ(notes[3]->Note, 65);
  // The last note still ends 10 ticks after it starts, so the skipped events shifted no delta
  // time.
  EXPECT_EQ(notes[3]->NLength, 10);
}

TEST(MidiRead, OtherChunksArePassedOverByTheirLength)
{
  SmfFile f;
  // The chunk declares 9 bytes, which hold a fake MTrk header and one byte, so the reader must
  // skip by the length rather than look for MTrk inside it.
  std::vector<uint8_t> junk{'J', 'u', 'n', 'k', 0, 0, 0, 9, 'M', 'T', 'r', 'k', 0, 0, 0, 0, 0};
  f.ChunksBefore = {junk};
  f.Tracks = {SmfTrack().On(0, 0, 60).Off(10, 0, 60).End()};
  TRead r = Read(f);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Song->LastResult, midiReadOk);
  // Only the real track chunk after the foreign chunk is read.
  EXPECT_EQ(r.Song->numMiditracks, 1);
  EXPECT_EQ(r.Song->Track(1).NumNotes, 1);
}

// Data bytes out of range, broken sizes and numbers: every case reads without touching memory it
// does not own, and the song stays usable.
TEST(MidiRead, MalformedValuesAreBounded)
{
  {
    SCOPED_TRACE("data bytes above 127 are masked");
    // Each data byte is masked to 7 bits: 0xC5 & 0x7F = 0x45 for the note, 0xFF gives velocity
    // 0x7F; the controller's 0xF0 and 0x85 give 0x70 and 0x05.
    TRead r = Read(OneTrack(SmfTrack().Ev(0, {0x90, 0xC5, 0xFF}).Ev(0, {0xB0, 0xF0, 0x85}).Off(10, 0, 0x45).End()));
    ASSERT_TRUE(r.Ok);
    const auto notes = Notes(r.Song->Track(1));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->Note, 0x45);
    EXPECT_EQ(notes[0]->Vel, 0x7F);
    EXPECT_EQ(notes[0]->NLength, 10);
    for (const TSongEvent& e : r.Song->Track(1).Data)
      if (e.Ctrl == evController) {
        EXPECT_EQ(e.Note, 0x70);
        EXPECT_EQ(e.Vel, 0x05);
      }
  }
  {
    SCOPED_TRACE("time signature exponent 11 and numerator 0 are ignored");
    // Both signatures are dropped, so the song keeps its 4/4 default.
    TRead r = Read(OneTrack(SmfTrack().TimeSig(0, 4, 11).TimeSig(0, 0, 2).On(0, 0, 60).Off(96, 0, 60).End()));
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Song->TimeSignature.empty());
    EXPECT_EQ(r.Song->BarSize, 4);
    EXPECT_EQ(r.Song->BeatSize, 4);
  }
  {
    SCOPED_TRACE("exponent 10 with a division of 1: beats of at least one tick");
    // A beat of 4 / 2^10 quarters at one tick a quarter is below one tick, so each beat is
    // stretched to one tick.
    TRead r = Read(OneTrack(SmfTrack().TimeSig(0, 4, 10).TimeSig(40, 3, 10).On(0, 0, 60).Off(500, 0, 60).End(), 1, 1));
    ASSERT_TRUE(r.Ok);
    // With one-tick beats the time map gets about one entry a tick up to the note end at 40 + 500
    // = 540.
    EXPECT_GT(r.Song->SongTimeMapLast, 500);
    EXPECT_LT(r.Song->SongTimeMapLast, 600);
    int32_t bar = 0, beat = 0, tick = 0;
    r.Song->GetBarBeatTick(300, bar, beat, tick);
    EXPECT_GT(bar, 1);
  }
  {
    SCOPED_TRACE("tempo 0 is reported and timed as no time");
    // A tempo of zero gives a read message, is not stored, and makes the song last no time.
    TRead r = Read(OneTrack(SmfTrack().Tempo(0, 0).On(0, 0, 60).Off(96, 0, 60).End()));
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Song->ReadMessages.size(), 1u);
    EXPECT_EQ(r.Song->ReadMessages[0], "Tempo = 0? Hey...");
    EXPECT_EQ(r.Song->MidiTempo, DefaultMidiTempo);
    EXPECT_EQ(r.Song->SongLengthSec, 0.0f);
  }
  {
    SCOPED_TRACE("huge delta times stop at the song's tick range");
    SmfTrack t;
    t.On(0, 0, 60).Off(10, 0, 60);
    for (int i = 0; i < 6; ++i)
      t.On(0x0FFFFFFF, 0, 62).Off(1, 0, 62);
    TRead r = Read(OneTrack(t.End()));
    ASSERT_TRUE(r.Ok);
    // Reading stops where the ticks would pass MaxSongTick, marks the song damaged and keeps the 4
    // notes read before.
    EXPECT_EQ(r.Song->LastResult, midiReadDamaged);
    EXPECT_EQ(r.Song->Track(1).NumNotes, 4);
    EXPECT_LE(r.Song->lastNoteEnd, MaxSongTick);
    EXPECT_LE(r.Song->SongTimeMap.size(), static_cast<size_t>(MaxTimeMapEntries));
  }
  {
    SCOPED_TRACE("a data byte without a status ends the chunk");
    // The first event has no status byte and no running status to fall back on, so nothing in the
    // chunk is read.
    TRead r = Read(OneTrack(SmfTrack().Ev(0, {60, 100}).On(0, 0, 60).Off(10, 0, 60).End()));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Song->LastResult, midiReadDamaged);
    EXPECT_EQ(r.Song->Track(1).NumNotes, 0);
  }
  {
    SCOPED_TRACE("a sysex and a text longer than their chunk");
    // The SysEx declares a four-byte length and the text a length of 64, both far past the chunk's
    // end; the note before each must survive.
    SmfTrack sysex = SmfTrack().On(0, 0, 60).Off(10, 0, 60).Ev(0, {0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 1, 2});
    SmfTrack text = SmfTrack().On(0, 0, 60).Off(10, 0, 60).Ev(0, {0xFF, 0x01, 0x40, 'a', 'b'});
    for (const SmfTrack& t : {sysex, text}) {
      TRead r = Read(OneTrack(t));
      ASSERT_TRUE(r.Ok);
      EXPECT_EQ(r.Song->LastResult, midiReadDamaged);
      EXPECT_EQ(r.Song->Track(1).NumNotes, 1);
    }
  }
  {
    SCOPED_TRACE("a chunk length beyond the file");
    SmfFile f = OneTrack(SmfTrack().On(0, 0, 60).Off(10, 0, 60).End());
    // A declared length past the end of the file: the reader uses the bytes there and marks the
    // song damaged.
    f.Tracks[0].DeclaredLength = 0x7FFFFFFF;
    TRead r = Read(f);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Song->LastResult, midiReadDamaged);
    EXPECT_EQ(r.Song->Track(1).NumNotes, 1);
  }
}

TEST(MidiRead, SplittingStopsAtTheLastTrackSlot)
{
  SmfFile f;
  for (int i = 0; i < MaxSongTracks; ++i)
    f.Tracks.push_back(SmfTrack().On(0, i % 16, 60).Off(10, i % 16, 60).On(0, (i + 1) % 16, 61).Off(10, (i + 1) % 16, 61).End());
  f.Tracks.back().Text(0, 3, "last");
  TRead r = Read(f);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Song->numMiditracks, MaxSongTracks);
  EXPECT_EQ(r.Song->LastResult, midiReadOk);  // the 255 tracks take every channel's list
  int64_t notes = 0;
  for (int n = 1; n <= r.Song->numMiditracks; ++n)
    notes += r.Song->Track(n).NumNotes;
  // No note is lost even though the track count stops at MaxSongTracks: two per file track.
  EXPECT_EQ(notes, 2 * MaxSongTracks);

  // Many tracks on one channel leave the other channels' lists without slots.
  SmfFile g;
  for (int i = 0; i < MaxSongTracks; ++i)
    g.Tracks.push_back(SmfTrack().On(0, 0, 60).Off(10, 0, 60).On(0, 1 + i % 15, 61).Off(10, 1 + i % 15, 61).End());
  test::TRecordingInterface ui;
  TRead s = Read(g);
  ASSERT_TRUE(s.Ok);
  EXPECT_EQ(s.Song->numMiditracks, MaxSongTracks);
  EXPECT_EQ(s.Song->LastResult, midiReadDamaged);
  EXPECT_NE(std::find(s.Song->ReadMessages.begin(), s.Song->ReadMessages.end(), "Too many tracks (>255)!"),
            s.Song->ReadMessages.end());
}

TEST(MidiTime, BarsBeatsAndTheTimeMapFollowSignaturesAndTempo)
{
  // 4/4 for two bars, 3/4 from bar 3, 6/8 from a bar whose 3/4 is cut short; 120 then 60 quarters a minute.
  SmfTrack t;
  // Signature 4/4 at 0, 3/4 at tick 768, tempo 1000000 at tick 864, and 6/8 at 1248, which falls
  // two beats into bar 4.
  t.TimeSig(0, 4, 2).Tempo(0, 500000).TimeSig(8 * 96, 3, 2).Tempo(96, 1000000).TimeSig(4 * 96, 6, 3)
      .On(0, 0, 60).Off(12 * 48, 0, 60).End();
  TRead r = Read(OneTrack(t));
  ASSERT_TRUE(r.Ok);
  TMidiIO& song = *r.Song;
  ASSERT_EQ(song.TimeSignature.size(), 3u);
  EXPECT_TRUE(song.MultipleTimeSignatures);
  EXPECT_EQ(song.TimeSignature[1].BarNr, 3);
  // Bar 3 starts at beat 9: two bars of four beats come before it.
  EXPECT_EQ(song.TimeSignature[1].BeatNr, 9);
  EXPECT_EQ(song.TimeSignature[2].When, 13 * 96);
  EXPECT_EQ(song.TimeSignature[2].BarNr, 5);  // bar 4 has two of its three beats: counted whole
  // Beats 9 to 11 fill bar 3 and 12 to 13 the short bar 4, so bar 5 starts at beat 14.
  EXPECT_EQ(song.TimeSignature[2].BeatNr, 14);

  struct TPos {
    int32_t When, Bar, Beat, Tick;
  } positions[] = {
      {0, 1, 1, 0}, {95, 1, 1, 95}, {96, 1, 2, 0}, {4 * 96 + 10, 2, 1, 10}, {8 * 96, 3, 1, 0},
      {8 * 96 + 1, 3, 1, 1}, {12 * 96, 4, 2, 0}, {13 * 96 + 48, 5, 2, 0}, {13 * 96 + 6 * 48, 6, 1, 0},
  };
  for (const TPos& p : positions) {
    SCOPED_TRACE(p.When);
    int32_t bar = 0, beat = 0, tick = 0;
    song.GetBarBeatTick(p.When, bar, beat, tick);
    EXPECT_EQ(bar, p.Bar);
    EXPECT_EQ(beat, p.Beat);
    EXPECT_EQ(tick, p.Tick);
  }
  EXPECT_EQ(song.GetWhenFromBarBeat(3, 1), 8 * 96);
  EXPECT_EQ(song.GetWhenFromBarBeat(5, 2), 13 * 96 + 48);
  // Bar 2.4 lands on bar 2: beat 2 of bar 2 is 384 + 96.
  EXPECT_EQ(song.GetWhenFromBarBeat(2.4, 2.0), 4 * 96 + 96);
  EXPECT_EQ(song.GetBeatsPerBar(1), 4);
  EXPECT_EQ(song.GetBeatsPerBar(4), 3);
  EXPECT_EQ(song.GetBeatsPerBar(9), 6);
  EXPECT_EQ(song.GetBeatSize(13 * 96 + 1), 8);
  int32_t bar = 0, beat = 0;
  song.GetBarBeat(96 + 1, bar, beat);  // between beats: the next beat
  EXPECT_EQ(bar, 1);
  EXPECT_EQ(beat, 3);
  song.GetBarBeat(4 * 96 - 1, bar, beat);  // after the last beat: the next bar
  EXPECT_EQ(bar, 2);
  EXPECT_EQ(beat, 1);

  // Seconds: 9 quarters at 0.5 s, then 1 s per quarter.
  EXPECT_NEAR(song.TickToSeconds(9 * 96), 4.5, 1e-9);
  EXPECT_NEAR(song.TickToSeconds(13 * 96 + 48), 4.5 + 4.5, 1e-9);
  ASSERT_GE(song.SongTimeMapLast, 0);
  const TimeEventRec& last = song.SongTimeMap.back();
  EXPECT_GT(last.Start, song.lastNoteEnd);
  // The note ends at 1248 + 576 = 1824, which is itself a beat; the last entry is the next eighth
  // at 1872, strictly after the end.
  EXPECT_EQ(last.Start, 13 * 96 + 13 * 48);  // the first eighth-note beat after the note's end
  EXPECT_NEAR(song.SongLengthSec, last.AbsTime, 1e-6);
  // 4.5 s, then 4 s of 3/4, then 13 eighths of 0.5 s up to 1872: 15 s.
  EXPECT_NEAR(song.SongLengthSec, 4.5 + 4.0 + 13 * 0.5, 1e-4);
  for (size_t i = 1; i < song.SongTimeMap.size(); ++i)
    ASSERT_GT(song.SongTimeMap[i].Start, song.SongTimeMap[i - 1].Start);
}

TEST(MidiTime, OneSignatureAndNoTempo)
{
  // The only signature starts at bar 3: the song is counted in it from the start.
  TRead r = Read(OneTrack(SmfTrack().TimeSig(2 * 288, 3, 2).On(0, 0, 60).Off(288, 0, 60).End()));
  ASSERT_TRUE(r.Ok);
  TMidiIO& song = *r.Song;
  EXPECT_FALSE(song.MultipleTimeSignatures);
  EXPECT_EQ(song.BarSize, 3);
  EXPECT_EQ(song.MidiTempo, DefaultMidiTempo);
  int32_t bar = 0, beat = 0, tick = 0;
  // Two bars of 288 ticks lie before tick 576, so it starts bar 3.
  song.GetBarBeatTick(2 * 288, bar, beat, tick);
  EXPECT_EQ(bar, 3);
  EXPECT_EQ(beat, 1);
  EXPECT_EQ(song.GetWhenFromBarBeat(3, 2), 2 * 288 + 96);
  // 120 quarters a minute: 9 beats of the note plus the closing beat.
  EXPECT_NEAR(song.SongLengthSec, 10 * 0.5, 1e-5);
  // The note ends at 864, bar 4 beat 1; the closing beat at 960 is bar 4 beat 2.
  EXPECT_EQ(song.SongTimeMap.back().Bar, 4);
  EXPECT_EQ(song.SongTimeMap.back().Beat, 2);
  // The wheel maps onto 0 to 1: the lowest value gives 0 and the centre gives 0.5.
  EXPECT_FLOAT_EQ(TMidiIO::ScalePitchWheel(-8192), 0.0f);
  EXPECT_FLOAT_EQ(TMidiIO::ScalePitchWheel(0), 0.5f);
}

}  // namespace
}  // namespace zelto
