// Writing the seed files the seed makers build in code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zelto::test {

// Writes bytes as folder/name, making the folder when needed.
inline void WriteSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
  std::filesystem::create_directories(folder);
  if (FILE* f = std::fopen((folder / name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace zelto::test
