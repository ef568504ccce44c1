// Text drawing: the cost of a glyph with a warm cache, and a full-screen repaint of a quote grid
// (40 rows x 30 columns of short texts in the Ming face), set against copying the surface once
// and against drawing the same scene with cairo; and the text caches over hours of changing texts.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kW = 1920, kH = 1080, kRows = 40, kCols = 30;

// What a quote grid shows: names, prices, changes, volumes (UTF-8).
const char* const kCells[] = {"台積電", "1,085.00", "+15.00", "+1.40%", "32,571", "鴻海",
                              "203.50",  "-2.50",    "-1.21%", "45,210", "聯發科", "1,250",
                              "▲5",      "0.40%",    "8,902",  "富邦金", "87.30",  "+0.60",
                              "+0.69%",  "12,003",   "長榮",   "178.0",  "-3.5",   "-1.93%"};
constexpr int kCellKinds = sizeof(kCells) / sizeof(kCells[0]);

struct Scene {
  std::vector<std::string> acp, utf8;
  Scene() {
    for (int i = 0; i < kRows * kCols; ++i) {
      utf8.push_back(kCells[(i * 7 + i / kCols) % kCellKinds]);
      acp.push_back(ACP(utf8.back().c_str()));
    }
  }
};
const Scene& TheScene() {
  static Scene s;
  return s;
}

struct GdiGrid {
  GdiSurface surface{kW, kH};
  HDC dc = GdiCreateSurfaceDC(&surface);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, ACP("新細明體"));
  GdiGrid() {
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
  }
  ~GdiGrid() {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
  }
  void Paint() {
    surface.Clear(0);
    const Scene& s = TheScene();
    int cw = kW / kCols, ch = kH / kRows;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        RECT cell = {c * cw, r * ch, c * cw + cw - 4, r * ch + ch};
        const std::string& t = s.acp[r * kCols + c];
        DrawTextA(dc, t.c_str(), (int)t.size(), &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
  }
};

struct CairoGrid {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(surface);
  CairoGrid() {
    cairo_select_font_face(cr, "AR PL UMing TW", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
  }
  ~CairoGrid() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Paint() {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 0);
    const Scene& s = TheScene();
    int cw = kW / kCols, ch = kH / kRows;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const char* t = s.utf8[r * kCols + c].c_str();
        cairo_text_extents_t e;
        cairo_text_extents(cr, t, &e);
        cairo_move_to(cr, c * cw + cw - 4 - e.x_advance, r * ch + (ch - 16) / 2 + 14);
        cairo_show_text(cr, t);
      }
    cairo_surface_flush(surface);
  }
};

// Seconds per call: the best of several batches, so that a busy machine disturbs the ratios less.
template <class F>
double SecondsPerRun(F&& f, int runs) {
  f();  // warm
  double best = 1e9;
  for (int batch = 0; batch < 5; ++batch) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs);
  }
  return best;
}

void BM_GlyphWarm(benchmark::State& state) {
  GdiGrid g;
  std::string text = ACP("台積電鴻海聯發科 1234.50 +0.75% ABCDEFG");
  int chars = 0;
  for (size_t i = 0; i < text.size(); i += (unsigned char)text[i] >= 0x80 ? 2 : 1) ++chars;
  TextOutA(g.dc, 10, 10, text.c_str(), (int)text.size());
  int y = 0;
  for (auto _ : state) {
    TextOutA(g.dc, 10, y, text.c_str(), (int)text.size());
    y = (y + 17) % (kH - 20);
  }
  state.SetItemsProcessed(state.iterations() * chars);
}
BENCHMARK(BM_GlyphWarm);

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * a.size() * 4);
}
BENCHMARK(BM_Memcpy);

void BM_CairoGrid(benchmark::State& state) {
  CairoGrid g;
  g.Paint();
  for (auto _ : state) g.Paint();
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_CairoGrid)->Unit(benchmark::kMicrosecond);

// The repaint, with its cost as a multiple of one surface copy and of cairo's repaint.
void BM_TextGrid(benchmark::State& state) {
  GdiGrid g;
  g.Paint();
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
  double copy = SecondsPerRun(
      [&] {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
      },
      20);
  double cairo;
  {
    CairoGrid c;
    cairo = SecondsPerRun([&] { c.Paint(); }, 4);
  }
  for (auto _ : state) g.Paint();
  double ours = SecondsPerRun([&] { g.Paint(); }, 4);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  state.counters["grid_us"] = ours * 1e6;
  state.counters["memcpy_us"] = copy * 1e6;
  state.counters["cairo_us"] = cairo * 1e6;
  state.counters["x_memcpy"] = ours / copy;
  state.counters["x_cairo"] = ours / cairo;
}
BENCHMARK(BM_TextGrid)->Unit(benchmark::kMicrosecond);

double LiveHeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Three hours of a live quote pane's texts, second by second: a clock and 40 prices that move
// every second, each drawn twice a second (so every run is seen again and composed), all in one
// font, the texts never the same from one second to the next for long. The text caches (the
// composed runs of the font's realisation) grow while they fill and then stay within their bounds
// (a full cache starts afresh, so the heap goes up and down): the live heap's growth over the
// first 10 minutes, its highest in the first hour, and the third hour's highest less the first's
// (goal about 0: an hour played adds nothing that stays).
void BM_PlayedHoursTextCaches(benchmark::State& state) {
  // Each run in a font size of its own, so that it starts from an empty realisation (a font's
  // realisation, and its caches, outlive the font object).
  static int runs = 0;
  const int height = -(12 + runs++ % 16);
  for (auto _ : state) {
    GdiGrid g;
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, ACP("新細明體"));
    HGDIOBJ was = SelectObject(g.dc, font);
    unsigned x = 2024;
    int prices[40];
    for (int& p : prices) p = 10000 + static_cast<int>((x = x * 1103515245u + 12345u) >> 20) % 90000;
    const double start = LiveHeapMb();
    double at10 = 0, peak[3] = {0, 0, 0};
    char text[32];
    for (int second = 0; second < 3 * 3600; ++second) {
      for (int& p : prices) p = std::max(100, p + static_cast<int>((x = x * 1103515245u + 12345u) >> 16) % 41 - 20);
      for (int pass = 0; pass < 2; ++pass) {
        const int hh = 9 + second / 3600, mm = second / 60 % 60, ss = second % 60;  // 09:00:00 on
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hh, mm, ss);
        TextOutA(g.dc, 4, 4, text, static_cast<int>(std::strlen(text)));
        for (int i = 0; i < 40; ++i) {
          std::snprintf(text, sizeof text, "%d.%02d", prices[i] / 100, prices[i] % 100);
          TextOutA(g.dc, 4 + (i % 10) * 120, 40 + (i / 10) * 24, text, static_cast<int>(std::strlen(text)));
        }
      }
      if (second % 60 == 59) {
        const double now = LiveHeapMb() - start;
        if (second == 599) at10 = now;
        double& hour = peak[second / 3600];
        hour = std::max(hour, now);
      }
    }
    SelectObject(g.dc, was);
    DeleteObject(font);
    state.counters["heap_first_10min_mb"] = at10;
    state.counters["heap_first_hour_peak_mb"] = peak[0];
    state.counters["heap_third_hour_peak_over_first_mb"] = peak[2] - peak[0];
  }
}
BENCHMARK(BM_PlayedHoursTextCaches)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
