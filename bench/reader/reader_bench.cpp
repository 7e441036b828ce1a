// How long opening an article and turning a page take, and where the time
// goes: the decompression, the page index, the background, the text and the
// inline pictures.
//
//   build/bench/reader/reader_bench --benchmark_time_unit=us

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "display/video_mode.h"
#include "menu/menu_item.h"
#include "reader/page_index.h"
#include "support/program_machine.h"

namespace vk {
namespace {

constexpr int kArticleLines = 500;

// Sixty-odd columns a line, a heading now and then, and on the second page
// two pictures of the sizes the issue's pictures have, at x 280 and at x 392
// running past the edge.
std::string ArticleText() {
  std::string text;
  for (int line = 1; line <= kArticleLines; ++line) {
    if (line == 22) {
      text += std::string(30, ' ') +
              "\xE1"
              "A";
    } else if (line == 30) {
      text += std::string(44, ' ') +
              "\xE1"
              "B";
    } else if (line % 17 == 0) {
      text += "\x01Heading " + std::to_string(line) + "\x02";
    } else {
      for (int word = 0; word < 9; ++word) text += "szoveg ";
    }
    text += "\r\n";
  }
  return text;
}

std::vector<uint8_t> InlinePicture(uint16_t width, uint16_t height) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  for (size_t i = 0; i < size_t{width} * height; ++i) {
    bytes.push_back(static_cast<uint8_t>((i % width) < 6 ? 0 : 16 + (i * 7 / width) % 200));
  }
  return bytes;
}

// The program in the menu mode with its background stored and the article's
// pieces in the archive.
struct Reader {
  Reader() {
    std::vector<uint8_t> pixels(640 * 480);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(1 + i % 7);
    m.issue.SetBackground(pixels);
    m.issue.AddInlinePicture(m.issue.AddPiece(InlinePicture(280, 95)), 0);
    m.issue.AddInlinePicture(m.issue.AddPiece(InlinePicture(303, 78)), 0);
    const std::string text = ArticleText();
    article = m.issue.AddPiece(std::vector<uint8_t>(text.begin(), text.end()), true);
    m.issue.SetMenuItem(0, 0, "Benchmark", 1, article);
    program = &m.Start(1);
    m.pc.recording = false;
    program->backgroundStore.LoadBackground();
    program->videoMode.SetVideoMode(display::kResolution640x480);
  }
  [[nodiscard]] menu::MenuItem Item() const { return menu::MenuEntry(program->issue, 0, 0); }

  test::ProgramMachine m;
  Program* program = nullptr;
  uint32_t article = 0;
};

// Opening: the decompression, the index, the background and the first page.
void BM_OpenArticle(benchmark::State& state) {
  Reader r;
  for (auto _ : state) {
    r.program->articleLoader.LoadArticle(r.article);
    r.program->textViewer.OpenArticle(r.Item());
  }
}
BENCHMARK(BM_OpenArticle)->Unit(benchmark::kMicrosecond);

void BM_LoadArticle(benchmark::State& state) {
  Reader r;
  for (auto _ : state) r.program->articleLoader.LoadArticle(r.article);
}
BENCHMARK(BM_LoadArticle)->Unit(benchmark::kMicrosecond);

void BM_BuildPageIndex(benchmark::State& state) {
  Reader r;
  r.program->articleLoader.LoadArticle(r.article);
  for (auto _ : state)
    benchmark::DoNotOptimize(reader::BuildPageIndex(r.program->articleLoader.TextBuffer()));
}
BENCHMARK(BM_BuildPageIndex)->Unit(benchmark::kMicrosecond);

// A page turn: the background, then the page; page 2 carries both pictures,
// page 3 none.
void BM_TurnPage(benchmark::State& state) {
  Reader r;
  r.program->articleLoader.LoadArticle(r.article);
  r.program->textViewer.OpenArticle(r.Item());
  const auto page = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) r.program->textViewer.ShowPage(page);
}
BENCHMARK(BM_TurnPage)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RedrawBackground(benchmark::State& state) {
  Reader r;
  for (auto _ : state) r.program->backgroundStore.RedrawBackground();
}
BENCHMARK(BM_RedrawBackground)->Unit(benchmark::kMicrosecond);

// The status line and twenty lines of text, without a picture.
void BM_DrawTextPage(benchmark::State& state) {
  Reader r;
  r.program->articleLoader.LoadArticle(r.article);
  r.program->textViewer.OpenArticle(r.Item());
  r.program->textViewer.ShowPage(2);
  for (auto _ : state) r.program->textViewer.DrawArticlePage();
}
BENCHMARK(BM_DrawTextPage)->Unit(benchmark::kMicrosecond);

// One picture: decompressed from the archive and drawn, 280 x 95.
void BM_DrawInlinePicture(benchmark::State& state) {
  Reader r;
  r.program->textViewer.lineLength = 40;
  r.program->textViewer.lineRow = 8;
  for (auto _ : state) r.program->inlinePictures.DrawInlinePicture('A', 0);
}
BENCHMARK(BM_DrawInlinePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
