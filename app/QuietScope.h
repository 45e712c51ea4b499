// Marks programmatic changes of trees and pages, so that their signals run no handlers meanwhile.
#pragma once

namespace zelto {

class TQuiet {
public:
  explicit TQuiet(int& counter) : FCounter(counter) { ++FCounter; }
  ~TQuiet() { --FCounter; }
  TQuiet(const TQuiet&) = delete;
  TQuiet& operator=(const TQuiet&) = delete;

private:
  int& FCounter;
};

}  // namespace zelto
