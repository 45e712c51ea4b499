// Fixed sizes of the synthesizer: everything a render pass touches is allocated up front from these.
#pragma once

#include <cstdint>

namespace zelto {

constexpr int MaxBlockLength = 4410;      // samples per render pass
constexpr int NumMidiChannels = 16;
constexpr int MaxNotes = 256;             // sounding notes per renderer
constexpr int MaxVoices = 1024;           // voices per renderer, shared by all notes
constexpr int MaxVoicesPerNote = 64;      // zone pairs one note may sound
constexpr int MaxVoiceModulators = 64;    // controller modulators kept per voice
constexpr int RenderChunk = 128;          // samples a voice computes its control values for at a time
constexpr float LiveMinWEnv = 0.0005f;    // voice-kill level of the renderers
constexpr uint32_t DefaultOutputRate = 44100;

}  // namespace zelto
