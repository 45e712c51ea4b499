// The compressed container's file records: its chunk identifiers and the wider sample header.
#pragma once

#include <cstdint>

namespace zelto {

// Identifiers, as the four bytes in file order.
constexpr char QPFormType[] = "sfqp";
constexpr char QPSampleListType[] = "\x13\x32\xe7\xd5";
constexpr char QPSampleChunkId[] = "\xa0\xa0\x65\x89";
constexpr char QPHydraListType[] = "\x76\xff\xe0\x77";
// The nine hydra tables in the order they are written: the SoundFont 2 layouts, our own identifiers.
constexpr const char* QPHydraIds[9] = {"\xc0\xb0\x39\x78", "\xe4\x5e\x86\x78", "\x76\xf0\xe0\x55",
                                       "\xce\x70\xab\x60", "\x3e\x0f\x60\x67", "\xce\x73\xac\x80",
                                       "\x45\xcf\x80\x34", "\x01\x89\xcc\x56", "Ug0E"};

// A sample header of the container (54 bytes in the file).
struct sfSampleQP {
  char achSampleName[20];
  uint32_t dwStart;      // byte offset of the sample's block in the sample data
  uint32_t dwEnd;        // number of points
  uint32_t dwStartloop;  // from the sample's first point
  uint32_t dwEndloop;
  uint32_t dwSampleRate;
  uint8_t byOriginalKey;
  int8_t shCorrection;
  uint16_t wSampleLink;
  uint16_t sfSampleType;
  uint32_t NData;   // the block's check value, most significant byte first; 0 for none
  uint32_t QPSIze;  // byte size of the block
};
constexpr uint32_t ShdrQPSize = 54;

// Error limits of the two compression qualities.
enum TQPQuality { qpHigh = 0, qpMedium = 1 };
constexpr double QPErrorLimit(TQPQuality quality)
{
  return quality == qpMedium ? 300.0 : 100.0;
}

}  // namespace zelto
