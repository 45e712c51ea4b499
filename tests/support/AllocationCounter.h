// Counts heap allocations made on threads that ask for it. Linked into a test program, the
// replaced operator new below counts while CountAllocations is set on the calling thread.
#pragma once

#include <atomic>

namespace zelto::test {

extern thread_local bool CountAllocations;
extern std::atomic<long> Allocations;

}  // namespace zelto::test
