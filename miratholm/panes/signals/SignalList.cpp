// The signal pane's list (CSignalListWnd): its columns (their widths, edges and scrolling), its
// filtered rows, the mouse and keys that select and scroll, and its painting.

#include "miratholm/panes/signals/SignalPane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "miratholm/common/text/StringUtil.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

// ---- The list ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSignalListWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CSignalListWnd::Create(CWnd* pParent, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParent, nID)) return FALSE;
  Relayout();
  return TRUE;
}

// The captions are strings 42051 (time) to 42058 (message).
CString CSignalListWnd::KindTitle(int kind) {
  return kind >= 0 && kind < kKinds ? LoadResString(42051 + static_cast<UINT>(kind)) : CString();
}

void CSignalListWnd::SetColumns(const CSignalModeData* settings) {
  m_columns.clear();
  if (settings != nullptr) {
    auto& self = const_cast<CSignalModeData&>(*settings);
    const CUIntArray& order = self.GetAllFieldSort();
    const CUIntArray& chosen = self.GetSelectField();
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
      const int kind = static_cast<int>(order[i]);
      if (kind < 0 || kind >= kKinds || std::find(m_columns.begin(), m_columns.end(), kind) != m_columns.end()) continue;
      // Time, name and message always show; the others when chosen.
      bool on = kind == kTime || kind == kName || kind == kMessage;
      for (INT_PTR j = 0; j < chosen.GetSize() && !on; ++j) on = static_cast<int>(chosen[j]) == kind;
      if (on) m_columns.push_back(kind);
    }
  }
  if (m_columns.empty()) m_columns = {kTime, kName, kPrice, kChange, kChangeRatio, kVolume, kTotalVolume, kMessage};
  m_chosen = m_columns;
  if (settings != nullptr) m_bMessage = const_cast<CSignalModeData&>(*settings).GetAlertIDs().GetSize() != 1;
  ApplyMessageColumn();
}

void CSignalListWnd::ShowMessageColumn(bool shown) {
  if (shown == m_bMessage) return;
  m_bMessage = shown;
  ApplyMessageColumn();
}

void CSignalListWnd::ApplyMessageColumn() {
  const bool shown = m_bMessage;
  m_columns.clear();
  for (int kind : m_chosen)
    if (kind != kMessage || shown) m_columns.push_back(kind);
  m_nFirstCol = std::min(m_nFirstCol, std::max(0, static_cast<int>(m_columns.size()) - 1));
  Invalidate(FALSE);
}

void CSignalListWnd::SetFilter(const CString& strAlertId) {
  if (m_strFilter == strAlertId) return;
  m_strFilter = strAlertId;
  m_nTop = 0;
  Invalidate(FALSE);
}

std::vector<CSignalRecordPtr> CSignalListWnd::GetRows() const {
  std::vector<CSignalRecordPtr> rows;
  if (m_pData == nullptr) return rows;
  for (const CSignalRecordPtr& r : m_pData->GetSignals())
    if (r && (m_strFilter.IsEmpty() || r->alertId == m_strFilter)) rows.push_back(r);
  return rows;
}

int CSignalListWnd::GetVisibleRowCount() const {
  if (!m_hWnd) return 0;
  CRect rc;
  GetClientRect(&rc);
  return std::max(0, (rc.Height() - GetHeaderHeight()) / std::max(m_nRowHeight, 1));
}

void CSignalListWnd::ScrollTo(int nTop) {
  const int last = std::max(0, GetRowCount() - GetVisibleRowCount());
  const int top = std::clamp(nTop, 0, last);
  if (top != m_nTop) {
    m_nTop = top;
    Invalidate(FALSE);
  }
  if (auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent())) pane->OnListScrolled();
}

void CSignalListWnd::Relayout() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  const int h = m_pFonts[0] != nullptr ? m_pFonts[0]->DoCalcTextSize(&dc, ACP("國")).cy : dc.GetTextExtent(ACP("國")).cy;
  m_nRowHeight = std::max(h, 10) + 4;
  Invalidate(FALSE);
}

BOOL CSignalListWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSignalListWnd::OnContextMenu(CWnd*, CPoint point) {
  // The rows' menu is the pane's.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void CSignalListWnd::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  if (const int kind = EdgeAt(point); kind >= 0) {
    m_dragKind = kind;
    m_dragStartX = point.x;
    m_dragStartWidth = GetColumnWidth(kind);
    SetCapture();
    NotifyParent(GRIDN_TRACK, static_cast<UINT_PTR>(GetDlgCtrlID()), 1);
  }
}

void CSignalListWnd::OnMouseMove(UINT, CPoint point) {
  if (m_dragKind < 0) return;
  m_userWidths[static_cast<size_t>(m_dragKind)] = std::max(kGridMinColumnWidth, m_dragStartWidth + point.x - m_dragStartX);
  Invalidate(FALSE);
}

void CSignalListWnd::OnLButtonUp(UINT, CPoint) {
  if (m_dragKind < 0) return;
  const int kind = m_dragKind;
  m_dragKind = -1;
  if (GetCapture() == this) ReleaseCapture();
  // The pane applies the released width and keeps it as the tab's.
  NotifyParent(GRIDN_TRACK, static_cast<UINT_PTR>(GetDlgCtrlID()), 0);
  NotifyParent(GRIDN_COLUMNWIDTH, static_cast<UINT_PTR>(m_userWidths[static_cast<size_t>(kind)]), static_cast<UINT>(kind));
}

void CSignalListWnd::OnLButtonDblClk(UINT, CPoint point) {
  if (const int kind = EdgeAt(point); kind >= 0)
    NotifyParent(GRIDN_EDGEDBLCLK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(kind));
}

BOOL CSignalListWnd::OnSetCursor(CWnd* pWnd, UINT hit, UINT message) {
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  if (m_dragKind >= 0 || EdgeAt(p) >= 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, hit, message);
}

void CSignalListWnd::NotifyParent(UINT kind, UINT_PTR idFrom, UINT code) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  NMHDR nm{m_hWnd, idFrom, code};
  parent->SendMessage(WM_NOTIFY, kind, reinterpret_cast<LPARAM>(&nm));
}

int CSignalListWnd::EdgeAt(CPoint point) const {
  if (point.y < 0 || point.y >= GetHeaderHeight()) return -1;
  // The message column's edge is the list's: it takes the room that is left.
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const int kind = m_columns[c];
    const int edge = m_edges[static_cast<size_t>(kind)];
    if (edge >= 0 && kind != kMessage && std::abs(point.x - edge) <= 3) return kind;
  }
  return -1;
}

int CSignalListWnd::GetColumnEdge(int kind) const {
  return kind >= 0 && kind < kKinds ? m_edges[static_cast<size_t>(kind)] : -1;
}

void CSignalListWnd::SetColumnWidths(const std::vector<int>& widths) {
  for (int k = 0; k < kKinds; ++k) {
    const int w = k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)] : 0;
    m_userWidths[static_cast<size_t>(k)] = w > 0 ? std::max(kGridMinColumnWidth, w) : 0;
  }
  Invalidate(FALSE);
}

void CSignalListWnd::SetColumnWidth(int kind, int width) {
  if (kind < 0 || kind >= kKinds) return;
  m_userWidths[static_cast<size_t>(kind)] = width > 0 ? std::max(kGridMinColumnWidth, width) : 0;
  Invalidate(FALSE);
}

int CSignalListWnd::GetColumnWidth(int kind) {
  if (!m_hWnd) return 0;
  CClientDC dc(this);
  const std::vector<int> widths = MeasureColumns(dc, GetRows());
  for (size_t c = 0; c < m_columns.size(); ++c)
    if (m_columns[c] == kind) return widths[c];
  return 0;
}

int CSignalListWnd::GetFixedColumns() const {
  int fixed = 0;
  while (fixed < static_cast<int>(m_columns.size()) && (m_columns[static_cast<size_t>(fixed)] == kTime || m_columns[static_cast<size_t>(fixed)] == kName))
    ++fixed;
  return fixed;
}

void CSignalListWnd::ScrollToColumn(int column) {
  const int fixed = GetFixedColumns();
  const int last = std::max(fixed, static_cast<int>(m_columns.size()) - 1);
  const int first = std::clamp(column, fixed, last);
  if (first != m_nFirstCol) {
    m_nFirstCol = first;
    Invalidate(FALSE);
  }
}

BOOL CSignalListWnd::ColumnsOverflow() {
  if (!m_hWnd) return FALSE;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  constexpr int kPad = 12;
  int total = 4;
  for (int w : MeasureColumns(dc, GetRows())) total += w + kPad;
  return total - kPad > rc.Width() ? TRUE : FALSE;
}

BOOL CSignalListWnd::CanScrollColumns(int dir) {
  const int fixed = GetFixedColumns();
  if (dir < 0) return m_nFirstCol > fixed ? TRUE : FALSE;
  if (m_nFirstCol + 1 >= static_cast<int>(m_columns.size()) || !m_hWnd) return FALSE;
  // Right while the columns from the first scrolled one on reach past the list.
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  constexpr int kPad = 12;
  const std::vector<int> widths = MeasureColumns(dc, GetRows());
  int x = 4;
  for (int c = 0; c < fixed; ++c) x += widths[static_cast<size_t>(c)] + kPad;
  for (size_t c = static_cast<size_t>(std::max(m_nFirstCol, fixed)); c < widths.size(); ++c) x += widths[c] + kPad;
  return x - kPad > rc.Width() ? TRUE : FALSE;
}

std::vector<int> CSignalListWnd::MeasureColumns(CDC& dc, const std::vector<CSignalRecordPtr>& all) {
  CFont* fonts[2] = {m_pFonts[0] ? m_pFonts[0]->GetFont() : nullptr, m_pFonts[1] ? m_pFonts[1]->GetFont() : nullptr};
  CFont* oldFont = fonts[0] ? dc.SelectObject(fonts[0]) : nullptr;
  const int top = std::clamp(m_nTop, 0, std::max(0, static_cast<int>(all.size()) - GetVisibleRowCount()));
  const int shown = std::max(0, std::min(static_cast<int>(all.size()) - top, GetVisibleRowCount() + 1));
  std::vector<int> widths(m_columns.size(), 0);
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const int kind = m_columns[c];
    if (const int user = m_userWidths[static_cast<size_t>(kind)]; user > 0) {
      widths[c] = user;
      continue;
    }
    // As wide as the widest text in view and the title.
    if (CFont* f = fonts[0]) dc.SelectObject(f);
    widths[c] = dc.GetTextExtent(KindTitle(kind)).cx;
    if (CFont* f = fonts[kind == kName || kind == kMessage ? 0 : 1]) dc.SelectObject(f);
    for (int i = 0; i < shown; ++i) {
      const CSignalRecordPtr& r = all[static_cast<size_t>(top + i)];
      if (!r) continue;
      if (kind == kName && r->name.IsEmpty() && !r->symbol.IsEmpty()) r->name = GetSymbolTitleText(r->symbol, CString(), FALSE, FALSE);
      widths[c] = std::max(widths[c], static_cast<int>(dc.GetTextExtent(CellText(*r, kind)).cx));
    }
  }
  if (oldFont) dc.SelectObject(oldFont);
  return widths;
}

void CSignalListWnd::OnKeyDown(UINT key, UINT, UINT) {
  const int page = std::max(1, GetVisibleRowCount());
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  switch (key) {
    case VK_UP: ScrollTo(m_nTop - 1); break;
    case VK_DOWN: ScrollTo(m_nTop + 1); break;
    case VK_PRIOR: ScrollTo(m_nTop - page); break;
    case VK_NEXT: ScrollTo(m_nTop + page); break;
    case VK_HOME: ScrollTo(0); break;
    case VK_END: ScrollTo(GetRowCount()); break;
    case VK_BACK:
      if (pane != nullptr) pane->StepTab(-1);
      break;
    case VK_SPACE:
      if (pane != nullptr) pane->StepTab(1);
      break;
    default: break;
  }
}

BOOL CSignalListWnd::OnMouseWheel(UINT, short delta, CPoint) {
  ScrollTo(m_nTop + (delta > 0 ? -3 : 3));
  return TRUE;
}

CString CSignalListWnd::CellText(const CSignalRecord& r, int kind) const {
  const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(r.symbol));
  const int decimals = sym ? sym->decimalPt : 0;
  CString text;
  switch (kind) {
    case kTime: return r.time;
    case kName: return r.name.IsEmpty() ? r.symbol : r.name;
    case kPrice: return r.price;
    case kChange:
      if (!r.change.IsEmpty()) return r.change;
      if (r.priceValue != 0 && r.reference != 0)
        CStockAttr::FormatScaled(text, static_cast<long long>(r.priceValue) - r.reference, decimals, true);
      return text;
    case kChangeRatio:
      if (r.priceValue != 0 && r.reference > 0) {
        const double ratio = (static_cast<double>(r.priceValue) - r.reference) * 100.0 / r.reference;
        text.Format(ratio > 0 ? "+%.2f" : "%.2f", ratio);
      }
      return text;
    case kVolume: return r.volume;
    case kTotalVolume: return r.totalVolume;
    case kMessage:
      text = r.message;
      if (m_pData != nullptr) m_pData->ExpandMessage(r, &text);
      return text;
    default: return text;
  }
}

void CSignalListWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Draw(&dc, rc);
}

void CSignalListWnd::Print(CDC* pDC) {
  if (pDC == nullptr || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  Draw(pDC, rc);
}

void CSignalListWnd::Draw(CDC* pDCArg, const CRect& rc) {
  CDC& dc = *pDCArg;
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  auto color = [scheme](int id) { return scheme != nullptr ? scheme->GetColor(id) : (id == 20 ? RGB(0, 0, 0) : RGB(255, 255, 255)); };
  dc.FillSolidRect(&rc, color(20));
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  if (m_pData == nullptr) return;
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc.GetTextColor();
  CFont* fonts[2] = {m_pFonts[0] ? m_pFonts[0]->GetFont() : nullptr, m_pFonts[1] ? m_pFonts[1]->GetFont() : nullptr};
  CFont* oldFont = fonts[0] ? dc.SelectObject(fonts[0]) : nullptr;
  const std::vector<CSignalRecordPtr> all = GetRows();
  const int top = std::clamp(m_nTop, 0, std::max(0, static_cast<int>(all.size()) - GetVisibleRowCount()));
  // The rows that fit, with the texts they show.
  struct Row {
    CSignalRecordPtr r;
    CString texts[kKinds];
    COLORREF price = 0, name = 0, text = 0;
  };
  std::vector<Row> rows;
  const int header = GetHeaderHeight();
  for (size_t i = static_cast<size_t>(top); i < all.size(); ++i) {
    const CSignalRecordPtr& r = all[i];
    if (header + static_cast<int>(rows.size()) * m_nRowHeight >= rc.Height()) break;
    if (r->name.IsEmpty() && !r->symbol.IsEmpty()) r->name = GetSymbolTitleText(r->symbol, CString(), FALSE, FALSE);
    Row row;
    row.r = r;
    const int direction = r->priceValue == 0 || r->reference == 0 ? 0 : r->priceValue > r->reference ? 1 : r->priceValue < r->reference ? -1 : 0;
    row.price = color(direction > 0 ? 28 : direction < 0 ? 29 : 27);
    for (int k = 0; k < kKinds; ++k) row.texts[k] = CellText(*r, k);
    row.name = scheme != nullptr ? GetSymbolColor(r->symbol, scheme) : color(21);
    row.text = pane != nullptr && scheme != nullptr ? pane->GetAlertColor(r->alertId) : color(21);
    rows.push_back(std::move(row));
  }
  // The columns as wide as the user made them or as their widest text and title; the message
  // takes the rest. The time and name lead; the others from the first scrolled one.
  constexpr int kPad = 12;
  const std::vector<int> widths = MeasureColumns(dc, all);
  if (CFont* f = fonts[0]) dc.SelectObject(f);
  std::vector<size_t> order;
  const int fixed = GetFixedColumns();
  for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
    if (c < fixed || c >= std::max(m_nFirstCol, fixed)) order.push_back(static_cast<size_t>(c));
  std::fill(m_edges.begin(), m_edges.end(), -1);
  auto align = [](int kind) { return kind == kTime || kind == kName || kind == kMessage ? DT_LEFT : DT_RIGHT; };
  auto cellRect = [&](size_t c, int x, int y, int h) {
    // The message takes the room that is left when it is the last column.
    const bool last = c + 1 == m_columns.size() && m_columns[c] == kMessage;
    return CRect(x, y, last ? std::max(static_cast<int>(rc.right), x + widths[c]) : x + widths[c], y + h);
  };
  // The header.
  dc.FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + header), color(50));
  int x = rc.left + 4;
  if (CFont* f = fonts[0]) dc.SelectObject(f);
  dc.SetTextColor(color(56));
  for (size_t c : order) {
    CRect cell = cellRect(c, x, rc.top, header);
    dc.DrawText(KindTitle(m_columns[c]), &cell, DT_SINGLELINE | DT_VCENTER | align(m_columns[c]) | DT_END_ELLIPSIS);
    // The edge a drag takes hold of lies in the middle of the gap after the column.
    m_edges[static_cast<size_t>(m_columns[c])] = cell.right + kPad / 2;
    x = cell.right + kPad;
  }
  int y = rc.top + header;
  for (const Row& row : rows) {
    x = rc.left + 4;
    for (size_t c : order) {
      const int kind = m_columns[c];
      CRect cell = cellRect(c, x, y, m_nRowHeight);
      x = cell.right + kPad;
      const COLORREF cc = kind == kTime || kind == kVolume || kind == kTotalVolume ? color(21)
                          : kind == kName                                      ? row.name
                          : kind == kMessage                                   ? row.text
                                                                               : row.price;
      if (CFont* f = fonts[kind == kName || kind == kMessage ? 0 : 1]) dc.SelectObject(f);
      dc.SetTextColor(cc);
      dc.DrawText(row.texts[kind], &cell, DT_SINGLELINE | DT_VCENTER | align(kind) | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    y += m_nRowHeight;
  }
  if (oldFont) dc.SelectObject(oldFont);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
}
