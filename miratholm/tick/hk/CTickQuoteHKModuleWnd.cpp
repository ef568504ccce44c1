/*
 * Turns the quote table's bar values into a ratio bar with two percentages and decides which data
 * notifications reload or repaint them. NotifyEffects maps a notification to flags,
 * OnHalpDataNotify carries the flags out, and a later paint goes from OnDraw or DrawBackground
 * into DrawContent. There DrawRatioBand must run before DrawRatioRow, because it fills m_left and
 * m_right, which the row measures and draws. RefreshPendingRatio reads the same two texts to
 * decide whether another paint is due, so painting changes state as well as pixels.
 */
#include "miratholm/tick/hk/CTickQuoteHKModuleWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickQuoteHKModuleWnd, CTickQuoteWnd)

BEGIN_MESSAGE_MAP(CTickQuoteHKModuleWnd, CTickQuoteWnd)
  ON_MESSAGE(0x607, OnToolBroadcast)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kHKStock = 16;
// The string table's bid-side and ask-side words of the trade-side ratio.
constexpr UINT kStrInner = 39110, kStrOuter = 39111;

// The strict comparisons make rectangles that are empty or share just an edge count as not
// meeting. With content {3, 3, 197, 57} and a paint box {0, 0, 200, 2}, the horizontal test passes
// but 3 < 2 fails, so the content is skipped.
bool Meets(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

void CTickQuoteHKModuleWnd::RefreshPendingRatio() {
  if (!m_hWnd) return;
  // Tests the texts the last paint left behind, so it is the paint itself that ends the repeated
  // repaints: once DrawRatioBand has stored something like "43.20%", further timer calls do
  // nothing.
  if (m_left == "0.00%" || m_left == "100.00%" || (m_left.IsEmpty() && m_right.IsEmpty())) {
    Invalidate();
    UpdateWindow();
  }
}

void CTickQuoteHKModuleWnd::OnSymbolChanged() {
  // Only the table's tick-table, info-data and bar-value work; its layout is not used here.
  if (GetStockKey()) {
    RequestInfoData();
    RequestDetailTicks();
    LoadDealerQuotes();
    RefillBarValues(true);
  }
  // Runs without a key as well, so that the content of a symbol just removed is painted over.
  if (m_hWnd) Invalidate();
}

int CTickQuoteHKModuleWnd::NotifyEffects(CStockKey* key, WPARAM kind, LPARAM data, BOOL mine) {
  if (!key) return 0;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  const int type = key->GetSymbolType();
  const bool table9 = type == 12 || type == 27;
  // The symbol types whose quote table follows a tick table of its own (5 or 9).
  const bool ticks = (type >= 2 && type <= 4) || type == 11 || type == 15 || table9;
  switch (kind) {
    case HALPS_EXCHCHANGE: case HALPS_EXCHSYMBOLCHANGE: return mine ? kInfo | kRequest : 0;
    case HALPS_SUNRISE:
      return CTickNoToolChildWnd::NotifyConcerns(key, data) ? kInfo | kRefill | kRebuild | kRepaint : 0;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      if (!CTickNoToolChildWnd::NotifyConcerns(key, data)) return 0;
      // The count lies at offset 20, straight after the symbol text, and the 16-bit series numbers
      // follow from offset 24. The clamp keeps a negative or oversized count from driving the loop
      // beyond the series a record can hold. NotifyConcerns has already refused null data, so rec
      // can be read here.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool ratio = n == 0, dealers = false;
      for (int i = 0; i < n; ++i) {
        const int s = rec->GetInt16(24 + 2 * i);
        ratio = ratio || s == HALP_SERIES_TICK;
        dealers = dealers || s == HALP_SERIES_BROKER;
      }
      // A count of 0 is taken as a deal. For type 12 with the tick and broker series the result is
      // kRefill | kRebuild | kRepaint, or 2 + 4 + 8 = 14; for a Hong Kong stock, type 16, the same
      // record gives just kRefill, 2.
      int e = ratio ? kRefill : 0;
      if (!ticks) return e;
      if (table9 && dealers) e |= kRebuild;
      return ratio || dealers ? e | kRepaint : e;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!CTickNoToolChildWnd::NotifyConcerns(key, data)) return 0;
      // This kind carries a single 16-bit series number at offset 20, where the tick kinds above
      // hold their 32-bit count.
      const int s = rec->GetInt16(20);
      if (s == HALP_SERIES_TICK) return kRefill | kRepaint;
      if (s == HALP_SERIES_BROKER) return table9 ? kRebuild | kRepaint : kRepaint;
      return 0;
    }
    case HALPS_INFOCHANGE: {
      // Here data points at a bare 16-bit number with no symbol text, so NotifyConcerns cannot be
      // used: mine tells whose notice it is, and null has to be checked separately.
      if (!mine || !data) return 0;
      const int info = *reinterpret_cast<const int16_t*>(data);
      return (info == 1 && type == 12) || (info == 5 && type == 27) ? kRebuild | kRepaint : 0;
    }
    default: return 0;
  }
}

void CTickQuoteHKModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  // A Hong Kong stock's deal notices refill the ratio values but leave the picture until its
  // deal list changes, the page's timer repaints or anything else invalidates it.
  if (!FindOwnerTickPane()) return;
  const int e = NotifyEffects(GetStockKey(), kind, data, mine);
  if (e & kInfo) RequestInfoData();
  if (e & kRequest) RequestDetailTicks();
  if (e & kRefill) RefillBarValues(true);
  if (e & kRebuild) LoadDealerQuotes();
  // Comes after the reloads so that the flags' data work is started before the paint is asked for;
  // Invalidate just marks the window, and the drawing follows with a later WM_PAINT.
  if ((e & kRepaint) && m_hWnd) Invalidate();
}

void CTickQuoteHKModuleWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // Goes straight to CWnd's handler, past CTickQuoteWnd, so a click here does not get whatever
  // handling the table class has.
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CWnd::OnLButtonDown(flags, pt);
}

void CTickQuoteHKModuleWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickQuoteHKModuleWnd::DrawAll(CDC* dc, const RECT& area) {
  if (dc) DrawContent(dc, area);
}

CString CTickQuoteHKModuleWnd::FitLabelText(const CString& text, int box, int width, int sample) {
  // With a sample of 30 and a text 50 wide, a box of 20 gives "...", while a box of 35 keeps the
  // text and leaves the cutting to DrawText. A text that fits its box is returned whole even when
  // the box is narrower than the sample.
  return box < width && box < sample ? CString("...") : text;
}

BOOL CTickQuoteHKModuleWnd::DrawRatioBand(CDC* dc, CStockKey* key, const RECT& band) {
  CFontRef* digit = GetPaneFont(1, FALSE);
  CFontRef* text = GetPaneFont(0, FALSE);
  if (!GetTickModeData() || !digit || !text) return FALSE;
  RECT client;
  GetClientRect(&client);
  // Leaves before the texts are emptied, so a window too low for the band keeps the texts of its
  // last successful paint.
  if (client.bottom < band.bottom + 1) return FALSE;
  m_left.Empty();
  m_right.Empty();
  // Without real-time rights on its exchange the symbol shows no ratio at all, not even an
  // empty bar.
  IPaintHost* host = GetPaintHost();
  // TRUE rather than FALSE lets DrawContent go on to the row, which then shows its labels beside
  // two empty values.
  if (key->GetExchID() == 7 && host && !host->IsRealTimeExchange(7)) return TRUE;
  // The shared drawer works the texts out from field 80 (an empty rectangle draws nothing), then
  // draws the bar from the four values; before the first deal the bar is empty and the texts too.
  const int n = static_cast<int>(m_barValues.size());
  DrawVolumeRatioBar(dc, m_pScheme, RECT{0, 0, 0, 0}, key, digit, &m_left, &m_right, m_barValues.data(), n);
  // For a band starting at 3 and a font height of 14 the bar runs from 5 to 17, which leaves a gap
  // above it and above the row below.
  RECT bar{band.left, band.top + 2, band.right, band.top + text->GetHeight()};
  DrawVolumeRatioBar(dc, m_pScheme, bar, key, digit, nullptr, nullptr, m_barValues.data(), n);
  return TRUE;
}

BOOL CTickQuoteHKModuleWnd::DrawContent(CDC* dc, const RECT& rc) {
  CStockKey* key = GetStockKey();
  if (!key || key->GetSymbolType() != kHKStock || !m_pScheme) return FALSE;
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!text || !digit) return FALSE;
  const int h = std::max(GetFontHeight(dc, 0, FALSE, FALSE), GetFontHeight(dc, 1, FALSE, FALSE)) + 1;
  // Attribute 7 "V1" = 1 leaves the band out; the row then starts at the top.
  CString attr;
  int top = rc.top;
  if (GetExtAttrV1(7, key, attr) != 1) {
    if (rc.top + h > rc.bottom) return FALSE;
    // A failed band stops the row too, so percentages are not drawn from texts that this paint did
    // not work out.
    if (!DrawRatioBand(dc, key, RECT{rc.left, rc.top, rc.right, rc.top + h})) return FALSE;
    top = rc.top + h;
  }
  return DrawRatioRow(dc, RECT{rc.left, top, rc.right, rc.bottom}, h);
}

BOOL CTickQuoteHKModuleWnd::DrawRatioRow(CDC* dc, const RECT& rc, int h) {
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  RECT client;
  GetClientRect(&client);
  const int top = rc.top, bottom = std::min<int>(top + h + 1, client.bottom);
  if (bottom <= top) return FALSE;
  dc->SetBkMode(TRANSPARENT);
  CString l1, l2;
  l1.LoadString(kStrInner);
  l2.LoadString(kStrOuter);
  const int w9 = GetTextWidth(dc, 1, "9", FALSE);
  const int right = std::min<int>(rc.right, client.right), half = (client.right - client.left) / 2;
  const int labelSample = GetTextWidth(dc, 0, ACP("國..."), FALSE), digitSample = GetTextWidth(dc, 1, "9...", FALSE);
  // Changes the string itself, so m_left, m_right and the stored labels hold what was really
  // drawn, "..." included. The widths used for the layout are therefore measured before the text
  // concerned is fitted.
  auto fit = [&](CString& s, const RECT& box, int style) {
    s = FitLabelText(s, box.right - box.left, GetTextWidth(dc, style, s, FALSE), style == 0 ? labelSample : digitSample);
  };
  const int wp = std::max(GetTextWidth(dc, 1, m_left, FALSE), GetTextWidth(dc, 1, m_right, FALSE));
  // The left pair is packed from the left edge. With rc.left 3, a label 24 wide, w9 = 6 and wp =
  // 36, the label box is 3 to 29 and the value box 29 to 74. Using the wider of both percentages
  // for wp keeps the box width steady when the two sides differ in length.
  RECT r1{rc.left, top, std::min<int>(right, rc.left + GetTextWidth(dc, 0, l1, FALSE) + w9 / 3), bottom};
  RECT v1{r1.right, top, std::min<int>(right, r1.right + w9 * 3 / 2 + wp), bottom};
  const UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  dc->SetTextColor(m_pScheme->GetColor(29));
  {
    CFontSelector f(dc, text->GetFont());
    fit(l1, r1, 0);
    dc->DrawText(l1, &r1, fmt | DT_LEFT);
  }
  {
    CFontSelector f(dc, digit->GetFont());
    fit(m_left, v1, 1);
    dc->DrawText(m_left, &v1, fmt | DT_CENTER);
  }
  dc->SetTextColor(m_pScheme->GetColor(28));
  const int w2 = GetTextWidth(dc, 1, m_right, FALSE), lw2 = GetTextWidth(dc, 0, l2, FALSE);
  // The right value hugs the right edge unless its label needs the room. With both w2 and lw2 at
  // 36 and 24, v1.right 74 and w9 6, a client 200 wide gives x = max(161, 130, 104) = 161. At 120
  // wide it gives max(81, 90, 104) = 104, so the label keeps its 24 pixels from 74 to 98 and the
  // value shrinks.
  const int x = std::max<int>(right - w2, std::max(lw2 + half + w9, lw2 + static_cast<int>(v1.right) + w9));
  RECT v2{x, top, right, bottom};
  {
    CFontSelector f(dc, digit->GetFont());
    fit(m_right, v2, 1);
    dc->DrawText(m_right, &v2, fmt | DT_LEFT);
  }
  RECT r2{std::max<int>(half, v1.right), top, std::min<int>(right, x - w9), bottom};
  {
    CFontSelector f(dc, text->GetFont());
    fit(l2, r2, 0);
    dc->DrawText(l2, &r2, fmt | DT_RIGHT);
  }
  m_labels[0] = l1;
  m_labels[1] = l2;
  return TRUE;
}

void CTickQuoteHKModuleWnd::OnDraw(CDC* dc) {
  // Before the pane is ready nothing reaches the window, not even the back buffer's copy.
  if (!m_pScheme || !dc || !IsPaneReady()) return;
  RECT client;
  GetClientRect(&client);
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    // A paint of the frame strip alone leaves the content, and the texts it works out, alone.
    const RECT content{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    if (Meets(content, box)) DrawContent(target, content);
    CTickNoToolChildWnd::DrawOpenFrame(target, m_pScheme, client);
  });
}

void CTickQuoteHKModuleWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (IsPaneReady() && GetStockKey()) {
    // The inset of 3 matches OnDraw's and keeps the content off the frame. There is no paint box
    // here, so the whole client area is drawn straight to dc.
    DrawContent(dc, RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
    CTickNoToolChildWnd::DrawOpenFrame(dc, m_pScheme, client);
  }
}
