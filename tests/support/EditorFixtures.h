// Shared pieces of the editor's tests: a scratch folder that also holds the settings file, the
// labels of tree nodes, and a small bank for navigating.
#pragma once

#include "Settings.h"
#include "Sf2Builder.h"
#include "TreeData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelto::test {

// A folder of its own for the test's lifetime, with the settings file in it.
class TScratch {
public:
  TScratch()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelto-test-XXXXXX").string();
    FDir = ::mkdtemp(pattern.data()) ? pattern : std::string();
    SetSettingsPath(Path("Zelto.ini"));
  }
  ~TScratch()
  {
    SetSettingsPath("");
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;

  std::string Path(const std::string& name) const { return (std::filesystem::path(FDir) / name).string(); }
  std::string Write(const std::string& name, const Sf2Builder& bank) const { return WriteBytes(name, bank.Build()); }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

private:
  std::string FDir;
};

inline std::vector<std::string> ChildLabels(const TTreeData* node)
{
  std::vector<std::string> labels;
  for (const auto& child : node->Children)
    labels.push_back(child->iName());
  return labels;
}

// The node under root whose label is label (nullptr when none).
inline TTreeData* FindChild(const TTreeData* root, const std::string& label)
{
  for (const auto& child : root->Children)
    if (child->iName() == label)
      return child.get();
  return nullptr;
}

// A bank with three samples, four instruments and four presets: "Piano" (two splits, used by two
// presets), "Strings" (one split, two presets), "Unused" (no split, no preset), "Solo" (one preset).
inline Sf2Builder NavigationBank()
{
  Sf2Builder b;
  for (const char* name : {"PianoLow", "PianoHigh", "Violin"}) {
    TBSample s;
    s.Name = name;
    s.Start = b.AddPoints(std::vector<int16_t>(200, 500));
    s.End = s.Start + 200;
    s.StartLoop = s.Start + 20;
    s.EndLoop = s.Start + 180;
    b.Samples.push_back(s);
  }
  b.Instruments.push_back({"Piano", {{{{17, 0}}, {}}, {{{43, Range(0, 59)}, {53, 0}}, {}}, {{{43, Range(60, 127)}, {53, 1}}, {}}}});
  b.Instruments.push_back({"Strings", {{{{43, Range(40, 100)}, {44, Range(10, 90)}, {53, 2}}, {}}}});
  b.Instruments.push_back({"Unused", {}});
  b.Instruments.push_back({"Solo", {{{{53, 2}}, {}}}});
  b.Presets.push_back({"Grand", 0, 0, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"Ensemble", 1, 0, {{{{43, Range(0, 60)}, {41, 0}}, {}}, {{{43, Range(61, 127)}, {44, Range(0, 100)}, {41, 1}}, {}}}});
  b.Presets.push_back({"Bright", 2, 0, {{{{41, 3}}, {}}}});
  b.Presets.push_back({"Bowed", 3, 0, {{{{41, 1}}, {}}}});
  return b;
}

}  // namespace zelto::test
