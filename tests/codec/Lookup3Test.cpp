// The check value against the vectors published with lookup3.
#include "Lookup3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zelto;

TEST(Lookup3, HashlittleGivesThePublishedValues)
{
  struct TCase {
    const char* Key;
    uint32_t Init;
    uint32_t Hash;
  };
  const TCase cases[] = {
      {"", 0, 0xdeadbeef},
      {"", 0xdeadbeef, 0xbd5b7dde},
      {"", 0xbd5b7dde, 0x9c093ccd},
      {"Four score and seven years ago", 0, 0x17770551},
      {"Four score and seven years ago", 1, 0xcd628161},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.Key + "\" init " + std::to_string(c.Init));
    EXPECT_EQ(hashlittle(c.Key, std::strlen(c.Key), c.Init), c.Hash);
  }
}

TEST(Lookup3, SameHashAtEveryAlignmentAndReadsNoFurtherThanTheKey)
{
  const std::string text = "Four score and seven years ago";
  for (size_t offset = 0; offset < 4; ++offset) {
    SCOPED_TRACE(offset);
    // The key sits at the very end of its own allocation, so a read past it would show under ASan.
    std::vector<char> buffer(offset + text.size());
    std::memcpy(buffer.data() + offset, text.data(), text.size());
    EXPECT_EQ(hashlittle(buffer.data() + offset, text.size(), 0), 0x17770551u);
  }
}

TEST(Lookup3, EveryByteAndLengthCounts)
{
  // Lengths around the 12-byte blocks: a whole last block goes through the tail, not the mixing loop.
  std::vector<uint8_t> bytes(40);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  std::vector<uint32_t> seen;
  for (size_t length : {11, 12, 13, 23, 24, 25, 36}) {
    SCOPED_TRACE(length);
    const uint32_t h = hashlittle(bytes.data(), length, 0);
    for (uint32_t other : seen)
      EXPECT_NE(h, other);
    seen.push_back(h);
    std::vector<uint8_t> changed(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    changed.back() ^= 1;
    EXPECT_NE(hashlittle(changed.data(), length, 0), h);
  }
}
