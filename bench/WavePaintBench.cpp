// The wave view of the longest sample of a big bank painted whole, offscreen, zoomed out (1:1: the whole
// sample across the view) and zoomed in (1:2048), against drawing the same min-max lines from a
// summary read in advance, measured in the same run. A view that read every frame per paint would be
// hundreds of times slower zoomed out; one that draws from its summary stays close to the baseline.
#include "BenchSupport.h"
#include "EditorSession.h"
#include "Sf2Riff.h"
#include "UserInterface.h"
#include "WaveEdit.h"
#include "WaveEditor.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace zelto;

const char* const Banks[] = {"/usr/share/sounds/sf2/MuseScore_General_Full.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
constexpr int Width = 1200, Height = 400;

void PaintView(benchmark::State& state, TWaveView* view)
{
  QPixmap pixmap(view->size());
  for (auto _ : state)
    view->render(&pixmap);
}

// The baseline: the same columns of min-max lines and joins, black behind them, from ready numbers.
void PaintReady(benchmark::State& state, const std::vector<std::pair<int, int>>* columns)
{
  QPixmap pixmap(Width, Height);
  for (auto _ : state) {
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), Qt::black);
    p.setPen(QColor(255, 255, 0));
    int previous = -1;
    for (int x = 0; x < static_cast<int>(columns->size()); ++x) {
      const auto [top, bottom] = (*columns)[static_cast<size_t>(x)];
      p.drawLine(x, top, x, bottom);
      if (previous >= 0)
        p.drawLine(x - 1, previous, x, (top + bottom) / 2);
      previous = (top + bottom) / 2;
    }
  }
}

}  // namespace

int main(int argc, char** argv)
{
  const fs::path scratch = fs::temp_directory_path() / ("zelto-wave-bench-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  TSilentInterface quiet;
  SetUserInterface(&quiet);

  const char* bank = nullptr;
  for (const char* b : Banks)
    if (!bank && fs::exists(b))
      bank = b;
  TEditorSession session(false);
  if (!bank || !session.OpenSoundFont(bank, false, false, false)) {
    std::printf("no big bank in /usr/share/sounds/sf2: nothing to measure\n");
    return 0;
  }
  RSampleData longest = nullptr;
  for (const auto& s : session.CurrentDoc()->AllSamples)
    if (s && !s->IsRomSample() && (!longest || s->NumSamples > longest->NumSamples))
      longest = s.get();
  session.GotoSample(nullptr, longest, false, true);
  TWaveEditor editor(session);
  if (!editor.ShowSampleData(longest))
    return 1;
  editor.Stereo = false;
  TWaveView view(editor, nullptr);
  view.resize(Width, Height);
  std::printf("%s: longest sample \"%s\", %u frames%s\n", fs::path(bank).filename().c_str(),
              longest->SName.str().c_str(), longest->NumSamples, editor.Partner() ? " (with its partner)" : "");

  // Ready columns for the baseline: the wave's min-max of each pixel column, zoomed out.
  const auto& frames = editor.Frames(false);
  std::vector<std::pair<int, int>> columns(Width);
  const size_t per = std::max<size_t>(frames.size() / Width, 1);
  for (int x = 0; x < Width; ++x) {
    int lo = 0, hi = 0;
    for (size_t i = static_cast<size_t>(x) * per; i < std::min(frames.size(), (static_cast<size_t>(x) + 1) * per); i += 64) {
      lo = std::min<int>(lo, frames[i]);
      hi = std::max<int>(hi, frames[i]);
    }
    columns[static_cast<size_t>(x)] = {Height / 2 - hi * Height / 66000, Height / 2 - lo * Height / 66000};
  }

  benchmark::RegisterBenchmark("Ready", PaintReady, &columns)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Zoom1", [&](benchmark::State& state) {
    editor.ZoomOne();
    PaintView(state, &view);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Zoom2048", [&](benchmark::State& state) {
    editor.ZoomOne();
    while (editor.Zoom() < MaxZoom)
      editor.ZoomIn();
    editor.ScrollTo(static_cast<int64_t>(frames.size() / 2));
    PaintView(state, &view);
  })->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ready = reporter.Medians["Ready"];
  if (ready > 0)
    std::printf("\n%-12s %10s %16s\nready        %10.3f %15.2fx\n1:1          %10.3f %15.2fx\n1:2048       %10.3f %15.2fx\n",
                "view", "ms", "against ready", ready, 1.0, reporter.Medians["Zoom1"], reporter.Medians["Zoom1"] / ready,
                reporter.Medians["Zoom2048"], reporter.Medians["Zoom2048"] / ready);
  benchmark::Shutdown();
  fs::remove_all(scratch);
  return 0;
}
