// Reading and writing the audio settings, and asking the outputs what they offer.
#include "AudioSetup.h"

#include "BridgeOutput.h"
#include "JackOutput.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "WaveOut.h"

#include <algorithm>
#include <cstdio>

namespace zelto {

TAudioSetup TAudioSetup::Read()
{
  TAudioSetup a;
  const TLiveSettings live = ReadLiveSettings();
  a.Output = live.Output;
  // Fills the fields from the stored live settings and the ini file, then asks ALSA, the bridge
  // and JACK what they offer right now. BlockSize is the position of the stored block length in
  // BlockLengthChoices. A length missing from the table gives the table's size, and LatencyText,
  // SetBlockSize and Write clamp that to 0..3.
  a.BlockSize = static_cast<int>(std::find(std::begin(BlockLengthChoices), std::end(BlockLengthChoices), live.BlockLength) -
                                 std::begin(BlockLengthChoices));
  a.Latency = live.Latency;
  a.OutputVolume = live.OutputVolume;
  a.BridgeVolume = live.BridgeVolume;
  // Only ipBetter reads as 1. Every other stored interpolation reads as 0.
  a.Interpolation = live.Interpolation == ipBetter ? 1 : 0;
  auto ini = GetIniFile();
  a.DefaultDevice = ini->ReadString(keys::Options, keys::StdAudioDevice, "");
  a.BridgeDevice = live.BridgeDevice;
  a.DefaultDevices = TWaveOut::DeviceNames();
  // BridgeEndpoints is asked for only when the bridge library initialises, so it stays empty
  // otherwise.
  a.BridgeAvailable = InitWASAPI(live.BridgeFolder);
  if (a.BridgeAvailable)
    a.BridgeEndpoints = BridgeEndpointNames();
  const TJackServerInfo jack = ProbeJack();
  a.JackRunning = jack.Running;
  // snprintf truncates anything longer than the 96-byte buffer, so JackText is always terminated.
  char text[96];
  if (jack.Running)
    std::snprintf(text, sizeof text, "%u Hz, %u frames per period", jack.Rate, jack.BufferFrames);
  else
    std::snprintf(text, sizeof text, "no JACK server is running");
  a.JackText = text;
  return a;
}

void TAudioSetup::Write() const
{
  auto ini = GetIniFile();
  // The output kind is stored as two flags, so okDefault is written as both false.
  ini->WriteBool(keys::Options, keys::UseASIOOutput, Output == okJack);
  ini->WriteBool(keys::Options, keys::UseWASAPI, Output == okBridge);
  ini->WriteString(keys::Options, keys::StdAudioDevice, DefaultDevice);
  ini->WriteString(keys::Options, keys::WASAPIDevice, BridgeDevice);
  // The block index is clamped to the four choices, and the latency is stored as at least 2
  // blocks.
  ini->WriteInteger(keys::Options, keys::SmallBufferSize, std::clamp(BlockSize, 0, 3));
  ini->WriteInteger(keys::Options, keys::NumBuffers, std::max(2, Latency));
  ini->WriteInteger(keys::Options, keys::OutputVolume, std::clamp(OutputVolume, -12, 12));
  ini->WriteInteger(keys::Options, keys::WasapiVolume, std::clamp(BridgeVolume, -12, 12));
  ini->WriteInteger(keys::Options, keys::PitchShiftMethod, Interpolation == 1 ? 1 : 0);
}

std::string TAudioSetup::LatencyText() const
{
  // The milliseconds come from the latency in blocks and the block length the clamped index
  // selects.
  return std::to_string(LatencyMs(Latency, BlockLengthChoices[std::clamp(BlockSize, 0, 3)])) + " ms";
}

void TAudioSetup::SetBlockSize(int index)
{
  index = std::clamp(index, 0, 3);
  // The old BlockSize must still be in place here, because the latency position is converted from
  // the old block length to the new one so the milliseconds stay about the same.
  Latency = LatencyPositionFor(Latency, BlockLengthChoices[std::clamp(BlockSize, 0, 3)], BlockLengthChoices[index]);
  BlockSize = index;
}

}  // namespace zelto
