// Reads served from a window of the underlying source.
#include "ReadAheadSource.h"

#include <algorithm>
#include <cstring>

namespace zelto {

void TReadAheadSource::Hold(uint64_t pos, size_t count)
{
  const uint64_t size = FSource.Size();
  const size_t held = pos < size ? static_cast<size_t>(std::min<uint64_t>(count, size - pos)) : 0;
  if (!Holds(pos, held))
    Fill(pos, held);
}

void TReadAheadSource::Fill(uint64_t pos, size_t count)
{
  const uint64_t size = FSource.Size();
  const size_t held = pos < size ? static_cast<size_t>(std::min<uint64_t>(count, size - pos)) : 0;
  FWindow.resize(held);
  FWindow.resize(FSource.ReadAt(pos, FWindow.data(), held));
  FWindowPos = pos;
}

size_t TReadAheadSource::ReadAt(uint64_t pos, void* dest, size_t count)
{
  if (count == 0)
    return 0;
  if (!Holds(pos, count))
    Fill(pos, std::max(count, WindowSize));
  const size_t offset = static_cast<size_t>(pos - FWindowPos);
  const size_t n = std::min(count, FWindow.size() - offset);
  std::memcpy(dest, FWindow.data() + offset, n);
  return n;
}

}  // namespace zelto
