// A full 18-runner card page painted on the recording and on a real picture, and a selection
// change (the two rows it touches).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "cardview/card_painter.h"
#include "cardview/card_templates.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "support/sample_card.h"

namespace zk {
namespace {

// The pictures' fonts need the application.
void EnsureApplication() {
  // The lambda runs only on the first call, because a function-local static is initialized once,
  // so each picture benchmark after the first reuses the application already started.
  static bool started = [] {
    // The last argument 0 keeps any value already set in the environment, so the offscreen
    // platform is only a default that lets pictures render without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // These are static so that they outlive this lambda for as long as the application is running.
    static int argc = 1;
    static char name[] = "bench_cardview";
    static char* argv[] = {name, nullptr};
    Application.Initialize(argc, argv);
    std::atexit([] { Application.Finalize(); });  // before the layer's own statics go
    return true;
  }();
  (void)started;
}

// Each benchmark calls this once and refills the shared Card with 18 runners, so what a previous
// benchmark left in it does not carry over.
template <CardPage Page>
void PaintFullPage(benchmark::State& state, TCanvas& canvas) {
  testing::FillSampleCard(Card, 18);
  const PredictionView prediction = testing::SamplePrediction(Card);
  for (auto _ : state) {
    // A new painter is built on every iteration, so building it is timed along with painting the
    // whole page.
    CardPainter(canvas, DesignCardTemplates(), Card, prediction, Page).PaintPage();
    // Clearing the recording starts each pass on an empty recording instead of one that grows with
    // every iteration; a picture has no recording, so it is simply painted over.
    if (canvas.Recording()) canvas.Recording()->Clear();
  }
}

void BM_PastRunsPageOnRecording(benchmark::State& state) {
  TRecordingCanvas canvas;
  PaintFullPage<CardPage::PastRuns>(state, canvas);
}
// Wall time is reported, and the CPU time counts the whole process rather than the calling thread
// alone.
BENCHMARK(BM_PastRunsPageOnRecording)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PastRunsPageOnPicture(benchmark::State& state) {
  EnsureApplication();
  TBitmap picture(kCardPageWidth, kPastRunsPageHeight);
  PaintFullPage<CardPage::PastRuns>(state, picture.Canvas());
}
BENCHMARK(BM_PastRunsPageOnPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PredictionPageOnRecording(benchmark::State& state) {
  TRecordingCanvas canvas;
  PaintFullPage<CardPage::Prediction>(state, canvas);
}
BENCHMARK(BM_PredictionPageOnRecording)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PredictionPageOnPicture(benchmark::State& state) {
  EnsureApplication();
  TBitmap picture(kCardPageWidth, kPredictionPageHeight);
  PaintFullPage<CardPage::Prediction>(state, picture.Canvas());
}
BENCHMARK(BM_PredictionPageOnPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_IndexPageOnPicture(benchmark::State& state) {
  EnsureApplication();
  TBitmap picture(kCardPageWidth, kIndexPageHeight);
  // The index page is measured only on a picture, with no recording variant.
  PaintFullPage<CardPage::Indices>(state, picture.Canvas());
}
BENCHMARK(BM_IndexPageOnPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The pointer moving from one row to the next: the old row plain, the new one highlighted.
void BM_SelectionChangeOnPicture(benchmark::State& state) {
  EnsureApplication();
  TBitmap picture(kCardPageWidth, kPastRunsPageHeight);
  testing::FillSampleCard(Card, 18);
  const PredictionView prediction = testing::SamplePrediction(Card);
  // The painter is built and the page painted once, outside the loop, so only the selection change
  // is timed.
  CardPainter painter(picture.Canvas(), DesignCardTemplates(), Card, prediction, CardPage::PastRuns);
  painter.PaintPage();
  int row = 1;
  for (auto _ : state) {
    // The old row is repainted plain before SelectedCardRow moves, while the painter can still
    // find that row.
    painter.DeselectRow();
    // The row cycles through 1 to 18: row 1 becomes 2, and row 18 becomes 18 % 18 + 1 = 1.
    row = row % 18 + 1;
    Card.SelectedCardRow = row;
    painter.SelectRow();
  }
}
BENCHMARK(BM_SelectionChangeOnPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
