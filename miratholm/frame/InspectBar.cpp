/*
 * Shows the inspected values of a chart in a small floating window that keeps out of the cursor's
 * way. CMainFrame owns the bar; Create floats it in a CInspectFrame and hides it again. ShowData
 * takes the lines, has Relayout measure the column arrangements that fit the screen, sizes the
 * frame and moves it to a place from PlaceNearCursor. CalcDynamicLayout and OnPaint then work from
 * the same m_layouts, m_nLayout and m_size, so these must be set before the frame recalculates or
 * the bar paints. Hiding passes through Reset, which makes the next ShowData start afresh.
 */
#include "miratholm/frame/InspectBar.h"

#include <algorithm>

#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/monitor.h"

namespace {

// Screen coordinate where the frame is parked while it is created or resized, so that the
// intermediate steps are not seen.
constexpr int kOffScreen = 3000;
// Pixels added left and right of the frame when testing whether the cursor has come too near.
constexpr int kFollowSlack = 8;

// Runs from each constructor but registers once; the template has to exist before Create asks for
// kIdTemplate.
void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 80, 40, "", WS_CHILD);
  t.Font(9, "MS Shell Dlg");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CInspectBar::kIdTemplate), t);
}

// Value and mark are measured as one text, so the value column leaves room for the mark drawn
// behind the value.
CString ValueText(const CInspectLine& line) { return line.value + line.extra; }

// Whether the rectangle lies wholly inside or wholly outside the area.
bool InsideOrOutside(const CRect& rc, const CRect& area) {
  // An empty intersection counts as outside, so rectangles that merely share an edge pass.
  CRect both;
  if (!both.IntersectRect(&rc, &area)) return true;
  return both == rc;
}

}  // namespace

// Tries 1 to n columns and keeps the arrangements that fit W and H - 50. Rows fall from one result
// to the next, so the front entry is the tallest with the fewest columns. No lines, or nothing
// that fits, gives an empty result.
std::vector<CInspectLayout> CalcInspectLayouts(const std::vector<CInspectLine>& lines,
                                               const std::function<int(const CString&)>& measure, int h, int m,
                                               int g, int W, int H) {
  std::vector<CInspectLayout> out;
  const int n = static_cast<int>(lines.size());
  int lastRows = -1;
  for (int k = 1; k <= n; ++k) {
    // Rows rounded up: 5 lines give 5, 3, 2, 2 and 1 rows for 1 to 5 columns. The second 2 is
    // skipped once a layout of 2 rows is kept, as it would only add an empty column.
    const int r = (n + k - 1) / k;
    if (r == lastRows) continue;
    CInspectLayout layout;
    layout.rows = r;
    layout.columns = k;
    int width = (2 * k + 3) * m;
    for (int j = 0; j < k; ++j) {
      int label = 0, value = 0;
      // Lines run down a column first; the last column may be short, hence the limit at n.
      for (int i = j * r; i < std::min(n, j * r + r); ++i) {
        label = std::max(label, measure(lines[static_cast<size_t>(i)].label));
        value = std::max(value, measure(ValueText(lines[static_cast<size_t>(i)])));
      }
      value += m;
      layout.labelWidths.push_back(label);
      layout.valueWidths.push_back(value);
      width += label + g + value;
    }
    layout.width = width;
    // With h = 16, m = 2 and 3 rows the height is 7 * 2 + 48 = 62.
    layout.height = (r + 4) * m + h * r;
    if (layout.height <= H - 50 && layout.width <= W) {
      out.push_back(std::move(layout));
      lastRows = r;
    }
  }
  return out;
}

// ---- The floating frame --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CInspectFrame, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CInspectFrame, CMiniDockFrameWnd)
  ON_WM_NCHITTEST()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

LRESULT CInspectFrame::OnNcHitTest(CPoint point) {
  // The four straight borders act as the caption, so dragging them moves the window instead of
  // resizing it. Corners keep their own result.
  const LRESULT hit = CMiniDockFrameWnd::OnNcHitTest(point);
  if (hit == HTLEFT || hit == HTRIGHT || hit == HTTOP || hit == HTBOTTOM) return HTCAPTION;
  return hit;
}

// The base handler is not called, since it would destroy the window.
void CInspectFrame::OnClose() {
  // The inspection ends; the frame and its bar stay for the next one.
  if (auto* frame = dynamic_cast<CMainFrame*>(GetParent())) {
    frame->SelectDrawTool(CMainFrame::kToolModify);
    frame->CloseInspectorBar(1);
  } else {
    ShowWindow(SW_HIDE);
  }
}

// ---- The bar -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInspectBar, CDialogBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_WINDOWPOSCHANGED()
  ON_MESSAGE(CInspectBar::kMsgToolChanged, OnToolChanged)
  ON_MESSAGE(CInspectBar::kMsgDisplayChanged, OnDisplayChanged)
END_MESSAGE_MAP()

CInspectBar::CInspectBar() { RegisterTemplate(); }

BOOL CInspectBar::Create(CFrameWnd* pFrame, UINT nCaptionId, UINT nBarId, int, int nFontSize) {
  if (!pFrame || !CDialogBar::Create(pFrame, kIdTemplate, 0x2804, nBarId)) return FALSE;
  CString caption;
  if (caption.LoadString(nCaptionId)) SetWindowText(caption);
  EnableDocking(0);
  // FloatControlBar creates its frame from this class. It is swapped for this one call and put
  // back, so that the main frame's other bars keep their usual floating frame.
  CRuntimeClass* old = pFrame->m_pFloatingFrameClass;
  pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CInspectFrame);
  pFrame->FloatControlBar(this, CPoint(kOffScreen, kOffScreen), 0x2824);
  pFrame->m_pFloatingFrameClass = old;
  ShowWindow(SW_HIDE);
  if (CMiniDockFrameWnd* frame = GetFloatingFrame()) {
    // Floating the bar also shows the frame, so it is hidden before it leaves the off-screen spot.
    frame->ShowWindow(SW_HIDE);
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_scroll.Create(SBS_VERT | WS_CHILD, CRect(0, 0, 0, 0), this, kIdScroll);
  ModifyStyleEx(0, WS_EX_TRANSPARENT);
  m_nFontSize = m_nFittedSize = nFontSize > 0 ? nFontSize : 15;
  m_size = m_sizeDefault;
  m_screen = CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  return TRUE;
}

// Replaces the font, m_h and m_g at once, but m_layouts, m_nLayout and m_nFontSize only when at
// least one layout fits. A caller that gets FALSE therefore still has the earlier layouts.
BOOL CInspectBar::ComputeLayouts(int nFontSize) {
  if (!m_hWnd) return FALSE;
  LOGFONTA lf{};
  // A negative height asks for the character height, without the internal leading.
  lf.lfHeight = -nFontSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, "MS Shell Dlg", LF_FACESIZE - 1);
  m_font.DeleteObject();
  if (!m_font.CreateFontIndirect(&lf)) return FALSE;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  TEXTMETRICA tm{};
  dc.GetTextMetrics(&tm);
  m_h = tm.tmHeight;
  m_g = m_h;
  // Measures with the font selected in dc, so the layouts must be computed before the old font
  // goes back.
  auto measure = [&dc](const CString& s) { return s.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(s).cx); };
  std::vector<CInspectLayout> layouts = CalcInspectLayouts(m_lines, measure, m_h, m_m, m_g, m_screen.cx, m_screen.cy);
  dc.SelectObject(old);
  if (layouts.empty()) return FALSE;
  m_layouts = std::move(layouts);
  m_nLayout = 0;
  m_nFontSize = nFontSize;
  return TRUE;
}

// Tries the current size first, then 15 or the last fitted size, then 15. A fallback that succeeds
// also becomes m_nFontSize, so the next call starts from it.
BOOL CInspectBar::Relayout() {
  if (ComputeLayouts(m_nFontSize)) {
    m_nFittedSize = m_nFontSize;
    return TRUE;
  }
  if (ComputeLayouts(m_bReduceFont ? 15 : m_nFittedSize)) return TRUE;
  return ComputeLayouts(15);
}

CSize CInspectBar::FrameSize() const {
  CMiniDockFrameWnd* frame = GetFloatingFrame();
  CRect rc;
  if (frame) frame->GetWindowRect(&rc);
  return rc.Size();
}

void CInspectBar::MoveFrame(CPoint topLeft, UINT nFlags) {
  if (CMiniDockFrameWnd* frame = GetFloatingFrame())
    frame->SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, nFlags | SWP_NOSIZE | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// Returns the first acceptable candidate in screen coordinates: next to the chart, then the
// chart's corners, then the corners of the client area, and at last the client area's top left.
CPoint CInspectBar::PlaceNearCursor(CPoint cursor) const {
  CRect client;
  if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(m_pDockSite); mdi && mdi->m_hWndMDIClient)
    ::GetWindowRect(mdi->m_hWndMDIClient, &client);
  else if (m_pDockSite)
    m_pDockSite->GetWindowRect(&client);
  CRect area = client;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (HMONITOR mon = ::MonitorFromRect(&client, MONITOR_DEFAULTTONEAREST); mon && ::GetMonitorInfoA(mon, &mi))
    area = mi.rcWork;
  const CSize frame = FrameSize();
  // The tests use a width 16 pixels larger than the frame's, which leaves some air beside it.
  const int w = frame.cx + 16, hgt = frame.cy;
  CRect chart;
  if (m_pChart && m_pChart->m_hWnd) m_pChart->GetWindowRect(&chart);
  // A candidate must not straddle the edge of either rectangle. With cursorCheck the cursor's x
  // must also lie outside the candidate's span, whatever its y.
  auto ok = [&](int x, int y, bool cursorCheck, const CRect& against) {
    if (x < 0 || y < 0) return false;
    const CRect rc(x, y, x + w, y + hgt);
    if (!InsideOrOutside(rc, against) || !InsideOrOutside(rc, area)) return false;
    return !(cursorCheck && cursor.x >= rc.left && cursor.x <= rc.right);
  };
  std::vector<CPoint> beside = {{chart.left - w, chart.top}, {chart.left - w, chart.bottom - hgt},
                                {chart.right, chart.top}, {chart.right, chart.bottom - hgt}};
  std::vector<CPoint> aboveBelow = {{chart.left, chart.top - hgt}, {chart.right - w, chart.top - hgt},
                                    {chart.left, chart.bottom}, {chart.right - w, chart.bottom}};
  // A tall frame tries the chart's sides first, a wide one the space above and below. A frame of
  // 100 by 300 has w = 116, so beside a chart starting at x = 400 the first try is x = 284.
  std::vector<CPoint> first = hgt > w ? beside : aboveBelow;
  std::vector<CPoint> second = hgt > w ? aboveBelow : beside;
  first.insert(first.end(), second.begin(), second.end());
  for (const CPoint& p : first)
    if (ok(p.x, p.y, false, client)) return p;
  auto corners = [&](const CRect& r) {
    return std::vector<CPoint>{{r.left, r.top}, {r.left, r.bottom - hgt}, {r.right - w, r.top}, {r.right - w, r.bottom - hgt}};
  };
  // These places cover part of the chart, so the cursor counts: with a chart from 0 to 1000, w =
  // 200 and the cursor at 50, the left corners are refused and x = 800 is tried.
  for (const CPoint& p : corners(chart))
    if (ok(p.x, p.y, true, client)) return p;
  for (const CPoint& p : corners(client))
    if (ok(p.x, p.y, true, client)) return p;
  CRect current;
  if (CMiniDockFrameWnd* f = GetFloatingFrame()) f->GetWindowRect(&current);
  // Here the candidate is held against the frame's present rectangle instead of the client area.
  // Where ShowData has parked the frame first, that is the off-screen spot.
  for (const CPoint& p : corners(client))
    if (ok(p.x, p.y, true, current)) return p;
  return client.TopLeft();
}

// New data, meaning another chart, key or line count, is laid out and placed afresh. Otherwise the
// lines are updated in place, or with a count of 0 the frame just moves away from the cursor.
void CInspectBar::ShowData(CWnd* pChart, CPoint anchor, int nKey, int, int nCount, const CInspectLine* pLines,
                           BOOL bFollow, BOOL bShow) {
  CMiniDockFrameWnd* frame = GetFloatingFrame();
  if (!m_hWnd || !frame || !pChart || !pChart->m_hWnd) return;
  const UINT swp = bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  const BOOL wasVisible = frame->IsWindowVisible();
  CRect before;
  frame->GetWindowRect(&before);
  CPoint cursor = anchor;
  pChart->ClientToScreen(&cursor);
  const int count = std::max(nCount, 0);
  // Compares the first column of the first layouts, old and new; a wider label or value there
  // means the frame needs a new place.
  auto grewFrom = [&](const std::vector<CInspectLayout>& layouts) {
    if (layouts.empty()) return false;
    const CInspectLayout old = layouts.front();
    const std::vector<CInspectLayout> fresh = m_layouts;
    return !fresh.empty() && (fresh.front().labelWidths.front() > old.labelWidths.front() ||
                              fresh.front().valueWidths.front() > old.valueWidths.front());
  };
  // A count of 0 brings no lines: the cursor moved over the same data.
  if (pChart != m_pChart || (count != 0 && count != GetLineCount()) || nKey != m_nKey) {
    // Copied before Relayout replaces m_layouts. Reset clears the lines but not the layouts, so
    // without lines there is nothing to compare with.
    const std::vector<CInspectLayout> oldLayouts = m_lines.empty() ? std::vector<CInspectLayout>() : m_layouts;
    m_lines.assign(pLines, pLines + (pLines ? count : 0));
    m_anchor = anchor;
    m_nKey = nKey;
    m_pChart = pChart;
    // Without lines, or when no font size fits, the frame is neither moved nor shown.
    if (!Relayout()) return;
    const bool grew = grewFrom(oldLayouts);
    m_bDirty = TRUE;
    // RecalcLayout gets the bar's size from CalcDynamicLayout, which returns m_size, so this comes
    // first.
    m_size = CSize(m_layouts.front().width, m_layouts.front().height);
    frame->RecalcLayout();
    CRect chartRect;
    pChart->GetWindowRect(&chartRect);
    CRect would(before.TopLeft(), FrameSize());
    CRect inside;
    const bool fits = inside.IntersectRect(&would, &chartRect) && inside == would;
    MoveFrame(CPoint(kOffScreen, kOffScreen), swp);
    ShowWindow(SW_SHOWNA);
    CPoint place = before.TopLeft();
    // The old place is kept only if the frame was visible, did not grow, still lies wholly within
    // the chart at its new size, and the cursor's x is clear of it.
    if (!wasVisible || grew || !fits || (cursor.x >= before.left && cursor.x <= before.right))
      place = PlaceNearCursor(cursor);
    MoveFrame(place, swp);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return;
  }
  // Updates for the same data do not bring a hidden frame back.
  if (!frame->IsWindowVisible()) return;
  m_anchor = anchor;
  m_nKey = nKey;
  const std::vector<CInspectLayout> oldLayouts = m_layouts;
  // The count is either 0 or the present line count here, so the lines are overwritten one for
  // one.
  for (int i = 0; i < count && pLines; ++i) m_lines[static_cast<size_t>(i)] = pLines[i];
  CRect slack = before;
  slack.InflateRect(kFollowSlack, 0);
  if (count != 0) {
    Relayout();
    m_size = CSize(m_layouts.front().width, m_layouts.front().height);
    frame->RecalcLayout();
    MoveFrame(CPoint(kOffScreen, kOffScreen), swp);
    ShowWindow(SW_SHOWNA);
    // A frame from x = 200 to 300 stays put for a cursor at 190 but is placed anew for one at 195,
    // as the slack reaches from 192 to 308.
    const bool outside = cursor.x < slack.left || cursor.x > slack.right;
    MoveFrame(outside ? before.TopLeft() : PlaceNearCursor(cursor), swp);
  } else if (bFollow && cursor.x >= slack.left && cursor.x <= slack.right) {
    MoveFrame(PlaceNearCursor(cursor), swp);
    // Lets the chart repaint at once what the moved frame uncovered.
    pChart->UpdateWindow();
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// With LM_MRUWIDTH the size set by ShowData stands. Otherwise nLength picks a layout, as a height
// with LM_LENGTHY and as a width without it.
CSize CInspectBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (dwMode & LM_MRUWIDTH) {
    if (m_bDirty) {
      m_bDirty = FALSE;
      if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    }
    return m_size;
  }
  if (m_layouts.empty()) return m_size;
  int chosen = -1;
  if (dwMode & LM_LENGTHY) {
    // Takes the first layout low enough, which has the fewest columns: heights 120, 70 and 50 with
    // nLength 80 give the second. If none is, the last and lowest serves.
    for (int i = 0; i < static_cast<int>(m_layouts.size()) && chosen < 0; ++i)
      if (m_layouts[static_cast<size_t>(i)].height <= nLength) chosen = i;
    if (chosen < 0) chosen = static_cast<int>(m_layouts.size()) - 1;
  } else {
    // Keeps the last layout that is narrow enough: widths 100, 180 and 250 with nLength 200 give
    // the second. If none is, the first serves.
    for (int i = 0; i < static_cast<int>(m_layouts.size()); ++i)
      if (m_layouts[static_cast<size_t>(i)].width <= nLength) chosen = i;
    if (chosen < 0) chosen = 0;
  }
  m_nLayout = chosen;
  m_bRepaintPending = TRUE;
  m_size = CSize(m_layouts[static_cast<size_t>(chosen)].width, m_layouts[static_cast<size_t>(chosen)].height);
  return m_size;
}

void CInspectBar::OnPaint() {
  CPaintDC dc(this);
  if (m_lines.empty() || m_layouts.empty()) return;
  // The first paint after a layout change may cover only part of the bar, so it just asks for a
  // full one. The flag is cleared first, or the bar would invalidate itself for ever.
  if (m_bRepaintPending) {
    m_bRepaintPending = FALSE;
    Invalidate();
    return;
  }
  // The bar floats in a window of its own: its colours are those of the frame it belongs to.
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : this);
  if (!scheme) return;
  CFont* oldFont = dc.SelectObject(&m_font);
  const CInspectLayout& layout = m_layouts[static_cast<size_t>(std::clamp(m_nLayout, 0, static_cast<int>(m_layouts.size()) - 1))];
  const int m = m_m, h = m_h, g = m_g;
  const COLORREF back = scheme->GetColor(20);
  int X = 0;
  size_t index = 0;
  for (int i = 0; i < layout.columns; ++i) {
    const int lw = layout.labelWidths[static_cast<size_t>(i)], vw = layout.valueWidths[static_cast<size_t>(i)];
    for (int j = 0; j < layout.rows; ++j, ++index) {
      // With h = 16 and m = 2 the rows start at y = 4, 22 and 40.
      const int y = h * j + m * (j + 2);
      const int x0 = X + 2 * m;
      // Label and value cells meet at x0 + lw + g / 2 and rows overlap by m / 2, so the opaque
      // text output leaves no stale strip between them.
      const CRect labelRect(x0 - m / 2, y - m / 2, x0 + lw + g / 2, y + h + m);
      const CRect valueRect(x0 + lw + g / 2, y - m / 2, x0 + lw + vw + g + 3 * m / 2 + 1, y + h + m);
      // The last column may have spare cells, such as the sixth of 3 rows by 2 columns for 5
      // lines; they are filled so that no old text stays there.
      if (index >= m_lines.size()) {
        CRect cell(labelRect.left, labelRect.top, valueRect.right, valueRect.bottom);
        dc.FillSolidRect(&cell, back);
        continue;
      }
      const CInspectLine& line = m_lines[index];
      dc.SetTextColor(line.color);
      dc.SetBkColor(back);
      dc.ExtTextOut(x0, y, ETO_OPAQUE, &labelRect, line.label, nullptr);
      dc.ExtTextOut(x0 + g + lw, y, ETO_OPAQUE, &valueRect, line.value, nullptr);
      const CString mark = line.extra;
      // The mark starts half a digit's width behind the value.
      const int markX = x0 + lw + g + dc.GetTextExtent(line.value).cx + dc.GetTextExtent("9").cx / 2;
      const CSize markSize = dc.GetTextExtent(mark.IsEmpty() ? CString(" ") : mark);
      // U and D, in either case, become arrows in their own scheme colours; N becomes an equals
      // sign.
      if (mark.CompareNoCase("U") == 0 || mark.CompareNoCase("D") == 0) {
        const BOOL up = mark.CompareNoCase("U") == 0;
        DrawUpDownArrow(&dc, up, scheme->GetColor(up ? 28 : 29), markX, valueRect.top, markSize.cx, valueRect.Height(),
                        valueRect.Height());
      } else if (mark.CompareNoCase("N") == 0) {
        dc.SetTextColor(scheme->GetColor(21));
        CRect r(markX, valueRect.top, valueRect.right, valueRect.bottom);
        dc.DrawText("=", &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      }
    }
    X += lw + 2 * m + g + vw;
  }
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(m, m);
  dc.DrawEdge(&rc, EDGE_SUNKEN, BF_RECT);
  dc.SelectObject(oldFont);
}

// OnPaint fills only the cells, so the margins around them get their colour here.
void CInspectBar::OnSize(UINT nType, int cx, int cy) {
  CDialogBar::OnSize(nType, cx, cy);
  CClientDC dc(this);
  CRect rc(0, 0, cx, cy);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
}

// With m_pChart null the next ShowData takes the new-data path, and without lines OnPaint draws
// nothing.
void CInspectBar::Reset() {
  m_lines.clear();
  m_pChart = nullptr;
  m_anchor = CPoint();
  m_nKey = 8;
}

void CInspectBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CDialogBar::OnWindowPosChanged(lpwndpos);
  if (lpwndpos && (lpwndpos->flags & SWP_HIDEWINDOW)) Reset();
}

void CInspectBar::Hide() {
  if (CMiniDockFrameWnd* frame = GetFloatingFrame()) frame->ShowWindow(SW_HIDE);
  if (m_hWnd) ShowWindow(SW_HIDE);
  // Hidden inside a hidden frame the bar hears no hide of its own: forget the lines here.
  Reset();
}

// Chart and lines are copied before Hide, because Reset clears both. IsHiddenWith later compares
// against these copies.
void CInspectBar::HideByUser() {
  const CWnd* chart = m_pChart;
  std::vector<CInspectLine> lines = m_lines;
  Hide();
  m_hiddenChart = chart;
  m_hiddenLines = std::move(lines);
}

// Tells whether this is the same content the user closed. Only label and value count, so a changed
// mark or colour alone still matches. The remembered chart pointer is compared, never followed.
BOOL CInspectBar::IsHiddenWith(const CWnd* pChart, const std::vector<CInspectLine>& lines) const {
  if (pChart == nullptr || pChart != m_hiddenChart || lines.size() != m_hiddenLines.size()) return FALSE;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].label != m_hiddenLines[i].label || lines[i].value != m_hiddenLines[i].value) return FALSE;
  return TRUE;
}

// lParam carries a window handle; the bar stays only if it is the window of the chart being shown.
LRESULT CInspectBar::OnToolChanged(WPARAM, LPARAM lParam) {
  if (!m_pChart || reinterpret_cast<HWND>(lParam) != m_pChart->m_hWnd) Hide();
  return 0;
}

LRESULT CInspectBar::OnDisplayChanged(WPARAM, LPARAM) {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  return 0;
}

// The argument is ignored; CInspectFrame::OnClose comes through here when the user closes the
// window.
void CMainFrame::CloseInspectorBar(int) { m_wndInspectBar.Hide(); }
