/*
 * Runs the product buttons and the summary table of a quick-trade window, for stocks or for
 * futures and options as m_stock says. The free functions turn id lists, orders and positions into
 * products, totals and profit; the panel keeps their results in members and paints from those. A
 * press on a product button goes to the host. SetSymbol drops the previous product's figures, and
 * SetOrders, SetPositions and SetHoldingTotals bring the new ones, with UpdateProfit doing nothing
 * until positions are there. RefreshGrid rebuilds the buttons from m_products, so it has to follow
 * a change of that list.
 */
#include "miratholm/trade/quick/QTProductPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/quick/QuickQuote.h"
#include "clientlibs/goxUtil/DCGuards.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/quick/QuickQuote.h"
#include "miratholm/trade/records/OpenInterestRecords.h"

namespace {
constexpr UINT kGridId = 1202, kRefreshId = 1109, kIdsRefresh = 59672, kWarningId = 1110, kIdsWarning = 59690,
               kSystemListId = 1101, kIdsSystemList = 59695, kOwnListId = 1102, kIdsOwnListFut = 60112,
               kIdsOwnListStock = 59696;
// Layout and painting both use these heights: OnSize reserves the room that OnPaint later fills
// with rows.
constexpr int kButtonHeight = 20, kSummaryRowHeight = 18;
// The summary's captions: the header row's three, then the row labels.
constexpr UINT kIdsSummaryHead[3] = {59673, 59678, 59679};
// Indexed by SummaryText's row number: 0 to 4 the order totals, 5 the position volumes, 6 the
// average price, 7 the profit. A change of order here needs the same change there.
constexpr UINT kIdsSummaryRow[8] = {59674, 59688, 59675, 59676, 59689, 59677, 59691, 59693};
constexpr UINT kIdsBothSides = 59692;
constexpr UINT kIdsHeld[3] = {59697, 59698, 59699};  // cash, margin, short

CString Res(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
constexpr UINT kMsgFocusLadder = 100;
// The low word of the grid's notification; the high word is the cell index, 0 with kCodeFont.
constexpr int kCodePress = 0, kCodeRelease = 2, kCodeFont = 4;
}  // namespace

// A new product goes to the front and the oldest falls off the end: with max 6 and six products,
// the one at index 5 is dropped. A product already listed, compared by id alone, returns FALSE and
// stays where it is, so choosing it does not shuffle the buttons.
BOOL AddRecentQuickProduct(std::vector<QuickProduct>* products, const CString& id, int kind, size_t max) {
  if (id.IsEmpty() || max == 0) return FALSE;
  for (const QuickProduct& p : *products)
    if (p.id == id) return FALSE;
  products->insert(products->begin(), QuickProduct{id, kind});
  if (products->size() > max) products->resize(max);
  return TRUE;
}

// Trims each piece, drops empty ones and keeps the first of equal ids in their order: "A, B,,A"
// gives A and B. An empty text gives an empty list.
std::vector<CString> SplitQuickProductList(const CString& text) {
  std::vector<CString> out;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    // Without a further comma the piece runs to the end of the text, and start then becomes length
    // + 1, which ends the loop.
    if (comma < 0) comma = text.GetLength();
    CString id = text.Mid(start, comma - start);
    id.Trim();
    if (!id.IsEmpty() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    start = comma + 1;
  }
  return out;
}

// Totals buys into out[0] and sells into out[1]; orders with another BS value are left out. Unit
// is the divisor that turns shares into lots, and 1 or less leaves the sums as they are.
void SumQuickOrders(const std::vector<COrder>& orders, int unit, QuickOrderTotals out[2]) {
  out[0] = out[1] = QuickOrderTotals{};
  for (const COrder& o : orders) {
    if (o.BS != 'B' && o.BS != 'S') continue;
    QuickOrderTotals& t = out[o.BS == 'B' ? 0 : 1];
    // With status -7 the part not cancelled counts as failed and so is taken out of the working
    // volume: Vol 5, CancelVol 2 and no fills give failed 3 and working 5 - 0 - 2 - 3 = 0.
    const int failed = o.StatusCode == -7 ? o.Vol - o.CancelVol : 0;
    t.ordered += o.Vol;
    t.cancelled += o.CancelVol;
    t.matched += o.MatchVol;
    t.failed += failed;
    t.working += o.Vol - o.MatchVol - o.CancelVol - failed;
  }
  // The division comes after the summing, so two orders of 500 at a unit of 1000 make 1 lot and
  // not 0 + 0. Each figure is cut down by itself, so they need not add up: 2000 ordered with 1500
  // matched and 500 working shows 2, 1 and 0.
  if (unit > 1)
    for (int s = 0; s < 2; ++s)
      for (int* v : {&out[s].ordered, &out[s].cancelled, &out[s].working, &out[s].matched, &out[s].failed}) *v /= unit;
}

// Volumes and average pick their rows by different flags, so a position can count in one and not
// in the other.
QuickPositionSummary SumQuickPositions(const std::vector<COrder>& positions) {
  QuickPositionSummary sum;
  bool seenLong = false, seenShort = false;
  double volume = 0, amount = 0;
  for (const COrder& p : positions) {
    // The volumes: the contract's own buys and sells, not the legs of combinations.
    if (!(p.Flags & kQuickPositionCombined)) {
      if (p.BS == 'B') sum.longVol += p.Vol;
      else if (p.BS == 'S') sum.shortVol += p.Vol;
    }
    // The average: the positions that carry their own price.
    if (!(p.Flags & kQuickPositionPriced)) continue;
    // For the average, 'O' counts with the long side and 'L' with the short side; the volumes
    // above take only 'B' and 'S'.
    const bool isLong = p.BS == 'B' || p.BS == 'O';
    const bool isShort = p.BS == 'S' || p.BS == 'L';
    if (!isLong && !isShort) continue;
    (isLong ? seenLong : seenShort) = true;
    volume += p.Vol;
    amount += p.Vol * p.Price;
  }
  // The average is weighted by volume over both sides together: 2 at 100 and 1 at 103 give 303 / 3
  // = 101. When both sides occur, SummaryText shows a caption in its place. No priced volume gives
  // 0 and avoids a division by zero.
  sum.both = seenLong && seenShort;
  sum.average = volume > 0 ? amount / volume : 0;
  return sum;
}

// Counts only the positions that carry their own price, as the average of SumQuickPositions does,
// with the same letters for each side.
double QuickPositionProfit(const std::vector<COrder>& positions, double now, double pointValue) {
  double longSum = 0, shortSum = 0;
  for (const COrder& p : positions) {
    if (!(p.Flags & kQuickPositionPriced)) continue;
    // The open-interest views' rule, summed per side.
    if (p.BS == 'B' || p.BS == 'O') longSum += FuturesPositionGain(p, now, pointValue);
    else if (p.BS == 'S' || p.BS == 'L') shortSum += FuturesPositionGain(p, now, pointValue);
  }
  // Less than one whole unit of money is no profit.
  if (std::trunc(longSum) == 0) longSum = 0;
  // The sides are tested one by one before they are added, losses as well as gains: 0.9 long and
  // 250.4 short give 250.4, not 251.3.
  if (std::trunc(shortSum) == 0) shortSum = 0;
  return longSum + shortSum;
}

// Falls back to the product's id when there is no stock manager, no quote id or no name, so a
// product with an id has a text for its button.
CString QuickProductName(const QuickProduct& product) {
  if (g_pStockMgr == nullptr || product.id.IsEmpty()) return product.id;
  std::vector<CString> quotes;
  // A stock's id here carries no market, so the name is looked up under both suffixes in turn and
  // the first non-empty one is taken.
  if (product.kind == 0) quotes = {product.id + ".TW", product.id + ".TWO"};
  else if (const CString q = FutOptQuoteId(product.id); !q.IsEmpty()) quotes = {q};
  for (const CString& quote : quotes) {
    CString name;
    if (g_pStockMgr->LookUpSymbolGetString(2, quote, CString(), name) && !name.IsEmpty()) return name;
  }
  return product.id;
}

// Turns quote ids with a market suffix into trade ids and keeps those of one panel's kind: for
// stocks "1234.TW" becomes 1234 with kind 0, while an id ending in ".TF" is skipped. The ids are
// compared in upper case.
std::vector<QuickProduct> QuickProductsOfList(const CString& quoteIds, BOOL stock) {
  std::vector<QuickProduct> out;
  for (const CString& id : SplitQuickProductList(quoteIds)) {
    CString upper = id;
    upper.MakeUpper();
    const int dot = upper.ReverseFind('.');
    // An id whose only point is its first character, or that has none, names no market.
    if (dot <= 0) continue;
    const CString market = upper.Mid(dot + 1);
    QuickProduct p;
    if (stock && market == "TW") {
      p = QuickProduct{upper.Left(dot), 0};
    } else if (!stock && market == "TF") {
      // The order forms' id differs from the quote's, so it is converted here; an id that cannot
      // be converted is left out. The prefix TXO makes kind 2, options, and anything else kind 1,
      // futures.
      const CString trade = FutOptTradeId(upper);
      if (trade.IsEmpty()) continue;
      p = QuickProduct{trade, trade.Left(3) == "TXO" ? 2 : 1};
    } else {
      continue;
    }
    // Splitting only removed ids spelled the same. Ids that become equal through upper case or
    // conversion, such as "1234.tw" and "1234.TW", are caught here.
    const bool known = std::any_of(out.begin(), out.end(), [&](const QuickProduct& q) { return q.id == p.id; });
    if (!known) out.push_back(p);
  }
  return out;
}

IMPLEMENT_DYNAMIC(CGridButtonCtrlQT, CGridButtonCtrl)
IMPLEMENT_DYNCREATE(CGridButtonCtrlStk, CGridButtonCtrlQT)
BEGIN_MESSAGE_MAP(CGridButtonCtrlQT, CGridButtonCtrl)
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CGridButtonCtrlQT::Configure() {
  m_crText = RGB(0, 0, 255);
  m_crBack = ::GetSysColor(COLOR_BTNFACE);
  m_crText2 = 0;
  m_fFontScale = 1.0f;
  m_nTextFormat = DT_CENTER;
  m_bFrame = TRUE;
  SetHeiRatio(1.5f);
  // Before the window exists the values are only stored, and the list picks them up when it
  // measures its rows at creation.
  if (m_hWnd) Remeasure();
}

void CGridButtonCtrlQT::Remeasure() {
  // The list asks for its row height again when told its size changed.
  CRect rc;
  GetWindowRect(&rc);
  WINDOWPOS wp = {};
  wp.hwnd = m_hWnd;
  wp.cx = rc.Width();
  wp.cy = rc.Height();
  // The size is the present one and nothing moves. SWP_NOSIZE is left out on purpose of the
  // message: with it the list would not take this for a size change.
  wp.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

void CGridButtonCtrlQT::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  // A zero ratio leaves the height that the caller filled in.
  if (lpMIS == nullptr || m_fHeiRatio == 0) return;
  CClientDC dc(this);
  TEXTMETRICA tm = {};
  dc.GetTextMetrics(&tm);
  int h = tm.tmHeight;
  // A larger font chosen for the buttons raises the rows with it.
  if (m_minRowHeight > 0 && h < m_minRowHeight) h = m_minRowHeight;
  // With a text height of 16, no external leading and the ratio 1.5 a row is 16 * 1.5 + 1 = 25
  // pixels high.
  lpMIS->itemHeight = static_cast<UINT>((h + tm.tmExternalLeading) * m_fHeiRatio + 1);
}

// Without m_bFontSetsRows the font is just passed on and the rows are measured again. With it, the
// font's height first becomes the least row height and the parent is told afterwards.
LRESULT CGridButtonCtrlQT::OnSetFont(WPARAM wParam, LPARAM lParam) {
  if (!m_bFontSetsRows) {
    const LRESULT result = Default();
    Remeasure();
    return result;
  }
  if (HFONT font = reinterpret_cast<HFONT>(wParam)) {
    CClientDC dc(this);
    // A fresh DC holds the default font, so the new one is selected to be measured, and the old
    // one is put back before the DC is released.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, font);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    // Stored before Default and Remeasure run, because MeasureItem reads it while they do. A null
    // font keeps the earlier value.
    m_minRowHeight = tm.tmHeight;
    ::SelectObject(dc.m_hDC, old);
  }
  const LRESULT result = Default();
  Remeasure();
  // Sent once the rows have their new height; the futures and options panel answers by rebuilding
  // its buttons.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_GRIDBUTTON_NOTIFY, kCodeFont, 0);
  (void)lParam;
  return result;
}

void CGridButtonCtrlQT::DrawGridCell(int nRow, int nColumn, CRect rect, CDC* pDC, int) {
  if (pDC == nullptr || m_nColumns <= 0) return;
  // Cells are numbered row by row, the same index that SetGridInfo and the notifications use.
  const int index = nRow * m_nColumns + nColumn;
  if (!IsValidGrid(index)) return;
  const bool current = m_nCurIndex >= 0 && nRow == m_nCurIndex / m_nColumns && nColumn == m_nCurIndex % m_nColumns;
  rect.left += 1;
  rect.top += 1;
  const int state = m_cells[static_cast<size_t>(index)].state;
  // Only state 0 is drawn as a button; other states get just their text, in m_crText2.
  if (state == 0) {
    // The buttons take the look of the toolkit's pop-up bar buttons: the chosen product a pressed
    // face over its whole cell, the others their face with a frame.
    CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
    if (current && !m_bDrawMode) {
      if (pm) pm->DrawRectangle(pDC, rect, TRUE, TRUE, TRUE, FALSE, FALSE, kPopupBarType, kPopupBarPosition);
    } else {
      CRect face = rect;
      face.DeflateRect(2, 2);
      pDC->FillSolidRect(&face, m_crBack);
      if (m_bFrame && pm) pm->DrawRectangle(pDC, face, TRUE, FALSE, TRUE, FALSE, FALSE, kPopupBarType, kPopupBarPosition);
    }
  }
  CString text = GetCellText(index);
  text.TrimLeft("\n");
  text.TrimLeft("\r");
  if (text.IsEmpty()) return;
  CFont scaled;
  CFont* oldFont = nullptr;
  // The font is a scaled copy of the one in the DC. It is declared outside this block because it
  // must live until the old font is selected again at the end; a font that cannot be made leaves
  // the DC's own in use.
  if (m_fFontScale != 0) {
    LOGFONT lf = {};
    if (CFont* font = pDC->GetCurrentFont(); font && font->GetLogFont(&lf)) {
      lf.lfHeight = static_cast<LONG>(static_cast<float>(lf.lfHeight) * m_fFontScale);
      if (scaled.CreateFontIndirect(&lf)) oldFont = pDC->SelectObject(&scaled);
    }
  }
  {
    CBkMode mode(pDC, TRANSPARENT);
    CColorBk back(pDC, m_crBack);
    CColorText colour(pDC, state == 0 ? m_crText : m_crText2);
    // The extent ignores line breaks, so its height is that of one line. DrawText centres
    // vertically only single-line text, hence the shift of the rectangle: two lines of 14 in a
    // cell 40 high start (40 - 28) / 2 = 6 pixels lower.
    const CSize size = pDC->GetTextExtent(text, text.GetLength());
    const int lines = GetStringLineCount(text);
    // A text shorter than its cell stands in the cell's middle, however many lines it has.
    if (lines * size.cy < rect.Height()) rect.top += (rect.Height() - lines * size.cy) / 2;
    pDC->DrawText(text, &rect, m_nTextFormat | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

void CGridButtonCtrlQT::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (::GetFocus() != m_hWnd) SetFocus();
  CGridButtonCtrl::OnVScroll(code, pos, bar);
}

IMPLEMENT_DYNCREATE(CCustomButton4, CXTButton)

void CCustomButton4::SetTextColor(COLORREF colour) {
  // A colour of -1 means none of its own: the button then gets CLR_DEFAULT, while m_clrCaption
  // keeps the value as passed.
  m_clrCaption = colour;
  SetColorText(colour == static_cast<COLORREF>(-1) ? CLR_DEFAULT : colour);
}

// The refresh button and the warning share OnRefresh, since the warning stands in the refresh
// button's place and a click on either asks for everything again.
BEGIN_MESSAGE_MAP(CQTProductPanel, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_GRIDBUTTON_NOTIFY, OnGridNotify)
  ON_MESSAGE(kMsgFocusLadder, OnFocusLadder)
  ON_BN_CLICKED(kRefreshId, OnRefresh)
  ON_BN_CLICKED(kWarningId, OnRefresh)
  ON_BN_CLICKED(kOwnListId, OnOwnList)
  ON_BN_CLICKED(kSystemListId, OnSystemList)
END_MESSAGE_MAP()

BOOL CQTProductPanel::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id);
}

int CQTProductPanel::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The list measures its rows when it is made: the height ratio is set first.
  m_grid->Configure();
  if (!m_grid->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_SHOWSELALWAYS, CRect(0, 0, 160, 100), this, kGridId))
    return -1;
  CString caption;
  caption.LoadString(kIdsRefresh);
  if (!m_refresh.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 77, kButtonHeight), this, kRefreshId))
    return -1;
  caption.LoadString(kIdsWarning);
  // Made without WS_VISIBLE: it stays hidden until ShowAlternateView swaps it with the refresh
  // button.
  if (!m_warning.Create(caption, WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 77, kButtonHeight), this, kWarningId)) return -1;
  // The warning stands out: the system's warning sign beside a red caption.
  m_warning.SetIcon(CSize(15, 15), ::LoadIcon(nullptr, IDI_WARNING));
  m_warning.SetTextColor(RGB(255, 0, 0));
  caption.LoadString(m_stock ? kIdsOwnListStock : kIdsOwnListFut);
  if (!m_ownList.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 77, kButtonHeight), this, kOwnListId))
    return -1;
  caption.LoadString(kIdsSystemList);
  if (!m_systemList.Create(caption + "1", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 77, kButtonHeight), this,
                           kSystemListId))
    return -1;
  for (CXTButton* b : {&m_refresh, static_cast<CXTButton*>(&m_warning), &m_ownList, &m_systemList})
    b->SetFont(GetParent() ? GetParent()->GetFont() : nullptr);
  // Products loaded before the window existed are shown now, because RefreshGrid returns at once
  // while there is no grid.
  RefreshGrid();
  return 0;
}

// Swaps the refresh button for the warning; OnRefresh swaps them back. Does nothing before the
// buttons are made.
void CQTProductPanel::ShowAlternateView() {
  if (!m_warning.GetSafeHwnd()) return;
  m_refresh.ShowWindow(SW_HIDE);
  m_warning.ShowWindow(SW_SHOW);
}

// IsWindowVisible also looks at the parents, so this is FALSE while the panel itself is hidden.
BOOL CQTProductPanel::IsWarningShown() const { return m_warning.GetSafeHwnd() && m_warning.IsWindowVisible(); }

// Replaces the products by the account's own list or the system list. The result says whether the
// panel has products at all, so it is also TRUE when the list came back empty and the earlier
// products stayed.
BOOL CQTProductPanel::LoadList(BOOL own) {
  if (!m_host) return FALSE;
  CString ids;
  if (own) m_host->GetAccountSymbolLists(ids);
  else m_host->GetSymbolIdList(kSystemList, ids);
  std::vector<QuickProduct> products = QuickProductsOfList(ids, m_stock);
  // The same limits stand in Reload and SetSymbol and have to be changed together.
  const size_t max = m_stock ? 100 : 6;
  if (products.size() > max) products.resize(max);
  // A list that is not there (or holds nothing of this panel) keeps the user's products.
  if (!products.empty()) {
    m_products = std::move(products);
    m_notLoaded = FALSE;
    m_needsDefaults = FALSE;
    SaveProducts();
    RefreshGrid();
  }
  m_host->FocusLadderInKeyMode();
  return !m_products.empty();
}

void CQTProductPanel::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx <= 0 || cy <= 0 || !m_grid->GetSafeHwnd()) return;
  // Taken before the grid moves, to be compared with the new inner width at the end.
  const int before = m_grid->GetColumnWidth(0);
  // The list buttons side by side on top, the product buttons, the refresh button (or the
  // warning in its place), the summary at the bottom.
  const int c = std::max(cx - 9, 2);
  // The 9 pixels taken off are three gaps of 3, and the right button gets the odd pixel. For cx
  // 160, c is 151: the left button covers 3 to 78 and the right one 81 to 157.
  m_ownList.MoveWindow(3, 0, c / 2, kButtonHeight);
  m_systemList.MoveWindow(cx - c % 2 - c / 2 - 3, 0, c / 2 + c % 2, kButtonHeight);
  const int summary = SummaryHeight();
  const int gridTop = kButtonHeight + 3;
  // Counted up from the bottom: 3 pixels below the table and 3 above it. In a window too low for
  // everything the button stops below the grid's top rather than moving over the list buttons.
  const int refreshTop = std::max(gridTop + 3, cy - 6 - summary - kButtonHeight);
  m_grid->MoveWindow(3, gridTop, std::max(cx - 6, 1), std::max(refreshTop - gridTop - 3, 1));
  m_refresh.MoveWindow(3, refreshTop, std::max(cx - 6, 1), kButtonHeight);
  m_warning.MoveWindow(3, refreshTop, std::max(cx - 6, 1), kButtonHeight);
  // One column as wide as the grid's inside (no horizontal scrolling).
  CRect inside;
  m_grid->GetClientRect(&inside);
  // The column's width is set only when the grid is rebuilt, so a change of height alone needs no
  // rebuild.
  if (inside.Width() > 0 && inside.Width() != before) RefreshGrid();
}

// One row more than the values, for the header. Eight rows make 9 * 18 = 162 pixels.
int CQTProductPanel::SummaryHeight() const { return (PaintedRows() + 1) * kSummaryRowHeight; }

void CQTProductPanel::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetColor(4));
  // The summary table: a header row, then one row per value, in three columns.
  CFont* font = GetParent() ? GetParent()->GetFont() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const int w = std::max(rc.Width() - 6, 3), top = rc.bottom - 3 - SummaryHeight();
  // The column edges split the width 27 : 25 : 25 out of 77. A width of 154 puts them at 3, 57,
  // 107 and 157.
  const int x[4] = {3, 3 + w * 27 / 77, 3 + w * 52 / 77, 3 + w};
  for (int r = -1; r < PaintedRows(); ++r) {
    const int y = top + (r + 1) * kSummaryRowHeight;
    // For futures and options the average and the profit have one value each, while row 5 still
    // needs two columns for long and short. Column 2 is skipped in wide rows, as it would paint
    // over the widened cell.
    const bool wide = r >= (m_stock ? 5 : 6);  // one value across both columns
    for (int c = 0; c < 3; ++c) {
      if (wide && c == 2) continue;
      CRect cell(x[c], y, wide && c == 1 ? x[3] : x[c + 1], y + kSummaryRowHeight);
      const bool label = r < 0 || c == 0;
      dc.FillSolidRect(&cell, label ? RGB(200, 216, 240) : RGB(255, 255, 255));
      dc.FillSolidRect(cell.left, cell.bottom - 1, cell.Width(), 1, RGB(160, 160, 160));
      dc.FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), RGB(160, 160, 160));
      // Buys in red, sells in green, as the ladder shows them.
      dc.SetTextColor(r >= 0 && c == 1 && !wide ? RGB(200, 0, 0) : r >= 0 && c == 2 ? RGB(0, 128, 0) : RGB(0, 0, 0));
      const CString text = r < 0 ? Res(kIdsSummaryHead[c]) : PaintedText(r, c);
      dc.DrawText(text, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  if (old) dc.SelectObject(old);
}

// "--" stands for a figure not yet answered, so it can be told from a true 0. Rows or columns out
// of range give an empty text.
CString CQTProductPanel::SummaryText(int row, int col) const {
  if (row < 0 || row >= SummaryRows() || col < 0 || col > 2) return CString();
  if (col == 0) return Res(kIdsSummaryRow[row]);
  CString s;
  if (row == 6) {
    if (col != 1) return CString();
    if (!m_havePositions || m_positionList.empty()) return "--";
    if (m_positions.both) return Res(kIdsBothSides);
    s.Format("%.3f", m_positions.average);
    return s;
  }
  if (row == 7) return col == 1 ? m_profit : CString();
  if (row == 5) {
    if (!m_havePositions) return "--";
    s.Format("%d", col == 1 ? m_positions.longVol : m_positions.shortVol);
    return s;
  }
  if (!m_haveOrders) return "--";
  // Column 1 holds the buys and column 2 the sells, matching the order of SumQuickOrders.
  const QuickOrderTotals& t = m_totals[col - 1];
  // Rows 5 to 7 have returned above, so the row is an index from 0 to 4 here. A further summary
  // row needs its own branch before this point.
  const int values[5] = {t.ordered, t.cancelled, t.working, t.matched, t.failed};
  s.Format("%d", values[row]);
  return s;
}

CString CQTProductPanel::PaintedText(int row, int col) const {
  if (!m_stock || row < SummaryRows()) return SummaryText(row, col);
  // The stock panel paints its holdings below the summary rows, so the row number is shifted to 0
  // cash, 1 margin, 2 short.
  const int which = row - SummaryRows();
  if (col == 0) return Res(kIdsHeld[which]);
  return col == 1 ? HoldingText(which) : CString();
}

CString CQTProductPanel::HoldingText(int which) const {
  if (!m_stock || which < 0 || which > 2) return CString();
  if (!m_haveHoldings) return "--";
  CString s;
  s.Format("%d", m_holdings[which]);
  return s;
}

BOOL CQTProductPanel::SetHoldingTotals(int cash, int margin, int shortSold) {
  if (!m_stock) return FALSE;
  m_holdings[0] = cash;
  m_holdings[1] = margin;
  m_holdings[2] = shortSold;
  // Tells holdings of zero from holdings not answered yet, which HoldingText shows as "--".
  m_haveHoldings = true;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

void CQTProductPanel::SetOrders(const std::vector<COrder>& orders, int unit) {
  // Futures and options are counted in contracts, so their volumes are never divided, whatever
  // unit is passed.
  SumQuickOrders(orders, m_stock ? unit : 1, m_totals);
  m_haveOrders = true;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQTProductPanel::SetPositions(const std::vector<COrder>& positions) {
  if (m_stock) return;
  // The rows are kept beside their sums because UpdateProfit values them again with each new
  // price.
  m_positionList = positions;
  m_positions = SumQuickPositions(positions);
  m_havePositions = true;
  // The profit waits for the next price; without positions there is none.
  if (positions.empty()) m_profit = "--";
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Gives 1.0 when the stock manager, the key, the code or a matching row is lacking. Otherwise
// field 184 of the quote is looked up in the first column of info array 12 and the value is read
// from the third; of several matching rows the last counts.
double QuickPointValue(const CString& strSymbol) {
  CStockMgr2* stocks = StockMgr();
  CStockKey* key = stocks != nullptr && !strSymbol.IsEmpty() ? stocks->AddPoolStockKey(strSymbol, 0) : nullptr;
  if (key == nullptr) return 1.0;
  key->UpdateQuote();
  CString code;
  key->GetFieldString(184, code, 0);
  // Releases the key that AddPoolStockKey gave; the code was read into a string before, and the
  // key is not touched afterwards.
  stocks->DelPoolStockKey(strSymbol);
  const CPtrArray* rows = code.IsEmpty() ? nullptr : CStockKey::GetInfoArray(12);
  double value = 1.0;
  for (INT_PTR i = 0; rows != nullptr && i < rows->GetSize(); ++i) {
    const auto* row = static_cast<const CStringArray*>(rows->GetAt(i));
    if (row != nullptr && row->GetSize() >= 3 && (*row)[0] == code) value = std::atof((*row)[2].GetString());
  }
  return value;
}

void CQTProductPanel::UpdateProfit(double now, double pointValue) {
  // Written as !(now > 0) so that a price that is not a number is refused too. The profit shown
  // before then stays.
  if (m_stock || m_positionList.empty() || !(now > 0)) return;
  CString text;
  text.Format("%.3f", QuickPositionProfit(m_positionList, now, pointValue));
  // Grouped by thousands, as the trade screens show amounts.
  m_profit = COrderUtil::ConvertNumber(text, -1);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQTProductPanel::RefreshGrid() {
  if (!m_grid->GetSafeHwnd()) return;
  CRect inside;
  m_grid->GetClientRect(&inside);
  m_grid->Term();
  // Until the grid has a width of its own, a fixed one is used; OnSize rebuilds the grid once the
  // real width is known.
  m_grid->Init(1, inside.Width() > 0 ? inside.Width() : (m_stock ? 100 : 180));
  for (size_t i = 0; i < m_products.size(); ++i) {
    const CString name = QuickProductName(m_products[i]);
    // The cell number is the index in m_products, which OnGridNotify relies on. A product without
    // a name leaves its cell empty instead of moving the later ones up.
    if (!name.IsEmpty()) m_grid->SetGridInfo(static_cast<int>(i), name, nullptr, 0);
  }
  m_grid->Invalidate(FALSE);
}

void CQTProductPanel::SaveProducts() {
  if (!m_host) return;
  CString list;
  // Only the ids are stored, joined by commas; Reload works out each kind again from m_stock and
  // the TXO prefix.
  for (const QuickProduct& p : m_products) list += (list.IsEmpty() ? "" : ",") + p.id;
  if (IQuickTradeSettings* settings = m_host->GetSettings()) settings->SetProductList(m_stock, list);
}

CString CQTProductPanel::ProductList() const {
  const IQuickTradeSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  return settings ? settings->GetProductList(m_stock) : CString();
}

std::vector<CString> CQTProductPanel::DefaultProducts() const { return DefaultQuickFutOptProducts(); }

// Takes the saved list first and looks for defaults only when it is empty. Defaults that were
// found are saved and count as the user's list from then on; when none were found nothing is
// saved, so the next call looks again.
void CQTProductPanel::Reload() {
  if (!m_host) return;
  m_products.clear();
  for (const CString& id : SplitQuickProductList(ProductList()))
    m_products.push_back(QuickProduct{id, m_stock ? 0 : (id.Left(3) == "TXO" ? 2 : 1)});
  m_needsDefaults = FALSE;
  if (m_products.empty() && !m_stock) {
    // Nothing of the user's yet: the index futures, once the quotes name their contracts.
    for (const CString& id : DefaultProducts()) m_products.push_back(QuickProduct{id, id.Left(3) == "TXO" ? 2 : 1});
    m_needsDefaults = m_products.empty();
    if (!m_products.empty()) SaveProducts();
  } else if (m_products.empty()) {
    // Nothing of the user's yet: the stocks the trade service lists for the account, when it
    // lists any.
    CString ids;
    m_host->GetAccountSymbolLists(ids);
    m_products = QuickProductsOfList(ids, TRUE);
    if (!m_products.empty()) SaveProducts();
  }
  const size_t max = m_stock ? 100 : 6;
  if (m_products.size() > max) m_products.resize(max);
  m_notLoaded = FALSE;
  RefreshGrid();
}

// FALSE means the symbol is the same and nothing was touched; TRUE means a change, whether or not
// a button was added.
BOOL CQTProductPanel::SetSymbol(const CString& symbol, int kind) {
  if (symbol == m_symbol) return FALSE;
  m_symbol = symbol;
  // Another product: its own orders and positions come with the next answers.
  m_haveOrders = m_havePositions = m_haveHoldings = false;
  m_positionList.clear();
  m_profit = "--";
  if (GetSafeHwnd()) Invalidate(FALSE);
  // Until Reload has read the saved list, m_products does not hold the user's products, and adding
  // one now would save a list of one over them.
  if (m_notLoaded || symbol.IsEmpty()) return TRUE;
  if (AddRecentQuickProduct(&m_products, symbol, kind, m_stock ? 100 : 6)) {
    SaveProducts();
    RefreshGrid();
  }
  return TRUE;
}

void CQTProductPanel::OnRefresh() {
  if (!m_host) return;
  m_host->RequestFullRefresh();
  if (m_warning.GetSafeHwnd()) {
    m_warning.ShowWindow(SW_HIDE);
    m_refresh.ShowWindow(SW_SHOW);
  }
  m_host->FocusLadderInKeyMode();
}

LRESULT CQTProductPanel::OnGridNotify(WPARAM wParam, LPARAM) {
  const int code = LOWORD(wParam), index = HIWORD(wParam);
  if (code == kCodeFont && !m_stock) {
    RefreshGrid();
  } else if (code == kCodePress || code == kCodeRelease) {
    if (index < static_cast<int>(m_products.size()) && !m_grid->GetCellText(index).IsEmpty() && m_host) {
      // A copy, since the host's change of symbol can lead back to this panel and alter
      // m_products, which would leave a reference dangling.
      const QuickProduct p = m_products[index];
      m_host->SetSymbol(p.id, p.kind, FALSE);
    }
    if (m_host) m_host->FocusLadderInKeyMode();
  }
  return 1;
}

BOOL CQTProductPanel::PreTranslateMessage(MSG* pMsg) {
  // A click anywhere in the panel hands the ladder the focus back once the click is done (a list
  // button's own focus on the grid included), so that the ladder's keys and wheel work again.
  if (pMsg->message == WM_LBUTTONUP && GetSafeHwnd() && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    // On the stock panel a click on the product buttons or the list buttons leaves the focus
    // where that click put it.
    const auto within = [&](HWND wnd) { return wnd != nullptr && (pMsg->hwnd == wnd || ::IsChild(wnd, pMsg->hwnd)); };
    const BOOL kept = m_stock && (within(m_grid->GetSafeHwnd()) || within(m_ownList.GetSafeHwnd()) || within(m_systemList.GetSafeHwnd()));
    // Posted, not called directly: this runs before the button-up reaches its window, so the focus
    // would otherwise move before the click was handled. The message itself still goes on to its
    // target.
    if (!kept) PostMessage(kMsgFocusLadder);
  }
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CQTProductPanel::OnFocusLadder(WPARAM, LPARAM) {
  if (m_host) m_host->FocusLadder(1);
  return 0;
}
