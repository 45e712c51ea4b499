// The splits grid of the instrument with the most splits (and the layers grid of the preset with the
// most layers) painted whole, offscreen, against a plain QTableView over a QStandardItemModel that
// holds the same texts at the same sizes, measured in the same run. "Repaint" paints the view as it
// is; "Refresh" first reads the session's grid again, as every change in the editor does.
#include "BenchSupport.h"
#include "EditorSession.h"
#include "LayersView.h"
#include "Sf2Riff.h"
#include "SplitsView.h"
#include "UserInterface.h"
#include "ZoneGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace zelto;

const char* const Banks[] = {"/usr/share/sounds/sf2/FluidR3_GS.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf2/MuseScore_General_Full.sf2"};
constexpr int Width = 1200, Height = 900;

// One bank in a session, its biggest instrument and preset shown in our grids and in plain tables.
struct TCase {
  std::string Name;
  std::unique_ptr<TEditorSession> Session;
  std::unique_ptr<TZoneGridView> Grid;
  std::unique_ptr<QStandardItemModel> PlainModel;
  std::unique_ptr<QTableView> Plain;
  int Columns = 0;
};

// A plain table with the grid's texts, header sizes, row heights and column widths.
void MakePlain(TCase& c)
{
  const TZoneGrid& g = c.Grid->Grid();
  c.PlainModel = std::make_unique<QStandardItemModel>(g.Rows - 1, g.Columns - 1);
  for (int row = 1; row < g.Rows; ++row) {
    c.PlainModel->setHeaderData(row - 1, Qt::Vertical, QString::fromStdString(g.Text(row, 0)));
    for (int column = 1; column < g.Columns; ++column)
      c.PlainModel->setItem(row - 1, column - 1, new QStandardItem(QString::fromStdString(g.Text(row, column))));
  }
  for (int column = 1; column < g.Columns; ++column)
    c.PlainModel->setHeaderData(column - 1, Qt::Horizontal, QString::fromStdString(g.Text(0, column)));
  c.Plain = std::make_unique<QTableView>();
  c.Plain->setModel(c.PlainModel.get());
  c.Plain->resize(Width, Height);
  c.Plain->verticalHeader()->setFixedWidth(c.Grid->verticalHeader()->width());
  c.Plain->verticalHeader()->setDefaultSectionSize(c.Grid->verticalHeader()->defaultSectionSize());
  c.Plain->horizontalHeader()->setFixedHeight(c.Grid->horizontalHeader()->height());
  for (int column = 0; column < g.Columns - 1; ++column)
    c.Plain->setColumnWidth(column, c.Grid->columnWidth(column));
  c.Plain->show();
}

std::unique_ptr<TCase> Open(const std::string& file, bool splits)
{
  auto c = std::make_unique<TCase>();
  c->Session = std::make_unique<TEditorSession>(false);
  TEditorSession& s = *c->Session;
  if (!s.OpenSoundFont(file, false, false, false))
    return nullptr;
  TSf2Riff& bank = *s.CurrentDoc();
  TZoneGridSource source;
  if (splits) {
    RInstData biggest = nullptr;
    for (const auto& inst : bank.AllInsts)
      if (inst && (!biggest || inst->numSplits() > biggest->numSplits()))
        biggest = inst.get();
    if (!biggest)
      return nullptr;
    s.GotoInstrument(nullptr, biggest, false);
    s.GotoInstruSplit(nullptr, 1);
    c->Name = "Splits/" + fs::path(file).filename().string() + "/" + std::to_string(biggest->numSplits() - 1);
    source.Grid = [&s] { return s.SplitsView().Grid(); };
  } else {
    RPresetData biggest = nullptr;
    for (const auto& p : bank.AllPresets)
      if (p && (!biggest || p->numLayers() > biggest->numLayers()))
        biggest = p.get();
    if (!biggest)
      return nullptr;
    s.GotoPreset(nullptr, biggest->Bank, biggest->Preset);
    s.GotoPresetLayer(nullptr, 1);
    c->Name = "Layers/" + fs::path(file).filename().string() + "/" + std::to_string(biggest->numLayers() - 1);
    source.Grid = [&s] { return s.LayersView().Grid(); };
  }
  c->Grid = std::make_unique<TZoneGridView>(std::move(source), splits, "grid");
  c->Grid->resize(Width, Height);
  c->Grid->show();
  c->Grid->Refresh();
  c->Columns = c->Grid->Grid().Columns;
  MakePlain(*c);
  return c;
}

void Paint(benchmark::State& state, QAbstractItemView* view, TZoneGridView* refresh)
{
  QPixmap pixmap(view->size());
  for (auto _ : state) {
    if (refresh)
      refresh->Refresh();
    view->render(&pixmap);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  // Settings of the session go to a scratch folder; no window shows.
  const fs::path scratch = fs::temp_directory_path() / ("zelto-grid-bench-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  TSilentInterface quiet;
  SetUserInterface(&quiet);

  std::vector<std::unique_ptr<TCase>> cases;
  for (const char* bank : Banks) {
    if (!fs::exists(bank))
      continue;
    for (bool splits : {true, false})
      if (auto c = Open(bank, splits))
        cases.push_back(std::move(c));
  }
  if (cases.empty()) {
    std::printf("no banks in /usr/share/sounds/sf2: nothing to measure\n");
    return 0;
  }
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark(("Repaint/" + c->Name).c_str(), Paint, c->Grid.get(), nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Refresh/" + c->Name).c_str(), Paint, c->Grid.get(), c->Grid.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Plain/" + c->Name).c_str(), Paint, c->Plain.get(), nullptr)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-48s %8s %12s %12s %16s %16s\n", "grid (zones)", "columns", "plain (ms)", "repaint (ms)",
              "repaint / plain", "refresh / plain");
  for (const auto& c : cases) {
    const double plain = reporter.Medians["Plain/" + c->Name];
    const double repaint = reporter.Medians["Repaint/" + c->Name];
    const double refresh = reporter.Medians["Refresh/" + c->Name];
    if (plain > 0)
      std::printf("%-48s %8d %12.2f %12.2f %15.2fx %15.2fx\n", c->Name.c_str(), c->Columns, plain, repaint,
                  repaint / plain, refresh / plain);
  }
  benchmark::Shutdown();
  cases.clear();
  fs::remove_all(scratch);
  return 0;
}
