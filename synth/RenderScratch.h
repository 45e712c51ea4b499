// Working memory of the render pass: the voices of the block and the lanes of one voice group.
#pragma once

#include "NoteEngine.h"

#include <array>

namespace zelto {

constexpr int RenderLanes = 8;  // voices rendered side by side

struct TNoteEngine::TRenderScratch {
  std::array<PWNoteWaveRec, MaxVoices> Voices{};  // every voice of the block, note by note
  std::array<PTrackDataRec, MaxVoices> Notes{};   // the note of each
  std::array<bool, MaxVoices> Ended{};
  alignas(64) float Level[RenderChunk * RenderLanes];  // per sample, lane by lane
  alignas(64) float Y[RenderChunk * RenderLanes];
  alignas(64) float C[RenderChunk * RenderLanes];
  alignas(64) float R[RenderChunk * RenderLanes];
  alignas(64) uint32_t LaneInc[RenderChunk];  // one lane's position increments
};

}  // namespace zelto
