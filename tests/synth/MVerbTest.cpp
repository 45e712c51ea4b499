// The plate reverb: sizes at the rate, its programs, the gate, program changes while playing.
#include "MVerb.h"
#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zelto;
using namespace zelto::test;

namespace {

// Processes the signal in blocks and returns left and right, one after the other.
std::vector<float> ProcessAll(TMVerb& reverb, std::vector<float> left, std::vector<float> right, int block = 441)
{
  for (size_t i = 0; i < left.size(); i += static_cast<size_t>(block)) {
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), left.size() - i));
    reverb.Process(left.data() + i, right.data() + i, n);
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

std::vector<float> Noise(size_t n, float amplitude)
{
  std::vector<float> v(n);
  uint32_t seed = 7;
  for (float& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = amplitude * (static_cast<float>(seed >> 8) / (1u << 24) * 2 - 1);
  }
  return v;
}

double Energy(const std::vector<float>& v, size_t from, size_t to)
{
  double e = 0;
  for (size_t i = from; i < to && i < v.size(); ++i)
    e += static_cast<double>(v[i]) * v[i];
  return e;
}

}  // namespace

TEST(MVerb, ProgramsSetTheirParameters)
{
  struct TCase {
    int Program;
    float Mix, EarlyMix, Size;
  };
  const TCase cases[] = {{0, 0.15f, 0.75f, 0.525f}, {1, 0.35f, 0.75f, 0.2875f}, {2, 0.5f, 0.5f, 0.715f},
                         {3, 0.5f, 0.5f, 0.525f},   {4, 0.4f, 0.75f, 1.0f},     {7, 0, -1, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "program " << c.Program);
    TMVerb reverb;
    reverb.SetRate(44100);
    reverb.SelectProgram(c.Program);
    EXPECT_FLOAT_EQ(reverb.Mix, c.Mix);
    if (c.EarlyMix >= 0) {
      EXPECT_FLOAT_EQ(reverb.EarlyMix, c.EarlyMix);
      EXPECT_FLOAT_EQ(reverb.Size, c.Size);
    }
  }
  EXPECT_STREQ(ReverbProgramNames[4], "Stadium");
}

TEST(MVerb, ProgramsBeyondTheFivePassTheSignalDry)
{
  TMVerb reverb;
  reverb.SetRate(44100);
  reverb.SelectProg(9);
  const std::vector<float> in = Noise(4410, 10000);
  const std::vector<float> out = ProcessAll(reverb, in, in);
  for (size_t i = 0; i < in.size(); ++i)
    ASSERT_EQ(out[i], std::fabs(in[i]) < 1 ? 0 : in[i]) << i;
}

TEST(MVerb, InputsBelowOneStepAreSilence)
{
  TMVerb reverb;
  reverb.SetRate(44100);
  reverb.SelectProg(4);
  const std::vector<float> out = ProcessAll(reverb, std::vector<float>(44100, 0.9f), std::vector<float>(44100, -0.9f));
  for (float v : out)
    ASSERT_LT(std::fabs(v), 1e-6f);
}

TEST(MVerb, SubtleMixesFifteenPercentWetAndTheTailFollowsTheSize)
{
  std::vector<float> impulse(2 * 44100, 0.0f);
  impulse[0] = 30000;
  std::vector<double> tails;
  for (int program : {1, 0, 4}) {  // Cupboard, Subtle, Stadium: growing sizes
    TMVerb reverb;
    reverb.SetRate(44100);
    reverb.SelectProg(program);
    const std::vector<float> out = ProcessAll(reverb, impulse, impulse);
    if (program == 0) {
      // The dry impulse comes through at 85 %, plus the first moment of the wet signal.
      EXPECT_NEAR(out[0], 0.85f * 30000, 0.15f * 30000 + 1);
    }
    tails.push_back(Energy(out, 22050, 44100) / Energy(out, 0, 44100));
  }
  EXPECT_LT(tails[0], tails[1]);
  EXPECT_LT(tails[1], tails[2]);
}

TEST(MVerb, BuffersAreSizedForTheRate)
{
  TMVerb sized;
  sized.SetRate(44100);
  EXPECT_EQ(sized.DiffuserSize(0), 212u);
  EXPECT_EQ(sized.DiffuserSize(1), 159u);
  EXPECT_EQ(sized.DiffuserSize(2), 560u);
  EXPECT_EQ(sized.DiffuserSize(3), 410u);
  sized.SelectProgram(4);
  EXPECT_EQ(sized.TankDelaySize(0), 6615u);
  sized.SelectProgram(1);
  EXPECT_EQ(sized.TankDelaySize(0), static_cast<uint32_t>(std::lround(44100 * 0.2875 * 0.15)));

  // The input diffusers hold 212, 159, 560 and 410 points at 44100 Hz, and Stadium's first tank
  // delay 6615: an impulse comes out of it after that many samples. Measured through a second rate too.
  for (int rate : {44100, 22050}) {
    SCOPED_TRACE(testing::Message() << rate << " Hz");
    TMVerb reverb;
    reverb.SetRate(rate);
    reverb.SelectProgram(4);
    reverb.setParameter(rEARLYMIX, 1);  // tank taps only, no early reflections
    std::vector<float> impulse(static_cast<size_t>(rate), 0.0f);
    impulse[0] = 30000;
    const std::vector<float> out = ProcessAll(reverb, impulse, impulse);
    // Nothing arrives before the input diffusers and the first tank's delay have passed.
    const double quiet = Energy(out, 1, static_cast<size_t>(rate * 0.0048));
    const double all = Energy(out, 0, static_cast<size_t>(rate));
    ASSERT_TRUE(std::isfinite(all));
    EXPECT_LT(quiet, 1e-6 * all) << "the diffusers delay the tank";
  }
}

TEST(MVerb, AProgramChangeAppliesAtTheNextBlockAndStopsTheOldTail)
{
  const std::vector<float> burst = Noise(22050, 20000);
  auto tailAfter = [&](bool change) {
    TMVerb reverb;
    reverb.SetRate(44100);
    reverb.SelectProg(4);
    std::vector<float> l = burst, r = burst;
    ProcessAll(reverb, l, r);
    if (change)
      reverb.SelectProg(1);
    EXPECT_EQ(reverb.currProgNum, 4) << "only requested until the next block";
    std::vector<float> silence(22050, 0.0f);
    const std::vector<float> out = ProcessAll(reverb, silence, silence);
    EXPECT_EQ(reverb.currProgNum, change ? 1 : 4);
    return Energy(out, 4410, 22050);  // after the early reflections' 89 ms
  };
  const double changed = tailAfter(true), kept = tailAfter(false);
  // What remains comes from the input diffusers' last 30 ms, through the new, shorter tank.
  EXPECT_LT(changed, 0.1 * kept) << "changed " << changed << ", kept " << kept;
}

TEST(MVerb, ProcessingIsDeterministicAndBlockLengthFree)
{
  const std::vector<float> in = Noise(30000, 12000);
  auto render = [&](int block) {
    TMVerb reverb;
    reverb.SetRate(44100);
    reverb.SelectProg(2);
    return ProcessAll(reverb, in, in, block);
  };
  const std::vector<float> reference = render(1024);
  EXPECT_EQ(render(1), reference);
  EXPECT_EQ(render(4410), reference);
  for (float v : reference)
    ASSERT_TRUE(std::isfinite(v));
}
