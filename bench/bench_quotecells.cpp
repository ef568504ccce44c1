// Quote-grid painting: a 40 x 30 grid of live quote cells (30 symbols, 40 fields) painted into
// the shared memory DC, each frame either in full or only the cells a simulated-market burst
// changed, against a memcpy of the grid's surface in the same run; and the warm text-extent
// look-up of the font cache that every painted cell makes several times.
//
// Goals: the full repaint within 3x the memcpy of the surface; a warm look-up under 50 ns.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/user/passquit.h"

namespace {

constexpr int kRows = 30, kColumns = 40, kCellW = 64, kCellH = 20;
// The 40 columns hold 22 different ids, 18 of them listed twice, so one changed field of a row is
// painted in two cells.
constexpr int kFields[kColumns] = {1,  2,  48, 49, 50, 51, 52, 78, 79, 6,  7,  8,  9,  10, 11, 53, 54, 55, 56, 57,
                                   48, 49, 50, 51, 52, 78, 79, 6,  7,  8,  9,  10, 11, 53, 54, 55, 56, 57, 161, 103};

// Answers with the same scheme and frame whatever window is passed; the scheme is null until the
// grid sets it.
class FrameHost : public IPaintHost {
 public:
  CColorScheme* GetColorScheme(CWnd*) override { return scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
  CColorScheme* scheme = nullptr;
  CFrameWnd frame;
};

// Registers itself as the process-wide quote source and paint host, so only one may live at a
// time. A row number is at once the index of the source's symbol, of the id, of the key and of the
// cache row, and these must stay aligned.
struct Grid {
  CHalpTestSource src;
  FrameHost host;
  CColorScheme scheme;
  CStockkeyPoolMgr pool;
  CDerivedQuoteCache cache;
  CStringArray ids;
  std::vector<CString> symbols;
  std::vector<CStockKey*> keys;
  CFontRef* font = nullptr;
  CMemDCCache mem;
  int tick = 0;

  Grid() {
    SetResourceLanguage("en");
    src.SetDate(20250310);
    for (int i = 0; i < kRows; ++i) {
      char id[16];
      std::snprintf(id, sizeof(id), "%04d.TW", 1101 + i);
      src.AddSymbol(id, id, QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000 + 100 * i);
      ids.Add(id);
      symbols.emplace_back(id);
    }
    HalpSetDataSource(&src);
    CColorScheme::LoadColorsetResource(kColorsetResourceId);
    scheme.LoadStyle(1);
    // Set before the host is registered, so that no painting code can be handed a null scheme.
    host.scheme = &scheme;
    SetPaintHost(&host);
    GetFontMgr()->Init();
    GetFontMgr()->GetFontRefByFace("Arial", 14, TRUE, &font);
    pool.Init("bench");
    CUIntArray rows;
    for (int i = 0; i < kRows; ++i) {
      keys.push_back(pool.AddPoolStockKey(ids[i]));
      rows.Add(i);
    }
    // Every row gets one deal before the cache is built; this leaves the tick at 30.
    for (int i = 0; i < kRows; ++i) Deal(i);
    cache.BuildForSymbols(&pool, ids, kFields, kColumns, rows);
  }
  // The host and the source are members, still alive while this body runs, so both are unhooked
  // before they are destroyed.
  ~Grid() {
    SetPaintHost(nullptr);
    HalpFini();
  }
  // The tick is shared by all rows, so deal times only rise. The price stays 0 to 30 above the
  // row's base: row 2 at tick 10 deals at 5200 + 15 = 5215.
  void Deal(int row) {
    ++tick;
    src.Deal(row, 32400 + tick, 5000 + 100 * row + 5 * (tick % 7), 1 + tick % 5);
  }
  // A burst on a few symbols, delivered and folded into the cache.
  void Burst() {
    // Each deal advances the tick before the next row is worked out, so the rows lie 18 apart
    // modulo 30 and the four differ: from tick 30 they are 0, 18, 6 and 24.
    for (int i = 0; i < 4; ++i) Deal((tick * 7 + i * 11) % kRows);
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    // All 30 rows are refreshed, not just the four that dealt.
    for (int i = 0; i < kRows; ++i) {
      keys[static_cast<size_t>(i)]->UpdateQuote();
      cache.UpdateFromQuote(keys[static_cast<size_t>(i)], nullptr, -2147483648.0, i, nullptr, FALSE, 0);
    }
  }
  // A cell on the grid's background (erased by the caller).
  void PaintCell(CDC* dc, int row, int column) {
    const RECT cell = {column * kCellW, row * kCellH, (column + 1) * kCellW, (row + 1) * kCellH};
    CString text;
    QuoteCellRequest r;
    r.window = &host.frame;
    r.dc = dc;
    r.scheme = &scheme;
    r.fieldId = kFields[column];
    r.listIndex = row;
    r.key = keys[static_cast<size_t>(row)];
    r.symbols = &symbols;
    // The text is inset by 2 pixels at the sides and 1 above and below: row 2, column 3 has the
    // cell 192,40 to 256,60 and the text box 194,41 to 254,59.
    r.textRect = {cell.left + 2, cell.top + 1, cell.right - 2, cell.bottom - 1};
    r.cellRect = cell;
    r.font = font;
    r.text = &text;
    r.cache = &cache;
    PaintQuoteCell(r);
  }
};

// Built on the first call, outside the timed loops, and kept until the process exits; the tick and
// the cache therefore carry over from one benchmark run to the next.
Grid& TheGrid() {
  static Grid grid;
  return grid;
}

void BM_FullRepaint(benchmark::State& state) {
  Grid& g = TheGrid();
  CDC* dc = g.mem.GetMemDC(kColumns * kCellW, kRows * kCellH, FALSE);
  dc->SetBkMode(TRANSPARENT);
  for (auto _ : state) {
    // One fill erases the whole surface, since painting a cell does not erase it; its cost is part
    // of the frame.
    dc->FillSolidRect(0, 0, kColumns * kCellW, kRows * kCellH, g.scheme.GetColor(20));
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) g.PaintCell(dc, r, c);
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_ChangedCellsRepaint(benchmark::State& state) {
  Grid& g = TheGrid();
  CDC* dc = g.mem.GetMemDC(kColumns * kCellW, kRows * kCellH, FALSE);
  long painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.Burst();
    state.ResumeTiming();
    // The check of all 1,200 cells is timed along with the painting, as finding the changed ones
    // is part of such a frame.
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        if (g.cache.IsCellChanged(r, kFields[c]) == 1) {
          dc->FillSolidRect(c * kCellW, r * kCellH, kCellW, kCellH, g.scheme.GetColor(20));
          g.PaintCell(dc, r, c);
          ++painted;
        }
    state.PauseTiming();
    // The time passed lies two seconds ahead, so that marks made just now already count as expired
    // and the next frame starts from its own burst.
    g.cache.ClearExpiredChanges(CTime::GetCurrentTime() + CTimeSpan(2));
    state.ResumeTiming();
  }
  state.counters["cells/frame"] = benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChangedCellsRepaint)->Unit(benchmark::kMicrosecond);

void BM_SurfaceMemcpy(benchmark::State& state) {
  // Four bytes a pixel: 2560 x 600 x 4 = 6,144,000 bytes. Both buffers are written when
  // constructed, so the loop does not pay for first touching their pages.
  const size_t bytes = static_cast<size_t>(kColumns * kCellW) * (kRows * kCellH) * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SurfaceMemcpy)->Unit(benchmark::kMicrosecond);

void BM_WarmTextExtent(benchmark::State& state) {
  Grid& g = TheGrid();
  CDC* dc = g.mem.GetMemDC(kColumns * kCellW, kRows * kCellH, FALSE);
  const CString texts[4] = {"58.50", "1,234", "+0.35%", "8"};
  // Measures each text once beforehand, so that the timed loop meets only texts the cache has
  // seen.
  for (const CString& t : texts) g.font->CalcTextSizeCached(dc, t);
  int i = 0;
  for (auto _ : state) {
    CSize s = g.font->CalcTextSizeCached(dc, texts[i++ & 3]);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_WarmTextExtent);

}  // namespace

BENCHMARK_MAIN();
