// The header test and the search for a block.
#include "QPBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace zelto;

namespace {

void Put32(uint8_t* p, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A header as our packer writes it: 100 bytes after the size field, version 0x405, 1000 points.
std::vector<uint8_t> Header()
{
  std::vector<uint8_t> h(QPHeaderSize, 0);
  std::memcpy(h.data(), "qp01", 4);
  Put32(h.data() + 4, 100);
  h[8] = 0x05;
  h[9] = 0x04;
  Put32(h.data() + 12, 1000);
  Put32(h.data() + 20, 1000);
  return h;
}

}  // namespace

TEST(QPBlocks, HeaderTestAcceptsOnlyWhatTheFormatAllows)
{
  struct TCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Change;
    bool Accepted;
  };
  const TCase cases[] = {
      {"as written", [](auto&) {}, true},
      {"the library's identifier", [](auto& h) { std::memcpy(h.data(), "wvpk", 4); }, false},
      {"odd block size", [](auto& h) { Put32(h.data() + 4, 101); }, false},
      {"block size 22", [](auto& h) { Put32(h.data() + 4, 22); }, false},
      {"block size 24", [](auto& h) { Put32(h.data() + 4, 24); }, true},
      {"block size 0xFFFFE", [](auto& h) { Put32(h.data() + 4, 0xFFFFE); }, true},
      {"block size 0x100000", [](auto& h) { Put32(h.data() + 4, 0x100000); }, false},
      {"version 0x401", [](auto& h) { h[8] = 0x01; }, false},
      {"version 0x402", [](auto& h) { h[8] = 0x02; }, true},
      {"version 0x410", [](auto& h) { h[8] = 0x10; }, true},
      {"version 0x411", [](auto& h) { h[8] = 0x11; }, false},
      {"version 0x505", [](auto& h) { h[9] = 0x05; }, false},
      {"0x2FFFF points", [](auto& h) { Put32(h.data() + 20, 0x2FFFF); }, true},
      {"0x30000 points", [](auto& h) { Put32(h.data() + 20, 0x30000); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> h = Header();
    c.Change(h);
    EXPECT_EQ(IsQPBlockHeader(h.data()), c.Accepted);
  }
}

TEST(QPBlocks, SearchSkipsBytesThatAreNoHeader)
{
  struct TCase {
    const char* What;
    std::vector<uint8_t> Before;
  };
  const TCase cases[] = {
      {"nothing", {}},
      {"plain garbage", std::vector<uint8_t>(77, 0xAB)},
      {"a header that fails the test", [] {
         std::vector<uint8_t> bad = Header();
         bad[4] = 1;  // odd size
         return bad;
       }()},
      {"letters of the identifier", {'q', 'q', 'p', 'q', 'p', '0', 'x', 'q'}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> bytes = c.Before;
    const std::vector<uint8_t> h = Header();
    bytes.insert(bytes.end(), h.begin(), h.end());
    bytes.resize(bytes.size() + 100 - 24);
    EXPECT_EQ(FindQPBlockHeader(bytes), c.Before.size());
    const std::vector<TQPBlockPos> blocks = ListQPBlocks(bytes);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Header.BlockSamples, 1000u);
  }
}

TEST(QPBlocks, SearchGivesUpAfterOneMebibyte)
{
  const std::vector<uint8_t> h = Header();
  for (size_t garbage : {QPMaxSkip - 1, QPMaxSkip, QPMaxSkip + 1, QPMaxSkip + 5000}) {
    SCOPED_TRACE(garbage);
    std::vector<uint8_t> bytes(garbage, 'q');  // every byte is a candidate
    bytes.insert(bytes.end(), h.begin(), h.end());
    const bool found = FindQPBlockHeader(bytes) != static_cast<size_t>(-1);
    EXPECT_EQ(found, garbage <= QPMaxSkip);
  }
}

TEST(QPBlocks, ShortInputHasNoHeader)
{
  const std::vector<uint8_t> h = Header();
  for (size_t n = 0; n < QPHeaderSize; ++n)
    EXPECT_EQ(FindQPBlockHeader(std::span<const uint8_t>(h.data(), n)), static_cast<size_t>(-1)) << n;
  // A header whose block is cut off is found, but it makes no whole block.
  EXPECT_EQ(FindQPBlockHeader(h), 0u);
  EXPECT_TRUE(ListQPBlocks(h).empty());
}
