// Bob Jenkins' lookup3 hash of a run of bytes: the check value of packed sample blocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelto {

// lookup3's hashlittle of length bytes with the initial value initval. The bytes are read one by one,
// so the result is the same for every alignment and on every machine. [ANY]
uint32_t hashlittle(const void* key, size_t length, uint32_t initval);

}  // namespace zelto
