#include "miratholm/tick/child/CTickOpenBAWnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickTableParts.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickOpenBAWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickOpenBAWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
  ON_COMMAND_RANGE(1103, 1104, OnModeButton)
END_MESSAGE_MAP()

namespace {
constexpr int kSlot = 12;
constexpr int kDayFreq = 8;
constexpr UINT kStrBid = 40441, kStrAsk = 40442, kStrDiff = 40443, kStrUnitLabel = 40444, kStrUnitLots = 39100,
               kStrUnitContracts = 39102, kStrUnitIndex = 39104, kStrNotOffered = 39112, kStrTitle = 39063;
constexpr UINT kIdMode1 = 1103, kIdMode2 = 1104;
// The data-set buttons' pictures, one per colour style from these ids on (32 and 64 pixels wide).
constexpr UINT kBmpMode1 = 7620, kBmpMode2 = 7686;
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
}  // namespace

bool CTickOpenBAWnd::IsSupportedType(int t) {
  switch (t) {
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 16: case 20: case 23: case 24: return true;
    default: return false;
  }
}

bool CTickOpenBAWnd::IsIndexLike(int t) { return t == 2 || t == 3 || t == 4 || t == 11; }

int CTickOpenBAWnd::ScaleTop(int m, bool atLeastTen) {
  if (m <= 0) m = 1;
  const double lg = std::log10(static_cast<double>(m));
  int p = 1;
  for (int k = 0; k < static_cast<int>(std::floor(lg)) && lg > 0; ++k) p *= 10;
  long long top = static_cast<long long>(p) * ((p + m) / p);
  if (atLeastTen) {
    while (top < 10) top *= 2;
  } else {
    while (top <= 9) top *= 2;
  }
  return static_cast<int>(std::min<long long>(top, 2000000000));
}

int CTickOpenBAWnd::ShownDays(int plotWidth, int records) {
  const int slots = plotWidth / kSlot;
  const int shown = std::min(records, slots - 1);
  return shown > 0 ? shown : 0;
}

int CTickOpenBAWnd::SymbolType() {
  CStockKey* key = GetStockKey();
  return key ? key->GetSymbolType() : 0;
}

void CTickOpenBAWnd::SetMode(int mode) {
  mode = mode == 1 ? 1 : 2;
  if (mode == m_nMode) return;
  for (int i = 0; i < 2; ++i)
    if (m_modeButtons[i].m_hWnd) m_modeButtons[i].SetCheck((i == 1) == (mode == 2));
  m_nMode = mode;
  if (CTickModeData* md = GetTickModeData()) md->SetOpenBAMarket(mode);
  LoadOpenBidAsk();
  HandNewestToTool(FALSE);
  if (m_hWnd) Invalidate();
}

void CTickOpenBAWnd::OnModeButton(UINT id) {
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
  SetMode(id == kIdMode1 ? 1 : 2);
}

int CTickOpenBAWnd::TickMode() {
  switch (SymbolType()) {
    case 1: case 3: case 16: case 23: case 24: return 8;
    case 2: case 4: case 6: case 9: case 11: case 20: return 2;
    default: return 0;
  }
}

// Each button wears its data set's picture in the colour style shown (up and held cells).
void CTickOpenBAWnd::LoadModePictures() {
  int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (style < 0) style = 0;
  if (style > 5) style = 3;
  if (style == m_nPictureStyle) return;
  m_nPictureStyle = style;
  const UINT ids[2] = {kBmpMode1 + static_cast<UINT>(style), kBmpMode2 + static_cast<UINT>(style)};
  for (int i = 0; i < 2; ++i) {
    if (!m_modeButtons[i].m_hWnd) continue;
    m_modeButtons[i].SetBitmap(ids[i], i == 0 ? 32 : 64, 16, 0, RGB(192, 192, 192));
    m_modeButtons[i].Invalidate();
  }
}

// The buttons show for an index only, in the strip above the legend, the chosen data set held.
void CTickOpenBAWnd::PlaceModeButtons() {
  if (!m_modeButtons[0].m_hWnd || !m_modeButtons[1].m_hWnd) return;
  LoadModePictures();
  const bool show = GetStockKey() && IsSupportedType(SymbolType()) && IsIndexLike(SymbolType());
  for (int i = 0; i < 2; ++i) {
    if (show) {
      const RECT& b = m_buttons[i];
      m_modeButtons[i].MoveWindow(b.left, b.top, b.right - b.left, b.bottom - b.top);
      m_modeButtons[i].SetCheck((i == 1) == (m_nMode == 2));
    }
    m_modeButtons[i].ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

int CTickOpenBAWnd::LoadOpenBidAsk() {
  m_records.clear();
  CStockKey* key = GetStockKey();
  if (!key || !IsSupportedType(key->GetSymbolType())) return 0;
  const char* name = m_nMode == 2 && IsIndexLike(key->GetSymbolType()) ? "1" : "0";
  void* out = nullptr;
  int code = 0;
  const int n = key->GetNewTAData(13, kDayFreq, name, 0, 100, &out, &code);
  if (out && code == 2) {
    const auto* rec = static_cast<const TAData_2*>(out);
    for (int i = 0; i < n; ++i) {
      OpenBARecord r;
      r.date = rec[i].nDate;
      r.a = static_cast<int>(rec[i].dValue[0]);
      r.b = static_cast<int>(rec[i].dValue[1]);
      r.diff = static_cast<int>(rec[i].dValue[0] - rec[i].dValue[1]);
      m_records.push_back(r);
    }
  }
  delete[] static_cast<char*>(out);
  m_todayAppended = false;
  UpdateToday();
  if (CalcScale()) CalcLayout();
  return static_cast<int>(m_records.size());
}

BOOL CTickOpenBAWnd::UpdateToday() {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  TAData_2 now = {};
  const BOOL orders = m_nMode == 2 && IsIndexLike(key->GetSymbolType()) ? TRUE : FALSE;
  if (!key->GetInstant_OpenBidAsk(&now, orders)) return FALSE;
  constexpr double kNoFigure = -2147483648.0;
  if (now.dValue[0] == kNoFigure || now.dValue[1] == kNoFigure) return FALSE;
  OpenBARecord r;
  r.date = now.nDate;
  r.a = static_cast<int>(now.dValue[0]);
  r.b = static_cast<int>(now.dValue[1]);
  r.diff = static_cast<int>(now.dValue[0] - now.dValue[1]);
  // The day's record follows the history; once appended it is replaced, never doubled.
  if (m_todayAppended && !m_records.empty() && m_records.back().date != r.date) {
    m_records.back() = r;
    return TRUE;
  }
  if (!m_todayAppended && (m_records.empty() || m_records.back().date != r.date)) {
    m_records.push_back(r);
    m_todayAppended = true;
    return TRUE;
  }
  OpenBARecord& last = m_records.back();
  if (last.a == r.a && last.b == r.b && last.diff == r.diff) return FALSE;
  last = r;
  return TRUE;
}

int CTickOpenBAWnd::FirstShown() const {
  const int shown = ShownDays(static_cast<int>(m_plot.right - m_plot.left), static_cast<int>(m_records.size()));
  return static_cast<int>(m_records.size()) - shown;
}

BOOL CTickOpenBAWnd::CalcScale() {
  m_scaleValid = false;
  const int first = FirstShown();
  if (first >= static_cast<int>(m_records.size())) return FALSE;
  int lo = INT32_MAX, hi = INT32_MIN, dlo = INT32_MAX, dhi = INT32_MIN;
  for (size_t i = static_cast<size_t>(first); i < m_records.size(); ++i) {
    const OpenBARecord& r = m_records[i];
    lo = std::min({lo, r.a, r.b});
    hi = std::max({hi, r.a, r.b});
    dlo = std::min(dlo, r.diff);
    dhi = std::max(dhi, r.diff);
  }
  m_upperMin = lo;
  m_upperMax = ScaleTop(hi, false);
  const int v = std::max(std::abs(dlo), std::abs(dhi));
  m_lowerMax = ScaleTop(v, true);
  m_lowerMin = -m_lowerMax;
  m_scaleValid = true;
  return TRUE;
}

CString CTickOpenBAWnd::FormatValue(double v, bool decimals) const {
  CTickOpenBAWnd* self = const_cast<CTickOpenBAWnd*>(this);
  if (self->SymbolType() == 2) v *= 0.0001;
  CString s;
  s.Format("%.*f", decimals ? 1 : 0, v);
  return s;
}

void CTickOpenBAWnd::CalcLayout() {
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CTickModeData* md = GetTickModeData();
  auto height = [&](CFontRef* f) { return f ? static_cast<int>(f->CalcTextSize(&dc, "國0").cy) : 12; };
  int top = rc.top;
  m_buttons[0] = m_buttons[1] = RECT{};
  if (IsIndexLike(SymbolType())) {
    m_buttons[0] = RECT{rc.left + 2, top + 2, rc.left + 2 + 32, top + 18};
    m_buttons[1] = RECT{rc.left + 38, top + 2, rc.left + 38 + 64, top + 18};
    top += 20;
  }
  const int lh = (md ? std::max(height(md->GetLargerFont(0)), height(md->GetLargerFont(1))) : 12) + 4;
  m_legend = RECT{rc.left + 2, top + 2, rc.right - 2, top + lh - 2};
  const int th = (md ? std::max(height(md->GetSmallerFont(0)), height(md->GetSmallerFont(1))) : 12) + 4;
  m_timeAxis = RECT{rc.left + 2, rc.bottom - th + 2, rc.right - 2, rc.bottom - 2};
  int vw = 0;
  const bool zero = m_upperMin == 0 && m_upperMax == 0 && m_lowerMin == 0 && m_lowerMax == 0;
  for (int v : {m_upperMin, m_upperMax, m_lowerMin, m_lowerMax})
    vw = std::max(vw, GetTextWidth(&dc, 1, zero ? CString("10000.0") : FormatValue(v, true), FALSE));
  vw += 4;
  m_valueAxis = RECT{rc.right - vw + 2, top + lh, rc.right - 2, rc.bottom - th};
  m_plot = RECT{rc.left + 2, top + lh, rc.right - vw, rc.bottom - th};
  if (m_plot.right < m_plot.left) m_plot.right = m_plot.left;
  if (m_plot.bottom < m_plot.top) m_plot.bottom = m_plot.top;
  const int mid = (m_plot.top + m_plot.bottom) / 2;
  m_upper = RECT{m_plot.left, m_plot.top, m_plot.right, mid};
  m_lower = RECT{m_plot.left, mid, m_plot.right, m_plot.bottom};
}

int CTickOpenBAWnd::XOf(int i) const {
  const int w = static_cast<int>(m_plot.right - m_plot.left);
  const int slots = std::max(1, w / kSlot);
  return m_plot.left + 1 + w * (i - FirstShown()) / slots;
}

int CTickOpenBAWnd::YOf(double v, const RECT& panel, double lo, double hi) const {
  if (hi == lo) return panel.bottom;
  const double h = panel.bottom - panel.top;
  const int y = static_cast<int>(panel.bottom - (v - lo) / (hi - lo) * h);
  return std::clamp(y, static_cast<int>(panel.top), static_cast<int>(panel.bottom) - 1);
}

void CTickOpenBAWnd::Draw(CDC* dc) {
  RECT rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_pScheme->GetColor(20));
  CTickModeData* md = GetTickModeData();
  const int type = SymbolType();
  const int mode = dc->SetBkMode(TRANSPARENT);
  if (!GetStockKey() || !IsSupportedType(type) || !md) {
    CFontRef* f = md ? md->GetLargerFont(0) : nullptr;
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(120));
    dc->DrawText(Load(kStrNotOffered) + Load(kStrTitle), &rc,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetBkMode(mode);
    return;
  }
  CFontRef* text = GetPaneFont(0, TRUE);
  CFontRef* digit = GetPaneFont(1, TRUE);
  // The legend.
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    int x = m_legend.left;
    const UINT ids[3] = {kStrBid, kStrAsk, kStrDiff};
    const int colors[3] = {28, 29, 34};
    for (int i = 0; i < 3; ++i) {
      const CString item = "--- " + Load(ids[i]);
      RECT r{x, m_legend.top, m_legend.right, m_legend.bottom};
      dc->SetTextColor(m_pScheme->GetColor(colors[i]));
      dc->DrawText(item, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      x += GetTextWidth(dc, 0, item, TRUE) + 12;
    }
    const UINT unit = type == 2 ? kStrUnitIndex : type == 6 || type == 9 ? kStrUnitContracts : kStrUnitLots;
    RECT r{x, m_legend.top, m_legend.right, m_legend.bottom};
    dc->SetTextColor(m_pScheme->GetColor(21));
    dc->DrawText(Load(kStrUnitLabel) + " : " + Load(unit), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (m_scaleValid && m_plot.right > m_plot.left && m_plot.bottom > m_plot.top) {
    const int first = FirstShown();
    const int n = static_cast<int>(m_records.size());
    CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
    const int t = std::max(GetFontHeight(dc, 1, TRUE, TRUE), 1);
    // Lower grid: an odd count of lines, the zero line among them; the panel's range reaches a
    // third of a step beyond its scale on both sides.
    int lowerCount = 1;
    {
      const int h = m_valueAxis.bottom - m_lower.top;
      int k = 1, lines = static_cast<int>(h / (t * 0.66));
      while (lines > 7) lines = static_cast<int>(h / (++k * t * 0.66));
      lines = std::min(lines, std::abs(m_lowerMax - m_lowerMin));
      for (int c : {1, 3, 5, 7})
        if (c <= lines) lowerCount = c;
    }
    const double lstep = (m_lowerMax - m_lowerMin) / static_cast<double>(lowerCount > 1 ? lowerCount - 1 : 1);
    const double llo = m_lowerMin - 0.33 * lstep, lhi = m_lowerMax + 0.33 * lstep;
    m_lowerLo = llo;
    m_lowerHi = lhi;
    CPen grid(PS_DOT, 1, m_pScheme->GetColor(73));
    auto gridLine = [&](const RECT& panel, double v, double lo, double hi) {
      const int y = YOf(v, panel, lo, hi);
      {
        CPenSelector ps(dc, &grid);
        dc->MoveTo(panel.left, y);
        dc->LineTo(panel.right, y);
      }
      RECT label{m_valueAxis.left, y - t / 2, m_valueAxis.right, y + t / 2 + 1};
      dc->SetTextColor(m_pScheme->GetColor(21));
      dc->DrawText(FormatValue(v, false), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    // Upper grid: the largest of 1, 2, 4, 5 intervals the panel's height holds at one label a
    // text height or more.
    {
      const int h = m_upper.bottom - m_valueAxis.top;
      int k = 1, lines = h / t;
      while (lines > 5) lines = h / (++k * t);
      lines = std::min(lines, std::abs(m_upperMax - m_upperMin));
      int count = 1;
      for (int c : {1, 2, 4, 5})
        if (c <= lines) count = c;
      const double step = count > 0 ? static_cast<double>(m_upperMax - m_upperMin) / count : 0;
      if (count >= 2 && step != 0)
        for (int i = 1; i < count; ++i) gridLine(m_upper, m_upperMin + i * step, m_upperMin, m_upperMax);
    }
    for (int i = -(lowerCount / 2); i <= lowerCount / 2; ++i) gridLine(m_lower, i * lstep, llo, lhi);
    // Month marks.
    {
      CFontSelector small(dc, text ? text->GetFont() : nullptr);
      int lastRight = INT32_MIN, prevMonth = -1;
      for (int i = first; i < n; ++i) {
        const int month = m_records[static_cast<size_t>(i)].date / 100;
        if (month == prevMonth) continue;
        const bool mark = prevMonth != -1;
        prevMonth = month;
        if (!mark) continue;
        const int x = XOf(i) + 3;
        {
          CPenSelector ps(dc, &grid);
          dc->MoveTo(x, m_plot.top);
          dc->LineTo(x, m_plot.bottom);
        }
        CString label;
        label.Format("%4d/%02d", month / 100, month % 100);
        const int w = GetTextWidth(dc, 0, label, TRUE);
        const int left = std::max(0, x - w / 2);
        if (left <= lastRight) continue;
        RECT r{left, m_timeAxis.top, left + w, m_timeAxis.bottom};
        dc->SetTextColor(m_pScheme->GetColor(74));
        dc->DrawText(label, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        lastRight = left + w;
      }
    }
    // The two lines, each from the panel's left at its minimum.
    const int width = md->GetLineWidth() > 0 ? md->GetLineWidth() : 1;
    for (int s = 0; s < 2; ++s) {
      CPen pen(PS_SOLID, width, m_pScheme->GetColor(s == 0 ? 76 : 77));
      CPenSelector ps(dc, &pen);
      dc->MoveTo(m_upper.left + 1, YOf(m_upperMin, m_upper, m_upperMin, m_upperMax));
      for (int i = first; i < n; ++i) {
        const OpenBARecord& r = m_records[static_cast<size_t>(i)];
        dc->LineTo(XOf(i) + 3, YOf(s == 0 ? r.a : r.b, m_upper, m_upperMin, m_upperMax));
      }
    }
    // The differences as bars from the zero line.
    const int zero = YOf(0, m_lower, llo, lhi);
    for (int i = first; i < n; ++i) {
      const int d = m_records[static_cast<size_t>(i)].diff;
      if (d == 0) continue;
      const int y = YOf(d, m_lower, llo, lhi);
      RECT bar{XOf(i), std::min(y, zero), XOf(i) + 7, std::max(y, zero) + 1};
      dc->FillSolidRect(&bar, m_pScheme->GetColor(d > 0 ? 76 : 77));
    }
  }
  // The frame and the line between the panels.
  CPen frame(PS_SOLID, 1, m_pScheme->GetColor(70));
  CPenSelector ps(dc, &frame);
  dc->MoveTo(m_plot.left, m_plot.top);
  dc->LineTo(m_plot.right, m_plot.top);
  dc->LineTo(m_plot.right, m_plot.bottom);
  dc->LineTo(m_plot.left, m_plot.bottom);
  dc->LineTo(m_plot.left, m_plot.top);
  dc->MoveTo(m_plot.left, m_upper.bottom);
  dc->LineTo(m_plot.right, m_upper.bottom);
  dc->SetBkMode(mode);
}

void CTickOpenBAWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  PlaceModeButtons();
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { Draw(target); });
  DrawToolFeedback(dc);
}

void CTickOpenBAWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  Draw(dc);
  for (CGoxTwoStateBtn& b : m_modeButtons)
    if (b.m_hWnd && b.IsWindowVisible()) tick_table::PrintButton(dc, *this, b, scale);
}

int CTickOpenBAWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  if (CTickModeData* md = GetTickModeData()) m_nMode = md->GetOpenBAMarket() == 1 ? 1 : 2;
  const RECT none = {};
  if (!m_modeButtons[0].Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER, none, this, kIdMode1) ||
      !m_modeButtons[1].Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER, none, this, kIdMode2))
    return -1;
  LoadModePictures();
  for (CGoxTwoStateBtn& b : m_modeButtons) {
    b.SetDisplayStyle(2, TRUE);
    b.ShowWindow(SW_HIDE);
  }
  return 0;
}

void CTickOpenBAWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  CalcLayout();
  if (CalcScale()) CalcLayout();
  Invalidate();
}

void CTickOpenBAWnd::Refresh() {
  LoadOpenBidAsk();
  CStockKey* key = GetStockKey();
  if (key && TickMode() != 0) key->UpdateTick(TickMode(), 0, 0);
}

void CTickOpenBAWnd::OnSymbolChanged() {
  Refresh();
  CalcLayout();
  if (CalcScale()) CalcLayout();
  HandNewestToTool(TRUE);
  if (m_hWnd) Invalidate();
}

void CTickOpenBAWnd::OnSettingsChanged() {
  if (m_hWnd) Invalidate();
}

void CTickOpenBAWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  Refresh();
  CalcLayout();
  if (CalcScale()) CalcLayout();
  HandNewestToTool(TRUE);
  RepaintOrMark();
}

// While the page's splitter is dragged the pane repaints once the drag ends.
void CTickOpenBAWnd::RepaintOrMark() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickOpenBAWnd::RedrawNow() {
  // The days shown stay until the library's buffer, asked for afresh, brings them again.
  LoadOpenBidAsk();
  if (CStockKey* key = GetStockKey()) {
    key->ClearBuffer(15);
    if (TickMode() != 0) key->UpdateTick(TickMode(), 0, 0);
    key->UpdateData(15);
  }
  if (m_hWnd) Invalidate();
}

void CTickOpenBAWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return;
  if (kind == 1 || kind == 2) {
    if (mine) OnSymbolChanged();
    return;
  }
  if (kind == 9 || kind == 10) {
    LoadOpenBidAsk();
    if (!IsPaneSplitterTracking()) HandNewestToTool(TRUE);
    RepaintOrMark();
    return;
  }
  if (!data || kind < 3 || kind > 6) return;
  // The other notices name their symbol in their first 20 bytes.
  const char* rec = reinterpret_cast<const char*>(data);
  const CString named(rec, static_cast<int>(strnlen(rec, 20)));
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  if (named.CompareNoCase(id) != 0 && (readId.IsEmpty() || named.CompareNoCase(readId) != 0)) return;
  // A new day's record arrives with the day's first data of the symbol.
  if (kind == 3) {
    Refresh();
    CalcLayout();
    if (CalcScale()) CalcLayout();
    if (!IsPaneSplitterTracking()) HandNewestToTool(TRUE);
    RepaintOrMark();
    return;
  }
  // Only a notice of the series that carries the symbol's opening figures brings new ones: kinds
  // 4 and 5 list their series (none listed: every series), kind 6 names one.
  const int mode = TickMode();
  int16_t code = 0;
  if (kind == 6) {
    std::memcpy(&code, rec + 20, sizeof code);
    if (code != mode) return;
  } else {
    int32_t count = 0;
    std::memcpy(&count, rec + 20, sizeof count);
    bool listed = count == 0;
    for (int i = 0; i < count && i < 32 && !listed; ++i) {
      std::memcpy(&code, rec + 24 + 2 * i, sizeof code);
      listed = code == mode;
    }
    if (!listed) return;
  }
  // The scale follows a change only.
  if (!UpdateToday()) return;
  if (CalcScale()) CalcLayout();
  if (!IsPaneSplitterTracking()) HandNewestToTool(TRUE);
  RepaintOrMark();
}

void CTickOpenBAWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // The click makes the chart the pane's tool surface and goes to the tool.
  if (!GetToolMgr()) return;
  TickChartTakeTools(this);
  CTickChildWnd::OnLButtonDown(flags, pt);
}
