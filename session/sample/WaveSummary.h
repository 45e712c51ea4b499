// Min/max summaries of a sample's frames at several resolutions, so that the wave view draws any
// zoom of a long sample without reading every frame per paint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zelto {

class TWaveSummary {
public:
  // Level l holds the minimum and maximum of every block of Base << l frames.
  static constexpr int Base = 16;

  // Builds every level from the frames (empty frames: an empty summary). [UI]
  void Build(const int16_t* frames, size_t count);
  void Clear() { FLevels.clear(); FCount = 0; FFrames = nullptr; }
  size_t FrameCount() const { return FCount; }
  int LevelCount() const { return static_cast<int>(FLevels.size()); }

  // The minimum and maximum of frames [from, to) (to > from), reading the summary where whole blocks
  // lie inside and the frames only at the ragged ends. [UI]
  std::pair<int16_t, int16_t> MinMax(size_t from, size_t to) const;

private:
  const int16_t* FFrames = nullptr;  // the frames the summary was built from, kept by the caller
  size_t FCount = 0;
  std::vector<std::vector<std::pair<int16_t, int16_t>>> FLevels;
};

}  // namespace zelto
