// The intraday chart's four CDP lines: the levels the quote server keeps among the symbol's
// database items, drawn across the price area with a mark in the strip at its right edge, and a
// tip with the level's price and description over the mark.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpDBItem.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "platform/mfc/CBalloonHelp.h"
#include "platform/mfc/CDC.h"

namespace {
constexpr UINT kStrCdpFirst = 39139;  // 39139-39142 name the four levels
constexpr int kColCdpLine = 441;
constexpr int kColCdpMark = 442;
constexpr DWORD kCdpRetryMs = 2000;
}  // namespace

// Works from record 3 down to 0 and compares neighbours only, so equal levels with a different one
// between them stay apart. With all four equal, the texts grow to 3-2, then 3-2-1, then 3-2-1-0,
// and each longer text is copied back up the run. A second call on the same lines would append the
// texts again, so it needs freshly loaded ones.
void ShareCdpDescriptions(CTickCdpLine (&lines)[4]) {
  auto same = [&](int a, int b) { return lines[a].value == lines[b].value && lines[a].value != kTickNoValue; };
  // A run of equal levels shows one description: those of the run, the highest record first.
  auto join = [&](int hi, int lo) {
    lines[hi].desc = lines[hi].desc + "\n" + lines[lo].desc;
    lines[lo].desc = lines[hi].desc;
  };
  if (same(3, 2)) join(3, 2);
  if (same(2, 1)) {
    join(2, 1);
    if (same(3, 2)) lines[3].desc = lines[2].desc;
  }
  if (same(1, 0)) {
    join(1, 0);
    if (same(2, 1)) {
      lines[2].desc = lines[1].desc;
      if (same(3, 2)) lines[3].desc = lines[2].desc;
    }
  }
}

// Returns FALSE only without a key; TRUE does not mean that any level was found. Levels without a
// matching record keep the values of a fresh CTickCdpLine.
BOOL CTickChartWnd::LoadCdpLines(CStockKey* key) {
  for (CTickCdpLine& c : m_cdp) c = CTickCdpLine();
  if (!key) return FALSE;
  const int decimals = key->GetDecimalPt();
  double scale = 1;
  for (int i = 0; i < decimals && i < 9; ++i) scale *= 10;
  CString id;
  key->GetID(id);
  HalpDBItem* items = nullptr;
  int n = 0;
  // The server may not have the levels yet (its history still being made): asked again with a
  // later notice of the symbol.
  m_nCdpRetryAt = 0;
  if (!HalpGetDBItemsOfDay(id, HALP_DBITEM_CDP, GetCdpDay(), &items, &n)) {
    n = 0;
    // The error code must be read before another call can replace it. Any other failure leaves the
    // retry time at 0, which RetryCdpLines takes as nothing to ask for.
    if (GetLastError() == ERROR_NOT_READY) m_nCdpRetryAt = ::GetTickCount() + kCdpRetryMs;
  }
  CString names[4];
  for (int j = 0; j < 4; ++j) names[j].LoadString(kStrCdpFirst + j);
  for (int i = 0; i < n; ++i) {
    HalpDBInfo info;
    if (!HalpGetDBInfo(HALP_DBITEM_CDP, items[i].szName, &info)) continue;
    // The cast truncates, so the added half rounds to the nearest price unit: "12.34" with two
    // decimals gives 1234 even if the product comes out just below it.
    const int value = static_cast<int>(std::atof(items[i].szValue) * scale + 0.5);
    CString text;
    if (key->GetSymbolType() == 2) {
      char buf[32];
      // The value is taken as hundredths and printed without decimals: 1234567 becomes "12346".
      std::snprintf(buf, sizeof buf, "%.f", value * 0.01);
      text = buf;
    } else {
      key->GetPriceString(value, text, 1);
    }
    for (int j = 0; j < 4; ++j) {
      // The record's name, compared without case, decides its slot, so the order of the records is
      // free. A name that failed to load is skipped, as it would match a record with an empty
      // name.
      if (names[j].IsEmpty() || names[j].CompareNoCase(info.szName) != 0) continue;
      m_cdp[j].value = value;
      m_cdp[j].text = text;
      m_cdp[j].desc = info.szText;
      break;
    }
  }
  delete[] items;
  ShareCdpDescriptions(m_cdp);
  return TRUE;
}

void CTickChartWnd::DrawCDP(CDC* dc, CStockKey* key, const RECT& price, const RECT& strip) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !md || !md->GetShowCDP() || !scheme) return;
  int ys[4];
  for (int j = 0; j < 4; ++j)
    ys[j] = m_cdp[j].value == kTickNoValue ? kTickNoValue
                                            : DrawPriceLine(dc, price, m_cdp[j].value, scheme->GetColor(kColCdpLine), TRUE, CString());
  DrawCDPMarkers(dc, ys, strip);
}

void CTickChartWnd::DrawCDPMarkers(CDC* dc, const int ys[4], const RECT& strip) {
  // Cleared before the early return, so that HitTestCdp cannot hit marks left from an earlier
  // paint.
  for (CTickCdpLine& c : m_cdp) c.mark = RECT{0, 0, 0, 0};
  CColorScheme* scheme = GetColorScheme();
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!dc || !scheme || !digit) return;
  CFontSelector fs(dc, digit->GetFont());
  const SIZE star = digit->CalcTextSizeCached(dc, CString("*"));
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme->GetColor(kColCdpMark));
  for (int j = 0; j < 4; ++j) {
    if (ys[j] == kTickNoValue) continue;
    RECT& r = m_cdp[j].mark;
    r.left = strip.left;
    r.right = strip.left + star.cx;
    // The rectangle is two thirds of the text height, centred on the line: a height of 12 at y 100
    // gives 96 to 104. DT_NOCLIP lets the character reach beyond it.
    r.top = ys[j] - star.cy / 3;
    r.bottom = r.top + 2 * star.cy / 3;
    dc->DrawText(CString("*"), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
  }
  dc->RestoreDC(saved);
}

BOOL CTickChartWnd::RetryCdpLines(CStockKey* key) {
  CTickModeData* md = GetTickModeData();
  // The signed difference stays right when the tick count wraps: a retry time 5 ms before the
  // wrap, seen 5 ms after it, gives 10 and not a huge negative wait.
  if (!m_nCdpRetryAt || !md || !md->GetShowCDP() || static_cast<int>(::GetTickCount() - m_nCdpRetryAt) < 0) return FALSE;
  // Sets the next retry time itself if the server is still not ready.
  LoadCdpLines(key);
  for (const CTickCdpLine& c : m_cdp)
    if (c.value != kTickNoValue) return TRUE;
  return FALSE;
}

// Where marks overlap, the lowest index wins. Right and bottom edges are outside, and an empty
// rectangle is never hit.
int CTickChartWnd::HitTestCdp(POINT pt) const {
  CTickModeData* md = const_cast<CTickChartWnd*>(this)->GetTickModeData();
  if (!md || !md->GetShowCDP()) return -1;
  for (int j = 0; j < 4; ++j) {
    const RECT& r = m_cdp[j].mark;
    if (r.right > r.left && r.bottom > r.top && pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
      return j;
  }
  return -1;
}

CString CTickChartWnd::GetCdpTipText(int j) const {
  if (j < 0 || j > 3 || m_cdp[j].value == kTickNoValue) return CString();
  CString name;
  name.LoadString(kStrCdpFirst + j);
  return name + " " + m_cdp[j].text + "\n" + m_cdp[j].desc;
}

void CTickChartWnd::CloseHoverHelp() {
  if (!m_pHoverHelp) return;
  // The window goes before its object; the pointer is then nulled, so a repeated call does
  // nothing.
  if (m_pHoverHelp->GetSafeHwnd()) m_pHoverHelp->DestroyWindow();
  delete m_pHoverHelp;
  m_pHoverHelp = nullptr;
}

void CTickChartWnd::OnMouseMoveHoverHelp(int x, int y) {
  CTickModeData* md = GetTickModeData();
  if (!md || !md->GetShowCDP() || !m_hWnd) return;
  const int i = HitTestHotSpot(x, y);
  if (i < 0 || i > 3) {
    // Forgetting the spot lets the same mark bring a new balloon on the next entry; the present
    // one is not closed here.
    m_nHotSpot = -1;
    return;
  }
  if (i == m_nHotSpot) return;
  // Set before the balloon is created, so after a failure the next attempt waits until the mouse
  // has left this mark.
  m_nHotSpot = i;
  CloseHoverHelp();
  const CTickCdpLine& spot = m_cdp[i];
  CString title;
  title.LoadString(kStrCdpFirst + i);
  title += " " + spot.text;
  const RECT& r = spot.mark;
  try {
    m_pHoverHelp = new CBalloonHelp;
    m_pHoverHelp->SetBackgroundColor(::GetSysColor(COLOR_INFOBK));
    m_pHoverHelp->SetForegroundColor(::GetSysColor(COLOR_INFOTEXT));
    m_pHoverHelp->SetTimeout(2000);
    // A balloon that cannot be shown is no loss: the mouse brings another one.
    if (!m_pHoverHelp->Create(title, spot.desc, CPoint(r.left + 2, (r.top + r.bottom) / 2), 0, this, CString(), 2000,
                              nullptr))
      CloseHoverHelp();
  } catch (...) {
    // If the allocation itself threw, the pointer is still null from the earlier close, and this
    // call returns at once.
    CloseHoverHelp();
  }
}
