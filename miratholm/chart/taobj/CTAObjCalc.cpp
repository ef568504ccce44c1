// The calculation passes: every overlay and sub-chart indicator over the bars of the view.
#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include <cstdio>
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/style/PaintStepTimer.h"

int GetTAValueScaleKind(int kind) {
  auto in = [kind](std::initializer_list<int> l) {
    for (int k : l)
      if (k == kind) return true;
    return false;
  };
  if ((kind >= 1 && kind <= 4) || kind == 103 || kind == 106) return 5;
  if ((kind >= 5 && kind <= 10) || (kind >= 41 && kind <= 43)) return 4;
  if (kind == 11 || (kind >= 14 && kind <= 20) || (kind >= 22 && kind <= 27) || kind == 29 || kind == 30 ||
      (kind >= 34 && kind <= 36) || in({45, 101, 102, 105, 107, 2008}))
    return 3;
  if (in({12, 13, 21, 28, 44, 46, 2007}) || (kind >= 31 && kind <= 33) || (kind >= 37 && kind <= 40) ||
      (kind >= 201 && kind <= 214))
    return 2;
  return 0;
}

namespace {

// One past the newest row of the window that holds data. The window's rows past the data are
// empty, so a tick recomputes the rows that end here.
int DataEnd(const CTAInstantSeries& s) {
  int end = std::min(s.GetCountWithOffset(), s.GetCountWithStart());
  if (!s.GetData()) return 0;
  while (end > 0) {
    int date = 0;
    std::memcpy(&date, s.GetElement(end - 1), sizeof(int));
    if (date > 0) break;
    end--;
  }
  return end;
}

}  // namespace

// A view that cannot be made whole is left empty: the fill then reports the missing records.
bool CTAObj::ResizeCalcView(CTABarSeries& view, int n) {
  view.RemoveAll();
  try {
    view.Reserve(n);
    for (int i = 0; i < n; i++) view.Add(CTABar());
  } catch (const std::bad_alloc&) {
    view.RemoveAll();
    return false;
  }
  return true;
}

bool CTAObj::FillCalcViewFromBars(CTABarSeries& view, const std::vector<GoxHistData>& bars) {
  int n = static_cast<int>(bars.size());
  if (view.GetCount() != n) ResizeCalcView(view, n);
  for (int i = 0; i < n; i++) {
    CTABar* b = view.GetAt(i);
    if (!b) return false;
    const GoxHistData& r = bars[static_cast<size_t>(i)];
    b->date = r.nDate;
    b->time = r.nTime;
    b->open = r.nOpen;
    b->high = r.nHigh;
    b->low = r.nLow;
    b->close = r.nClose;
    b->volume = r.dVolume;
  }
  return true;
}

bool CTAObj::FillCalcViewFromSeries(CTABarSeries& view, const CTAIndicator* indicator, const CTAInstantSeries& data,
                                    int rows, int cls) {
  if (!indicator || !data.GetData()) return false;
  if (view.GetCount() != rows) ResizeCalcView(view, rows);
  int width = cls >= 2 && cls <= 5 ? cls - 1 : 0;
  int size = data.GetElementSize();
  for (int i = 0; i < rows; i++) {
    CTABar* b = view.GetAt(i);
    if (!b) return false;
    const auto* rec = static_cast<const unsigned char*>(data.GetElement(i));
    int date = 0;
    std::memcpy(&date, rec, sizeof(int));
    b->date = date;
    for (int v = 0; v < 4; v++) {
      double x = 0.0;
      if (v < width && 8 + (v + 1) * 8 <= size) std::memcpy(&x, rec + 8 + v * 8, sizeof(double));
      b->SetExtra(v, x);
    }
  }
  return true;
}

// The working bars change only through SetCalcBars, so one copy serves every indicator that
// reads them until then.
void CTAObj::FillCalcViewWithBars() {
  if (m_calcViewHoldsBars) return;
  // A view left short by a memory failure is filled afresh by the next pass.
  m_calcViewHoldsBars = FillCalcViewFromBars(m_calcView, m_vecKData);
}

// One indicator's full calculation. A failure or an exception of the indicator is its own: the
// pass goes on with the others.
BOOL CTAObj::RunCalc(CTAIndicator& ind, CStockAttr* key, int rowCount, int to, int cls) {
  try {
    ind.ClearOutput();
    if (!ind.PrepareOutput(m_calcView, 0, rowCount)) return FALSE;
    return ind.Calc(key, &m_calcView, rowCount, to, cls) ? TRUE : FALSE;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TAObj indicator %d failed: %s\n", ind.GetKind(), e.what());
  } catch (...) {
    std::fprintf(stderr, "TAObj indicator %d failed\n", ind.GetKind());
  }
  return FALSE;
}

BOOL CTAObj::RunCalcInstant(CTAIndicator& ind, CStockAttr* key, int rowCount, int viewEnd, int to, int newBars, int cls,
                             bool* instant) {
  if (instant) *instant = false;
  try {
    if (ind.PrepareOutput(m_calcView, viewEnd - newBars - 1, viewEnd)) {
      const BOOL ok = ind.CalcInstant(key, &m_calcView, rowCount, to, newBars, cls) ? TRUE : FALSE;
      if (instant) *instant = ok != FALSE;
      return ok;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TAObj indicator %d failed: %s\n", ind.GetKind(), e.what());
    return FALSE;
  } catch (...) {
    std::fprintf(stderr, "TAObj indicator %d failed\n", ind.GetKind());
    return FALSE;
  }
  // The stored rows no longer line up with the bars: the indicator is computed afresh.
  return RunCalc(ind, key, rowCount, to, cls);
}

BOOL CTAObj::CalcMainChartTA(CStockKey* key, int from, int to) {
  if (to < from || m_nBarCount == 0) return FALSE;
  m_calcView.SetRefNumber(to);
  CTASeriesRef s = GetKSeries();
  int viewEnd = s ? DataEnd(*s) : 0;
  if (viewEnd == 0) return FALSE;
  FillCalcViewWithBars();
  BOOL ok = TRUE;
  for (auto& ind : m_vecMainTA) {
    ind->SetBarCount(viewEnd);
    if (!RunCalc(*ind, key, s->GetCountWithStart(), to, GetTAValueScaleKind(ind->GetKind()))) ok = FALSE;
  }
  return ok;
}

BOOL CTAObj::CalcMainChartTAInstant(CStockAttr* key, int from, int to, int newBars) {
  if (to < from || m_nBarCount == 0) return FALSE;
  m_calcView.SetRefNumber(to);
  CTASeriesRef s = GetKSeries();
  int viewEnd = s ? DataEnd(*s) : 0;
  if (viewEnd == 0) return FALSE;
  FillCalcViewWithBars();
  BOOL ok = TRUE;
  for (auto& ind : m_vecMainTA) {
    ind->SetBarCount(viewEnd);
    if (!RunCalcInstant(*ind, key, s->GetCountWithStart(), viewEnd, to, newBars, GetTAValueScaleKind(ind->GetKind())))
      ok = FALSE;
  }
  return ok;
}

BOOL CTAObj::CalcSubChartTA(CStockKey* key, int from, int to) {
  return CalcSubChartTAInstant(key, from, to, -1);
}

// newBars < 0 runs the full form.
BOOL CTAObj::CalcSubChartTAInstant(CStockAttr* key, int from, int to, int newBars) {
  if (to < from || m_nBarCount == 0) return FALSE;
  m_calcView.SetRefNumber(to);
  BOOL ok = TRUE;
  int index = -1;
  for (auto& ind : m_vecSubTA) {
    ++index;
    int kind = ind->GetKind();
    int type = GetTADataType(kind);
    CString name = ind->GetParamText();
    CTASeriesRef s = type == 0 ? GetKSeries() : FindSeries(type, name);
    int viewEnd = s ? DataEnd(*s) : 0;
    if (viewEnd == 0) continue;
    int rowCount = s->GetCountWithStart();
    ind->SetBarCount(viewEnd);
    int cls = GetTAValueScaleKind(kind);
    if (type != 0 && (kind < 220 || kind == 2007 || kind == 2008)) {
      m_calcViewHoldsBars = false;
      FillCalcViewFromSeries(m_calcView, ind.get(), *s, rowCount, cls);
    } else {
      FillCalcViewWithBars();
    }
    BOOL r = FALSE;
    if (newBars < 0) {
      r = RunCalc(*ind, key, rowCount, to, cls);
    } else {
      // A tick should cost its last rows only: an indicator slower than that is logged (the
      // full form it may fall back to is not timed).
      CPaintStepTimer timer;
      bool instant = false;
      r = RunCalcInstant(*ind, key, rowCount, viewEnd, to, newBars, cls, &instant);
      if (instant) timer.LogIfOver("TAObj CalcSubChartTAInstant%d over elapse([%d]millisecs)!", index, timer.ElapsedMs());
    }
    if (!r) ok = FALSE;
  }
  return ok;
}
