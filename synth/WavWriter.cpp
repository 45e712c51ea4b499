// 16-bit stereo WAV files.
#include "WavWriter.h"

#include "FileWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zelto {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void PutId(std::vector<uint8_t>& b, const char* id)
{
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(id[i]));
}

uint32_t Get32(const uint8_t* p)
{
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Get16(const uint8_t* p)
{
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::vector<uint8_t> MakeWav16Stereo(const int16_t* interleaved, size_t frames, uint32_t rate)
{
  const auto dataBytes = static_cast<uint32_t>(frames * 4);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutId(b, "RIFF");
  Put32(b, 36 + dataBytes);
  PutId(b, "WAVE");
  PutId(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 2);
  Put32(b, rate);
  Put32(b, rate * 4);
  Put16(b, 4);
  Put16(b, 16);
  PutId(b, "data");
  Put32(b, dataBytes);
  for (size_t i = 0; i < frames * 2; ++i)
    Put16(b, static_cast<uint16_t>(interleaved[i]));
  return b;
}

bool WriteWav16Stereo(const std::string& fileName, const int16_t* interleaved, size_t frames, uint32_t rate)
{
  if (frames > (0xFFFFFFFFu - 44) / 4)
    return false;
  const std::vector<uint8_t> bytes = MakeWav16Stereo(interleaved, frames, rate);
  const std::string temp = fileName + ".zelto-" + std::to_string(::getpid()) + ".tmp";
  std::remove(temp.c_str());
  TFileWriter out;
  if (!out.CreateNew(temp))
    return false;
  out.Write(bytes.data(), bytes.size());
  if (!out.SyncAndClose()) {
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, fileName, ec);
  if (ec) {
    std::remove(temp.c_str());
    return false;
  }
  SyncFolderOf(fileName);
  return true;
}

bool ReadWav16Stereo(const std::string& fileName, std::vector<int16_t>& interleaved, uint32_t& rate)
{
  interleaved.clear();
  std::ifstream in(fileName, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = Get32(b.data() + pos + 4);
    const size_t body = pos + 8;
    if (size > b.size() - body)
      return false;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      if (Get16(b.data() + body) != 1 || Get16(b.data() + body + 2) != 2 || Get16(b.data() + body + 14) != 16)
        return false;
      rate = Get32(b.data() + body + 4);
      haveFormat = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0 && haveFormat) {
      interleaved.resize(size / 4 * 2);
      for (size_t i = 0; i < interleaved.size(); ++i)
        interleaved[i] = static_cast<int16_t>(Get16(b.data() + body + 2 * i));
      return true;
    }
    pos = body + size + (size & 1);
  }
  return false;
}

}  // namespace zelto
