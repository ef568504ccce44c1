#include "miratholm/trade/quick/CQTLombReportCtrl4.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CQTReportItemText.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CQTLombRepPaintMgr4, CLombRepPaintMgr)

namespace {

constexpr int kBaseWidths[CQTLombReportCtrl4::kColumns] = {38, 52, 52, 61, 52, 52, 38};
constexpr int kPriceColumn = 3;
constexpr UINT_PTR kTimerFlash = 1044;
constexpr ULONGLONG kFlashMs = 500;
constexpr UINT kFooterIds[5] = {CQTLombReportCtrl4::kIdCancelBuys, CQTLombReportCtrl4::kIdMarketBuy,
                                CQTLombReportCtrl4::kIdCentre, CQTLombReportCtrl4::kIdMarketSell,
                                CQTLombReportCtrl4::kIdCancelSells};
constexpr UINT kFooterCaptions[5] = {60510, 60525, 59687, 60526, 60513};
constexpr UINT kOrderIds[6] = {CQTLombReportCtrl4::kIdBuyBid,    CQTLombReportCtrl4::kIdBuyAsk,
                               CQTLombReportCtrl4::kIdBuyTyped,  CQTLombReportCtrl4::kIdSellTyped,
                               CQTLombReportCtrl4::kIdSellAsk,   CQTLombReportCtrl4::kIdSellBid};
constexpr UINT kOrderCaptions[6] = {60527, 60528, 60516, 60517, 60530, 60529};
constexpr UINT kIdsMarketBuySim = 60531, kIdsMarketSellSim = 60532;

CString Caption(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// A row of the ladder: every row is the grid's row height high, at the place the grid gives it.
class CQTLadderRow : public CLombReportRow {
 public:
  explicit CQTLadderRow(const CQTLombReportCtrl4* pGrid) : m_pGrid(pGrid) {}
  int GetHeight(CDC*, int) override { return m_pGrid->GetRowHeight(); }
  void Place(const CRect& rc) { m_rcRow = rc; }

 private:
  const CQTLombReportCtrl4* m_pGrid;
};

}  // namespace

BEGIN_MESSAGE_MAP(CQTLombReportCtrl4, CLombReportCtrl)
ON_WM_SIZE()
ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEWHEEL()
ON_WM_VSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_CAPTURECHANGED()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

CQTLombReportCtrl4::CQTLombReportCtrl4() = default;

CQTLombReportCtrl4::~CQTLombReportCtrl4() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQTLombReportCtrl4::CreateLadder(CWnd* pParent, UINT nId) {
  if (!CreateControl(pParent, nId, CRect(0, 0, 0, 0), 0, 0, 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
  // The ladder acts on clicks itself: no selection, no editing, no sorting.
  AllowEdit(FALSE);
  FocusSubItems(FALSE);
  auto* paint = new CQTLombRepPaintMgr4;
  paint->m_bDrawFocusRect = FALSE;
  paint->m_nHeaderHeight = m_nRowHeight;
  paint->m_nRowHeight = m_nRowHeight;
  paint->m_nFooterHeight = kFooterRows * m_nRowHeight;
  SetPaintManager(paint);
  ShowFooter(TRUE);
  // The ladder fits the columns itself: they are neither resized nor dragged by hand.
  if (GetReportHeader() != nullptr) GetReportHeader()->AllowColumnResize(FALSE);
  for (int i = 0; i < 5; ++i) {
    const DWORD style = WS_CHILD | WS_VISIBLE | (kFooterIds[i] == kIdCentre ? BS_CHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON);
    if (!m_footer[i].Create(Caption(kFooterCaptions[i]), style, CRect(0, 0, 0, 0), this, kFooterIds[i])) return FALSE;
  }
  for (int i = 0; i < 6; ++i)
    if (!m_orders[i].Create(Caption(kOrderCaptions[i]), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                            kOrderIds[i]))
      return FALSE;
  if (!m_priceBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kIdPriceBox))
    return FALSE;
  m_priceBox.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  SetCentreButtonState(m_bCentre);
  AdjustLayout();
  AdjustScrollBars();
  return TRUE;
}

void CQTLombReportCtrl4::SetSpread(BOOL bOn, int nPt, int nNum) {
  m_bSpreadOrder = bOn;
  // The settings sheet's ranges: a spread never reaches past ten rows of up to three ticks.
  m_nSpreadPt = std::clamp(nPt, 1, 3);
  m_nSpreadNum = std::clamp(nNum, 1, 10);
  ClearSpreadHighlight();
}

void CQTLombReportCtrl4::SetRowHeight(int nHeight) {
  if (nHeight <= 0) return;
  m_nRowHeight = nHeight;
  if (auto* paint = dynamic_cast<CQTLombRepPaintMgr4*>(GetPaintManager())) {
    paint->m_nHeaderHeight = nHeight;
    paint->m_nRowHeight = nHeight;
    paint->m_nFooterHeight = kFooterRows * nHeight;
  }
  RecalcLayout();
}

void CQTLombReportCtrl4::SetCentreButtonState(BOOL bPressed) {
  m_bCentre = bPressed;
  if (m_footer[2].GetSafeHwnd()) m_footer[2].SetCheck(bPressed ? BST_CHECKED : BST_UNCHECKED);
}

void CQTLombReportCtrl4::UpdateMarketCaptions(BOOL bStock) {
  if (!m_footer[1].GetSafeHwnd()) return;
  CDealMgr* deal = DealMgr();
  const bool sim = bStock && deal != nullptr && deal->IsTradeSimType(0);
  m_footer[1].SetWindowText(Caption(sim ? kIdsMarketBuySim : kFooterCaptions[1]));
  m_footer[3].SetWindowText(Caption(sim ? kIdsMarketSellSim : kFooterCaptions[3]));
}

void CQTLombReportCtrl4::ResetClickState() {
  m_flash.clear();
  m_nHoverRow = m_nHoverCol = -1;
  m_spread.clear();
  m_nPressRow = m_nPressCol = m_nPressTop = -1;
  m_pPressRecord = nullptr;
  if (GetSafeHwnd()) KillTimer(kTimerFlash);
}

void CQTLombReportCtrl4::FitColumns(int width, int widths[kColumns]) {
  int base = 0;
  for (int w : kBaseWidths) base += w;
  // Every column gains (or gives) the same share of the difference; the price column takes what
  // the division leaves. A share below the next whole number rounds down, not toward zero.
  const int share = base < width ? (width - base) / kColumns : (width - kColumns - base + 1) / kColumns;
  bool fits = true;
  for (int c = 0; c < kColumns; ++c) {
    widths[c] = kBaseWidths[c] + share;
    fits = fits && widths[c] > 0;
  }
  widths[kPriceColumn] += width - kColumns * share - base;
  if (fits || width <= 0) return;
  // Too narrow for a share of every column: each keeps its part of the width.
  int x = 0;
  for (int c = 0; c < kColumns; ++c) {
    widths[c] = c == kColumns - 1 ? std::max(width, 0) - x : kBaseWidths[c] * std::max(width, 0) / base;
    x += widths[c];
  }
}

BOOL CQTLombReportCtrl4::ParsePriceText(const CString& text, double* out) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty()) return FALSE;
  int points = 0;
  for (int i = 0; i < t.GetLength(); ++i) {
    const char c = t[i];
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return FALSE;
  }
  if (points > 1) return FALSE;
  *out = std::strtod(t.GetString(), nullptr);
  return TRUE;
}

// ---- Layout --------------------------------------------------------------------------------------

void CQTLombReportCtrl4::OnSize(UINT nType, int cx, int cy) {
  CLombReportCtrl::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0) RecalcLayout();
}

void CQTLombReportCtrl4::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  if (GetColumns()->GetCount() == kColumns) {
    int widths[kColumns];
    FitColumns(client.Width(), widths);
    for (int c = 0; c < kColumns; ++c) GetColumns()->GetAt(c)->SetWidth(widths[c]);
  }
  AdjustLayout();
  AdjustScrollBars();
  LayoutFooterButtons();
  RedrawControl();
}

void CQTLombReportCtrl4::LayoutFooterButtons() {
  if (!m_priceBox.GetSafeHwnd()) return;
  const CRect footer = GetFooterRect();
  const int h = m_nRowHeight;
  // The first row over the column groups: cancel over the cancel and own-order columns, the
  // market buttons over the volumes, the centre button over the prices.
  int x[kColumns + 1] = {footer.left};
  for (int c = 0; c < kColumns; ++c)
    x[c + 1] = x[c] + (c < GetColumns()->GetCount() ? GetColumns()->GetAt(c)->GetWidth() : 0);
  const int left[5] = {footer.left, x[2], x[3], x[4], x[5]};
  const int right[5] = {x[2], x[3], x[4], x[5], footer.right};
  for (int i = 0; i < 5; ++i) m_footer[i].MoveWindow(left[i], footer.top, right[i] - left[i], h);
  // The second row in sevenths; the price box takes what the division leaves.
  const int u = footer.Width() / 7, r = footer.Width() % 7, y = footer.top + h;
  int at = footer.left;
  for (int i = 0; i < 3; ++i, at += u) m_orders[i].MoveWindow(at, y, u, h);
  m_priceBox.MoveWindow(at, y, u + r, h);
  at += u + r;
  for (int i = 3; i < 6; ++i, at += u) m_orders[i].MoveWindow(at, y, u, h);
}

LRESULT CQTLombReportCtrl4::OnSetFontMsg(WPARAM wParam, LPARAM) {
  CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(wParam));
  LOGFONT lf{};
  if (wParam != 0 && font->GetLogFont(&lf)) {
    GetPaintManager()->SetCaptionFont(lf);
    GetPaintManager()->SetTextFont(lf);
    // The rows keep their height; the header is one row high whatever the font.
    GetPaintManager()->m_nHeaderHeight = m_nRowHeight;
    GetPaintManager()->m_nRowHeight = m_nRowHeight;
    for (CButton& b : m_footer)
      if (b.GetSafeHwnd()) b.SetFont(font);
    for (CButton& b : m_orders)
      if (b.GetSafeHwnd()) b.SetFont(font);
    if (m_priceBox.GetSafeHwnd()) m_priceBox.SetFont(font);
  }
  RecalcLayout();
  return 1;
}

int CQTLombReportCtrl4::GetPlaces() const {
  const int count = GetRowCount(), top = GetTopRowIndex();
  if (count == 0 || top >= count) return 0;
  const int fit = std::max(1, m_rcReportArea.Height() / std::max(1, m_nRowHeight));
  return std::min(fit, count - top);
}

int CQTLombReportCtrl4::RowAtPlace(int nPlace) const {
  const int places = GetPlaces(), count = GetRowCount(), visible = places - 1;
  if (nPlace < 0 || nPlace >= places) return -1;
  // While centring the ends of the list stay in view: the highest and lowest prices, and the
  // market rows beyond them when the list has them; a short view shows its rows in order.
  if (m_nPin != kPinNone && nPlace < visible && visible >= kPinMinRows && count > visible) {
    const bool market = m_nPin == kPinMarketRows;
    if (nPlace == 0) return 0;
    if (nPlace == visible - 1) return count - 2;
    if (market && nPlace == 1) return 1;
    if (market && nPlace == visible - 2) return count - 3;
  }
  return GetTopRowIndex() + nPlace;
}

int CQTLombReportCtrl4::GetTotalsRow() const {
  const int places = GetPlaces();
  return places > 0 ? GetTopRowIndex() + places - 1 : -1;
}

std::vector<CQTLombReportCtrl4::Place> CQTLombReportCtrl4::LayoutPlaces() const {
  std::vector<Place> out;
  const int places = GetPlaces();
  if (places == 0) return out;
  const CRect area = m_rcReportArea;
  // Rows that do not fill the area share what is left.
  const int h = m_nRowHeight + std::max(0, (area.Height() - places * m_nRowHeight) / places);
  int y = area.top;
  for (int p = 0; p < places; ++p) {
    const int bottom = p == places - 1 || area.bottom - y < 2 * h ? area.bottom : y + h;
    out.push_back(Place{RowAtPlace(p), CRect(area.left, y, area.right, bottom)});
    y = bottom;
  }
  return out;
}

CRect CQTLombReportCtrl4::GetCellRect(int nRow, int nCol) const {
  if (nCol < 0 || nCol >= GetColumns()->GetCount() || !GetSafeHwnd()) return CRect();
  const std::vector<Place> places = LayoutPlaces();
  const Place* at = nullptr;
  if (nRow == -1 && !places.empty()) at = &places.back();
  for (size_t i = 0; i + 1 < places.size() && at == nullptr; ++i)
    if (places[i].row == nRow) at = &places[i];
  if (at == nullptr) return CRect();
  int x = at->rc.left;
  for (int c = 0; c < nCol; ++c) x += GetColumns()->GetAt(c)->GetWidth();
  return CRect(x, at->rc.top, x + GetColumns()->GetAt(nCol)->GetWidth(), at->rc.bottom);
}

BOOL CQTLombReportCtrl4::HitCell(CPoint pt, int* pRow, int* pCol) const {
  for (const Place& p : LayoutPlaces()) {
    if (!p.rc.PtInRect(pt)) continue;
    int x = p.rc.left;
    for (int c = 0; c < GetColumns()->GetCount(); ++c) {
      const int w = GetColumns()->GetAt(c)->GetWidth();
      if (pt.x >= x && pt.x < x + w) {
        *pRow = p.row;
        *pCol = c;
        return TRUE;
      }
      x += w;
    }
  }
  return FALSE;
}

CXTPReportRow* CQTLombReportCtrl4::CreateRow() { return new CQTLadderRow(this); }

CXTPReportRow* CQTLombReportCtrl4::RowAtPoint(CPoint pt, CRect* pRowRect) const {
  for (const Place& p : LayoutPlaces()) {
    if (!p.rc.PtInRect(pt)) continue;
    auto* row = static_cast<CQTLadderRow*>(GetRows()->GetAt(p.row));
    if (row == nullptr) return nullptr;
    row->Place(p.rc);
    if (pRowRect) *pRowRect = p.rc;
    return row;
  }
  return nullptr;
}

CQTReportItemText* CQTLombReportCtrl4::TextCell(int nRow, int nCol) const {
  CXTPReportRow* row = GetRows()->GetAt(nRow);
  CXTPReportRecord* rec = row != nullptr ? row->GetRecord() : nullptr;
  return rec != nullptr ? dynamic_cast<CQTReportItemText*>(rec->GetItem(nCol)) : nullptr;
}

CLombOptionalButtonsItem* CQTLombReportCtrl4::ButtonCell(int nRow, int nCol) const {
  CXTPReportRow* row = GetRows()->GetAt(nRow);
  CXTPReportRecord* rec = row != nullptr ? row->GetRecord() : nullptr;
  return rec != nullptr ? dynamic_cast<CLombOptionalButtonsItem*>(rec->GetItem(nCol)) : nullptr;
}

BOOL CQTLombReportCtrl4::IsPricedRow(int nRow) const {
  CQTReportItemText* price = TextCell(nRow, kPriceColumn);
  return price != nullptr && price->GetPriceValue() != 0;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CQTLombReportCtrl4::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetPaintManager()->m_clrControlBack);
  if (GetReportHeader() != nullptr && IsHeaderVisible()) GetReportHeader()->Draw(pDC, GetHeaderRect(), 0);
  CRect rows = GetReportRectangle();
  DrawRows(pDC, rows);
}

void CQTLombReportCtrl4::DrawRows(CDC* pDC, CRect& rcClient) {
  if (rcClient.IsRectEmpty()) return;
  if (GetRowCount() == 0) {
    GetPaintManager()->DrawNoItems(pDC, rcClient);
    return;
  }
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(rcClient);
  for (const Place& p : LayoutPlaces())
    if (CXTPReportRow* row = GetRows()->GetAt(p.row)) row->Draw(pDC, p.rc, 0);
  pDC->RestoreDC(saved);
}

// ---- Mouse ---------------------------------------------------------------------------------------

void CQTLombReportCtrl4::TellParent(UINT nMessage, WPARAM wParam) {
  if (CWnd* parent = GetParent()) parent->SendMessage(nMessage, wParam, 0);
}

void CQTLombReportCtrl4::TrackPointer(CPoint pt) {
  CRect client;
  GetClientRect(&client);
  const BOOL wasIn = m_bPointerIn;
  m_bPointerIn = client.PtInRect(pt);
  if (!m_bTracking && m_bPointerIn) {
    TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&t);
  }
  // Moved out while a button held the capture: the hold ends with the button.
  if (wasIn && !m_bPointerIn && !IsHeld()) TellParent(kMsgLadderRefresh);
}

void CQTLombReportCtrl4::SetHover(int nRow, int nCol) {
  if (nRow == m_nHoverRow && nCol == m_nHoverCol) return;
  if (CQTReportItemText* old = m_nHoverRow >= 0 ? TextCell(m_nHoverRow, m_nHoverCol) : nullptr)
    old->OnMouseMove(kQTLeaveFlag, CPoint(-1, -1), this);
  m_nHoverRow = nRow;
  m_nHoverCol = nCol;
  if (CQTReportItemText* cell = nRow >= 0 ? TextCell(nRow, nCol) : nullptr) cell->OnMouseMove(kQTHoverFlag, CPoint(), this);
  RedrawControl();
}

std::vector<int> CQTLombReportCtrl4::SpreadRows(int nRow, int nCol) const {
  std::vector<int> rows;
  // Buys spread down from the row (to lower prices), sells up; a row without a price of its
  // own counts but is not marked, and a spread from one marks nothing.
  const int step = nCol == 1 || nCol == 2 ? m_nSpreadPt : -m_nSpreadPt;
  for (int i = 0, r = nRow; i < m_nSpreadNum && r >= 0 && r < GetRowCount(); ++i, r += step) {
    if (IsPricedRow(r)) rows.push_back(r);
    else if (i == 0) break;
  }
  return rows;
}

void CQTLombReportCtrl4::HighlightSpread(int nRow, int nCol) {
  ClearSpreadHighlight();
  if (IsTotalsRow(nRow)) return;
  for (int r : SpreadRows(nRow, nCol))
    if (CQTReportItemText* cell = TextCell(r, nCol)) {
      cell->OnMouseMove(kQTHoverFlag, CPoint(), this);
      m_spread.emplace_back(r, nCol);
    }
  RedrawControl();
}

void CQTLombReportCtrl4::ClearSpreadHighlight() {
  for (const auto& [r, c] : m_spread)
    if (CQTReportItemText* cell = TextCell(r, c)) cell->OnMouseMove(kQTLeaveFlag, CPoint(-1, -1), this);
  if (!m_spread.empty()) RedrawControl();
  m_spread.clear();
}

void CQTLombReportCtrl4::OnMouseMove(UINT nFlags, CPoint point) {
  // A button released elsewhere (no capture held it) holds nothing any more.
  if (!(nFlags & (MK_LBUTTON | MK_RBUTTON))) m_bButtonDown = FALSE;
  TrackPointer(point);
  if (GetRowCount() == 0) return;
  int row = -1, col = -1;
  const BOOL hit = HitCell(point, &row, &col);
  if (m_bSpreadOrder) {
    SetHover(-1, -1);
    if (!hit) {
      ClearSpreadHighlight();
    } else if (row != m_nHoverRow || col != m_nHoverCol || m_spread.empty()) {
      HighlightSpread(row, col);
    }
    return;
  }
  if (hit && IsPricedRow(row) && !IsTotalsRow(row)) SetHover(row, col);
  else SetHover(-1, -1);
}

void CQTLombReportCtrl4::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bPointerIn = FALSE;
  if (::GetCapture() != m_hWnd) m_bButtonDown = FALSE;
  SetHover(-1, -1);
  ClearSpreadHighlight();
  if (!IsHeld()) TellParent(kMsgLadderRefresh);
}

void CQTLombReportCtrl4::RememberPress(CPoint pt) {
  int row = -1, col = -1;
  if (!HitCell(pt, &row, &col)) {
    m_nPressRow = m_nPressCol = -1;
    m_pPressRecord = nullptr;
    return;
  }
  m_nPressRow = row;
  m_nPressCol = col;
  m_nPressTop = GetTopRowIndex();
  CXTPReportRow* r = GetRows()->GetAt(row);
  m_pPressRecord = r != nullptr ? r->GetRecord() : nullptr;
  CQTReportItemText* price = TextCell(row, kPriceColumn);
  m_nPressPrice = price != nullptr ? price->GetPriceValue() : 0;
}

BOOL CQTLombReportCtrl4::PressMatches(CPoint pt) const {
  int row = -1, col = -1;
  if (m_nPressRow < 0 || !HitCell(pt, &row, &col) || row != m_nPressRow || col != m_nPressCol ||
      GetTopRowIndex() != m_nPressTop)
    return FALSE;
  // The same record at the same price: the ladder may have built its rows again meanwhile.
  CXTPReportRow* r = GetRows()->GetAt(row);
  CQTReportItemText* price = TextCell(row, kPriceColumn);
  return r != nullptr && r->GetRecord() == m_pPressRecord && price != nullptr && price->GetPriceValue() == m_nPressPrice;
}

void CQTLombReportCtrl4::SendCellsMark(int nRow, UINT nFlag, CPoint pt) {
  CXTPReportRow* row = nRow >= 0 ? GetRows()->GetAt(nRow) : nullptr;
  CXTPReportRecord* rec = row != nullptr ? row->GetRecord() : nullptr;
  if (rec == nullptr) return;
  for (int i = 0; i < rec->GetItemCount(); ++i)
    if (CXTPReportRecordItem* item = rec->GetItem(i)) item->OnMouseMove(nFlag, pt, this);
}

void CQTLombReportCtrl4::FlashCell(int nRow, int nCol) {
  CQTReportItemText* cell = TextCell(nRow, nCol);
  // A cell that shows no pressed look (the price) does not flash.
  if (cell == nullptr || !cell->IsGradientAllowed()) return;
  std::erase_if(m_flash, [nRow, nCol](const Flash& f) { return f.row == nRow && f.col == nCol; });
  m_flash.push_back(Flash{nRow, nCol, ::GetTickCount64()});
  cell->SetFlash(TRUE);
  if (GetSafeHwnd()) SetTimer(kTimerFlash, 100, nullptr);
  RedrawControl();
}

void CQTLombReportCtrl4::FlashSpread(int nRow, int nCol) {
  for (int r : SpreadRows(nRow, nCol))
    if (!IsTotalsRow(r)) FlashCell(r, nCol);
}

void CQTLombReportCtrl4::OnTimer(UINT_PTR nId) {
  if (nId != kTimerFlash) {
    CLombReportCtrl::OnTimer(nId);
    return;
  }
  const ULONGLONG now = ::GetTickCount64();
  const size_t before = m_flash.size();
  std::erase_if(m_flash, [this, now](const Flash& f) {
    if (now - f.since <= kFlashMs) return false;
    if (CQTReportItemText* cell = TextCell(f.row, f.col)) cell->SetFlash(FALSE);
    return true;
  });
  if (m_flash.size() != before) RedrawControl();
  if (m_flash.empty()) KillTimer(kTimerFlash);
}

void CQTLombReportCtrl4::OnLButtonDown(UINT nFlags, CPoint point) {
  // The columns keep the widths the ladder fits: the header takes no press.
  if (GetHeaderRect().PtInRect(point)) {
    SetFocus();
    return;
  }
  // The toolkit's press (focus, the pressed row, the capture), without the trade grids' rule
  // that only the focused row's cells take presses: the ladder has no focused row.
  CXTPReportControl::OnLButtonDown(nFlags, point);
  m_bButtonDown = TRUE;
  TrackPointer(point);
  RememberPress(point);
  int row = -1, col = -1;
  if (HitCell(point, &row, &col)) {
    if (TextCell(row, col) != nullptr && !IsTotalsRow(row)) {
      // The row's price goes into the price box, for an order at a price typed from there.
      CQTReportItemText* price = TextCell(row, kPriceColumn);
      m_priceBox.SetWindowText(price != nullptr && price->GetPriceValue() != 0 ? price->GetCaption(nullptr) : CString());
      if (!m_bDblClk && IsPricedRow(row)) {
        if (m_bSpreadOrder) FlashSpread(row, col);
        else FlashCell(row, col);
      }
    }
    CXTPReportRow* r = GetRows()->GetAt(row);
    if (CXTPReportRecordItem* item = r != nullptr && r->GetRecord() ? r->GetRecord()->GetItem(col) : nullptr)
      item->OnMouseMove(kLombPressFlag, point, this);
  }
  RedrawControl();
}

void CQTLombReportCtrl4::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bClickOnPressed = PressMatches(point);
  m_bButtonDown = FALSE;
  TrackPointer(point);
  int row = -1, col = -1;
  const BOOL hit = HitCell(point, &row, &col);
  // The toolkit's release: the row's click (a button cell tells 1376) and NM_CLICK.
  CXTPReportControl::OnLButtonUp(nFlags, point);
  m_bClickOnPressed = FALSE;
  if (hit) SendCellsMark(row, kLombReleaseFlag, point);
  RedrawControl();
  if (!IsHeld()) TellParent(kMsgLadderRefresh);
}

void CQTLombReportCtrl4::OnLButtonDblClk(UINT nFlags, CPoint point) {
  m_bClickOnPressed = PressMatches(point);
  m_bButtonDown = TRUE;
  TrackPointer(point);
  int row = -1, col = -1;
  if (HitCell(point, &row, &col) && !IsTotalsRow(row) && TextCell(row, col) != nullptr && m_bDblClk && IsPricedRow(row)) {
    if (m_bSpreadOrder) FlashSpread(row, col);
    else FlashCell(row, col);
  }
  // The order a double click places may ask for its confirmation: the box must have the
  // mouse, so the double click takes no capture.
  CXTPReportControl::OnLButtonDblClk(nFlags, point);
  m_bClickOnPressed = FALSE;
  m_nPressRow = -1;
}

void CQTLombReportCtrl4::OnRButtonDown(UINT nFlags, CPoint point) {
  CXTPReportControl::OnRButtonDown(nFlags, point);
  m_bButtonDown = TRUE;
  TrackPointer(point);
  RememberPress(point);
  int row = -1, col = -1;
  if (HitCell(point, &row, &col) && !IsTotalsRow(row) && TextCell(row, col) != nullptr && !m_bDblClk && m_bRBtnDel &&
      IsPricedRow(row))
    FlashCell(row, col);
  m_bRightCaptured = TRUE;
  SetCapture();
}

void CQTLombReportCtrl4::OnRButtonUp(UINT, CPoint point) {
  // The capture goes first: a cancel may ask for its confirmation.
  const BOOL captured = m_bRightCaptured;
  m_bRightCaptured = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bButtonDown = FALSE;
  TrackPointer(point);
  if (!GetReportRectangle().PtInRect(point)) return;
  int row = -1, col = -1;
  if (HitCell(point, &row, &col)) {
    SendCellsMark(row, kLombReleaseFlag, point);
    RedrawControl();
    if (captured) {
      m_bClickOnPressed = PressMatches(point);
      CXTPReportRow* r = GetRows()->GetAt(row);
      CPoint screen = point;
      ClientToScreen(&screen);
      SendMessageToParent(r, r && r->GetRecord() ? r->GetRecord()->GetItem(col) : nullptr, GetColumns()->GetAt(col),
                          NM_RCLICK, &screen);
      m_bClickOnPressed = FALSE;
    }
  }
  if (!IsHeld()) TellParent(kMsgLadderRefresh);
}

void CQTLombReportCtrl4::OnRButtonDblClk(UINT, CPoint point) {
  if (!GetReportRectangle().PtInRect(point)) return;
  m_bButtonDown = TRUE;
  TrackPointer(point);
  int row = -1, col = -1;
  const BOOL hit = HitCell(point, &row, &col);
  if (hit && !IsTotalsRow(row) && TextCell(row, col) != nullptr && m_bDblClk && m_bRBtnDel && IsPricedRow(row))
    FlashCell(row, col);
  CPoint screen = point;
  ClientToScreen(&screen);
  m_bClickOnPressed = hit && PressMatches(point);
  CXTPReportRow* r = hit ? GetRows()->GetAt(row) : nullptr;
  // No capture either: the cancel's confirmation takes the mouse.
  SendMessageToParent(r, r && r->GetRecord() ? r->GetRecord()->GetItem(col) : nullptr,
                      hit ? GetColumns()->GetAt(col) : nullptr, NM_RDBLCLK, &screen);
  m_bClickOnPressed = FALSE;
}

void CQTLombReportCtrl4::OnCaptureChanged(CWnd* pWnd) {
  // Another window took the mouse (a confirmation box): no button is held here any more.
  if (pWnd != this) {
    m_bButtonDown = FALSE;
    m_bRightCaptured = FALSE;
  }
  CLombReportCtrl::OnCaptureChanged(pWnd);
}

BOOL CQTLombReportCtrl4::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  // Scrolling by hand ends the centring, as the centre button does.
  if (m_bCentre) TellParent(kMsgLadderFooter, kIdCentre);
  const int lines = zDelta / WHEEL_DELTA * 3;
  SetTopRow(GetTopRowIndex() - (lines != 0 ? lines : (zDelta > 0 ? 1 : -1)));
  SetHover(-1, -1);
  ClearSpreadHighlight();
  TellParent(kMsgLadderRefresh);
  // The cell now under the pointer is marked again.
  ScreenToClient(&pt);
  PostMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(pt.x, pt.y));
  return TRUE;
}

void CQTLombReportCtrl4::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The scroll bar is a scroll by hand too: the centring ends first, then the rows move.
  if (m_bCentre && nSBCode != SB_ENDSCROLL) TellParent(kMsgLadderFooter, kIdCentre);
  CLombReportCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
  SetHover(-1, -1);
  ClearSpreadHighlight();
  TellParent(kMsgLadderRefresh);
}

// ---- Keys, focus and footer ----------------------------------------------------------------------

void CQTLombReportCtrl4::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Every key is the ladder's: digits, the window's keys and the scrolling ones.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

BOOL CQTLombReportCtrl4::PreTranslateMessage(MSG* pMsg) {
  // Esc from the footer goes to the ladder; Home and Insert too, except in the price box.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd != m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd) &&
      (pMsg->wParam == VK_ESCAPE ||
       ((pMsg->wParam == VK_HOME || pMsg->wParam == VK_INSERT) && pMsg->hwnd != m_priceBox.GetSafeHwnd()))) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  return CLombReportCtrl::PreTranslateMessage(pMsg);
}

void CQTLombReportCtrl4::OnSetFocus(CWnd* pOldWnd) {
  CLombReportCtrl::OnSetFocus(pOldWnd);
  if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

void CQTLombReportCtrl4::OnKillFocus(CWnd* pNewWnd) {
  CLombReportCtrl::OnKillFocus(pNewWnd);
  SetHover(-1, -1);
  TellParent(kMsgLadderFocusLost);
  if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

BOOL CQTLombReportCtrl4::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kIdCancelBuys && id <= kIdSellAsk && id != kIdPriceBox) {
    TellParent(kMsgLadderFooter, id);
    return TRUE;
  }
  return CLombReportCtrl::OnCommand(wParam, lParam);
}
