// The equalizer: each band's gain at its centre, normalisation, the working copy, and presets.
#include "DspFixture.h"
#include "DspTexts.h"
#include "Equalizer.h"
#include "Recorders.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <map>

using namespace zelto;
using namespace zelto::test;

namespace {

// Settings kept in memory for the length of a test.
class TMemorySettings final : public TSettingsStore {
public:
  // A key is found by a linear scan of its section's pairs, and def comes back when none matches;
  // Values[section] creates an empty section as a side effect of the lookup.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override
  {
    for (const auto& [k, v] : Values[section])
      if (k == key)
        return v;
    return def;
  }
  // An existing key is overwritten in place and a new one is appended, so keys stay in the order
  // they were first written, which is what the index 0 lookup in the preset test relies on.
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override
  {
    for (auto& [k, v] : Values[section])
      if (k == key) {
        v = value;
        return;
      }
    Values[section].emplace_back(key, value);
  }
  bool ValueExists(const std::string& section, const std::string& key) override
  {
    // Existence is tested by reading with a one-character default and checking whether that
    // default came back.
    return ReadString(section, key, "\x01") != "\x01";
  }
  std::vector<std::string> ReadSection(const std::string& section) override
  {
    // Keys are returned in insertion order, the order the preset names are expected in.
    std::vector<std::string> keys;
    for (const auto& kv : Values[section])
      keys.push_back(kv.first);
    return keys;
  }
  void DeleteKey(const std::string& section, const std::string& key) override
  {
    // Every pair with this key is removed; other keys keep their order.
    std::erase_if(Values[section], [&](const auto& kv) { return kv.first == key; });
  }
  void EraseSection(const std::string& section) override { Values.erase(section); }

  // Static so that each store made by the settings factory sees what earlier ones wrote; a test
  // must clear it before use.
  static inline std::map<std::string, std::vector<std::pair<std::string, std::string>>> Values;
};

}  // namespace

TEST(Equalizer, EachBandGivesItsGainAtItsCentre)
{
  for (int band = 0; band < EqualizerBands; ++band) {
    SCOPED_TRACE(EqualizerCentres[static_cast<size_t>(band)]);
    const double centre = EqualizerCentres[static_cast<size_t>(band)];
    TEqualizerGains gains{};
    // Only this band is boosted, by 6 dB; the other seven stay at 0.
    gains[static_cast<size_t>(band)] = 6;
    // One second of the band's centre at amplitude 8000, so a 6 dB boost (about x2) stays well
    // inside the 16-bit range.
    const auto x = Sine(centre, 44100, 44100, 8000);
    const auto y = Equalize(x.data(), x.size(), 44100, gains, nmNone);
    // Steady state: from half a second on.
    EXPECT_NEAR(20 * std::log10(Rms(y, 22050, y.size()) / Rms(x, 22050, x.size())), 6.0, 0.1);
    // The filter's analytic response at its centre must equal the set gain almost exactly, unlike
    // the measured level above.
    EXPECT_NEAR(EqualizerFilters(gains, 44100)[static_cast<size_t>(band)].GainDbAt(centre, 44100), 6.0, 1e-9);
  }
  // Bands act at their own frequencies at the sample's rate; one beyond its Nyquist frequency is left out.
  TEqualizerGains gains{};
  gains[3] = -12;
  gains[7] = 15;
  const auto filters = EqualizerFilters(gains, 22050);
  EXPECT_NEAR(filters[3].GainDbAt(1250, 22050), -12, 1e-9);
  EXPECT_NEAR(filters[7].GainDbAt(5000, 22050), 0, 1e-12);
  const auto flat = Sine(1000, 44100, 1000);
  // All-zero gains with no normalisation must return the input bit for bit.
  EXPECT_EQ(Equalize(flat.data(), flat.size(), 44100, TEqualizerGains{}, nmNone), flat);
}

TEST(Equalizer, Normalisation)
{
  TEqualizerGains gains{};
  gains[2] = -15;
  const auto x = Sine(500, 44100, 22050, 10000);
  // Maximum normalisation scales the output so that its largest absolute value is exactly 32767.
  const auto maximum = Equalize(x.data(), x.size(), 44100, gains, nmMaximum);
  EXPECT_EQ(*std::max_element(maximum.begin(), maximum.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }),
            32767);
  // Mean normalisation makes the mean absolute level match the input's, here within 0.1%.
  const auto mean = Equalize(x.data(), x.size(), 44100, gains, nmMean);
  double sx = 0, sy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sx += std::abs(x[i]);
    sy += std::abs(mean[i]);
  }
  EXPECT_NEAR(sy / sx, 1, 0.001);
  // A loud boost clips with the mean normalisation only at full scale.
  gains[2] = 15;
  // 10000 boosted by 15 dB is about 56000; the expected peak of exactly 32767 means values beyond
  // range saturate instead of wrapping.
  const auto loud = Equalize(x.data(), x.size(), 44100, gains, nmNone);
  EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 32767);
  const std::vector<int16_t> silence(100, 0);
  // With an all-zero input, maximum normalisation must still give silence.
  EXPECT_EQ(Equalize(silence.data(), silence.size(), 44100, gains, nmMaximum), silence);
}

TEST(Equalizer, WorkingCopyComesFromTheDocumentsFrames)
{
  TRecordingInterface ui;
  auto bank = Load(BankOf({TSampleSpec{Sine(1250, 44100, 4000), 44100, 100, 3900}}));
  RSampleData s = bank->GetRSampleData(0);
  TSampleWorkingCopy copy = MakeWorkingCopy(*s);
  // The copy is altered first, so the sizes of 4000 checked below prove the result was computed
  // from the document's frames.
  copy.Wave.assign(50, 1);  // an earlier edit is replaced
  copy.Header->NumSamples = 50;
  TEqualizerGains gains{};
  gains[3] = 6;
  ASSERT_TRUE(EqualizeSample(*bank, s, copy, gains, nmNone));
  EXPECT_EQ(copy.Wave.size(), 4000u);
  EXPECT_EQ(copy.Header->NumSamples, 4000u);
  // +6 dB is about x1.995, so the second half's RMS roughly doubles.
  EXPECT_NEAR(Rms(copy.Wave, 2000, 4000) / Rms(s->Wave, 2000, 4000), 2.0, 0.03);
  EXPECT_FALSE(s->wChanged) << "the document is changed only when the copy is written back";
}

TEST(Equalizer, PresetsInTheSettings)
{
  TMemorySettings::Values.clear();
  // Each request yields a fresh store, but all of them share the static Values.
  SetSettingsFactory([] { return std::make_unique<TMemorySettings>(); });
  TEqualizerGains gains{};
  gains[0] = 3;
  gains[3] = -2;
  EXPECT_EQ(EqualizerPresetText(gains), "3,0,0,-2,0,0,0,0");
  WriteEqualizerPreset("Warm", gains);
  WriteEqualizerPreset("Bright", TEqualizerGains{0, 0, 0, 0, 0, 4, 6, 8});
  // The flat preset is always listed first, then the others in the order they were written.
  EXPECT_EQ(EqualizerPresetNames(), (std::vector<std::string>{dsptext::FlatPreset, "Warm", "Bright"}));
  EXPECT_EQ(TMemorySettings::Values[dsptext::EqualizerSection][0].second, "3,0,0,-2,0,0,0,0");
  EXPECT_EQ(ReadEqualizerPreset("Warm"), gains);
  EXPECT_EQ(ReadEqualizerPreset(dsptext::FlatPreset), TEqualizerGains{});
  DeleteEqualizerPreset("Warm");
  EXPECT_EQ(EqualizerPresetNames().size(), 2u);
  // Rejected: an empty string, too few values, too many, a non-number, and a trailing comma.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5,6,7,8,9", "1,2,x,4,5,6,7,8", "1,2,3,4,5,6,7,8,"})
    EXPECT_FALSE(ParseEqualizerPreset(bad).has_value()) << bad;
  // Spaces around values are accepted, and values beyond the range are clamped to +15 and -15.
  EXPECT_EQ(ParseEqualizerPreset(" 20, -20,0,0,0,0,0,0"), (TEqualizerGains{15, -15, 0, 0, 0, 0, 0, 0}));
  // The factory is reset so that later tests do not use the in-memory store.
  SetSettingsFactory(nullptr);
}
