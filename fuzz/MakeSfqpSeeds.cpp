// Writes seed inputs for the compressed container's and the packed stream's fuzz targets: small
// containers saved by the writer, and packed streams of a few kinds.
#include "Sf2Builder.h"
#include "Sf2Riff.h"
#include "UserInterface.h"
#include "Wav_pack.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// Answers the save dialog with the name asked for; nothing else is shown.
class TSeedInterface final : public TUserInterface {
public:
  void ShowMessage(TMessageKind, const std::string&) override {}
  TModalResult Ask(TMessageKind, const std::string&, unsigned) override { return mrNo; }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool, const std::string&,
                  const std::string&) override
  {
    return true;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
};

std::vector<int16_t> Tone(size_t n, double amplitude, double step)
{
  std::vector<int16_t> points(n);
  for (size_t i = 0; i < n; ++i)
    points[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(step * static_cast<double>(i))));
  return points;
}

void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
  fs::create_directories(path.parent_path());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

void Container(const fs::path& folder, const std::string& name, const Sf2Builder& b)
{
  const fs::path source = fs::temp_directory_path() / ("zelto-seed-" + name + ".sf2");
  Write(source, b.Build());
  TSf2Riff bank(source.string(), false);
  TWriteFile options;
  options.aFileName = (folder / name).string();
  options.asQP = true;
  options.batchMode = true;
  bank.WriteSoundFont(options);
  fs::remove(source);
}

std::vector<uint8_t> Packed(const std::vector<int16_t>& points, uint32_t rate, int level)
{
  std::vector<uint8_t> bytes(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(points[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(points[i]) >> 8);
  }
  uint32_t check = 0;
  WPackData(bytes, rate, level, check);
  return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  TSeedInterface quiet;
  SetUserInterface(&quiet);
  const fs::path corpus = argv[1];

  // Containers: a packed and a raw sample, a stereo pair, zones with generators and modulators.
  Sf2Builder b;
  auto add = [&](const char* name, const std::vector<int16_t>& points, uint16_t type, uint16_t link) {
    TBSample s;
    s.Name = name;
    s.Start = b.AddPoints(points);
    s.End = s.Start + static_cast<uint32_t>(points.size());
    s.StartLoop = s.Start + 10;
    s.EndLoop = s.End - 10;
    s.Rate = 22050;
    s.Type = type;
    s.Link = link;
    b.Samples.push_back(s);
  };
  add("Packed", Tone(1500, 6000, 0.02), monoSample, 0);
  add("Raw", Tone(40, 3000, 0.3), monoSample, 0);
  add("R", Tone(600, 2000, 0.05), rightSample, 3);
  add("L", Tone(600, 2000, 0.05), leftSample, 2);
  b.Instruments = {{"I", {{{{17, 10}}, {{0x0502, 48, 960}}}, {{{43, Range(0, 60)}, {53, 0}}, {}}, {{{53, 2}}, {}}, {{{53, 3}}, {}}}}};
  b.Presets = {{"P", 1, 0, {{{{48, 10}}, {{0x0081, 6, 5}}}, {{{43, Range(0, 127)}, {41, 0}}, {}}}}};
  Container(corpus / "sfqp", "bank.sfqp", b);
  b.Samples.resize(2);
  b.Instruments[0].Zones.resize(3);
  b.Instruments[0].Zones[2].Gens = {{53, 1}};
  Container(corpus / "sfqp", "mono.sfqp", b);

  // Packed streams: two rates in the table and one outside it, the fewest and the most bits per point.
  Write(corpus / "qp" / "rate-6000.qp", Packed(Tone(1200, 5000, 0.01), 6000, 2));
  Write(corpus / "qp" / "rate-12345.qp", Packed(Tone(800, 8000, 0.04), 12345, 3));
  Write(corpus / "qp" / "level-16.qp", Packed(Tone(300, 40, 0.2), 44100, 16));
  return 0;
}
