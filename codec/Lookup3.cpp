// lookup3's hashlittle, reading the key byte by byte (never past its end).
#include "Lookup3.h"

namespace zelto {
namespace {

constexpr uint32_t Rot(uint32_t x, int k)
{
  return (x << k) | (x >> (32 - k));
}

void Mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
  a -= c; a ^= Rot(c, 4);  c += b;
  b -= a; b ^= Rot(a, 6);  a += c;
  c -= b; c ^= Rot(b, 8);  b += a;
  a -= c; a ^= Rot(c, 16); c += b;
  b -= a; b ^= Rot(a, 19); a += c;
  c -= b; c ^= Rot(b, 4);  b += a;
}

void Final(uint32_t& a, uint32_t& b, uint32_t& c)
{
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
}

uint32_t Word(const uint8_t* k)
{
  return static_cast<uint32_t>(k[0]) | (static_cast<uint32_t>(k[1]) << 8) | (static_cast<uint32_t>(k[2]) << 16) |
         (static_cast<uint32_t>(k[3]) << 24);
}

}  // namespace

uint32_t hashlittle(const void* key, size_t length, uint32_t initval)
{
  const auto* k = static_cast<const uint8_t*>(key);
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + static_cast<uint32_t>(length) + initval;
  // Every whole 12-byte block but the last is mixed; the last (whole or not) goes through the tail.
  while (length > 12) {
    a += Word(k);
    b += Word(k + 4);
    c += Word(k + 8);
    Mix(a, b, c);
    length -= 12;
    k += 12;
  }
  switch (length) {
  case 12: c += static_cast<uint32_t>(k[11]) << 24; [[fallthrough]];
  case 11: c += static_cast<uint32_t>(k[10]) << 16; [[fallthrough]];
  case 10: c += static_cast<uint32_t>(k[9]) << 8; [[fallthrough]];
  case 9: c += k[8]; [[fallthrough]];
  case 8: b += static_cast<uint32_t>(k[7]) << 24; [[fallthrough]];
  case 7: b += static_cast<uint32_t>(k[6]) << 16; [[fallthrough]];
  case 6: b += static_cast<uint32_t>(k[5]) << 8; [[fallthrough]];
  case 5: b += k[4]; [[fallthrough]];
  case 4: a += static_cast<uint32_t>(k[3]) << 24; [[fallthrough]];
  case 3: a += static_cast<uint32_t>(k[2]) << 16; [[fallthrough]];
  case 2: a += static_cast<uint32_t>(k[1]) << 8; [[fallthrough]];
  case 1: a += k[0]; break;
  case 0: return c;  // nothing left to add: no final mix
  }
  Final(a, b, c);
  return c;
}

}  // namespace zelto
