// zelto-cli's compressed container commands: convert with a quality, and unpack with its report.
#include "Commands.h"
#include "Sf2Builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

class SfqpCommands : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-sfqp-cli-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Sf2Builder b;
    std::vector<int16_t> tone(20000);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<int16_t>(std::lround(7000 * std::sin(0.03 * static_cast<double>(i))));
    TBSample s;
    s.Name = "Tone";
    s.Start = b.AddPoints(tone);
    s.End = s.Start + 20000;
    s.StartLoop = s.Start + 100;
    s.EndLoop = s.Start + 19000;
    b.Samples = {s};
    b.Instruments = {{"Inst", {{{{43, Range(0, 127)}, {53, 0}}, {}}}}};
    b.Presets = {{"Preset", 0, 0, {{{{41, 0}}, {}}}}};
    const std::vector<uint8_t> bytes = b.Build();
    std::ofstream(Path("in.sf2"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override
  {
    SetUserInterface(nullptr);
    fs::remove_all(Folder);
  }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  int Convert(cli::TArgs args)
  {
    SetUserInterface(&Terminal);
    return cli::ConvertWithQualityCommand(args, Terminal);
  }

  fs::path Folder;
  cli::TTerminalInterface Terminal;
};

}  // namespace

TEST_F(SfqpCommands, ConvertTakesAQualityForContainersOnly)
{
  struct TCase {
    std::vector<std::string> Args;
    int Code;
    const char* Written;
  };
  const TCase cases[] = {
      {{"in.sf2", "high.sfqp"}, cli::ExitOk, "high.sfqp"},
      {{"in.sf2", "medium.sfqp", "--quality", "medium"}, cli::ExitOk, "medium.sfqp"},
      {{"--quality", "high", "in.sf2", "first.sfqp"}, cli::ExitOk, "first.sfqp"},
      {{"in.sf2", "plain.sf2"}, cli::ExitOk, "plain.sf2"},
      {{"in.sf2", "low.sfqp", "--quality", "low"}, cli::ExitUsage, nullptr},
      {{"in.sf2", "none.sfqp", "--quality"}, cli::ExitUsage, nullptr},
      {{"in.sf2", "other.sf2", "--quality", "high"}, cli::ExitUsage, nullptr},
  };
  for (const TCase& c : cases) {
    std::string line;
    cli::TArgs args;
    for (const std::string& a : c.Args) {
      line += a + " ";
      args.push_back(a.find('.') != std::string::npos ? Path(a) : a);
    }
    SCOPED_TRACE(line);
    EXPECT_EQ(Convert(args), c.Code);
    if (c.Written) {
      std::ifstream in(Path(c.Written), std::ios::binary);
      char form[12] = {};
      in.read(form, 12);
      EXPECT_EQ(std::string(form + 8, 4), std::string(c.Written).ends_with(".sfqp") ? "sfqp" : "sfbk");
    }
  }
}

TEST_F(SfqpCommands, UnpackWritesABankOrReportsEveryBlockThatFails)
{
  ASSERT_EQ(Convert({Path("in.sf2"), Path("bank.sfqp")}), cli::ExitOk);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cli::UnpackCommand({Path("bank.sfqp"), Path("out.sf2")}), cli::ExitOk);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(Path("out.sf2")));

  // A changed byte in the packed block: its check value no longer matches.
  std::vector<char> bytes;
  {
    std::ifstream in(Path("bank.sfqp"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t block = std::string(bytes.begin(), bytes.end()).find("qp01");
  ASSERT_NE(block, std::string::npos);
  bytes[block + 500] = static_cast<char>(bytes[block + 500] ^ 0x21);
  std::ofstream(Path("damaged.sfqp"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(cli::UnpackCommand({Path("damaged.sfqp"), Path("damaged.sf2")}), cli::ExitFailed);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sample 0 \"Tone\" cannot be unpacked: the check value of its block does not match"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(Path("damaged.sf2")));

  for (const cli::TArgs& args : std::vector<cli::TArgs>{{Path("bank.sfqp")},
                                                        {Path("bank.sfqp"), Path("out.sfqp")},
                                                        {Path("in.sf2"), Path("x.sf2")}}) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(cli::UnpackCommand(args), cli::ExitUsage);
  }
}
