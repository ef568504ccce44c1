/*
 * Keeps a pane's strategy signals in a locked list and turns them, one at a time, into items of a
 * scrolling strip. The window's BuildItem takes the next signal in turn, colours its record by the
 * alert's direction, expands the message and hands both to a new item; Measure then lays the parts
 * out from left to right, and Draw, HitTest and GetWidth rely on those rectangles. Records are
 * shared between list and items, so a name, change text or colour filled in by one is seen by the
 * others. The mutex guards the list's own members, not the fields of the records.
 */
#include "miratholm/marquee/SignalMarquee.h"

#include <map>

#include <algorithm>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// The notice shown when GetMarqueeWaitingTime reports success; the next id is for when it does
// not.
constexpr UINT kIdsWaitingSignals = 47245;
constexpr UINT kIdsNotLoggedIn = 47247;
// Measure and Draw both use this gap, also between the triangle and the change text, so the space
// reserved and the space drawn agree.
constexpr int kGap = 5;
constexpr COLORREF kPlaceholderGrey = RGB(0x80, 0x80, 0x80);


// Places a measured part at x: 5 pixels after the previous part when it is not empty.
CRect PlacePart(int x, const CSize& size) {
  // An empty part takes no gap either: after a right edge of 80 an empty name stays at 80 and the
  // price starts at 85, not at 90.
  const int left = size.cx > 0 ? x + kGap : x;
  return CRect(left, 0, left + size.cx, size.cy);
}

// Empty text gives the zero width that PlacePart tests for, without asking the font.
CSize TextSize(CFontRef* font, CDC* pDC, const CString& text) { return text.IsEmpty() ? CSize(0, 0) : font->DoCalcTextSize(pDC, text); }

}  // namespace

// ---- The list ------------------------------------------------------------------------------------

void CSignalTickerList::SetSignals(std::vector<CSignalRecordPtr> signals) {
  // Signals, turn and record ids change under one lock, so no reader meets the new list with the
  // old ids. The order is taken as given; callers pass the newest first.
  std::lock_guard<std::mutex> lock(m_lock);
  m_signals = std::move(signals);
  m_next = 0;
  IndexLocked();
}

// The caller holds m_lock; taking it again here would lock a non-recursive mutex twice. The set is
// rebuilt whole because two signals may carry the same id, so the id of a dropped one may still be
// needed.
void CSignalTickerList::IndexLocked() {
  m_recordIds.clear();
  for (const CSignalRecordPtr& r : m_signals)
    if (r && !r->recordId.IsEmpty()) m_recordIds.insert(r->recordId);
}

void CSignalTickerList::AddSignal(CSignalRecordPtr record) {
  if (!record) return;
  std::lock_guard<std::mutex> lock(m_lock);
  // The id is read here because the record is moved away at the insertion below.
  if (!record->recordId.IsEmpty()) m_recordIds.insert(record->recordId);
  // Newest first by the time of day ("hh:mm:ss" compares as text): a late record of an earlier
  // time (a day's history coming in batches) goes below the later ones.
  auto at = m_signals.begin();
  // With 10:30:00 and 10:20:00 in the list, a record of 10:25:00 goes between them. An equal time
  // does not count as later, so the newcomer goes above it; an entry with no time ends the walk.
  if (!record->time.IsEmpty())
    while (at != m_signals.end() && *at && !(*at)->time.IsEmpty() && (*at)->time > record->time) ++at;
  m_signals.insert(at, std::move(record));
}

// Going through SetSignals also empties the record ids and resets the turn; the alerts'
// definitions stay.
void CSignalTickerList::Clear() { SetSignals({}); }

int CSignalTickerList::GetCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return static_cast<int>(m_signals.size());
}

// An id has one definition: a second call for it replaces direction and parameters in place.
void CSignalTickerList::SetAlert(const CString& strAlertId, int nDirection, std::vector<CString> params) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (Alert& a : m_alerts) {
    if (a.id == strAlertId) {
      a.direction = nDirection;
      a.params = std::move(params);
      return;
    }
  }
  m_alerts.push_back(Alert{strAlertId, nDirection, std::move(params)});
}

// The copy holds the same records, not clones, so a caller can walk it without the lock but sees
// later changes to their fields.
std::vector<CSignalRecordPtr> CSignalTickerList::GetSignals() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_signals;
}

void CSignalTickerList::KeepNewest(int n) {
  std::lock_guard<std::mutex> lock(m_lock);
  // A shorter list must return here, since resize would otherwise lengthen it with empty pointers.
  // A negative n changes nothing, and 0 empties the list.
  if (n < 0 || m_signals.size() <= static_cast<size_t>(n)) return;
  m_signals.resize(static_cast<size_t>(n));
  IndexLocked();
}

// With n = 2 and the alert ids A, B, A, A from the newest down, the last A goes and B stays. A
// negative n changes nothing.
void CSignalTickerList::KeepNewestPerAlert(int n, const CString& whole) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (n < 0) return;
  std::map<CString, int> seen;
  const size_t before = m_signals.size();
  // Newest first: an id's signals past its n newest go.
  m_signals.erase(std::remove_if(m_signals.begin(), m_signals.end(),
                                 [&](const CSignalRecordPtr& r) {
                                   // The count comes last in the condition, so signals of the
                                   // exempt id are never counted. The counters are captured by
                                   // reference, so copies of the predicate made by the algorithm
                                   // share them.
                                   return r && (whole.IsEmpty() || r->alertId != whole) && ++seen[r->alertId] > n;
                                 }),
                  m_signals.end());
  if (m_signals.size() != before) IndexLocked();
}

BOOL CSignalTickerList::HasRecordId(const CString& strRecordId) const {
  if (strRecordId.IsEmpty()) return FALSE;
  std::lock_guard<std::mutex> lock(m_lock);
  return m_recordIds.count(strRecordId) != 0 ? TRUE : FALSE;
}

CSignalRecordPtr CSignalTickerList::GetNextTickerSignal() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_signals.empty()) {
    m_next = 0;
    return nullptr;
  }
  // Checked before the read, because the list may have become shorter since the last call. With 60
  // signals the turn runs through indexes 0 to 49 and then starts again at 0.
  if (m_next >= m_signals.size() || m_next >= static_cast<size_t>(kTurnLimit)) m_next = 0;
  return m_signals[m_next++];
}

void CSignalTickerList::ResetTurn() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_next = 0;
}

void CSignalTickerList::ExpandMessage(const CSignalRecord& record, CString* pMessage) {
  if (!pMessage) return;
  std::vector<CString> params;
  {
    // The parameters are copied so that the lock is not held during the replacement. An alert id
    // without a definition leaves them empty, and the message then comes out unchanged.
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Alert& a : m_alerts)
      if (a.id == record.alertId) params = a.params;
  }
  // One pass from left to right, so a parameter's own text is never expanded again; %10 and
  // above take two digits.
  const CString in = *pMessage;
  CString out;
  for (int i = 0; i < in.GetLength(); ++i) {
    const char c = in[i];
    // A percent sign counts as a placeholder only before a digit from 1 to 9; "%0", "%%" and one
    // at the very end are copied as they stand.
    if (c != '%' || i + 1 >= in.GetLength() || in[i + 1] < '1' || in[i + 1] > '9') {
      out += c;
      continue;
    }
    int n = in[i + 1] - '0';
    int used = 1;
    // The second digit belongs to the number only if there are that many parameters: "%12" is the
    // twelfth of twelve, but with three it is the first one followed by "2".
    if (i + 2 < in.GetLength() && in[i + 2] >= '0' && in[i + 2] <= '9' && n * 10 + (in[i + 2] - '0') <= static_cast<int>(params.size())) {
      n = n * 10 + (in[i + 2] - '0');
      used = 2;
    }
    // A number beyond the parameters keeps its text: the percent sign is copied here and the
    // digits follow as ordinary characters.
    if (n <= static_cast<int>(params.size())) {
      out += params[static_cast<size_t>(n - 1)];
      i += used;
    } else {
      out += c;
    }
  }
  *pMessage = out;
}

int CSignalTickerList::GetAlertDirection(const CString& strAlertId) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const Alert& a : m_alerts)
    if (a.id == strAlertId) return a.direction;
  // Neither 0 nor 1, so BuildItem gives a signal of an unknown alert the neutral colour.
  return -1;
}

// ---- The item ------------------------------------------------------------------------------------

void CSignalMarqueeItem::SetFromRecord(CSignalRecordPtr record, const CString& strMessage) {
  // The expanded message stays with the item, while the shared record keeps its placeholders for
  // the next time round.
  m_record = std::move(record);
  m_strMessage = strMessage;
}

int CSignalMarqueeItem::Height() const {
  // The least height of 10 gives an unmeasured item a width in GetWidth: 20 * 10 = 200.
  return std::max({10, m_rcTime.Height(), m_rcName.Height(), m_rcPrice.Height(), m_rcChange.Height(),
                   m_rcMessage.Height()});
}

void CSignalMarqueeItem::Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) {
  // Without a record, a device context or both fonts the old rectangles stay as they were.
  if (!m_record || !pDC || !pFont0 || !pFont1) return;
  CSignalRecord& r = *m_record;
  const CSize time = TextSize(pFont1, pDC, r.time);
  m_rcTime = CRect(50, 0, 50 + time.cx, time.cy);
  // The name is stored in the shared record, so later items showing this signal need no second
  // lookup.
  if (r.name.IsEmpty() && !r.symbol.IsEmpty()) r.name = GetSymbolTitleText(r.symbol, CString(), FALSE, FALSE);
  m_rcName = PlacePart(m_rcTime.right, TextSize(pFont0, pDC, r.name));
  m_rcPrice = PlacePart(m_rcName.right, TextSize(pFont1, pDC, r.price));
  if (r.change.IsEmpty() && !r.symbol.IsEmpty()) {
    CString text;
    // A price or reference of 0 means none, and a change from it would be meaningless; the text
    // fetched here serves only as a test that the symbol has a value.
    if (CStaticKey().GetFieldString(r.symbol, SF_SYMBOL, text) != QUOTE_NOVALUE && r.priceValue != 0 &&
        r.reference != 0) {
      const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(r.symbol));
      // The difference is taken in 64 bits, so it cannot overflow an int; a symbol that is not
      // found is formatted with no decimals.
      CStockAttr::FormatScaled(r.change, static_cast<long long>(r.priceValue) - r.reference, sym ? sym->decimalPt : 0, true);
    }
  }
  const CSize change = TextSize(pFont1, pDC, r.change);
  m_rcChange = PlacePart(m_rcPrice.right, change);
  // Draw makes the triangle as wide as the part is high: a change text of 40 by 16 gives a part 40
  // + 16 + 5 = 61 wide.
  if (change.cx > 0) m_rcChange.right += change.cy + kGap;  // room for the triangle
  m_rcMessage = PlacePart(m_rcChange.right, TextSize(pFont0, pDC, m_strMessage));
  const int h = std::max({m_rcTime.Height(), m_rcName.Height(), m_rcPrice.Height(), m_rcChange.Height(),
                          m_rcMessage.Height()});
  // One common height lets the vertical centring in Draw put both fonts on the same line.
  for (CRect* rc : {&m_rcTime, &m_rcName, &m_rcPrice, &m_rcChange, &m_rcMessage}) rc->bottom = rc->top + h;
}

int CSignalMarqueeItem::GetDirection() const {
  if (!m_record || m_record->priceValue == 0 || m_record->reference == 0) return 0;
  return m_record->priceValue > m_record->reference ? 1 : m_record->priceValue < m_record->reference ? -1 : 0;
}

int CSignalMarqueeItem::GetPriceColor(int* pBack) const {
  if (pBack) *pBack = 0;
  if (!m_record) return 27;
  const int price = m_record->priceValue;
  // The test for a price above 0 keeps a missing price from matching a missing limit, as both are
  // 0.
  if (price > 0 && price == m_record->limitUp) {
    if (pBack) *pBack = 31;
    return 347;
  }
  if (price > 0 && price == m_record->limitDown) {
    if (pBack) *pBack = 33;
    return 348;
  }
  const int dir = GetDirection();
  return dir > 0 ? 28 : dir < 0 ? 29 : 27;
}

void CSignalMarqueeItem::Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart,
                              CFont* pFont0, CFont* pFont1) {
  if (!m_record || !pDC) return;
  const CSignalRecord& r = *m_record;
  auto color = [pScheme](int id) { return pScheme ? pScheme->GetColor(id) : RGB(255, 255, 255); };
  // Copies are moved to the drawing position; the item's own rectangles stay relative to its left
  // edge for HitTest and the next Draw.
  CRect time = m_rcTime, name = m_rcName, price = m_rcPrice, change = m_rcChange, message = m_rcMessage;
  for (CRect* rc : {&time, &name, &price, &change, &message}) rc->OffsetRect(x, y);
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(color(21));
  CFont* oldFont = pFont1 ? pDC->SelectObject(pFont1) : nullptr;
  CRect meet;
  if (meet.IntersectRect(&time, &clip)) pDC->DrawText(r.time, &time, fmt);
  if (pFont0) pDC->SelectObject(pFont0);
  if (meet.IntersectRect(&name, &clip)) {
    pDC->SetTextColor(r.symbol.IsEmpty() || !pScheme ? color(21) : GetSymbolColor(r.symbol, pScheme));
    pDC->DrawText(r.name, &name, fmt);
    pDC->SetTextColor(color(21));
  }
  if (pFont1) pDC->SelectObject(pFont1);
  if (meet.IntersectRect(&price, &clip)) {
    int back = 0;
    const int text = GetPriceColor(&back);
    const int savedMode = pDC->GetBkMode();
    const COLORREF savedBack = pDC->GetBkColor();
    // The whole price rectangle is filled first, as opaque text alone would colour only the area
    // behind its characters.
    if (back != 0) {
      pDC->SetBkMode(OPAQUE);
      pDC->SetBkColor(color(back));
      pDC->FillSolidRect(&price, color(back));
    }
    pDC->SetTextColor(color(text));
    pDC->DrawText(r.price, &price, fmt);
    pDC->SetBkMode(savedMode);
    pDC->SetBkColor(savedBack);
  }
  if (meet.IntersectRect(&change, &clip)) {
    const int dir = GetDirection();
    const COLORREF c = color(dir > 0 ? 28 : dir < 0 ? 29 : 27);
    const int h = change.Height();
    if (dir != 0) FillTriangle(pDC, CRect(change.left, change.top, change.left + h, change.top + h), c, dir > 0);
    // The text starts at the same place when there is no triangle, so an unchanged price keeps the
    // space empty.
    CRect text(change.left + h + kGap, change.top, change.right, change.bottom);
    pDC->SetTextColor(c);
    pDC->DrawText(r.change, &text, fmt);
  }
  if (pFont0) pDC->SelectObject(pFont0);
  if (meet.IntersectRect(&message, &clip)) {
    // The record's colour was set by BuildItem from the alert's direction; text without a symbol,
    // such as the waiting notice, takes the scheme's plain text colour.
    pDC->SetTextColor(r.symbol.IsEmpty() ? color(21) : r.color);
    pDC->DrawText(m_strMessage, &message, fmt);
  }
  if (nHoverPart == 1) {
    CPen pen(PS_SOLID, 1, color(21));
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(name.left, name.bottom - 1);
    pDC->LineTo(name.right, name.bottom - 1);
    // The old pen goes back before the local one is destroyed, since a pen must not be deleted
    // while it is selected.
    pDC->SelectObject(old);
  }
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
}

// The point is relative to the item, as the rectangles are; the name is the only part that can be
// hit.
int CSignalMarqueeItem::HitTest(int x, int y) const { return m_rcName.PtInRect(CPoint(x, y)) ? 1 : 0; }

// After Measure the right edge is at least 50, where the time starts, so 0 means not measured yet.
int CSignalMarqueeItem::GetWidth() const { return m_rcMessage.right == 0 ? 20 * Height() : m_rcMessage.right; }

void CSignalMarqueeItem::GetPartRect(RECT* pRect, int nPart) const {
  if (pRect) *pRect = nPart == 1 ? m_rcName : CRect();
}

// Unlike GetWidth, this leaves out the 50 pixels before the time.
int CSignalMarqueeItem::GetTextWidth() const { return std::max(0, static_cast<int>(m_rcMessage.right - m_rcTime.left)); }

CString CSignalMarqueeItem::GetToolTipText(int nPart) const {
  if (nPart != 1) return ACP("無此 ToolTip");
  if (!m_record) return CString();
  if (m_record->name.IsEmpty() && !m_record->symbol.IsEmpty())
    m_record->name = GetSymbolTitleText(m_record->symbol, CString(), FALSE, FALSE);
  return m_record->name;
}

void CSignalMarqueeItem::CopyFrom(const CMarqueeItem* pOther) {
  // An item of another kind fails the cast and passes on only what the base class copies. The
  // record is shared with the source item, not cloned.
  if (const auto* o = dynamic_cast<const CSignalMarqueeItem*>(pOther)) {
    m_rcTime = o->m_rcTime;
    m_rcName = o->m_rcName;
    m_rcPrice = o->m_rcPrice;
    m_rcChange = o->m_rcChange;
    m_rcMessage = o->m_rcMessage;
    m_record = o->m_record;
    m_strMessage = o->m_strMessage;
  }
  CMarqueeItem::CopyFrom(pOther);
}

// ---- The window ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSignalMarqueeWnd, CPaneMarqueeWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CSignalMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Windows sends double-click messages only to classes with CS_DBLCLKS; without it
  // OnLButtonDblClk would never run.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr);
  return CPaneMarqueeWnd::PreCreateWindow(cs);
}

void CSignalMarqueeWnd::ResetAndRedraw() {
  Reset();
  // Invalidate needs a window, while the reset may come before one exists.
  if (m_hWnd) Invalidate();
}

CSignalMarqueeItem* CSignalMarqueeWnd::BuildItem() {
  auto* item = new CSignalMarqueeItem;
  // Without a source the item has no record: Draw paints nothing, and GetWidth gives its
  // unmeasured width.
  if (!m_pSource) return item;
  CSignalRecordPtr record = m_pSource->GetNextTickerSignal();
  if (!record) {
    // The placeholder's record is new and never enters the list. It has no name or symbol, so its
    // name part is empty and cannot be clicked.
    record = std::make_shared<CSignalRecord>();
    record->message = LoadMarqueeString(GetMarqueeWaitingTime(&record->time) ? kIdsWaitingSignals : kIdsNotLoggedIn);
    CColorScheme* scheme = GetScheme();
    record->color = scheme ? scheme->GetColor(21) : kPlaceholderGrey;
    item->SetFromRecord(record, record->message);
    return item;
  }
  const int direction = m_pSource->GetAlertDirection(record->alertId);
  CColorScheme* scheme = GetScheme();
  // The alert's coding is 0 up and 1 down, unlike the 1 and -1 of GetDirection, so the two must
  // not be mixed.
  record->color = scheme ? scheme->GetColor(direction == 0 ? 28 : direction == 1 ? 29 : 27) : 0;
  CString message = record->message;
  m_pSource->ExpandMessage(*record, &message);
  item->SetFromRecord(record, message);
  return item;
}

BOOL CSignalMarqueeWnd::LoadItems(int nGroup) { return StartGroup(nGroup, BuildItem()); }

// Each call takes one more signal from the source, which is how the list's turn advances as the
// strip repeats.
void CSignalMarqueeWnd::AppendItems(int nGroup) { m_groups[nGroup].push_back(BuildItem()); }

CSignalMarqueeItem* CSignalMarqueeWnd::NameItemAt(CPoint point) const {
  return dynamic_cast<CSignalMarqueeItem*>(ItemAtPart(point, 1));
}

BOOL CSignalMarqueeWnd::ClickSymbol(CPoint point, BOOL bDouble) {
  CSignalMarqueeItem* item = NameItemAt(point);
  if (!item || !item->GetRecord()) return FALSE;
  if (m_onSymbol) m_onSymbol(item->GetRecord()->symbol, bDouble);
  // A click on a name counts as handled even with no handler set, so the base class does not see
  // it as a press on the strip.
  return TRUE;
}

void CSignalMarqueeWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!ClickSymbol(point, FALSE)) CPaneMarqueeWnd::OnLButtonDown(nFlags, point);
}

void CSignalMarqueeWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // Elsewhere a double click presses like a first click.
  if (!ClickSymbol(point, TRUE)) CPaneMarqueeWnd::OnLButtonDown(nFlags, point);
}

void CSignalMarqueeWnd::OnContextMenu(CWnd*, CPoint point) {
  CWnd* parent = GetParent();
  CPoint client = point;
  // The message brings screen coordinates; the hit test needs the window's own, while the menus
  // are given the screen ones.
  ScreenToClient(&client);
  CSignalMarqueeItem* item = NameItemAt(client);
  if (parent && item && item->GetRecord()) {
    if (m_onSymbolMenu) {
      // The strip is marked busy while the handler runs, and the earlier state comes back
      // afterwards instead of a plain 0, in case it was busy already.
      const int busy = SetBusy(1);
      m_onSymbolMenu(parent, point.x, point.y, item->GetRecord()->symbol);
      SetBusy(busy);
    }
    // On a name the background menu stays away even when no symbol menu handler is set.
    return;
  }
  OnBackgroundContextMenu(parent, point.x, point.y);
}

void CSignalMarqueeWnd::UpdateSpeed() {
  constexpr int kSignalMode = 8;
  auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
  // A parent that is not a pane, or a pane without signal settings, ends in a null pointer here
  // and leaves the speed alone.
  if (auto* settings = pane != nullptr ? dynamic_cast<CSignalModeData*>(pane->GetModeData(kSignalMode)) : nullptr)
    ApplySpeedSetting(settings->m_nSpeed);
}
