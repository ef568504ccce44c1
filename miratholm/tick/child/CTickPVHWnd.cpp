/*
 * Gathers the price-volume sessions that the chart and table windows show, and runs their shared
 * buttons, notices and painting. Deals of the day are folded into m_today and stored records go
 * into m_history; BuildDisplay joins them in m_display according to m_nFreq, and ApplyZoom merges
 * that down to the zoom's limit. Whoever changes the sessions must keep this order and then call
 * UpdateLayout and UpdateRange, through which the derived windows adjust their scroll bar and
 * scales. Symbol changes, showing, data notices and button commands enter this path at different
 * points, and painting ends in the derived DrawBody.
 */
#include "miratholm/tick/child/CTickPVHWnd.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/LayoutControls.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/common/text/DateUtil.h"

IMPLEMENT_DYNAMIC(CTickPVHWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickPVHWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_COMMAND_RANGE(kPVHCmdCoarser, kPVHCmdFreq2, OnButtonCommand)
  ON_MESSAGE(0x46e, OnListChange)
END_MESSAGE_MAP()

namespace {

// The cast through int keeps the value negative whatever the width of long; Missing compares the
// low 32 bits for the same reason.
constexpr long kPvNoValue = static_cast<long>(static_cast<int>(0x80000000u));
constexpr int kColBack = 20, kColText = 21, kColFrame = 70, kColGrid = 73, kColNotice = 120, kColLink = 550;
constexpr int kButtonSize = 16;
// The histogram folds the day's deals from a series of its own, so that letting it go on
// hide leaves the tick chart's deal series alone.
constexpr int kDealSeries = TS_PVDEALS;

bool Missing(long v) { return static_cast<int>(v) == static_cast<int>(kPvNoValue); }

}  // namespace

// The limits start as missing, so the first quote notice with real limits counts as a change and
// repaints.
CTickPVHWnd::CTickPVHWnd() : m_nLastUp(kPvNoValue), m_nLastDown(kPvNoValue) {}

CTickPVHWnd::~CTickPVHWnd() { delete m_pTips; }

// ---- Settings ----------------------------------------------------------------------------------

void CTickPVHWnd::LoadFreqSetting() {
  m_nFreq = 1;
  if (CTickModeData* md = GetTickModeData()) m_nFreq = md->GetPVHFreq();
}

void CTickPVHWnd::SaveFreqSetting() {
  if (CTickModeData* md = GetTickModeData()) md->SetPVHFreq(m_nFreq);
}

void CTickPVHWnd::LoadZoomSetting() {
  m_nZoom = 0;
  if (CTickModeData* md = GetTickModeData()) m_nZoom = md->GetPVHZoom();
}

void CTickPVHWnd::SaveZoomSetting() {
  if (CTickModeData* md = GetTickModeData()) md->SetPVHZoom(m_nZoom);
}

// ---- Sessions ----------------------------------------------------------------------------------

void CTickPVHWnd::ClearSessions() {
  m_today.RemoveAll();
  m_history.RemoveAll();
  m_nLastFolded = -1;
}

void CTickPVHWnd::ClearDisplay() { m_display.RemoveAll(); }

// Adds the deals after m_nLastFolded to m_today, or all of them again on restart, and returns TRUE
// if at least one went in. Deals without a usable price or volume are passed over and do not move
// m_nLastFolded themselves: if deal 3 is accepted and deal 4 has volume 0, the next call without
// restart looks at deal 4 again. A 0 from the session array ends the loop with that deal still
// unfolded.
BOOL CTickPVHWnd::FoldTicks(BOOL restart) {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  if (restart) {
    m_today.RemoveAll();
    m_nLastFolded = -1;
  }
  const int type = key->GetSymbolType();
  const int n = key->GetTickCurrentIndex(kDealSeries);
  BOOL folded = FALSE;
  for (int i = m_nLastFolded + 1; i < n; ++i) {
    const long price = key->GetTickField(kDealSeries, i, SF_PRICE);
    if (price <= 0 || Missing(price)) continue;
    double volume = 0.0;
    // Type 12 volumes are read as text and may have a fraction, which the long field used for the
    // other types cannot hold.
    if (type == 12) {
      CString text;
      if (Missing(key->GetTickFieldString(kDealSeries, i, SF_VOLUME, text, 0))) continue;
      volume = std::atof(text.GetString());
    } else {
      const long v = key->GetTickField(kDealSeries, i, SF_VOLUME);
      if (v <= 0 || Missing(v)) continue;
      volume = static_cast<double>(v);
    }
    const int r = type == 6 ? m_today.fnReplaceTick(price, volume, 0.0, 0.0)
                            : m_today.fnReplaceTickVerT(price, volume, 0.0, 0.0);
    if (r == 0) break;
    m_nLastFolded = i;
    folded = TRUE;
  }
  return folded;
}

long CTickPVHWnd::HistoryDate(CStockKey* key, int kind) { return key ? key->GetDBDataDate(kind, "") : 0; }

// Rebuilds m_history from one of the two stored sets: the day's set when its date matches the
// quote day, the older set when it does not. Without a usable date the history stays empty. A
// record holds price and volume, optionally followed by the upper and lower price; without those
// the session covers its single price.
void CTickPVHWnd::LoadHistory() {
  m_history.RemoveAll();
  CStockKey* key = GetStockKey();
  if (!key || !FindOwnerTickPane()) return;
  double scale = 1.0;
  for (int i = key->GetDecimalPt(); i > 0; --i) scale *= 10.0;
  BOOL missing = FALSE;
  if (!CheckHistoryDate(key, &missing)) return;
  const int kind = missing ? kPVHHistoryOlder : kPVHHistoryOfDay;
  const double unit = static_cast<double>(key->GetField(128));
  const int type = key->GetSymbolType();
  const int n = key->GetDBItemCount(kind, "");
  // Turns decimal text into the integer price used elsewhere. The 0.5 rounds, so with two decimals
  // "12.34" becomes 1234 even if the product lands just below it.
  auto toPrice = [scale](const CString& t) { return static_cast<long>(std::atof(t.GetString()) * scale + 0.5); };
  for (int i = 0; i < n; ++i) {
    const CStringArray* a = key->GetDBItemStringArrayAt(kind, i, "");
    if (!a || a->GetSize() < 2) continue;
    const long price = toPrice(a->GetAt(0));
    // A record with no unit size holds no shares it could be counted in.
    const double volume = unit > 0 && !Missing(static_cast<long>(unit)) ? std::atof(a->GetAt(1).GetString()) / unit : 0.0;
    if (price <= 0 || volume <= 0) continue;
    long upper = price, lower = price;
    if (a->GetSize() >= 4) {
      upper = toPrice(a->GetAt(2));
      lower = toPrice(a->GetAt(3));
    }
    const CSession session(price, upper, lower, volume, 0.0, 0.0);
    if ((type == 6 ? m_history.fnAddRange(session) : m_history.fnAddRangeVerT(session)) == 0) break;
  }
}

// Compares the quote's day with the date of the day's stored set. TRUE means both dates are known,
// and *missingToday then tells whether they differ. FALSE also leaves *missingToday FALSE, so
// callers must look at the return value first and not take that for a history that covers today.
BOOL CTickPVHWnd::CheckHistoryDate(CStockKey* key, BOOL* missingToday) {
  if (missingToday) *missingToday = FALSE;
  if (!key) return FALSE;
  // Field 3 is the quote's time; its local date is the quote day.
  const long t = key->GetField(SF_DATE);
  if (t < 0 || Missing(t)) return FALSE;
  const long day = LocalDateOfTime(t);
  HistoryDate(key, kPVHHistoryOlder);
  const long h = HistoryDate(key, kPVHHistoryOfDay);
  if (h <= 0) return FALSE;
  if (missingToday) *missingToday = day != h;
  return TRUE;
}

void CTickPVHWnd::RequestHistory(CStockKey* key) {
  key->UpdateDBData(kPVHHistoryOlder, "");
  key->UpdateDBData(kPVHHistoryOfDay, "");
}

// Makes the same choice as BuildDisplay, so a notice about new deals can be ignored while the
// display is not using them.
BOOL CTickPVHWnd::IncludesToday(CStockKey* key) {
  if (m_nFreq != 2) return TRUE;
  BOOL missing = FALSE;
  return !CheckHistoryDate(key, &missing) || missing;
}

void CTickPVHWnd::BuildDisplay(CStockKey* key) {
  m_display.RemoveAll();
  if (m_nFreq == 2) {
    m_display.fnAppendArray(m_history);
    BOOL missing = FALSE;
    // A history dated today already contains the day's deals; appending m_today as well would
    // count their volume twice.
    if (CheckHistoryDate(key, &missing) && !missing) return;
  }
  m_display.fnAppendArray(m_today);
}

// The limit doubles from level to level, starting with the coarsest. Level 0, meaning no level
// chosen, shares the 320 of level 6.
int CTickPVHWnd::GetZoomLimit(int level) {
  switch (level) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 40;
    case 4: return 80;
    case 5: return 160;
    default: return 320;
  }
}

// Finds the first level that shows the display without merging: 35 sessions give level 3, whose
// limit is 40. The result 7 means even 320 is too few; OnZoomCommand brings it back to at most 6.
int CTickPVHWnd::GetMaxUsefulZoom() const {
  for (int level = 1; level <= 6; ++level)
    if (GetZoomLimit(level) >= m_display.GetSize()) return level;
  return 7;
}

// Can only merge sessions, never split them, so going to a finer level needs a fresh BuildDisplay
// first. The sort by volume has to follow the merge, because merging changes the volumes being
// ranked. A reset also stores level 0 in the settings.
int CTickPVHWnd::ApplyZoom(BOOL reset) {
  if (reset) {
    m_nZoom = 0;
    SaveZoomSetting();
  }
  const int limit = GetZoomLimit(m_nZoom);
  int size = m_display.GetSize();
  if (size > limit) size = m_display.fnShrink(limit);
  if (m_bPriceOrder) return size;
  return m_display.fnSortByVolumeEx();
}

// ---- Reading -----------------------------------------------------------------------------------

CString CTickPVHWnd::PriceText(long price) {
  CString text;
  if (CStockKey* key = GetStockKey()) key->GetPriceString(static_cast<int>(price), text);
  return text;
}

CString CTickPVHWnd::VolumeText(double volume) {
  CString text;
  CStockKey* key = GetStockKey();
  if (!key) return text;
  CString id;
  key->GetID(id);
  FormatQuoteFieldValue(id, key->GetSymbolType(), key->GetSubType(), &text, volume, SF_VOLUME,
                        static_cast<int>(key->GetField(13)), static_cast<int>(key->GetField(128)), nullptr, 0);
  return text;
}

// FALSE for an index without a session is what ends the measuring loop in the table window, so it
// must not be replaced by empty texts.
BOOL CTickPVHWnd::GetSessionTexts(int index, CString* price, CString* volume) {
  if (!GetStockKey()) return FALSE;
  const CSession* s = m_display.fnGetSession(index, OrderArg());
  if (!s) return FALSE;
  if (price) *price = PriceText(s->m_price);
  if (volume) *volume = VolumeText(s->m_volume);
  return TRUE;
}

long CTickPVHWnd::GetLastPrice() {
  CStockKey* key = GetStockKey();
  if (!key) return -1;
  const long v = key->GetField(SF_PRICE);
  return v == 0 || Missing(v) ? -1 : v;
}

// The column cut off here is the 16-pixel button plus a small gap. A client width of 200 gives the
// table 2 to 198, or 2 to 180 without the column, while the buttons stand at 182 to 198.
RECT CTickPVHWnd::GetContentRect(CDC*, BOOL buttonColumn) {
  RECT r = {};
  if (!m_hWnd) return r;
  GetClientRect(&r);
  const bool chart = m_bChart;
  r.top += 1;
  r.bottom -= 1;
  r.right -= 2;
  r.left += chart ? 1 : 2;
  if (buttonColumn) r.right -= chart ? 19 : 18;
  return r;
}

// Kinds 3 and 8 carry plain symbol text, kinds 4, 5 and 6 a record, so the payload must not be
// read before the kind is known. Kind 6 names one series at offset 20. Kinds 4 and 5 hold a count
// there and the series numbers from offset 24 on, two bytes each; a count of 0 applies to any
// series.
BOOL CTickPVHWnd::ConcernsSymbol(int kind, const void* payload) {
  CStockKey* key = GetStockKey();
  if (!key || !payload) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(payload);
  const bool textOnly = kind == 3 || kind == 8;
  if (kind != 3 && kind != 8 && kind != 4 && kind != 5 && kind != 6) return FALSE;
  const CString sym(textOnly ? reinterpret_cast<const char*>(payload) : rec->Symbol());
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  if (textOnly) return TRUE;
  if (kind == 6) return rec->GetInt16(20) == kDealSeries;
  const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
  if (n == 0) return TRUE;
  for (int i = 0; i < n; ++i)
    if (rec->GetInt16(24 + 2 * i) == kDealSeries) return TRUE;
  return FALSE;
}

BOOL CTickPVHWnd::IsSupported() {
  CStockKey* key = GetStockKey();
  if (!key || !FindOwnerTickPane()) return FALSE;
  const int t = key->GetSymbolType();
  return (t >= 1 && t <= 4) || t == 6 || t == 7 || (t >= 9 && t <= 20) || t == 26 || t == 27;
}

void CTickPVHWnd::SyncFreqButtons() {
  if (m_hWnd) {
    RECT r1 = GetButtonRect(kPVHCmdFreq1), r2 = GetButtonRect(kPVHCmdFreq2);
    InvalidateRect(&r1, FALSE);
    InvalidateRect(&r2, FALSE);
  }
}

void CTickPVHWnd::GetControlRects(RECT* p7605, RECT* p7604, RECT* p7603, RECT* p7602, RECT* p7601, RECT* pScroll) {
  RECT* out[5] = {p7601, p7602, p7603, p7604, p7605};
  for (int i = 0; i < 5; ++i)
    if (out[i]) *out[i] = m_btn[i];
  if (pScroll) *pScroll = RECT{};
}

RECT CTickPVHWnd::GetButtonRect(UINT id) const {
  if (id < kPVHCmdCoarser || id > kPVHCmdFreq2) return RECT{};
  return m_btn[id - kPVHCmdCoarser];
}

// Stacks the buttons upward from the bottom, and the scroll bar gets the rest if at least 20
// pixels remain. A height of 120 fits all five and leaves 40 for the bar. A height of 60 fits the
// lowest three, and the remaining 12 are too few for another button or the bar. Empty rectangles
// mark what has no room, and painting, tips and clicks all skip them.
void CTickPVHWnd::StackButtonColumn(RECT c, RECT* scroll) {
  RECT col = {c.right - kButtonSize, c.top, c.right, c.bottom};
  int bottom = col.bottom;
  for (int i = 4; i >= 0; --i) {  // 7605 lowest
    if (bottom - col.top > 15) {
      m_btn[i] = RECT{col.left, bottom - kButtonSize, col.right, bottom};
      bottom -= kButtonSize;
    } else {
      m_btn[i] = RECT{};
    }
  }
  if (scroll) *scroll = bottom - col.top >= 20 ? RECT{col.left, col.top, col.right, bottom} : RECT{};
  UpdateButtonTips();
}

void CTickPVHWnd::UpdateButtonTips() {
  if (!m_pTips || !m_pTips->m_hWnd) return;
  for (int i = 0; i < 5; ++i) {
    const UINT id = kPVHCmdCoarser + static_cast<UINT>(i);
    m_pTips->DelTool(this, id);
    if (m_btn[i].right <= m_btn[i].left) continue;
    CString tip;
    tip.LoadString(43650 + static_cast<UINT>(i));
    m_pTips->AddRectTool(this, tip, CRect(m_btn[i]), id);
  }
}

// Must delete the same ids DrawRow hands out, from 100 upward. The count is cleared even without a
// tip window, so numbering starts afresh.
void CTickPVHWnd::ClearRowTips(CWnd* owner, CToolTipCtrl& tip, int& count) {
  if (tip.m_hWnd)
    for (int i = 0; i < count; ++i) tip.DelTool(owner, static_cast<UINT>(100 + i));
  count = 0;
}

void CTickPVHWnd::DrawButtons(CDC* dc) {
  if (!m_pScheme) return;
  static const char* const kGlyph[5] = {"-", "+", "=", "1", "2"};
  CFontRef* font = GetPaneFont(1, TRUE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF back = m_pScheme->GetColor(kColBack), text = m_pScheme->GetColor(kColText);
  const COLORREF frame = m_pScheme->GetColor(kColFrame), down = m_pScheme->GetColor(kColGrid);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(text);
  for (int i = 0; i < 5; ++i) {
    RECT r = m_btn[i];
    if (r.right <= r.left) continue;
    const bool checked = IsFreqChecked(kPVHCmdCoarser + static_cast<UINT>(i));
    dc->FillSolidRect(&r, checked ? down : back);
    CBrush br(frame);
    dc->FrameRect(&r, &br);
    dc->DrawText(kGlyph[i], &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

// ---- Commands ----------------------------------------------------------------------------------

void CTickPVHWnd::MarkDocModified(int level) {
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->MarkModified(level);
}

void CTickPVHWnd::FocusPane() {
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && pane->m_hWnd) pane->SetFocus();
}

// Coarser and finer step from the current level, or from the level that just fits the display when
// none is chosen: with 35 sessions that is 3, so coarser gives 2 and finer 4. At either end
// nothing changes but the focus. A reset at level 0 keeps the sessions and scrolls back to the
// last price.
void CTickPVHWnd::OnZoomCommand(UINT id) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!pane) return;
  const int s0 = m_display.GetSize();
  int old = m_nZoom, now = 0;
  if (id == kPVHCmdCoarser || id == kPVHCmdFiner) {
    if (old == 0) old = m_nZoom = GetMaxUsefulZoom();
    now = id == kPVHCmdCoarser ? std::max(1, old - 1) : std::min(6, old + 1);
    if (now == old) {
      FocusPane();
      return;
    }
  }
  m_nZoom = now;
  if (id != kPVHCmdReset || old != 0) MarkDocModified(1);
  if (id == kPVHCmdReset && old == 0) {
    UpdateLayout(TRUE);
    UpdateRange();
    if (m_hWnd) Invalidate();
    SaveZoomSetting();
  } else if (CStockKey* key = GetStockKey()) {
    BuildDisplay(key);
    ApplyZoom(FALSE);
    // A step that leaves the number of sessions unchanged is undone: 35 sessions look the same at
    // levels 3 and 4, and staying at 3 lets the next coarser step take effect at once.
    if (m_display.GetSize() == s0) m_nZoom = old;
    UpdateLayout(TRUE);
    UpdateRange();
    if (m_display.GetSize() != s0 && m_hWnd) Invalidate();
    SaveZoomSetting();
  }
  FocusPane();
}

void CTickPVHWnd::OnFreqCommand(UINT id) {
  const int freq = id == kPVHCmdFreq2 ? 2 : 1;
  if (freq != m_nFreq && FindOwnerTickPane()) {
    MarkDocModified(1);
    m_nFreq = freq;
    SaveFreqSetting();
    if (CStockKey* key = GetStockKey()) {
      BuildDisplay(key);
      // The number of sessions can differ widely between the two ranges, so the zoom starts again
      // at 0.
      ApplyZoom(TRUE);
      UpdateLayout(TRUE);
      UpdateRange();
      if (m_hWnd) Invalidate();
    }
  }
  SyncFreqButtons();
  FocusPane();
}

void CTickPVHWnd::OnButtonCommand(UINT id) {
  if (id >= kPVHCmdFreq1) OnFreqCommand(id);
  else OnZoomCommand(id);
}

// The buttons are painted, not child windows, so clicks are matched against m_btn here. The index
// added to kPVHCmdCoarser gives the command, which ties the order of m_btn to the command ids.
void CTickPVHWnd::OnLButtonDown(UINT, CPoint pt) {
  for (int i = 0; i < 5; ++i) {
    if (pt.x >= m_btn[i].left && pt.x < m_btn[i].right && pt.y >= m_btn[i].top && pt.y < m_btn[i].bottom) {
      OnButtonCommand(kPVHCmdCoarser + static_cast<UINT>(i));
      return;
    }
  }
  FocusPane();
}

// ---- Notices -----------------------------------------------------------------------------------

void CTickPVHWnd::DrawNotSupportedNotice(CDC* dc, RECT clip) {
  CTickModeData* md = GetTickModeData();
  if (!dc || !md || !m_pScheme) return;
  CString text, kindName;
  text.LoadString(39112);
  kindName.LoadString(m_bChart ? 39055 : 39054);
  text += kindName;
  CFontRef* font = md->GetLargerFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kColNotice));
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kColBack));
  dc->ExtTextOut(clip.left, clip.top, ETO_CLIPPED | ETO_OPAQUE, &clip, text, nullptr);
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldText);
}

// TRUE tells PaintContent that a notice has taken the place of the content; FALSE lets the body be
// drawn. The title is loaded by the window's control id, so that id must follow the order of the
// kind-name strings. Exits after the DC has been changed go through done, which restores it.
BOOL CTickPVHWnd::DrawQuoteStatusNotice(CDC* dc, RECT rc) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!dc || !key || !md || !m_pScheme || !pane) return FALSE;
  const int exch = key->GetExchID();
  const int st = static_cast<int>(key->GetField(714));
  const BOOL trading = CExchAuthUtil::IsInTradingTime(static_cast<int>(key->GetField(5)));
  CString title, text;
  title.LoadString(kStrTickKindNameBase + static_cast<UINT>(GetDlgCtrlID()));
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kColText));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  auto done = [&](BOOL drawn) {
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    return drawn;
  };
  if (CExchAuthUtil::IsEOD(exch, st) && trading) {
    // End-of-day data: without the companion program's bridge the window shows its content.
    const CTickCompanionLink& link = CompanionLink();
    if (!link.HasBridge()) return done(FALSE);
    text.LoadString(64614);
    text = title + text;
    if (!link.tradeSwitch || !link.tradeSwitch() || (link.checkEod && link.checkEod(exch))) {
      DeleteLink();
      dc->DrawText(text, &rc, format);
      return done(TRUE);
    }
    // The notice above the centre line, and for US stocks the link into the companion below it.
    const CSize size = dc->GetTextExtent(text);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
    RECT above = {cx - w / 2, cy - h / 2 - h, cx + w / 2, cy};
    dc->DrawText(text, &above, format);
    if (exch != 12) {
      DeleteLink();
      return done(TRUE);
    }
    CString label;
    label.LoadString(64619);
    // The link is a child window that outlives the paint, so it is created once and then just
    // updated and moved. If creation fails, the notice stands without it.
    if (!m_pLink) {
      m_pLink = new CLinkLabel;
      m_pLink->m_bLinkMode = TRUE;
      if (!m_pLink->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kMsgLinkLabelClicked)) {
        DeleteLink();
        return done(TRUE);
      }
    }
    m_pLink->SetText(label);
    if (font) m_pLink->SetFont(font->GetFont(), FALSE);
    m_pLink->SetBackColor(m_pScheme->GetColor(kColBack));
    m_pLink->SetTextColor(m_pScheme->GetColor(kColText));
    m_pLink->SetLinkColor(m_pScheme->GetColor(kColLink));
    const CSize ls = dc->GetTextExtent(label);
    const int w2 = static_cast<int>(ls.cx), h2 = static_cast<int>(ls.cy);
    m_pLink->MoveWindow(cx - w2 / 2, cy + h / 2, 2 * (w2 / 2), h2 - h / 2, FALSE);
    m_pLink->Invalidate();
    return done(TRUE);
  }
  // Outside the end-of-day case, a link left by an earlier paint would cover the content.
  DeleteLink();
  if (!CExchAuthUtil::IsTWClose(exch, st) || !trading) return done(FALSE);
  text.LoadString(64615);
  dc->DrawText(title + text, &rc, format);
  return done(TRUE);
}

// ---- Slots -------------------------------------------------------------------------------------

void CTickPVHWnd::Redraw() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

// Starts over for the current symbol. Clearing m_bLaidOut lets a later OnSize scroll to the last
// price if no layout has happened by then. The data is requested before it is read, so whatever
// has already arrived shows at once and the rest follows with the notices. An unsupported symbol
// requests nothing and stays empty.
void CTickPVHWnd::Reload(BOOL resetZoom, BOOL wantTicks) {
  ClearSessions();
  ClearDisplay();
  m_bLaidOut = FALSE;
  CStockKey* key = GetStockKey();
  if (key && IsSupported()) {
    if (wantTicks) key->UpdateTick(kDealSeries, 0, 0);
    RequestHistory(key);
    FoldTicks(TRUE);
    LoadHistory();
    BuildDisplay(key);
    ApplyZoom(resetZoom);
    UpdateLayout(TRUE);
    UpdateRange();
    SyncFreqButtons();
  }
}

void CTickPVHWnd::OnSymbolChanged() {
  Reload(TRUE, TRUE);
  if (m_hWnd) Invalidate();
}

// Hiding gives up the deal series, so showing has to request it again. The settings are loaded
// before Reload, which therefore must not reset the zoom.
void CTickPVHWnd::OnShowChanged(BOOL show) {
  if (!show) {
    SaveZoomSetting();
    if (CStockKey* key = GetStockKey()) key->RemoveTickID(kDealSeries);
    return;
  }
  LoadFreqSetting();
  LoadZoomSetting();
  Reload(FALSE, TRUE);
  if (m_hWnd) Invalidate();
}

void CTickPVHWnd::RedrawNow() {
  ClearSessions();
  ClearDisplay();
  m_bLaidOut = FALSE;
  if (!FindOwnerTickPane()) return;
  if (CStockKey* key = GetStockKey()) {
    RequestHistory(key);
    BuildDisplay(key);
  }
  ApplyZoom(FALSE);
  UpdateLayout(FALSE);
  UpdateRange();
  SyncFreqButtons();
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

// Kinds 1 and 2 request the data again, kind 3 reloads the symbol, 4 and 5 bring quotes and deals,
// 6 the deal series and 8 the stored history. Kinds 4 and 5 keep the scroll position, so the view
// does not jump with each deal, while 6 and 8 move it to the last price.
void CTickPVHWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key || !FindOwnerTickPane()) return;
  const void* payload = reinterpret_cast<const void*>(data);
  switch (kind) {
    case 1:
    case 2:
      if (!mine) return;
      key->UpdateTick(kDealSeries, 0, 0);
      RequestHistory(key);
      Redraw();
      return;
    case 3:
      if (!ConcernsSymbol(3, payload)) return;
      Reload(TRUE, FALSE);
      Redraw();
      return;
    case 4:
    case 5: {
      if (!ConcernsSymbol(static_cast<int>(kind), payload)) return;
      if (kind == 4) {
        const long up = key->GetField(10), down = key->GetField(11);
        // The limits colour the prices, so a change needs a repaint even without a new deal.
        if (up != m_nLastUp || down != m_nLastDown) {
          m_nLastUp = up;
          m_nLastDown = down;
          Redraw();
        }
      }
      if (IncludesToday(key) && FoldTicks(TRUE)) {
        BuildDisplay(key);
        ApplyZoom(FALSE);
        UpdateLayout(FALSE);
        UpdateRange();
        Redraw();
      }
      return;
    }
    case 6:
      if (!ConcernsSymbol(6, payload) || !IncludesToday(key) || !FoldTicks(TRUE)) return;
      LoadHistory();
      BuildDisplay(key);
      ApplyZoom(FALSE);
      UpdateLayout(TRUE);
      UpdateRange();
      Redraw();
      return;
    case 8:
      if (!ConcernsSymbol(8, payload)) return;
      LoadHistory();
      BuildDisplay(key);
      ApplyZoom(FALSE);
      // The display is rebuilt in either case, but the history is visible just at frequency 2.
      if (m_nFreq == 2) {
        UpdateLayout(TRUE);
        UpdateRange();
        Redraw();
      }
      return;
    default: return;
  }
}

// ---- Window ------------------------------------------------------------------------------------

BOOL CTickPVHWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTickChildWnd::PreCreateWindow(cs)) return FALSE;
  // Keeps the window's own painting from drawing over the scroll bar and the link.
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

int CTickPVHWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  m_pTips = new CGoxToolTip;
  // Creation goes on without tips, so code using m_pTips has to allow for null.
  if (!m_pTips->Create(this)) {
    delete m_pTips;
    m_pTips = nullptr;
  }
  ClearSessions();
  ClearDisplay();
  return 0;
}

// The controls are placed first, because the layout that follows sets up the scroll bar. Until a
// first layout has been made the view moves to the last price; later sizes keep the position.
void CTickPVHWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  LayoutControls();
  UpdateRange();
  UpdateLayout(!m_bLaidOut);
}

LRESULT CTickPVHWnd::OnListChange(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0 && lParam && *reinterpret_cast<const int*>(lParam) == 0 && m_hWnd) Invalidate();
  return 0;
}

// Notices get the whole client area instead of clip, so their text keeps its place in a partial
// repaint. The buttons come last and are drawn whatever the content shows.
void CTickPVHWnd::PaintContent(CDC* dc, const RECT& clip) {
  dc->FillSolidRect(&clip, m_pScheme->GetColor(kColBack));
  if (IsPaneReady()) {
    RECT client;
    GetClientRect(&client);
    if (!DrawQuoteStatusNotice(dc, client)) {
      if (IsSupported()) DrawBody(dc, clip);
      else DrawNotSupportedNotice(dc, client);
    }
  }
  DrawButtons(dc);
}

void CTickPVHWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { PaintContent(target, box); });
}

// Paints the full window into a foreign DC. The scroll bar is a separate window, so it is added by
// shifting the origin to its corner: at scale 2 a left edge of 180 becomes an offset of 360. The
// old origin is then restored.
void CTickPVHWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_pScheme || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  PaintContent(dc, client);
  if (m_scrollRect.bottom > m_scrollRect.top && m_scroll.m_hWnd) {
    const CPoint old = dc->OffsetViewportOrg(scale * m_scrollRect.left, scale * m_scrollRect.top);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(old);
  }
}
