/*
 * Turns big-trade alerts into a scrolling strip of symbol name, time, price and change. An alert
 * arrives on the quote library's thread, is formatted into an entry and goes into the queue under
 * m_lock; the strip later pulls entries through MakeFilledItem, which makes an item of one or,
 * with nothing to show, a placeholder. Draw and HitTest use the rectangles Measure sets, so an
 * item is measured first. Key -1 marks the placeholder, which does not act as a symbol. CreateView
 * and DestroyView bracket the time in which the hub delivers alerts.
 */
#include "miratholm/marquee/TimeSalesMarquee.h"

#include "miratholm/marquee/SpreadRules.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/ScaledValueText.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr UINT kIdsWaitingLoggedIn = 47246;
constexpr UINT kIdsWaitingLoggedOut = 47247;
constexpr int kNoValue = INT_MIN;
constexpr UINT kViewId = 9031;  // the time-and-sales pane's marquee view

// The value with the symbol's decimals, shown to the precision of the price's tick (at most 4).
CString FormatPrice(int value, int decimals, int shown) {
  CString text;
  FormatScaledValue(value, 10, decimals, std::clamp(shown, 0, 4), &text);
  return text;
}

}  // namespace

// ---- The queue -----------------------------------------------------------------------------------

CAlertTickerEntry CAlertTickerQueue::BuildEntry(int nKey, const CAlertTSEvent& ev, IAlertSymbolList* pList) {
  // Runs with m_lock held by OnAlertTSEvent, so the list and stock manager calls made here must
  // not come back for that lock. Without either of the two the entry carries just its key.
  CAlertTickerEntry e;
  e.key = nKey;
  if (!pList || !g_pStockMgr) return e;
  e.symbol = pList->GetSymbolOfKey(nKey);
  int value = 0;
  if (g_pStockMgr->LookUpSymbolGetInt(110, e.symbol, CString(), &value)) e.symbolType = value;
  if (g_pStockMgr->LookUpSymbolGetInt(111, e.symbol, CString(), &value)) e.typeMode = value;
  g_pStockMgr->LookUpSymbolGetString(2, e.symbol, CString(), e.name);
  int decimals = 0;
  if (!g_pStockMgr->LookUpSymbolGetInt(1005, e.symbol, CString(), &decimals)) decimals = 0;
  int rule = 0;
  if (!g_pStockMgr->LookUpSymbolGetInt(1006, e.symbol, CString(), &rule)) rule = 0;
  int shown = decimals;
  // The time counts seconds of the day: 34215 gives 09:30:15. At 0 the text stays empty, and
  // Measure leaves no gap for it.
  if (ev.time > 0) e.timeText.Format("%02d:%02d:%02d", ev.time / 3600, (ev.time / 60) % 60, ev.time % 60);
  const int price = e.symbolType == 17 ? ev.altPrice : ev.price;
  if (IsValidPrice(price, e.symbolType, e.typeMode)) {
    e.price = price;
    const short ruleId = static_cast<short>(rule);
    // Sets shown from the tick: with two decimals, a tick of 100 gives 0 and a tick of 5 gives 2.
    // The change below is formatted with the same count, so both texts agree in precision.
    GetTickSize(price, &decimals, &ruleId, &shown);
    e.priceText = FormatPrice(price, decimals, shown);
  } else {
    e.price = 0;
    e.change = kNoValue;
    return e;
  }
  // A bad reference spoils just the change: the price stays, with dashes beside it, and the limits
  // are not taken over.
  if (!IsValidPrice(ev.reference, e.symbolType, e.typeMode)) {
    e.change = kNoValue;
    e.changeText = "--";
    return e;
  }
  const int diff = ev.price - ev.reference;
  e.changeText = FormatPrice(diff, decimals, shown);
  if (e.changeText.IsEmpty()) {
    e.change = kNoValue;
    e.changeText = "--";
    return e;
  }
  e.change = diff;
  e.limitUp = ev.limitUp;
  e.limitDown = ev.limitDown;
  return e;
}

// Puts the entry at the front of both lists, newest first: FillItems uses up m_queue, while m_kept
// stays behind to refill it. At capacity the oldest entry leaves from the back; the empty check
// keeps pop_back off an empty list when the capacity is 0.
void CAlertTickerQueue::Add(int nKey, const CAlertTSEvent* pEvent) {
  if (!pEvent) return;
  const CAlertTickerEntry e = BuildEntry(nKey, *pEvent, m_pList);
  for (std::deque<CAlertTickerEntry>* list : {&m_queue, &m_kept}) {
    if (static_cast<int>(list->size()) >= m_nCapacity && !list->empty()) list->pop_back();
    list->push_front(e);
  }
}

void CAlertTickerQueue::RemoveKey(int nKey) {
  for (std::deque<CAlertTickerEntry>* list : {&m_queue, &m_kept})
    list->erase(std::remove_if(list->begin(), list->end(), [nKey](const CAlertTickerEntry& e) { return e.key == nKey; }),
                list->end());
}

// Takes entries from the front for up to nItems slots. FALSE means nothing was taken, which is
// MakeFilledItem's cue for the placeholder.
BOOL CAlertTickerQueue::FillItems(CTimeSalesMarqueeItem** ppItems, int nItems) {
  if (static_cast<int>(m_queue.size()) < nItems) {
    // A queue too short for the request is topped up from m_kept, so past alerts go round again.
    // With one slot this happens once the queue has run empty: three kept entries then give three
    // more turns, newest first.
    const int room = m_nCapacity - static_cast<int>(m_queue.size());
    for (int i = 0; i < room && i < static_cast<int>(m_kept.size()); ++i) m_queue.push_back(m_kept[static_cast<size_t>(i)]);
  }
  BOOL taken = FALSE;
  for (int i = 0; i < nItems && !m_queue.empty(); ++i) {
    const CAlertTickerEntry e = m_queue.front();
    m_queue.pop_front();
    taken = TRUE;
    CTimeSalesMarqueeItem* item = ppItems ? ppItems[i] : nullptr;
    if (!item) continue;
    item->SetTime(e.timeText);
    item->SetName(e.name);
    item->SetPriceText(e.priceText);
    item->SetPrice(e.price);
    item->SetChangeText(e.changeText);
    item->SetChange(e.change);
    item->SetLimitUp(e.limitUp);
    item->SetLimitDown(e.limitDown);
    item->SetPriceKind(e.symbolType);
    item->SetSymbol(e.symbol);
    item->SetKey(e.key);
  }
  return taken;
}

// Fills the slots with the waiting text. The zeros make GetState return the neutral state, and key
// -1 makes HitTest return 0 and keeps the item from symbol clicks and menus.
BOOL CAlertTickerQueue::FillPlaceholder(CTimeSalesMarqueeItem** ppItems, int nItems) {
  CString time;
  const CString name = LoadMarqueeString(GetMarqueeWaitingTime(&time) ? kIdsWaitingLoggedIn : kIdsWaitingLoggedOut);
  for (int i = 0; ppItems && i < nItems; ++i) {
    CTimeSalesMarqueeItem* item = ppItems[i];
    if (!item) continue;
    item->SetTime(time);
    item->SetName(name);
    item->SetPriceText(CString());
    item->SetPrice(0);
    item->SetChange(0);
    item->SetLimitUp(0);
    item->SetLimitDown(0);
    item->SetPriceKind(0);
    item->SetSymbol(CString());
    item->SetKey(-1);
  }
  return TRUE;
}

int CAlertTickerQueue::GetText(CString& strText) const {
  strText.Empty();
  int count = 0;
  for (const std::deque<CAlertTickerEntry>* list : {&m_queue, &m_kept}) {
    for (const CAlertTickerEntry& e : *list) {
      if (e.symbol.IsEmpty() || strText.Find(e.symbol) >= 0) continue;
      strText += e.symbol + ",";
      ++count;
    }
  }
  if (!strText.IsEmpty() && strText[strText.GetLength() - 1] == ',') strText = strText.Left(strText.GetLength() - 1);
  return count;
}

// ---- The item ------------------------------------------------------------------------------------

int CTimeSalesMarqueeItem::Height() const {
  return std::max({10, m_rect.Height(), m_rcTime.Height(), m_rcPrice.Height(), m_rcChange.Height()});
}

void CTimeSalesMarqueeItem::Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) {
  if (!pFont0 || !pFont1) return;
  const CSize name = pFont0->DoCalcTextSize(pDC, m_strText);
  const CSize time = pFont1->DoCalcTextSize(pDC, m_strTime);
  const CSize price = pFont1->DoCalcTextSize(pDC, m_strPrice);
  const CSize change = pFont1->DoCalcTextSize(pDC, m_strChange);
  // Parts run left to right from 20, and an empty text gets no gap before it. A name 60 wide takes
  // 20 to 80, a time of 50 takes 85 to 135, a missing price stays at 135, and a change 30 wide and
  // 14 high takes 140 to 186, 16 of it for the triangle.
  m_rect = CRect(20, 0, 20 + name.cx, name.cy);
  int x = m_rect.right + (time.cx > 0 ? 5 : 0);
  m_rcTime = CRect(x, 0, x + time.cx, time.cy);
  x = m_rcTime.right + (price.cx > 0 ? 5 : 0);
  m_rcPrice = CRect(x, 0, x + price.cx, price.cy);
  x = m_rcPrice.right + (change.cx > 0 ? 5 : 0);
  m_rcChange = CRect(x, 0, x + change.cx + change.cy + 2, change.cy);
  const int h = std::max({name.cy, time.cy, price.cy, change.cy});
  for (CRect* rc : {&m_rect, &m_rcTime, &m_rcPrice, &m_rcChange}) rc->bottom = rc->top + h;
}

// Picks the look for Draw: 4 at the limit up, 5 at the limit down, 2 rising, 3 falling, 1 neutral.
// The limit up is tested before the change, since a price there with a positive change would
// otherwise end as 2.
int CTimeSalesMarqueeItem::GetState() const {
  if (m_nPrice > 0 && m_nPrice == m_nLimitUp) return 4;
  if (m_nChange != kNoValue && m_nChange > 0) return m_nPrice > 0 ? 2 : 1;
  if (m_nPrice > 0 && m_nPrice == m_nLimitDown) return 5;
  if (m_nChange != kNoValue && m_nChange < 0 && m_nPrice > 0) return 3;
  return 1;
}

void CTimeSalesMarqueeItem::Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart,
                                 CFont* pFont0, CFont* pFont1) {
  auto color = [pScheme](int id) { return pScheme ? pScheme->GetColor(id) : RGB(255, 255, 255); };
  CRect name = m_rect, time = m_rcTime, price = m_rcPrice, change = m_rcChange;
  for (CRect* rc : {&name, &time, &price, &change}) rc->OffsetRect(x, y);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(color(21));
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  CRect meet;
  CFont* oldFont = pFont0 ? pDC->SelectObject(pFont0) : nullptr;
  if (meet.IntersectRect(&name, &clip)) pDC->DrawText(m_strText, &name, fmt);
  if (pFont1) pDC->SelectObject(pFont1);
  if (meet.IntersectRect(&time, &clip)) pDC->DrawText(m_strTime, &time, fmt);
  const int state = GetState();
  if (meet.IntersectRect(&price, &clip)) {
    // FillSolidRect also changes the background colour, and the opaque mode must not reach the
    // change text, so both are put back after the price.
    const int savedMode = pDC->GetBkMode();
    const COLORREF savedBack = pDC->GetBkColor();
    if (state == 4 || state == 5) {
      pDC->SetBkMode(OPAQUE);
      pDC->FillSolidRect(&price, color(state == 4 ? 31 : 33));
      pDC->SetTextColor(color(state == 4 ? 347 : 348));
    } else {
      pDC->SetTextColor(color(state == 2 ? 28 : state == 3 ? 29 : 21));
    }
    pDC->DrawText(m_strPrice, &price, fmt);
    pDC->SetBkMode(savedMode);
    pDC->SetBkColor(savedBack);
  }
  // The triangle keeps one pixel inside a square of the row's height: at h 14 it spans 1 to 13
  // from the left, and the text's rectangle starts at 16.
  const int h = change.Height();
  if (state != 1) {
    const BOOL up = state == 2 || state == 4;
    const COLORREF c = color(up ? 28 : 29);
    if (meet.IntersectRect(&change, &clip)) FillTriangle(pDC, CRect(change.left + 1, change.top + 1, change.left + h - 1, change.top + h - 1), c, up);
    pDC->SetTextColor(c);
  } else {
    pDC->SetTextColor(color(21));
  }
  CRect changeText(change.left + h + 2, change.top, change.right, change.bottom);
  if (meet.IntersectRect(&changeText, &clip)) pDC->DrawText(m_strChange, &changeText, fmt);
  if (nHoverPart == 1) {
    CPen pen(PS_SOLID, 1, color(21));
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(name.left, name.bottom - 1);
    pDC->LineTo(name.right, name.bottom - 1);
    pDC->SelectObject(old);
  }
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
}

int CTimeSalesMarqueeItem::HitTest(int x, int y) const { return m_nKey != -1 && m_rect.PtInRect(CPoint(x, y)) ? 1 : 0; }

int CTimeSalesMarqueeItem::GetWidth() const {
  // A right edge of 0 means Measure has not run. Afterwards five heights of space follow the text:
  // a right edge of 186 and a height of 14 give 256.
  if (m_rcChange.right == 0) return 20 * Height();
  return m_rcChange.right + 5 * Height();
}

void CTimeSalesMarqueeItem::GetPartRect(RECT* pRect, int nPart) const {
  if (!pRect) return;
  *pRect = nPart == 1 ? m_rect : nPart == 2 ? m_rcPrice : nPart == 3 ? m_rcChange : CRect();
}

int CTimeSalesMarqueeItem::GetTextWidth() const { return std::max(0, static_cast<int>(m_rcChange.right - m_rect.left)); }

CString CTimeSalesMarqueeItem::GetToolTipText(int) const { return m_strText + " " + m_strPrice; }

void CTimeSalesMarqueeItem::CopyFrom(const CMarqueeItem* pOther) {
  if (const auto* o = dynamic_cast<const CTimeSalesMarqueeItem*>(pOther)) {
    m_rcPrice = o->m_rcPrice;
    m_rcChange = o->m_rcChange;
    m_rcTime = o->m_rcTime;
    m_strPrice = o->m_strPrice;
    m_strChange = o->m_strChange;
    m_strTime = o->m_strTime;
    m_nLimitUp = o->m_nLimitUp;
    m_nLimitDown = o->m_nLimitDown;
    m_nChange = o->m_nChange;
    m_nPrice = o->m_nPrice;
    m_nPriceKind = o->m_nPriceKind;
    m_strSymbol = o->m_strSymbol;
    m_nKey = o->m_nKey;
  }
  CMarqueeItem::CopyFrom(pOther);
}

// ---- The window ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTimeSalesMarqueeWnd, CPaneMarqueeWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CTimeSalesMarqueeWnd::~CTimeSalesMarqueeWnd() { CTimeSalesAlertHub::Instance().RemoveListener(this); }

CAlertTSEvent AlertEventOfRecord(const HalpAlertTSRecord& record) {
  CAlertTSEvent ev;
  ev.exchangeId = record.nExchID;
  static_assert(sizeof ev.code > sizeof record.szCode);
  std::memcpy(ev.code, record.szCode, sizeof record.szCode);
  ev.reference = record.nReference;
  ev.price = record.nPrice;
  ev.altPrice = record.nAltPrice;
  ev.limitUp = record.nLimitUp;
  ev.limitDown = record.nLimitDown;
  ev.time = record.nTime;
  return ev;
}

void CTimeSalesMarqueeWnd::OnTSAlert(const void* record) {
  if (record == nullptr) return;
  const CAlertTSEvent ev = AlertEventOfRecord(*static_cast<const HalpAlertTSRecord*>(record));
  OnAlertTSEvent(&ev);
}

void CTimeSalesMarqueeWnd::OnAlertTSEvent(const CAlertTSEvent* pEvent) {
  if (!m_pList || !pEvent || !g_pStockMgr) return;
  CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
  if (table == nullptr) return;
  CString suffix = table->FindExchID(pEvent->exchangeId);
  if (suffix.IsEmpty()) suffix = "TW";
  CString code(pEvent->code, static_cast<int>(strnlen(pEvent->code, sizeof pEvent->code)));
  code.TrimRight();
  CString symbol = code;
  if (!code.IsEmpty() && !suffix.IsEmpty()) symbol.Format("%s.%s", (LPCSTR)code, (LPCSTR)suffix);
  int key = -1;
  if (!m_pList->FindSymbol(symbol, &key)) return;
  std::lock_guard<std::mutex> lock(m_lock);
  // Removing first leaves one entry per key in each list, the latest; done after Add, it would
  // erase the new one too.
  m_queue.RemoveKey(key);
  m_queue.Add(key, pEvent);
}

BOOL CTimeSalesMarqueeWnd::CreateView(CWnd* pParent) {
  if (!Create(pParent, kViewId)) return FALSE;
  CTimeSalesAlertHub::Instance().AddListener(this);
  return TRUE;
}

BOOL CTimeSalesMarqueeWnd::DestroyView() {
  // The listener goes before the window. RemoveListener waits for an alert being delivered, and
  // that alert may be waiting for m_lock, so calling it with m_lock held could deadlock.
  CTimeSalesAlertHub::Instance().RemoveListener(this);
  if (GetSafeHwnd()) DestroyWindow();
  return TRUE;
}

BOOL CTimeSalesMarqueeWnd::ApplySettings(const VURModeData* pSettings) {
  if (pSettings == nullptr) return FALSE;
  ApplySettings(pSettings->GetMarqueeData());
  return TRUE;
}

// Draws the strip at its place in the parent. nScale applies to the origin alone: at scale 2 a
// window at (10, 30) shifts it by (20, 60).
void CTimeSalesMarqueeWnd::PrintView(CDC* pDC, int nScale) {
  if (pDC == nullptr || !GetSafeHwnd() || GetParent() == nullptr) return;
  CRect rc;
  GetWindowRect(&rc);
  GetParent()->ScreenToClient(&rc);
  const CPoint old = pDC->OffsetViewportOrg(nScale * rc.left, nScale * rc.top);
  Render(pDC);
  pDC->SetViewportOrg(old);
}

void CTimeSalesMarqueeWnd::PlaceView(const RECT* pRect) {
  if (IsRunning() == 0) SetRunning(1);
  if (pRect != nullptr && GetSafeHwnd())
    MoveWindow(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top);
}

// Empties the strip and sets its speed. The first lock has a scope of its own because ClearAll
// takes m_lock again, and a std::mutex must not be locked twice by one thread.
void CTimeSalesMarqueeWnd::ApplySettings(int nSpeedIndex) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue.SetCapacity(400);
    m_queue.ClearQueue();
  }
  ClearAll();
  m_speed.SetSpeed(nSpeedIndex);
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_pList) m_queue.SetSymbolList(m_pList);
}

// Drops queued and kept alerts and deletes the items, which the groups own. The former busy state
// comes back at the end, so a caller that was already busy stays so.
void CTimeSalesMarqueeWnd::ClearAll() {
  const int busy = SetBusy(1);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue.ClearQueue();
    m_queue.ClearKept();
  }
  for (int g = 0; g < kMarqueeGroups; ++g) {
    for (CMarqueeItem* item : m_groups[g]) delete item;
    m_groups[g].clear();
  }
  m_nGroupCount = 1;
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    // Puts the strip's start at the right edge: a client 600 wide gives a scroll of -600.
    m_nScroll = -rc.Width();
    Invalidate();
  }
  SetBusy(busy);
}

int CTimeSalesMarqueeWnd::GetQueueText(CString* pText) {
  if (!pText) return 0;
  pText->Empty();
  std::lock_guard<std::mutex> lock(m_lock);
  return m_queue.GetText(*pText);
}

// Returns a new item that the caller must put in a group, where ClearAll later deletes it. One
// lock spans both calls, so no alert can slip in between finding the queue empty and choosing the
// placeholder.
CTimeSalesMarqueeItem* CTimeSalesMarqueeWnd::MakeFilledItem() {
  auto* item = new CTimeSalesMarqueeItem;
  CTimeSalesMarqueeItem* items[1] = {item};
  BOOL filled;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    filled = m_queue.FillItems(items, 1);
    if (!filled) m_queue.FillPlaceholder(items, 1);
  }
  return item;
}

BOOL CTimeSalesMarqueeWnd::LoadItems(int nGroup) { return m_pList ? StartGroup(nGroup, MakeFilledItem()) : FALSE; }

// Asks the queue anew at each call, so an alert that came while the strip was running can be the
// next item.
void CTimeSalesMarqueeWnd::AppendItems(int nGroup) { m_groups[nGroup].push_back(MakeFilledItem()); }

// TRUE means the click fell on a symbol's name, also with no handler set, and keeps it from the
// base class.
BOOL CTimeSalesMarqueeWnd::ClickSymbol(CPoint point, BOOL bDouble) {
  auto* item = dynamic_cast<CTimeSalesMarqueeItem*>(ItemAtPart(point, 1));
  if (!item || item->GetKey() < 0) return FALSE;
  if (m_onSymbol) m_onSymbol(item->GetSymbol(), bDouble);
  return TRUE;
}

void CTimeSalesMarqueeWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!ClickSymbol(point, FALSE)) CPaneMarqueeWnd::OnLButtonDown(nFlags, point);
}

void CTimeSalesMarqueeWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (!ClickSymbol(point, TRUE)) CPaneMarqueeWnd::OnLButtonDblClk(nFlags, point);
}

void CTimeSalesMarqueeWnd::OnContextMenu(CWnd*, CPoint point) {
  CWnd* parent = GetParent();
  CPoint client = point;
  ScreenToClient(&client);
  auto* item = dynamic_cast<CTimeSalesMarqueeItem*>(ItemAtPart(client, 1));
  if (parent && item && item->GetKey() >= 0) {
    if (m_onAlertMenu) {
      // The busy state is held while the handler runs, and setting it back uses this object, so
      // the handler must not delete it.
      const int busy = SetBusy(1);
      m_onAlertMenu(parent, point.x, point.y, item->GetSymbol(), item->GetKey());
      SetBusy(busy);
    }
    return;
  }
  OnBackgroundContextMenu(parent, point.x, point.y);
}
