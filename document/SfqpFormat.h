// The compressed container's file records: its chunk identifiers and the wider sample header.
#pragma once

#include "Sf2Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

// A sample header of the container (54 bytes in the file): the fields of a SoundFont 2 sample header,
// two of them with another meaning, and two more.
//   dwStart      byte offset of the sample's block in the sample data
//   dwEnd        number of points
//   dwStartloop, dwEndloop   from the sample's first point
struct sfSampleQP : sfSample {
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

// A sample whose block could not be unpacked.
struct TQPUnpackFailure {
  size_t Index;  // its position in the bank's sample list
  std::string Name;
  std::string Reason;
};

}  // namespace zelto
