// The JACK output: the server's rate and period, our two output ports connected to the first two
// playback ports, and the process callback on JACK's thread rendering each period.
#pragma once

#include "AudioOutput.h"

#include <string>
#include <vector>

namespace zelto {

// What the server offers, for the device list.
struct TJackServerInfo {
  bool Running = false;
  uint32_t Rate = 0;
  uint32_t BufferFrames = 0;
  std::vector<std::string> PlaybackPorts;  // the physical playback ports, in the server's order
};
// Asks the server (named by $JACK_DEFAULT_SERVER, never started by this) what it offers. [UI]
TJackServerInfo ProbeJack();

std::unique_ptr<TAudioOutput> MakeJackOutput(const std::string& clientName = "Zelto");

}  // namespace zelto
