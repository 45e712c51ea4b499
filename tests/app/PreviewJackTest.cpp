// The Sample page's preview end to end on a JACK server the test starts (dummy driver): "Play" with
// "Looped" plays the sample's own points through the program's JACK output; jack_rec records them
// going round the loop, each turn wrapping from the loop end to the loop start. Skips without jackd,
// jack_wait and jack_rec.
#include "AppFixture.h"
#include "EditorSession.h"
#include "JackFixture.h"
#include "ScriptedInterface.h"
#include "Settings.h"
#include "Sf2Riff.h"
#include "WaveEdit.h"
#include "WaveEditor.h"

#include <QPushButton>
#include <QTest>

#include <jack/jack.h>

#include <cmath>

using namespace zelto;
using namespace zelto::test;

namespace {

constexpr int Rate = 44100;
constexpr int Period = 256;
constexpr int Frames = 4000, LoopStart = 1000, LoopEnd = 3000;

// Points no shorter stretch of which repeats: any misplaced loop shows.
std::vector<int16_t> Points()
{
  std::vector<int16_t> v(Frames);
  uint32_t x = 12345;
  for (int16_t& p : v) {
    x = x * 1103515245u + 12345u;
    p = static_cast<int16_t>(static_cast<int>((x >> 16) % 16001) - 8000);
  }
  return v;
}

// The output port the preview registered.
std::string PreviewPort()
{
  jack_client_t* c = jack_client_open("zpreview-look", JackNoStartServer, nullptr);
  if (!c)
    return {};
  std::string port;
  if (const char** ports = jack_get_ports(c, "out_1$", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput)) {
    port = ports[0];
    jack_free(ports);
  }
  jack_client_close(c);
  return port;
}

struct TTakeResult {
  bool Matches = false;
  int Phase = 0, Wraps = 0;
  double Gain = 0, Worst = 1;
};

// Where in the loop the recording stands (the loop frame whose points match best), then every frame
// over two turns of the loop against the point it should be, gain aside.
TTakeResult Measure(const std::vector<float>& out, const std::vector<int16_t>& points)
{
  TTakeResult r;
  const int length = LoopEnd - LoopStart;
  constexpr size_t Skip = 2048;  // past the recorder's first periods
  if (out.size() <= Skip + 3 * length)
    return r;
  auto correlation = [&](int at) {
    double xy = 0, xx = 0, yy = 0;
    for (int i = 0; i < 256; ++i) {
      const double x = points[static_cast<size_t>(LoopStart + (at - LoopStart + i) % length)];
      const double y = out[Skip + static_cast<size_t>(i)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    return yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
  };
  r.Phase = LoopStart;
  for (int at = LoopStart; at < LoopEnd; ++at)
    if (correlation(at) > correlation(r.Phase))
      r.Phase = at;
  auto pointAt = [&](int i) {
    return static_cast<double>(points[static_cast<size_t>(LoopStart + (r.Phase - LoopStart + i) % length)]);
  };
  double xy = 0, xx = 0;
  for (int i = 0; i < 2 * length; ++i) {
    xy += out[Skip + static_cast<size_t>(i)] * pointAt(i);
    xx += pointAt(i) * pointAt(i);
  }
  r.Gain = xy / xx;
  r.Worst = 0;
  for (int i = 0; i < 2 * length; ++i) {
    r.Worst = std::max(r.Worst, std::abs(out[Skip + static_cast<size_t>(i)] - r.Gain * pointAt(i)));
    r.Wraps += (r.Phase - LoopStart + i) % length == 0 ? 1 : 0;
  }
  r.Matches = correlation(r.Phase) > 0.999 && r.Gain > 0 && r.Wraps >= 2 && r.Worst < 3.0 / 32768;
  return r;
}

}  // namespace

class PreviewJackTest : public QObject {
  Q_OBJECT
private slots:
  void ALoopedSamplePlaysItsPointsAndWrapsAtTheLoopEnd()
  {
    if (!HaveTools())
      QSKIP("jackd, jack_wait or jack_rec is not installed");
    TJackServer server("zpreview", Rate, Period);
    if (!server.Ready)
      QSKIP("the JACK server did not start");
    TScratch scratch;
    TScriptedInterface ui;
    GetIniFile()->WriteBool("Options", "UseASIOOutput", true);  // the JACK output
    Sf2Builder b;
    const std::vector<int16_t> points = Points();
    TBSample sample;
    sample.Name = "Noise";
    sample.Start = b.AddPoints(points);
    sample.End = sample.Start + Frames;
    sample.StartLoop = sample.Start + LoopStart;
    sample.EndLoop = sample.Start + LoopEnd;
    b.Samples.push_back(sample);
    b.Instruments.push_back({"Noise", {{{{54, 1}, {53, 0}}, {}}}});
    b.Presets.push_back({"Noise", 0, 0, {{{{41, 0}}, {}}}});
    TKorvanForm window;
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("noise.sf2", b), false, false, false));
    s.GotoSample(nullptr, s.CurrentDoc()->GetRSampleData(0, true), false, true);
    s.PageChange(dpSample);
    auto* page = window.findChild<TWaveEdit*>();
    QVERIFY(page && page->Editor().Looped);

    // Playing: jack_rec joins the preview's port and records the sample, by now going round its loop.
    const QString wav = QString::fromStdString(scratch.Path("preview.wav"));
    page->PlayButton()->click();
    QTest::qWait(300);
    const std::string port = PreviewPort();
    QVERIFY2(!port.empty(), "the preview registered no output port");
    // jack_rec may lose a period on a busy machine: a take that does not match is recorded again.
    TTakeResult result;
    for (int take = 1; take <= 3 && !result.Matches; ++take) {
      QProcess rec;
      rec.start(QStandardPaths::findExecutable("jack_rec"), {"-f", wav, "-d", "1", "-b", "16", QString::fromStdString(port)});
      QVERIFY(rec.waitForStarted(5000));
      QVERIFY(rec.waitForFinished(15000));
      const std::vector<std::vector<float>> channels = ReadWav(wav.toStdString());
      QVERIFY(!channels.empty());
      result = Measure(channels[0], points);
      qInfo("take %d: recording starts at loop frame %d; over %d frames (%d wraps at the loop end) gain %.4f, "
            "largest difference %.2g of full scale",
            take, result.Phase, 2 * (LoopEnd - LoopStart), result.Wraps, result.Gain * 32768, result.Worst);
    }
    page->PlayButton()->click();  // stops
    QVERIFY2(result.Matches, "no take followed the sample's points round the loop");
  }
};

QTEST_MAIN(PreviewJackTest)
#include "PreviewJackTest.moc"
