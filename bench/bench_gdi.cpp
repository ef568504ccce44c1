// GDI throughput on a 1920x1080 surface: FillRect and BitBlt against a plain memcpy of the
// surface (counter "vs_memcpy": time of the operation / time of the memcpy), and a typical grid
// repaint (background, cell rectangles, grid lines, a highlighted row, an XOR cursor), and
// whole-surface rectangles under binary raster operations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace {

constexpr int W = 1920, H = 1080;

// Time of one memcpy of a full surface, best of several runs.
double MemcpySeconds() {
  static double best = [] {
    std::vector<uint32_t> a(static_cast<size_t>(W) * H, 1), b(a.size());
    double t = 1e9;
    for (int i = 0; i < 30; ++i) {
      auto s = std::chrono::steady_clock::now();
      std::memcpy(b.data(), a.data(), a.size() * 4);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
      t = std::min(t, std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count());
    }
    return t;
  }();
  return best;
}

void Ratio(benchmark::State& state, double seconds) {
  state.counters["vs_memcpy"] = seconds / static_cast<double>(state.iterations()) / MemcpySeconds();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * W * H * 4);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> a(static_cast<size_t>(W) * H, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * W * H * 4);
}
BENCHMARK(BM_Memcpy);

void BM_FillRect(benchmark::State& state) {
  GdiSurface s(W, H);
  HDC dc = GdiCreateSurfaceDC(&s);
  HBRUSH br = CreateSolidBrush(RGB(30, 60, 90));
  RECT r{0, 0, W, H};
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    FillRect(dc, &r, br);
    benchmark::ClobberMemory();
  }
  Ratio(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  DeleteObject(br);
  DeleteDC(dc);
}
BENCHMARK(BM_FillRect);

void BM_BitBlt(benchmark::State& state) {
  GdiSurface s(W, H);
  HDC dc = GdiCreateSurfaceDC(&s);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateCompatibleBitmap(dc, W, H);
  HGDIOBJ old = SelectObject(mem, bm);
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    BitBlt(dc, 0, 0, W, H, mem, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  Ratio(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  DeleteDC(dc);
}
BENCHMARK(BM_BitBlt);

// A quote grid of 40 rows x 30 columns over the whole surface, as a pane repaints it.
void BM_GridRepaint(benchmark::State& state) {
  GdiSurface s(W, H);
  HDC dc = GdiCreateSurfaceDC(&s);
  const int rows = 40, cols = 30, rh = H / rows, cw = W / cols;
  HBRUSH bg = CreateSolidBrush(RGB(0, 0, 0));
  HBRUSH hi = CreateSolidBrush(RGB(0, 0, 128));
  HBRUSH up = CreateSolidBrush(RGB(80, 0, 0));
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
  HPEN dot = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
  HPEN cursor = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  int frame = 0;
  for (auto _ : state) {
    RECT all{0, 0, W, H};
    FillRect(dc, &all, bg);
    RECT sel{0, (frame % rows) * rh, W, (frame % rows + 1) * rh};
    FillRect(dc, &sel, hi);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; c += 3) {
        RECT cell{c * cw + 2, r * rh + 2, (c + 1) * cw - 2, (r + 1) * rh - 2};
        FillRect(dc, &cell, up);  // a changed price flashes its cell
      }
    HGDIOBJ old = SelectObject(dc, grid);
    for (int r = 0; r <= rows; ++r) {
      MoveToEx(dc, 0, r * rh, nullptr);
      LineTo(dc, W, r * rh);
    }
    SelectObject(dc, dot);
    for (int c = 0; c <= cols; ++c) {
      MoveToEx(dc, c * cw, 0, nullptr);
      LineTo(dc, c * cw, H);
    }
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, cursor);
    Rectangle(dc, 5 * cw, 5 * rh, 6 * cw + 1, 6 * rh + 1);
    int old2 = SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, (frame * 7) % W, 0, nullptr);
    LineTo(dc, (frame * 7) % W, H);
    SetROP2(dc, old2);
    SelectObject(dc, old);
    ++frame;
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(bg), static_cast<HGDIOBJ>(hi), static_cast<HGDIOBJ>(up),
                    static_cast<HGDIOBJ>(grid), static_cast<HGDIOBJ>(dot), static_cast<HGDIOBJ>(cursor)})
    DeleteObject(o);
  DeleteDC(dc);
}
BENCHMARK(BM_GridRepaint);

// A whole-surface rectangle under a binary raster operation: a solid brush with R2_MASKPENNOT
// (no fast path of its own) and a hatched brush with R2_XORPEN (the pattern's pixel per pixel).
void Rop2Rect(benchmark::State& state, HBRUSH brush, int rop2) {
  GdiSurface s(W, H);
  HDC dc = GdiCreateSurfaceDC(&s);
  SetROP2(dc, rop2);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Rectangle(dc, 0, 0, W + 1, H + 1);
    benchmark::ClobberMemory();
  }
  Ratio(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteDC(dc);
}
void BM_Rop2Solid(benchmark::State& state) {
  HBRUSH br = CreateSolidBrush(RGB(30, 60, 90));
  Rop2Rect(state, br, R2_MASKPENNOT);
  DeleteObject(br);
}
BENCHMARK(BM_Rop2Solid);
void BM_Rop2Hatched(benchmark::State& state) {
  HBRUSH br = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 100, 50));
  Rop2Rect(state, br, R2_XORPEN);
  DeleteObject(br);
}
BENCHMARK(BM_Rop2Hatched);

}  // namespace

BENCHMARK_MAIN();
