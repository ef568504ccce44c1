/*
 * Draws the leg set's curves on a scale centred on zero and follows the cursor with a crosshair
 * and a tip. Draw stores the plot rectangle, the zero row and the pixel position of the points it
 * draws; HoverUpdate reads these back, so a hover matches the last paint. Mouse moves reach
 * PreTranslateMessage, which updates or ends the hover, and a timer ends it once the cursor has
 * left the plot. The tip is a separate popup that receives its rows as text and passes clicks to
 * the window beneath it.
 */
#include "miratholm/panes/strategy/CStrategyChartWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/panes/strategy/CStrTokenizer.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

constexpr COLORREF kBack = RGB(225, 245, 255);
constexpr COLORREF kText = RGB(0, 21, 110);
constexpr COLORREF kGrid = RGB(194, 194, 194);
constexpr COLORREF kZero = RGB(112, 112, 112);

// Label and string ids of the tip and the chart.
constexpr UINT kIdsPrice = 37352, kIdsKind0 = 37353, kIdsTotal = 37360, kIdsGreeks = 37362, kIdsValue = 37363;
constexpr UINT kIdsBuy = 37143, kIdsSell = 37144;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CFont* RegularFont() { return CXTPPaintManager::XTPPaintManager()->GetRegularFont(); }

int TextHeight(CDC* dc) {
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  return tm.tmHeight;
}

// The price label step: 100, 200, 400, 700, 1100, ... (each adding 100 more than the one
// before), the first whose labels lie at least `least` pixels apart, else the last tried.
int PriceLabelStep(double pointWidth, int priceStep, int least) {
  // With points 2 pixels apart, a price step of 50 and 40 pixels wanted, the steps 100, 200, 400
  // and 700 give 4, 8, 16 and 28 pixels, and 1100 is taken at 44. The bound on i ends the search
  // when pointWidth is 0.
  int step = 100;
  for (int i = 0; i < 51; ++i) {
    if (i > 0) step += 100 * i;
    if (std::lround(step * pointWidth / std::max(1, priceStep)) >= least) break;
  }
  return step;
}

}  // namespace

// ---- CStrategyValueTip ----

BEGIN_MESSAGE_MAP(CStrategyValueTip, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CStrategyValueTip::CreateTip(CWnd* owner) {
  const CString cls = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
  CWnd* top = owner ? owner->GetTopLevelParent() : nullptr;
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP, 0, 0, 0, 0, top ? top->m_hWnd : nullptr, nullptr))
    return FALSE;
  for (int k = 0; k < kAnalysisKinds; ++k) m_kindNames[k] = Load(kIdsKind0 + static_cast<UINT>(k));
  m_valueLabel = Load(kIdsValue);
  m_priceLabel = Load(kIdsPrice);
  m_greekPrefix = Load(kIdsGreeks);
  return TRUE;
}

CFont* CStrategyValueTip::HeaderFont() const { return CXTPPaintManager::XTPPaintManager()->GetRegularBoldFont(); }

CString CStrategyValueTip::Title() const {
  const int k = std::clamp(m_nKind, 0, kAnalysisKinds - 1);
  return k == 0 ? m_kindNames[0] : m_greekPrefix + m_kindNames[k];
}

CSize CStrategyValueTip::TipSize() {
  CClientDC dc(this);
  CFontSelector fs(&dc, HeaderFont());
  // Room for a leg's label (side, hyphen, a contract name of seven characters) and a value.
  const CSize sample = dc.GetTextExtent(CString(ACP("買進-臺指選擇權買權 -99999.9999")));
  // This must match the layout in Draw and be asked for after m_lines is filled. The 3 rows are
  // price, value and title; the 7 pixels are 2 of border and margin at the top, 2 at the bottom
  // and 3 for the dividing line. With text 14 high and 3 lines the tip is 6 * 14 + 7 = 91 high.
  return CSize(sample.cx + 6, (static_cast<int>(m_lines.GetSize()) + 3) * TextHeight(&dc) + 7);
}

void CStrategyValueTip::OnPaint() {
  CPaintDC dc(this);
  static CMemDCCache cache;
  PaintClientThroughCache(this, &dc, cache, [this](CDC* target) { Draw(target); });
}

void CStrategyValueTip::Draw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, kBack);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kText);
  dc->Draw3dRect(&rc, GetXtremeColor(21), GetXtremeColor(21));
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  dc->Draw3dRect(&inner, GetXtremeColor(16), GetXtremeColor(16));
  CRect text = inner;
  text.DeflateRect(2, 1);
  char buf[64];
  int y = text.top;
  {
    CFontSelector fs(dc, HeaderFont());
    const int h = TextHeight(dc);
    auto row = [&](const CString& left, const CString& right) {
      CRect r(text.left, y, text.right, y + h);
      dc->DrawText(left, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
      dc->DrawText(right, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
      y += h;
    };
    std::snprintf(buf, sizeof buf, "%d", m_nPrice);
    row(m_priceLabel, CString(buf));
    // This is the value at the cursor's height; the rows further down carry the values of the
    // curves themselves.
    std::snprintf(buf, sizeof buf, "%.4f", m_dValue);
    row(m_valueLabel, CString(buf));
    dc->FillSolidRect(text.left, y + 2, text.Width(), 1, GetXtremeColor(16));
    y += 3;
    row(Title(), CString());
  }
  CFontSelector fs(dc, RegularFont());
  const int h = TextHeight(dc);
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) {
    const CString& line = m_lines[i];
    const char* s = line.GetString();
    // Each line is "label,value,colour" as HoverUpdate writes it, with the colour as a decimal
    // COLORREF: RGB(0, 166, 80) is 5285376. The fields are read in order, so a comma inside a
    // label, or an empty label, would shift the value and colour.
    CStrTokenizer tok(s, s + line.GetLength(), ",");
    const std::string label = tok.GetToken();
    const std::string value = tok.Next().GetToken();
    const std::string colour = tok.Next().GetToken();
    dc->SetTextColor(static_cast<COLORREF>(std::strtoul(colour.c_str(), nullptr, 10)));
    CRect r(text.left, y, text.right, y + h);
    dc->DrawText(CString(label.c_str()), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    dc->DrawText(CString(value.c_str()), &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    y += h;
  }
}

// The cursor has reached the tip itself, so the tip hides and the window below gets the next
// moves.
void CStrategyValueTip::OnMouseMove(UINT, CPoint) { ShowWindow(SW_HIDE); }
void CStrategyValueTip::OnLButtonDown(UINT flags, CPoint pt) { PassClick(WM_LBUTTONDOWN, flags, pt); }
void CStrategyValueTip::OnRButtonDown(UINT flags, CPoint pt) { PassClick(WM_RBUTTONDOWN, flags, pt); }
void CStrategyValueTip::OnMButtonDown(UINT flags, CPoint pt) { PassClick(WM_MBUTTONDOWN, flags, pt); }

// A click on the tip belongs to what lies under it: the tip gets out of the way and hands the
// click on, as if the tip had never been there.
void CStrategyValueTip::PassClick(UINT message, UINT flags, CPoint pt) {
  // Hidden first, or WindowFromPoint would find the tip and the click would go no further.
  ShowWindow(SW_HIDE);
  ClientToScreen(&pt);
  HWND target = ::WindowFromPoint(pt);
  if (!target || target == m_hWnd || ::IsChild(target, m_hWnd)) return;
  // A real click is preceded by a hit test and WM_MOUSEACTIVATE, which lets the target take
  // activation. Sending the button message alone would skip that step. Both the hit test and the
  // lookup above use screen coordinates.
  const LRESULT hit = ::SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(CWnd::FromHandle(target)) : nullptr;
  ::SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame ? frame->m_hWnd : nullptr),
                MAKELPARAM(static_cast<WORD>(hit), message));
  // Button messages carry client coordinates, so the screen point is converted for the target.
  CPoint client = pt;
  ::ScreenToClient(target, &client);
  ::SendMessage(target, message, flags, MAKELPARAM(client.x, client.y));
}

// ---- CStrategyChartWnd ----

BEGIN_MESSAGE_MAP(CStrategyChartWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CStrategyChartWnd::CreateChart(CWnd* parent) {
  // The class does not ask for a full redraw on resizing, so OnSize invalidates the whole window
  // itself; the scales depend on its size.
  const CString cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  if (!Create(cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), parent, 0)) return FALSE;
  return m_tip.CreateTip(this);
}

void CStrategyChartWnd::OnDestroy() {
  // Cleared first, so that a paint or hover arriving during destruction no longer reads the leg
  // set, which the chart does not own.
  m_pLegSet = nullptr;
  if (m_nTimer) KillTimer(m_nTimer);
  m_nTimer = 0;
  // The tip is a popup owned by the top-level window, not a child of the chart, so it would
  // outlive the chart if it were not destroyed here.
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
  CWnd::OnDestroy();
}

void CStrategyChartWnd::OnPaint() {
  CPaintDC dc(this);
  static CMemDCCache cache;
  PaintClientThroughCache(this, &dc, cache, [this](CDC* target) { Draw(target); });
}

void CStrategyChartWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Invalidate(FALSE);
}

void CStrategyChartWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  Invalidate(FALSE);
}

void CStrategyChartWnd::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  Invalidate(FALSE);
}

double CStrategyChartWnd::Range() const {
  if (!m_pLegSet) return 0;
  const auto& e = m_pLegSet->extremes[size_t(std::clamp(m_pLegSet->kind, 0, kAnalysisKinds - 1))];
  // The scale spans twice the larger extreme, which keeps zero in the middle: extremes of -300 and
  // 500 give 1000. Draw and HoverUpdate must share this figure for the tip to agree with the
  // labels.
  return 2 * std::max(std::fabs(e[0]), std::fabs(e[1]));
}

void CStrategyChartWnd::Draw(CDC* dc) {
  m_valueLabels.clear();
  m_priceLabels.clear();
  if (!dc || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, kBack);
  CStrategyLegSet* set = m_pLegSet;
  if (!set || set->legs.empty()) return;
  const int kind = std::clamp(set->kind, 0, kAnalysisKinds - 1);
  const char* const fmtUp = kind == 0 ? "%.2f" : "%.4f";
  const char* const fmtDown = kind == 0 ? "-%.2f" : "-%.4f";
  CFontSelector fs(dc, RegularFont());
  dc->SetTextColor(kText);
  dc->SetBkColor(kBack);
  dc->SetBkMode(OPAQUE);
  const int th = TextHeight(dc);
  const CSize wide = dc->GetTextExtent(CString("-99999.9999"));
  const CSize five = dc->GetTextExtent(CString("99999"));
  m_rcPlot = CRect(rc.left + wide.cx, rc.top + five.cy, rc.right - th, rc.bottom - 2 * five.cy);
  const CRect plot = m_rcPlot;
  if (plot.Width() <= 0 || plot.Height() <= 0) return;
  dc->FillSolidRect(&plot, RGB(255, 255, 255));
  const int h = plot.Height();
  m_nZero = plot.top + h / 2;
  const int zero = m_nZero;
  CPen zeroPen(PS_DOT, 1, kZero), gridPen(PS_DOT, 1, kGrid), edgePen(PS_SOLID, 1, kGrid), crossPen(PS_DOT, 1, RGB(0, 0, 0));
  {
    CPenSelector ps(dc, &zeroPen);
    dc->MoveTo(plot.left, zero);
    dc->LineTo(plot.right, zero);
  }
  // The value scale: as many label rows as fit (21 at most), mirrored around zero.
  const double range = Range();
  // For a plot 200 high and text 14 high this gives 200 / 18 = 11 rows. With a range of 1000 the
  // step is about 90.9, or 18 pixels; the loop below labels zero and five rows on each side, and
  // stops at the sixth, which would lie 109 pixels up with only 100 available.
  int rows = h / (th + 4);
  if (rows > 20) rows = 21;
  rows = std::max(rows, 1);
  const double step = range / rows;
  const double perUnit = range > 0 ? h / range : 0;
  char buf[64];
  auto valueLabel = [&](int y, const char* fmt, double v) {
    std::snprintf(buf, sizeof buf, fmt, v);
    CRect r(rc.left, y - th / 2, plot.left, y - th / 2 + th);
    dc->DrawText(CString(buf), &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    m_valueLabels.push_back({y, CString(buf)});
  };
  auto gridRow = [&](int y) {
    CPenSelector ps(dc, &gridPen);
    dc->MoveTo(plot.left, y);
    dc->LineTo(plot.right, y);
  };
  for (int i = 0;; ++i) {
    const double v = step * i;
    const int y = zero - static_cast<int>(v * perUnit);
    if (y < plot.top) break;
    valueLabel(y, fmtUp, v);
    if (i == 0) {
      // With a flat range the step is 0 and y would stay on the zero row, so the loop has to end
      // after the one label.
      if (!(step > 0)) break;
      continue;
    }
    gridRow(y);
    const int mirror = zero + (zero - y);
    valueLabel(mirror, fmtDown, v);
    gridRow(mirror);
  }
  // The price scale, at whole hundreds.
  const size_t count = set->total.points.size();
  // Each point gets an equal share of the width: 100 points over 400 pixels are 4 apart, and index
  // 99 lies at 396, one share short of the right edge.
  const double pointWidth = count ? static_cast<double>(plot.Width()) / static_cast<double>(count) : 0;
  const int priceStep = std::max(1, set->priceStep);
  if (count) {
    const int labelStep = PriceLabelStep(pointWidth, priceStep, five.cx);
    const int first = set->firstPrice;
    // Both branches round up to a whole hundred, as integer division cuts towards zero: 17530
    // becomes 17600 and -250 becomes -200.
    int price = first >= 0 ? (first + 99) / 100 * 100 : -((-first) / 100 * 100);
    for (bool firstLabel = true; price <= set->lastPrice; price += labelStep, firstLabel = false) {
      const int x = plot.left + static_cast<int>(std::lround((price - first) * pointWidth / priceStep));
      std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(price));
      CRect r(x - five.cx, plot.bottom + th / 2, x + five.cx, plot.bottom + 2 * th);
      dc->DrawText(CString(buf), &r, DT_CENTER | DT_SINGLELINE | DT_TOP);
      m_priceLabels.push_back({x, CString(buf)});
      if (!firstLabel || x != plot.left) {
        CPenSelector ps(dc, &gridPen);
        dc->MoveTo(x, plot.bottom);
        dc->LineTo(x, plot.top);
      }
    }
  }
  // The curves: the total above the legs.
  std::vector<StrategySeries*> drawn;
  if (set->choice == 0) {
    drawn.push_back(&set->total);
    for (size_t i = set->legs.size(); i-- > 0;) drawn.push_back(&set->legs[i].series);
  } else if (set->choice == 1) {
    drawn.push_back(&set->total);
  } else if (static_cast<size_t>(set->choice - 2) < set->legs.size()) {
    drawn.push_back(&set->legs[size_t(set->choice - 2)].series);
  }
  for (StrategySeries* s : drawn) {
    CPen pen(PS_SOLID, s->width, s->colour);
    CPenSelector ps(dc, &pen);
    for (size_t i = 0; i < s->points.size(); ++i) {
      StrategyPoint& p = s->points[i];
      // The pixel position is kept in the leg set's point for HoverUpdate to search. With a height
      // of 200 and a range of 1000, a value of 150 lies 30 pixels above zero. Series that are not
      // drawn keep their old positions.
      p.x = plot.left + static_cast<int>(std::lround(p.index * pointWidth));
      p.y = range > 0 ? zero - static_cast<int>(h * p.values[size_t(kind)] / range) : zero;
      if (i == 0) dc->MoveTo(p.x, p.y);
      else dc->LineTo(p.x, p.y);
    }
  }
  // EndHover sets the point to (-1, -1), which lies outside the plot, so no crosshair is drawn
  // then.
  if (plot.PtInRect(m_ptHover)) {
    CPenSelector ps(dc, &crossPen);
    dc->MoveTo(plot.left, m_ptHover.y);
    dc->LineTo(plot.right, m_ptHover.y);
    dc->MoveTo(m_ptHover.x, plot.top);
    dc->LineTo(m_ptHover.x, plot.bottom);
  }
  CPenSelector ps(dc, &edgePen);
  dc->MoveTo(plot.left, plot.top);
  dc->LineTo(plot.left, plot.bottom);
  dc->LineTo(plot.right, plot.bottom);
}

BOOL CStrategyChartWnd::PreTranslateMessage(MSG* msg) {
  // A wParam of 0 means that no button, Shift or Ctrl is held. The message is only observed and
  // still goes on to its normal handling.
  if (msg && msg->message == WM_MOUSEMOVE && msg->hwnd == m_hWnd && m_bHover && msg->wParam == 0) {
    m_ptHover = CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    if (m_rcPlot.PtInRect(m_ptHover)) HoverUpdate();
    else EndHover();
  }
  return CWnd::PreTranslateMessage(msg);
}

void CStrategyChartWnd::HoverUpdate() {
  if (!m_tip.m_hWnd || !m_pLegSet) return;
  // Done once per hover: the focus lets the arrow keys reach OnKeyDown, and the running timer
  // marks the hover as begun.
  if (!m_nTimer) {
    SetFocus();
    m_nTimer = SetTimer(kHoverTimer, kHoverMs, nullptr);
  }
  const CStrategyLegSet& set = *m_pLegSet;
  const StrategySeries* s = set.ChosenSeries();
  if (!s || s->points.empty()) return;
  // The point drawn at the cursor's x, else the nearest (the first of equals).
  size_t at = 0;
  int best = -1;
  for (size_t i = 0; i < s->points.size(); ++i) {
    const int d = std::abs(s->points[i].x - m_ptHover.x);
    // The strict comparison keeps the first of equals: for points at 10, 14 and 18 and the cursor
    // at 12, the point at 10 wins.
    if (best < 0 || d < best) {
      best = d;
      at = i;
    }
    if (d == 0) break;
  }
  Invalidate(FALSE);
  const int kind = std::clamp(set.kind, 0, kAnalysisKinds - 1);
  const double range = Range();
  m_tip.m_nKind = kind;
  m_tip.m_nPrice = s->points[at].price;
  // The reverse of the scaling in Draw: 30 pixels above zero, with a height of 200 and a range of
  // 1000, reads 150. A plot without height gives 0 instead of a division by zero.
  m_tip.m_dValue = m_rcPlot.Height() > 0 ? (m_nZero - m_ptHover.y) * range / m_rcPlot.Height() : 0;
  m_tip.m_lines.RemoveAll();
  auto line = [&](const CString& label, const StrategySeries& series) {
    // The index found on the chosen series is used for the others too; a series too short for it
    // shows 0.
    const double v = at < series.points.size() ? series.points[at].values[size_t(kind)] : 0.0;
    CString text;
    text.Format("%s,%.4f,%d", label.GetString(), v, static_cast<int>(series.colour));
    m_tip.m_lines.Add(text);
  };
  auto legLabel = [&](const StrategyLegEntry& leg) {
    CString text;
    text.Format("%s-%s", Load(leg.side == 'S' ? kIdsSell : kIdsBuy).GetString(), leg.contract.c_str());
    return text;
  };
  if (set.choice <= 1) {
    line(Load(kIdsTotal), set.total);
    if (set.choice == 0)
      for (const StrategyLegEntry& leg : set.legs) line(legLabel(leg), leg.series);
  } else if (static_cast<size_t>(set.choice - 2) < set.legs.size()) {
    const StrategyLegEntry& leg = set.legs[size_t(set.choice - 2)];
    line(legLabel(leg), leg.series);
  }
  m_tip.Invalidate(FALSE);
  CPoint at2 = m_ptHover;
  ClientToScreen(&at2);
  const CSize size = m_tip.TipSize();
  // The offset keeps the tip clear of the cursor, since a mouse move over the tip would hide it.
  CRect r(CPoint(at2.x + 11, at2.y + 22), size);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (HMONITOR mon = ::MonitorFromPoint(at2, MONITOR_DEFAULTTONEAREST); mon && ::GetMonitorInfoA(mon, &mi)) {
    const CRect work(mi.rcWork);
    // The tip is pushed back into the monitor's work area: a right edge at 1950 against 1920 moves
    // it 30 to the left. The left edge is checked afterwards, so it wins when the tip is wider
    // than the area.
    if (r.right > work.right) r.OffsetRect(work.right - r.right, 0);
    if (r.left < work.left) r.OffsetRect(work.left - r.left, 0);
    if (r.bottom > work.bottom) r.OffsetRect(0, work.bottom - r.bottom);
  }
  // Shown without activation, so that the chart keeps the focus and the arrow keys.
  m_tip.SetWindowPos(&CWnd::wndTopMost, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CStrategyChartWnd::EndHover() {
  if (m_nTimer) KillTimer(m_nTimer);
  // Zero lets the next move inside the plot start a new hover with its own timer.
  m_nTimer = 0;
  if (m_tip.m_hWnd) m_tip.ShowWindow(SW_HIDE);
  m_ptHover = CPoint(-1, -1);
  Invalidate(FALSE);
}

void CStrategyChartWnd::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    CWnd::OnTimer(id);
    return;
  }
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  // Once the cursor is over another window the chart gets no more mouse moves, so the position is
  // polled to notice that it has left.
  if (!m_rcPlot.PtInRect(pt)) EndHover();
}

void CStrategyChartWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0, dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
  // The arrow keys move the real cursor by one pixel. The mouse move that follows passes through
  // PreTranslateMessage and updates the crosshair and tip, so nothing more is needed here.
  if (dx || dy) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ::SetCursorPos(pt.x + dx, pt.y + dy);
  }
  CWnd::OnKeyDown(key, repeat, flags);
}
