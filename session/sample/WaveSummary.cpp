#include "WaveSummary.h"

#include <algorithm>

namespace zelto {

void TWaveSummary::Build(const int16_t* frames, size_t count)
{
  FFrames = frames;
  FCount = frames ? count : 0;
  FLevels.clear();
  if (FCount < Base)
    return;
  // Level 0 from the frames, each further level from the one below, two blocks at a time.
  std::vector<std::pair<int16_t, int16_t>> level(FCount / Base);
  for (size_t b = 0; b < level.size(); ++b) {
    const auto [lo, hi] = std::minmax_element(frames + b * Base, frames + (b + 1) * Base);
    level[b] = {*lo, *hi};
  }
  FLevels.push_back(std::move(level));
  while (FLevels.back().size() >= 2) {
    const auto& below = FLevels.back();
    std::vector<std::pair<int16_t, int16_t>> up(below.size() / 2);
    for (size_t b = 0; b < up.size(); ++b)
      up[b] = {std::min(below[2 * b].first, below[2 * b + 1].first), std::max(below[2 * b].second, below[2 * b + 1].second)};
    FLevels.push_back(std::move(up));
  }
}

std::pair<int16_t, int16_t> TWaveSummary::MinMax(size_t from, size_t to) const
{
  to = std::min(to, FCount);
  if (!FFrames || from >= to)
    return {0, 0};
  int16_t lo = INT16_MAX, hi = INT16_MIN;
  auto frames = [&](size_t a, size_t b) {
    for (size_t i = a; i < b; ++i) {
      lo = std::min(lo, FFrames[i]);
      hi = std::max(hi, FFrames[i]);
    }
  };
  // The coarsest level whose blocks fit at least twice into the range.
  int l = static_cast<int>(FLevels.size()) - 1;
  while (l >= 0 && (static_cast<size_t>(Base) << l) * 2 > to - from)
    --l;
  if (l < 0) {
    frames(from, to);
    return {lo, hi};
  }
  const size_t block = static_cast<size_t>(Base) << l;
  const size_t first = (from + block - 1) / block, last = std::min(to / block, FLevels[static_cast<size_t>(l)].size());
  if (first >= last) {
    frames(from, to);
    return {lo, hi};
  }
  // The ragged ends may span several finer blocks: they are few compared with the range.
  const auto head = first * block > from ? MinMax(from, first * block) : std::pair<int16_t, int16_t>{INT16_MAX, INT16_MIN};
  const auto tail = to > last * block ? MinMax(last * block, to) : std::pair<int16_t, int16_t>{INT16_MAX, INT16_MIN};
  lo = std::min(head.first, tail.first);
  hi = std::max(head.second, tail.second);
  for (size_t b = first; b < last; ++b) {
    lo = std::min(lo, FLevels[static_cast<size_t>(l)][b].first);
    hi = std::max(hi, FLevels[static_cast<size_t>(l)][b].second);
  }
  return {lo, hi};
}

}  // namespace zelto
