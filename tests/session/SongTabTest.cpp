// The Play MIDI tab without its window: the rows, the banks and presets of the tracks, the menus,
// the range and volumes kept per song, what closing a bank does, and playing into a file.
#include "SessionFixture.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SmfBuilder.h"
#include "SongRenderer.h"
#include "SongTab.h"
#include "ToneBank.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace zelto::test {
namespace {

// A looped sine instrument played by `count` presets: numbers 0..127 of bank 0, then bank 1, and a
// drum kit at 128:0.
Sf2Builder SongBank(int count)
{
  Sf2Builder b = LoopedSineBank();
  for (int i = 0; i < count; ++i)
    b.Presets.push_back({"Tone " + std::to_string(i), static_cast<uint16_t>(i % 128), static_cast<uint16_t>(i / 128),
                         {{{{41, 0}}, {}}}});
  b.Presets.push_back({"Kit", 0, 128, {{{{41, 0}}, {}}}});
  return b;
}

// Three tracks: a conductor track, program 5 on channel 0, drums on channel 9 without a program.
std::vector<uint8_t> ThreeTrackSong()
{
  SmfFile smf;
  smf.Tracks.push_back(SmfTrack().Text(0, 3, "Conductor").Tempo(0, 500000).TimeSig(0, 4, 2).End());
  smf.Tracks.push_back(SmfTrack().Text(0, 3, "Keys").Program(0, 0, 5).On(0, 0, 60).Off(96, 0, 60).On(0, 0, 64).Off(96, 0, 64).End());
  smf.Tracks.push_back(SmfTrack().Text(0, 3, "Drums").On(0, 9, 36).Off(48, 9, 36).On(336, 9, 38).Off(48, 9, 38).End());
  return smf.Bytes();
}

class SongTabTest : public SessionTest {
protected:
  TSongTab& Tab() { return S->SongTab(); }
  std::string Bank(const std::string& name, int presets = 10) { return Scratch.Write(name, SongBank(presets)); }
  std::string Song(const std::string& name = "song.mid") { return Scratch.WriteBytes(name, ThreeTrackSong()); }
  void OpenBankAndSong(int presets = 10)
  {
    ASSERT_TRUE(S->OpenSoundFont(Bank("bank.sf2", presets), false, false, false));
    ASSERT_TRUE(Tab().InitTab());
    ASSERT_TRUE(Tab().OpenMidiFile(Song()));
  }
  // Drains the editor's reports until the playback has ended.
  bool WaitUntilPlayed()
  {
    for (int i = 0; i < 6000 && Tab().Playback() != spStopped; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      S->DrainReports();
    }
    return Tab().Playback() == spStopped;
  }
};

TEST_F(SongTabTest, RowsShowTheTracksTheirProgramsAndTheBanksThatPlayThem)
{
  OpenBankAndSong();
  ASSERT_EQ(Tab().TrackCount(), 3);
  EXPECT_EQ(Tab().FileLabel(), "MIDI file: " + Scratch.Path("song.mid"));
  const TSongTrackRow conductor = Tab().Row(1), keys = Tab().Row(2), drums = Tab().Row(3);
  EXPECT_FALSE(conductor.HasBox);
  EXPECT_EQ(conductor.Cells[scName], "Conductor");
  EXPECT_EQ(conductor.Cells[scProgram], "N/A");
  EXPECT_EQ(conductor.Cells[scSoundFont], "N/A");
  EXPECT_TRUE(keys.HasBox && keys.Checked && keys.Selected) << "the first track with programs is selected";
  const std::array<std::string, scCount> keyCells = {"02", "Keys", "2", "0", "0", "005=Electric Piano 2",
                                                     "127", "0", "bank.sf2", "Tone 5"};
  EXPECT_EQ(keys.Cells, keyCells);
  EXPECT_EQ(drums.Cells[scChannel], "9");
  EXPECT_EQ(drums.Cells[scBank], "128");
  EXPECT_EQ(drums.Cells[scProgram], "(000=Standard 1)") << "a kit name, in parentheses without a program change";
  EXPECT_EQ(drums.Cells[scPreset], "Kit");

  // An unsaved change shows on the bank's name.
  S->CurrentDoc()->FChanged = true;
  EXPECT_EQ(Tab().Row(2).Cells[scSoundFont], "*bank.sf2");
}

TEST_F(SongTabTest, PresetMenusAreGroupedForLargeBanksAndFlatForSmallOnes)
{
  for (const int presets : {100, 200}) {
    SCOPED_TRACE(std::to_string(presets) + " presets");
    S.reset();
    S = std::make_unique<TEditorSession>(false);
    ASSERT_TRUE(S->OpenSoundFont(Bank("b" + std::to_string(presets) + ".sf2", presets), false, false, false));
    ASSERT_TRUE(Tab().InitTab());
    ASSERT_TRUE(Tab().OpenMidiFile(Song()));
    const auto menu = Tab().HeaderMenu(scPreset);
    if (presets == 100) {
      ASSERT_EQ(menu.size(), 101u);
      EXPECT_EQ(menu[5].Caption, "000:005 Tone 5");
      EXPECT_TRUE(menu[5].Checked);
      EXPECT_EQ(menu.back().Caption, "128:000 Kit");
    } else {
      ASSERT_EQ(menu.size(), 16u);
      EXPECT_EQ(menu[0].Caption, "000-007: Piano");
      EXPECT_EQ(menu[15].Caption, "120-127: Sound Effects");
      // Programs 0..7 of banks 0 and 1; the kit of bank 128 is left out.
      ASSERT_EQ(menu[0].Items.size(), 16u);
      EXPECT_EQ(menu[0].Items[8].Caption, "001:000 Tone 128");
    }
    // Choosing an item makes that preset the track's.
    Tab().ChoosePreset(0, 7);
    EXPECT_EQ(Tab().Row(2).Cells[scPreset], "Tone 7");
  }
  // The drum track's menu is flat whatever the bank's size; a track without notes gives a message.
  Tab().ClickRow(3, false, false);
  EXPECT_TRUE(Tab().HeaderMenu(scPreset)[0].Items.empty());
  Tab().ClickRow(1, false, false);
  EXPECT_TRUE(Tab().HeaderMenu(scPreset).empty());
  EXPECT_EQ(Ui.Shown.back().Text, "No notes in track!");
}

TEST_F(SongTabTest, RangeAndVolumesAreKeptPerSong)
{
  OpenBankAndSong();
  // 120 beats a minute, 96 ticks a beat; the song's notes end at tick 432.
  const int32_t full = Tab().Song()->FullStopWhen;
  ASSERT_GT(full, 0);
  const double width = 400, scale = 1;
  const double between = (96 + 30) * (width - 2 * scale) / full;  // 30 ticks after the second beat
  EXPECT_EQ(Tab().MarkerTick(between, width, scale), 192) << "a marker moves on to the next beat";
  EXPECT_EQ(TSongTab::TimeText(Tab().TickSeconds(192 * 60)), "01:00");
  Tab().SetMarker(true, 96);
  Tab().SetMarker(false, 288);
  Tab().Sync = false;
  Tab().SetVolume(true, 150);
  EXPECT_EQ(Tab().Volume(false), 100);

  ASSERT_TRUE(Tab().OpenMidiFile(Song("other.mid")));
  EXPECT_EQ(Tab().StartMark(), 0);
  EXPECT_EQ(Tab().EndMark(), 0);
  EXPECT_EQ(Tab().Volume(true), 100) << "a song opened for the first time";

  ASSERT_TRUE(Tab().OpenMidiFile(Scratch.Path("song.mid")));
  EXPECT_EQ(Tab().StartMark(), 96);
  EXPECT_EQ(Tab().EndMark(), 288);
  EXPECT_EQ(Tab().Volume(true), 150);
  EXPECT_EQ(Tab().Volume(false), 100);
  // The next program start reads the last song again.
  S.reset();
  S = std::make_unique<TEditorSession>(false);
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Path("bank.sf2"), false, false, false));
  ASSERT_TRUE(Tab().InitTab());
  ASSERT_TRUE(Tab().Loaded());
  EXPECT_EQ(Tab().Song()->Filename, Scratch.Path("song.mid"));
  EXPECT_EQ(Tab().StartMark(), 96);
}

TEST_F(SongTabTest, ClosingABankMovesItsTracksToAnotherOpenBank)
{
  OpenBankAndSong();
  S->ActivateSlot(1);
  ASSERT_TRUE(S->OpenSoundFont(Bank("second.sf2"), false, false, false));
  ASSERT_TRUE(Tab().ChooseBank(Scratch.Path("second.sf2")));
  EXPECT_EQ(Tab().Row(2).Cells[scSoundFont], "second.sf2") << "the selected track takes the chosen bank";
  EXPECT_EQ(Tab().Row(3).Cells[scSoundFont], "bank.sf2");

  // Closing the default bank: the first other open bank becomes the default and plays every track.
  S->ActivateSlot(0);
  S->Close();
  EXPECT_EQ(Tab().DefaultSongBank(), S->Slot(1).Sf2File.get());
  EXPECT_EQ(Tab().Row(2).Cells[scSoundFont], "second.sf2");
  EXPECT_EQ(Tab().Row(3).Cells[scSoundFont], "second.sf2");
  EXPECT_EQ(Tab().Row(3).Cells[scPreset], "Kit");

  // A bank saved and read again keeps its tracks; with no bank left the song is unloaded.
  S->ActivateSlot(1);
  S->CurrentDoc()->FChanged = true;
  Ui.Answers = {mrNo};  // "Create backup of original file?"
  ASSERT_TRUE(S->Save()) << (Ui.Shown.empty() ? "" : Ui.Shown.back().Text);
  EXPECT_EQ(Tab().Row(2).Cells[scSoundFont], "second.sf2");
  EXPECT_EQ(Tab().DefaultSongBank(), S->Slot(1).Sf2File.get());
  S->Close();
  EXPECT_FALSE(Tab().Loaded());
  EXPECT_EQ(Tab().FileLabel(), "MIDI file: ");
}

TEST_F(SongTabTest, PlayToFileWritesTheSongAndSaysSo)
{
  OpenBankAndSong();
  const std::string wav = Scratch.Path("song.wav");
  EXPECT_EQ(Tab().DefaultWavFile(), Scratch.Path("song.mid") + ".wav");
  ASSERT_TRUE(Tab().PlayToFile(wav)) << (Ui.Shown.empty() ? "" : Ui.Shown.back().Text);
  EXPECT_EQ(Tab().Playback(), spFile);
  ASSERT_TRUE(WaitUntilPlayed());
  ASSERT_FALSE(Ui.Shown.empty());
  EXPECT_EQ(Ui.Shown.back().Text, "Created file " + wav);
  // 4.5 beats at 120 a minute and the two-second tail, in whole blocks of 4410 frames.
  const auto bytes = std::filesystem::file_size(wav);
  EXPECT_GT(bytes, 44u + 4u * 44100 * 4);
  EXPECT_EQ((bytes - 44) % (4 * SongBlockFrames), 0u);

  // A song without a default bank cannot play: the question comes first.
  S->Close();
  EXPECT_FALSE(Tab().InitTab());
  EXPECT_EQ(Ui.Shown.back().Text, MsgNeedDefaultBank);
}

TEST_F(SongTabTest, PlayToSpeakersRunsUntilStoppedAndAnUnknownDeviceIsReported)
{
  OpenBankAndSong();
  // ALSA's null device takes the sound; a device ALSA does not know cannot open.
  GetIniFile()->WriteString(keys::Options, keys::StdAudioDevice, "null");
  ASSERT_TRUE(Tab().PlayToSpeakers()) << (Ui.Shown.empty() ? "" : Ui.Shown.back().Text);
  EXPECT_EQ(Tab().Playback(), spSpeakers);
  EXPECT_FALSE(Tab().PlayToFile(Scratch.Path("no.wav"))) << "one song at a time";
  EXPECT_TRUE(S->PlayStop()) << "the editor's stop ends the song too";
  EXPECT_EQ(Tab().Playback(), spStopped);
  EXPECT_TRUE(Ui.Shown.empty());

  GetIniFile()->WriteString(keys::Options, keys::StdAudioDevice, "no-such-device-here");
  EXPECT_FALSE(Tab().PlayToSpeakers());
  ASSERT_FALSE(Ui.Shown.empty());
  EXPECT_EQ(Ui.Shown.back().Text.rfind("Could not open wave out device (Error ", 0), 0u) << Ui.Shown.back().Text;
  EXPECT_EQ(Tab().Playback(), spStopped);
}

TEST_F(SongTabTest, TheProgramMenuListsAtMostFiftyChanges)
{
  ASSERT_TRUE(S->OpenSoundFont(Bank("bank.sf2"), false, false, false));
  ASSERT_TRUE(Tab().InitTab());
  SmfFile smf;
  SmfTrack track;
  for (int i = 0; i < 52; ++i)
    track.Program(i == 0 ? 0 : 96, 0, i % 10).On(0, 0, 60).Off(48, 0, 60);
  smf.Tracks.push_back(track.End());
  ASSERT_TRUE(Tab().OpenMidiFile(Scratch.WriteBytes("many.mid", smf.Bytes())));
  const auto menu = Tab().HeaderMenu(scProgram);
  ASSERT_EQ(menu.size(), 51u);
  EXPECT_EQ(Ui.Shown.back().Text,
            "This track contains 52 Midi Program changes, which is more than can be displayed here.\n"
            "Go to the \"Midi events\" list to see them all and removes surplus events.");
  EXPECT_EQ(menu[1].Caption, "000144 0001.02: 000:001-Bright Acoustic => bank.sf2 / 000:001 Tone 1");
  EXPECT_TRUE(menu[0].Checked);
  EXPECT_EQ(menu.back().Caption, "... and 2 more ...");
}

}  // namespace
}  // namespace zelto::test
