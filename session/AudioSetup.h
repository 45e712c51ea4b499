// The audio part of Setup without a window: which output the live renderer and the preview use, its
// device, block length, latency and gains, and the interpolation, read from the settings store and
// written back at OK.
#pragma once

#include "SynthRender.h"

#include <string>
#include <vector>

namespace zelto {

struct TAudioSetup {
  TOutputKind Output = okDefault;         // "System Default", "PulseAudio", "JACK"
  std::vector<std::string> DefaultDevices;  // ALSA, "System Default" first
  std::string DefaultDevice;                // the chosen entry's name; empty: the first
  bool BridgeAvailable = false;             // the bridge library loaded
  std::vector<std::string> BridgeEndpoints;
  std::string BridgeDevice;                 // the chosen endpoint; empty: the first
  bool JackRunning = false;
  std::string JackText;                     // "44100 Hz, 256 frames" or why not
  int BlockSize = 1;                        // index into BlockLengthChoices ("Samples / buffer")
  int Latency = 4;                          // "Latency:" blocks, at least 2
  int OutputVolume = 0;                     // "Main output volume", dB -12..12
  int BridgeVolume = 0;                     // extra gain through the bridge, dB -12..12
  int Interpolation = 0;                    // "Pitch Shifting method": 0 normal, 1 better

  // The settings as stored, and the devices the outputs offer now (asks ALSA, the bridge and JACK). [UI]
  static TAudioSetup Read();
  // Writes every value (written at OK). [UI]
  void Write() const;

  // "%d ms" of the latency slider.
  std::string LatencyText() const;
  // "Samples / buffer" changed: the latency keeps its milliseconds.
  void SetBlockSize(int index);
};

}  // namespace zelto
