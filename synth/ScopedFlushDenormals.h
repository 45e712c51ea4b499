// Treats denormal floats as zero for the lifetime of the guard, so that decaying filters, envelopes
// and reverb tails never fall onto the slow denormal path. Restores the previous mode.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace zelto {

class TScopedFlushDenormals {
public:
  TScopedFlushDenormals() noexcept
  {
#if defined(__SSE__) || defined(__x86_64__)
    FSaved = _mm_getcsr();
    _mm_setcsr(FSaved | 0x8040u);  // flush-to-zero and denormals-are-zero
#elif defined(__aarch64__)
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(FSaved));
    const unsigned long long fz = FSaved | (1ull << 24);
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fz));
#endif
  }
  ~TScopedFlushDenormals()
  {
#if defined(__SSE__) || defined(__x86_64__)
    _mm_setcsr(FSaved);
#elif defined(__aarch64__)
    __asm__ __volatile__("msr fpcr, %0" : : "r"(FSaved));
#endif
  }
  TScopedFlushDenormals(const TScopedFlushDenormals&) = delete;
  TScopedFlushDenormals& operator=(const TScopedFlushDenormals&) = delete;

private:
#if defined(__aarch64__)
  unsigned long long FSaved = 0;
#else
  unsigned FSaved = 0;
#endif
};

}  // namespace zelto
