/*
 * Lays out and paints the base list inside a module's frame. The overrides supply the header band,
 * the row area, the scroll bar's place, the column gaps and the sample texts, while DrawList draws
 * the list with them. OnDraw paints through a memory device context; DrawBackground paints
 * straight to the one it is given and adds the scroll bar itself. Both fill the background first
 * and draw the frame last, so that its lines lie over the list.
 */
#include "miratholm/tick/hk/CTickTSHKModuleWnd.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickTSHKModuleWnd, VURBaseWnd)

BEGIN_MESSAGE_MAP(CTickTSHKModuleWnd, VURBaseWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(0x607, OnToolBroadcast)
END_MESSAGE_MAP()

namespace {
void Deflate(RECT* r, int n) { r->left += n, r->top += n, r->right -= n, r->bottom -= n; }
// Rectangles that merely touch do not count as meeting. On false, out may have its edges the wrong
// way round.
bool Intersect(RECT* out, const RECT& a, const RECT& b) {
  *out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out->left < out->right && out->top < out->bottom;
}
constexpr UINT kStrLabel = 42150;
constexpr int kMarksMax = 12;
}  // namespace

// These four codes are the ones GetColumnTitle has sample texts for; another code would be sized
// by "--".
CTickTSHKModuleWnd::CTickTSHKModuleWnd() { SetColumns(0, {47, 48, 51, 52}); }

CString CTickTSHKModuleWnd::ShortTime(const CString& text) {
  if (text.GetLength() == 8 && text[2] == ':' && text[5] == ':') return text.Left(5);
  return text;
}

// The base class is named so that the call does not come back to this override.
CString CTickTSHKModuleWnd::TimeText(int v) { return ShortTime(VURBaseWnd::TimeText(v)); }

CString CTickTSHKModuleWnd::GetColumnTitle(int code) {
  switch (code) {
    case 47: return "12:58";
    case 48: return "99.99";
    case 51: return "99.9K";
    case 52: return "99.99M";
    default: return "--";
  }
}

// Shares the width the columns leave among the gaps: 200 pixels with 140 used by four columns give
// 60 / 3 = 20. Columns wider than the area give a negative share, which is raised to 1. The test
// of count keeps the divisor above zero.
int CTickTSHKModuleWnd::GetColumnGap(int left, int right, int count) {
  if (count < 2) return 1;
  int sum = 0;
  for (int w : m_columnWidths) sum += w;
  return std::clamp((right - left - sum) / (count - 1), 1, 70);
}

RECT CTickTSHKModuleWnd::GetHeaderRect(CDC* dc, BOOL scroll) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  rc.left += 3, rc.top += 3, rc.right -= 3;
  // Without a device context the font cannot be measured, so the stored header height is used.
  rc.bottom = rc.top + std::max(0, dc ? GetFontHeight(dc, 0, FALSE, FALSE) + 1 : m_headerHeight);
  if (scroll) rc.right -= 18;
  return rc;
}

RECT CTickTSHKModuleWnd::GetRowsRect(CDC* dc, BOOL scroll) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  Deflate(&rc, 1);
  // The rows hang on the header's bottom edge, so both must be worked out with the same dc and
  // scroll flag.
  rc.top = GetHeaderRect(dc, scroll).bottom;
  if (scroll) rc.right -= 18;
  // A window too low for the header gets an empty row area, not an inverted one.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// In a client area 200 wide the bar spans 183 to 199, while rows making room for it end at 181,
// which leaves 2 pixels between.
RECT CTickTSHKModuleWnd::GetScrollBarRect(CDC*) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  rc.top += 1, rc.right -= 1, rc.bottom -= 1;
  rc.left = rc.right - 16;
  return rc;
}

void CTickTSHKModuleWnd::DrawHeader(CDC* dc, const RECT& header, const int*, int, const int*) {
  CFontRef* text = GetPaneFont(0, FALSE);
  if (!text) return;
  const int mode = dc->SetBkMode(TRANSPARENT);
  // The scheme is used untested here, so a caller must have checked it, as OnDraw and
  // DrawBackground do before drawing the list.
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(21));
  int labelRight = header.left;
  {
    CFontSelector fs(dc, text->GetFont());
    const CString label = [] {
      CString s;
      s.LoadString(kStrLabel);
      return s;
    }();
    RECT r = header;
    dc->DrawText(label, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Measured while the label's font is still selected, otherwise the marks would start at a
    // place that belongs to another font.
    labelRight = header.left + dc->GetTextExtent(label).cx;
  }
  CStockKey* key = GetStockKey();
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (key && digit) {
    CString marks;
    key->GetFieldString(SF_TICKMARKS, marks);
    // A longer text keeps its end, so the last 12 marks remain.
    if (marks.GetLength() > kMarksMax) marks = marks.Right(kMarksMax);
    RECT r = header;
    // Limited to the right edge, so a long label leaves the marks an empty rectangle.
    r.left = std::min(static_cast<int>(header.right), labelRight + 3);
    DrawTrendMarks(dc, digit, r, marks, m_pScheme->GetColor(21), m_pScheme->GetColor(28), m_pScheme->GetColor(29));
  }
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
}

// Draws one open path: up the left side, along the top and down the right side, with no line at
// the bottom. Changing the pen keeps the current position. The old pen goes back in before the two
// local pens are destroyed, as a selected pen must not be deleted.
void CTickTSHKModuleWnd::DrawFrame(CDC* dc, const RECT& rc) {
  if (!m_pScheme) return;
  const COLORREF c = m_pScheme->GetColor(70);
  CPen thin(PS_SOLID, 1, c), thick(PS_SOLID, 2, c);
  CPen* old = dc->SelectObject(&thick);
  dc->MoveTo(rc.left, rc.bottom);
  dc->LineTo(rc.left, rc.top);
  dc->SelectObject(&thin);
  dc->LineTo(rc.right, rc.top);
  dc->SelectObject(&thick);
  dc->LineTo(rc.right, rc.bottom);
  dc->SelectObject(old);
}

void CTickTSHKModuleWnd::OnDraw(CDC* dc) {
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    if (m_pScheme) target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (!IsPaneReady() || !m_pScheme) return;
    RECT client, inner, meet;
    GetClientRect(&client);
    inner = client;
    Deflate(&inner, 1);
    // A repaint that touches only the outermost pixel skips the list and draws just the frame.
    if (Intersect(&meet, inner, box)) DrawList(target, inner);
    DrawFrame(target, client);
  });
}

void CTickTSHKModuleWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (IsPaneReady()) {
    DrawList(dc, client);
    DrawFrame(dc, client);
  }
  const RECT rows = GetRowsRect(dc, TRUE);
  if (rows.bottom - rows.top >= m_rowHeight && NeedsScrollBar(dc)) {
    const RECT bar = GetScrollBarRect(dc);
    const int left = std::max(static_cast<int>(bar.left), static_cast<int>(client.right - 16));
    // The bar draws from its own origin, so the viewport is moved to its place, in device units
    // and therefore times scale. With a client width of 200 and a scale of 1, bar.left is 183 and
    // the offset used is 184.
    const POINT old = dc->OffsetViewportOrg(scale * left, scale * bar.top);
    m_scrollBar.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

void CTickTSHKModuleWnd::RepaintNow() {
  if (!m_hWnd) return;
  Invalidate(TRUE);
  UpdateWindow();
}

void CTickTSHKModuleWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickTSHKModuleWnd::OnLButtonDown(UINT, CPoint) {
  // No tool is ever routed here: the click lets go of the tool on the hosting pane's chart;
  // without a hosting tick pane it is dropped.
  if (!CTickNoToolChildWnd::ReleaseHostChartTool(this)) return;
  // Hands the current message to the default window procedure, not to the base list's handler.
  Default();
}
