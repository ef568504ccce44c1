// The signal pane's list (CSignalListWnd): its columns (their widths, edges and scrolling), its
// filtered rows, the mouse and keys that select and scroll, and its painting.

#include "miratholm/panes/signals/SignalPane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "miratholm/common/text/StringUtil.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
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

namespace {
// Sample texts the columns are measured on (digit font, text font).
struct Sample {
  const char* digits;
  const char* text;
};
const Sample kSamples[CSignalListWnd::kKinds] = {
    {"99:99:990", nullptr},   {nullptr, "股票名.(8888)"}, {"0000.00", "成交..."}, {"88+88.88", "漲跌..."},
    {"-00.000", "漲幅%..."}, {"9999.", "單量..."},        {"999999.", "總量..."}, {nullptr, "訊息訊息"}};
// The text by which the name column is measured while no longer name was seen: twenty
// double-byte characters.
constexpr const char* kNarrowCell = "國...";

bool LeftAligned(int kind) {
  return kind == CSignalListWnd::kTime || kind == CSignalListWnd::kName || kind == CSignalListWnd::kMessage;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSignalListWnd, CGridWnd)
  ON_WM_PAINT()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
  ON_WM_SIZE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSignalListWnd::CSignalListWnd() {
  m_nFixedColumns = 2;
  m_nFirstColumn = 2;
}

BOOL CSignalListWnd::Create(CWnd* pParent, UINT nID) {
  if (!CGridWnd::Create(pParent, CRect(0, 0, 0, 0), nID)) return FALSE;
  EnableColumnResize(TRUE);
  EnableToolTips(TRUE);
  SetFixedColumns(2);
  for (int kind : m_order) AddColumn(KindTitle(kind), 0, TRUE);
  Relayout();
  return TRUE;
}

// The captions are strings 42051 (time) to 42058 (message).
CString CSignalListWnd::KindTitle(int kind) {
  return kind >= 0 && kind < kKinds ? LoadResString(42051 + static_cast<UINT>(kind)) : CString();
}

CFont* CSignalListWnd::Font(int style) const { return m_pFonts[style] != nullptr ? m_pFonts[style]->GetFont() : nullptr; }

void CSignalListWnd::SetColumns(const CSignalModeData* settings) {
  std::vector<int> order;
  if (settings != nullptr) {
    auto& self = const_cast<CSignalModeData&>(*settings);
    const CUIntArray& all = self.GetAllFieldSort();
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
      const int kind = static_cast<int>(all[i]);
      if (kind < 0 || kind >= kKinds || std::find(order.begin(), order.end(), kind) != order.end()) break;
      order.push_back(kind);
    }
    m_selected.clear();
    const CUIntArray& chosen = self.GetSelectField();
    for (INT_PTR j = 0; j < chosen.GetSize(); ++j) m_selected.push_back(static_cast<int>(chosen[j]));
    m_bMessage = self.GetAlertIDs().GetSize() != 1;
  }
  // An order that is not the eight kinds once each is the default one.
  m_order = order.size() == static_cast<size_t>(kKinds) ? order
                                                         : std::vector<int>{kTime, kName, kPrice, kChange, kChangeRatio,
                                                                            kVolume, kTotalVolume, kMessage};
  DeleteAllColumns();
  for (int kind : m_order) AddColumn(KindTitle(kind), 0, IsKindShown(kind) ? TRUE : FALSE);
  RecalcColumns();
  if (m_hWnd) Invalidate(FALSE);
}

bool CSignalListWnd::IsKindShown(int kind) const {
  if (kind == kTime || kind == kName) return true;
  if (kind == kMessage) return m_bMessage;
  return std::find(m_selected.begin(), m_selected.end(), kind) != m_selected.end();
}

std::vector<int> CSignalListWnd::GetColumns() const {
  std::vector<int> kinds;
  for (int kind : m_order)
    if (IsKindShown(kind)) kinds.push_back(kind);
  return kinds;
}

void CSignalListWnd::ShowMessageColumn(bool shown) {
  if (shown == m_bMessage) return;
  m_bMessage = shown;
  RecalcColumns();
  if (m_hWnd) Invalidate(FALSE);
}

void CSignalListWnd::SetFilter(const CString& strAlertId) {
  if (m_strFilter == strAlertId) return;
  m_strFilter = strAlertId;
  m_nTop = m_nPageAnchor = 0;
  SetHover(-1);
  if (m_hWnd) Invalidate(FALSE);
}

std::vector<CSignalRecordPtr> CSignalListWnd::GetRows() const {
  std::vector<CSignalRecordPtr> rows;
  if (m_pData == nullptr) return rows;
  // The quote library's deals show as the tab's list of the data manager holds them (its order,
  // its cap, each once); each shows through the record the pane made of it (its prices, its
  // floors passed). The alert service's signals, which no list holds, join them by time.
  std::map<CString, CSignalRecordPtr> byId;
  std::vector<CSignalRecordPtr> unlisted;
  for (const CSignalRecordPtr& r : m_pData->GetSignals()) {
    if (!r) continue;
    if (CSignalUIDataManager::IsListedRecord(*r))
      byId.emplace(r->recordId, r);
    else if (m_strFilter.IsEmpty() || r->alertId == m_strFilter)
      unlisted.push_back(r);
  }
  std::vector<CSignalRecordPtr> listed;
  const int count = m_pData->GetCount();
  for (int row = 0; row < count; ++row)
    if (const std::shared_ptr<CSignalItem> item = m_pData->GetItem(row)) {
      const auto it = byId.find(CSignalUIDataManager::ListedRecordId(*item));
      if (it != byId.end()) listed.push_back(it->second);
    }
  if (unlisted.empty()) return listed;
  rows.reserve(listed.size() + unlisted.size());
  std::merge(listed.begin(), listed.end(), unlisted.begin(), unlisted.end(), std::back_inserter(rows),
             [](const CSignalRecordPtr& a, const CSignalRecordPtr& b) { return a->time > b->time; });
  return rows;
}

void CSignalListWnd::Relayout() {
  // The grid's text height is a double-byte character's in the text font; the grid adds its
  // margins and the list two pixels more.
  if (m_pFonts[0] != nullptr) {
    m_nFixedRowHeight = m_pFonts[0]->DoCalcTextSize(nullptr, ACP("國")).cy;
  } else if (m_hWnd) {
    CClientDC dc(this);
    m_nFixedRowHeight = dc.GetTextExtent(ACP("國")).cy;
  }
  m_nFixedRowHeight = std::max(m_nFixedRowHeight, 10);
  RecalcColumns();
  if (m_hWnd) Invalidate(FALSE);
}

void CSignalListWnd::ScrollTo(int nTop) {
  const int last = std::max(0, GetRowCount() - GetVisibleRowCount());
  const int top = std::clamp(nTop, 0, last);
  if (top != m_nTop) {
    m_nTop = top;
    SetHover(-1);
    if (m_hWnd) Invalidate(FALSE);
  }
  if (auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent())) pane->OnListScrolled();
}

CSignalRecordPtr CSignalListWnd::GetTopItem() const {
  if (m_nTop <= 0) return nullptr;
  const std::vector<CSignalRecordPtr> rows = GetRows();
  return m_nTop < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(m_nTop)] : nullptr;
}

void CSignalListWnd::OnRowsAdded(const CSignalRecordPtr& top) {
  if (top) {
    const std::vector<CSignalRecordPtr> rows = GetRows();
    const auto at = std::find(rows.begin(), rows.end(), top);
    if (at != rows.end()) m_nTop = static_cast<int>(at - rows.begin());
  }
  ScrollTo(m_nTop);
  if (m_hWnd) Invalidate(FALSE);
}

void CSignalListWnd::ScrollRows(int action, int pos) {
  const int visible = GetVisibleRowCount();
  const int count = GetRowCount();
  const int lastPage = std::max(0, count - visible);
  int top = m_nTop;
  switch (action) {
    case kLineUp:
    case kBarLineUp:
      if (top > 0) --top;
      break;
    case kLineDown:
    case kBarLineDown:
      if (top + visible < count) ++top;
      break;
    case kPageUpKey:
      top = m_nPageAnchor = std::max(0, m_nPageAnchor - visible);
      break;
    case kPageDownKey: {
      // The anchor walks on by pages; near the end the last page stays in view.
      const int b = m_nPageAnchor + visible;
      if (count - b >= visible) {
        top = m_nPageAnchor = b;
      } else {
        top = lastPage;
        m_nPageAnchor = std::max(0, std::min(b, count - 1));
      }
      break;
    }
    case kPageUp: top = std::max(0, top - visible); break;
    case kPageDown: top = count - (top + visible) >= visible ? top + visible : lastPage; break;
    case kThumb:
      if (pos < 0) return;
      top = std::clamp(pos, 0, lastPage);
      break;
    case kHome: top = 0; break;
    case kEnd:
      if (count > 0) top = lastPage;
      break;
    default: return;
  }
  if (action == kHome) m_nPageAnchor = 0;
  ScrollTo(top);
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Columns ---------------------------------------------------------------------------------

int CSignalListWnd::MeasureColumn(int col) {
  if (col < 0 || col >= static_cast<int>(m_order.size())) return 0;
  const int kind = m_order[static_cast<size_t>(col)];
  if (!IsKindShown(kind)) return 0;
  auto extent = [this](int style, const CString& text) {
    return m_pFonts[style] != nullptr ? static_cast<int>(m_pFonts[style]->DoCalcTextSize(nullptr, text).cx) : 0;
  };
  const Sample& s = kSamples[kind];
  int width = s.digits != nullptr ? extent(1, ACP(s.digits)) : 0;
  CString text = s.text != nullptr ? CString(ACP(s.text)) : CString();
  if (kind == kMessage) text = CSignalUIDataManager::GetSampleText();
  if (!text.IsEmpty()) width = std::max(width, extent(0, text));
  // The longest name seen widens the name column; a short one leaves the sample's width.
  const CString longest = m_pData != nullptr ? m_pData->GetLongestText() : CString();
  if (kind == kName && !longest.IsEmpty()) width = std::max(width, extent(0, longest));
  return width;
}

void CSignalListWnd::RecalcColumns() {
  const int n = std::min(m_nColumnCount, static_cast<int>(m_order.size()));
  const bool stored = m_stored.size() == static_cast<size_t>(kKinds);
  for (int i = 0; i < n; ++i) {
    CGridColumn& c = m_columns[i];
    const bool shown = IsKindShown(m_order[static_cast<size_t>(i)]);
    c.visible = shown ? TRUE : FALSE;
    // A stored width of 0 belongs to a column that was hidden when the set was kept.
    const int kept = stored ? m_stored[static_cast<size_t>(i)] : 0;
    c.width = !shown ? 0 : kept > 0 ? std::max(kept, kGridMinColumnWidth) : MeasureColumn(i);
  }
  if (m_hWnd) CGridWnd::RecalcColumns();
}

void CSignalListWnd::SetColumnWidths(const std::vector<int>& widths) {
  m_stored = widths.size() == static_cast<size_t>(kKinds) ? widths : std::vector<int>();
  RecalcColumns();
  if (m_hWnd) Invalidate(FALSE);
}

std::vector<int> CSignalListWnd::GetColumnWidths() const {
  std::vector<int> widths(static_cast<size_t>(kKinds), 0);
  for (int i = 0; i < std::min(m_nColumnCount, static_cast<int>(kKinds)); ++i)
    widths[static_cast<size_t>(i)] = m_columns[i].visible ? m_columns[i].width : 0;
  return widths;
}

void CSignalListWnd::SetColumnWidthDirect(int col, int width) {
  if (col < 0 || col >= kKinds) return;
  if (m_stored.size() != static_cast<size_t>(kKinds)) m_stored = GetColumnWidths();
  m_stored[static_cast<size_t>(col)] = std::max(width, kGridMinColumnWidth);
}

void CSignalListWnd::AutoFitColumn(int col, CSignalModeData* settings, int tab) {
  if (col < 0 || col >= kKinds) return;
  std::vector<int> measured(static_cast<size_t>(kKinds), 0);
  for (int i = 0; i < kKinds; ++i) measured[static_cast<size_t>(i)] = MeasureColumn(i);
  std::vector<int> set = settings != nullptr ? settings->GetColumnWidths(tab) : m_stored;
  if (set.size() == static_cast<size_t>(kKinds)) {
    set[static_cast<size_t>(col)] = measured[static_cast<size_t>(col)];
  } else {
    set = measured;
  }
  if (settings != nullptr) settings->SetColumnWidths(tab, set);
  SetColumnWidths(set);
}

int CSignalListWnd::GetColumnWidth(int kind) {
  RecalcColumns();
  for (int i = 0; i < std::min(m_nColumnCount, static_cast<int>(m_order.size())); ++i)
    if (m_order[static_cast<size_t>(i)] == kind) return m_columns[i].visible ? m_columns[i].width : 0;
  return 0;
}

int CSignalListWnd::GetColumnEdge(int kind) const {
  for (int i = 0; i < std::min(m_nColumnCount, static_cast<int>(m_order.size())); ++i)
    if (m_order[static_cast<size_t>(i)] == kind) return m_columns[i].shown && m_columns[i].visible ? m_columns[i].rect.right : -1;
  return -1;
}

void CSignalListWnd::ScrollToColumn(int column) {
  const int fixed = GetFixedColumns();
  const int last = std::max(fixed, m_nColumnCount - 1);
  int first = std::clamp(column, fixed, last);
  // A hidden column never leads the scrolled part: the next shown one does, or the fixed end.
  while (first < m_nColumnCount && !m_columns[first].visible) ++first;
  if (first >= m_nColumnCount) first = fixed;
  if (first != m_nFirstColumn) {
    m_nFirstColumn = first;
    if (m_hWnd) Invalidate(FALSE);
  }
  RecalcColumns();
}

int CSignalListWnd::NextScrolledColumn(int dir) const {
  const int fixed = GetFixedColumns();
  for (int i = m_nFirstColumn + (dir < 0 ? -1 : 1); i >= fixed && i < m_nColumnCount; i += dir < 0 ? -1 : 1)
    if (m_columns[i].visible) return i;
  return -1;
}

BOOL CSignalListWnd::ColumnsOverflow() {
  if (!m_hWnd) return FALSE;
  RecalcColumns();
  int total = 0;
  for (int w : GetColumnWidths()) total += w;
  return total > ClientWidth() ? TRUE : FALSE;
}

BOOL CSignalListWnd::CanScrollColumns(int dir) {
  if (NextScrolledColumn(dir) < 0) return FALSE;
  if (dir < 0) return TRUE;
  // Right while the columns from the first scrolled one on reach past the list.
  RecalcColumns();
  const std::vector<int> widths = GetColumnWidths();
  int x = 0;
  for (int i = 0; i < std::min(GetFixedColumns(), static_cast<int>(kKinds)); ++i) x += widths[static_cast<size_t>(i)];
  for (int i = std::max(m_nFirstColumn, GetFixedColumns()); i < kKinds; ++i) x += widths[static_cast<size_t>(i)];
  return x > ClientWidth() ? TRUE : FALSE;
}

BOOL CSignalListWnd::UpdateNameSample(const CString& text) {
  if (m_pData == nullptr || !m_pData->SetLongestText(text)) return FALSE;
  m_bLongerName = TRUE;
  return TRUE;
}

// ---- Texts -----------------------------------------------------------------------------------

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
      // Without a price or a reference the ratio has no value, which the list marks "--".
      if (r.priceValue == 0 || r.reference <= 0) return CString("--");
      {
        const double ratio = (static_cast<double>(r.priceValue) - r.reference) * 100.0 / r.reference;
        text.Format(ratio > 0 ? "+%.2f" : "%.2f", ratio);
      }
      return text;
    case kVolume: return r.volume;
    case kTotalVolume: return r.totalVolume;
    case kMessage:
      text = r.message;
      if (m_pData != nullptr) m_pData->ExpandMessage(r, &text);
      // On the tab of every group a deal of the quote library names its market after the alert.
      if (m_strFilter.IsEmpty() && !r.marketName.IsEmpty() && !text.IsEmpty()) text += "(" + r.marketName + ")";
      return text;
    default: return text;
  }
}

// ---- Painting --------------------------------------------------------------------------------

void CSignalListWnd::OnPaint() {
  m_bLongerName = FALSE;
  CGridWnd::OnPaint();
  // A name longer than any before widens the name column once, after the paint that met it.
  if (m_bLongerName) {
    RecalcColumns();
    Invalidate(FALSE);
  }
}

void CSignalListWnd::Print(CDC* pDC) {
  if (pDC == nullptr || !m_hWnd) return;
  m_bLongerName = FALSE;
  DrawAll(pDC);
  if (m_bLongerName) {
    RecalcColumns();
    Invalidate(FALSE);
  }
}

CSignalRecordPtr CSignalListWnd::RowItem(int row) const {
  return row >= 0 && row < static_cast<int>(m_view.size()) ? m_view[static_cast<size_t>(row)] : nullptr;
}

void CSignalListWnd::DrawBackground(CDC* dc, const RECT* area) {
  // Every paint begins here: the rows in view are taken once for the cells that follow.
  const std::vector<CSignalRecordPtr> all = GetRows();
  const int visible = GetVisibleRowCount();
  const int top = std::clamp(m_nTop, 0, std::max(0, static_cast<int>(all.size()) - visible));
  m_view.assign(all.begin() + std::min(top, static_cast<int>(all.size())),
                all.begin() + std::min(static_cast<int>(all.size()), top + visible + 1));
  for (const CSignalRecordPtr& r : m_view)
    if (r && r->name.IsEmpty() && !r->symbol.IsEmpty()) r->name = GetSymbolTitleText(r->symbol, CString(), FALSE, FALSE);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  dc->FillSolidRect(area, scheme != nullptr ? scheme->GetColor(20) : RGB(0, 0, 0));
}

void CSignalListWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  if (CColorScheme* scheme = GetPaintHost()->GetColorScheme(this)) dc->FillSolidRect(rowRect, scheme->GetColor(row % 2 == 0 ? 58 : 59));
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CSignalListWnd::DrawHeaderCell(int col, const RECT* cell, CDC* dc) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr || col < 0 || col >= static_cast<int>(m_order.size())) return;
  CRect rc(*cell);
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  dc->FillSolidRect(&inner, scheme->GetColor(50));
  dc->Draw3dRect(&rc, scheme->GetColor(52), scheme->GetColor(53));
  CFont* font = Font(0);
  CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme->GetColor(56));
  CString caption = m_columns[col].title;
  if (rc.Width() < dc->GetTextExtent(ACP(kNarrowCell)).cx) caption = "...";
  CRect text = inner;
  text.DeflateRect(3, 0);
  const int kind = m_order[static_cast<size_t>(col)];
  dc->DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (LeftAligned(kind) ? DT_LEFT : DT_RIGHT));
  dc->SetTextColor(scheme->GetColor(20));
  dc->SetBkMode(oldMode);
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void CSignalListWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  const CSignalRecordPtr item = RowItem(row);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (!item || dc == nullptr || m_pData == nullptr || scheme == nullptr || col < 0 || col >= static_cast<int>(m_order.size())) return;
  const int kind = m_order[static_cast<size_t>(col)];
  const bool textFont = kind == kName || kind == kMessage;
  CFont* font = Font(textFont ? 0 : 1);
  CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
  CString text = CellText(*item, kind);
  const int direction = item->priceValue == 0 || item->reference == 0 ? 0 : item->priceValue > item->reference ? 1 : item->priceValue < item->reference ? -1 : 0;
  const COLORREF priced = scheme->GetColor(direction > 0 ? 28 : direction < 0 ? 29 : 27);
  COLORREF color = scheme->GetColor(21);
  COLORREF back = CLR_NONE;
  switch (kind) {
    case kName:
      color = GetSymbolColor(item->symbol, scheme);
      UpdateNameSample(text);
      break;
    case kPrice:
      color = priced;
      // A price at a limit stands out on the limit's colour.
      if (item->priceValue != 0 && item->reference != 0 && item->limitUp != 0 && item->priceValue == item->limitUp) {
        back = scheme->GetColor(28);
        color = scheme->GetColor(347);
      } else if (item->priceValue != 0 && item->reference != 0 && item->limitDown != 0 && item->priceValue == item->limitDown) {
        back = scheme->GetColor(29);
        color = scheme->GetColor(348);
      }
      break;
    case kChange:
    case kChangeRatio: color = priced; break;
    case kVolume: color = scheme->GetColor(VolumeColor(*item)); break;
    case kMessage: {
      auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
      color = pane != nullptr ? pane->GetItemColor(item->alertId) : scheme->GetColor(27);
      break;
    }
    default: break;
  }
  CRect rc(*cell);
  const bool number = !LeftAligned(kind);
  if (back != CLR_NONE) dc->FillSolidRect(&rc, back);
  if (number) {
    rc.left += 1;
    rc.right -= 2;
  }
  if (!text.IsEmpty() && rc.Width() < dc->GetTextExtent(ACP(kNarrowCell)).cx) text = "...";
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(color);
  dc->DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (number ? DT_RIGHT : DT_LEFT));
  // The change's direction as a triangle left of the number.
  if (kind == kChange && direction != 0 && font != nullptr && !text.IsEmpty()) {
    const int h8 = dc->GetTextExtent("8").cy;
    const int wide = std::max(1, static_cast<int>(dc->GetTextExtent("MMMMWWWW").cx) / 8);
    const int left = cell->right - dc->GetTextExtent(text + "88").cx;
    const int top = cell->top + h8 / 4;
    CDrawFunc::DrawTriangle(dc, CRect(left, top, left + wide, top + h8 * 3 / 5), color, direction > 0 ? TRUE : FALSE);
  }
  // The hovered name is underlined like a link.
  if (kind == kName && row == m_nHoverRow) {
    const int right = std::min(static_cast<int>(cell->right), static_cast<int>(cell->left + dc->GetTextExtent(text).cx));
    dc->FillSolidRect(CRect(cell->left, cell->bottom - 2, right, cell->bottom - 1), color);
  }
  dc->SetBkMode(oldMode);
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

// ---- Mouse and keys --------------------------------------------------------------------------

int CSignalListWnd::LinkRowAt(CPoint point) {
  int row = -1, col = -1;
  RECT cell;
  if (!HitTestCell(point.x, point.y, &row, &col, &cell) || col < 0 || col >= static_cast<int>(m_order.size()) ||
      m_order[static_cast<size_t>(col)] != kName)
    return -1;
  const std::vector<CSignalRecordPtr> rows = GetRows();
  if (m_nTop + row >= static_cast<int>(rows.size())) return -1;
  const CSignalRecordPtr& r = rows[static_cast<size_t>(m_nTop + row)];
  CString text = CellText(*r, kName);
  if (r->name.IsEmpty() && !r->symbol.IsEmpty()) text = GetSymbolTitleText(r->symbol, CString(), FALSE, FALSE);
  const int width = m_pFonts[0] != nullptr ? static_cast<int>(m_pFonts[0]->DoCalcTextSize(nullptr, text).cx) : 0;
  return point.x < cell.left + width ? row : -1;
}

void CSignalListWnd::SetHover(int row) {
  if (row == m_nHoverRow) return;
  const int old = m_nHoverRow;
  m_nHoverRow = row;
  if (!m_hWnd) return;
  if (old >= 0) InvalidateRow(old, TRUE);
  if (row >= 0) {
    InvalidateRow(row, TRUE);
    SetTimer(kHoverTimer, 500, nullptr);
  } else {
    KillTimer(kHoverTimer);
  }
}

void CSignalListWnd::OnMouseMove(UINT nFlags, CPoint point) {
  CGridWnd::OnMouseMove(nFlags, point);
  if (!m_bLeaveTracked) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    m_bLeaveTracked = ::TrackMouseEvent(&tme);
  }
  SetHover(IsTracking() ? -1 : LinkRowAt(point));
}

LRESULT CSignalListWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_bLeaveTracked = FALSE;
  SetHover(-1);
  return 0;
}

void CSignalListWnd::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) return;
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  if (LinkRowAt(p) != m_nHoverRow) SetHover(-1);
}

BOOL CSignalListWnd::OnSetCursor(CWnd* pWnd, UINT hit, UINT message) {
  if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent())) {
    HCURSOR cursor = nullptr;
    if (CPageViewWnd* view = pane->GetPageViewWnd(); view != nullptr && view->GetSettingCursor(&cursor) && cursor != nullptr) {
      ::SetCursor(cursor);
      return TRUE;
    }
  }
  return CGridWnd::OnSetCursor(pWnd, hit, message);
}

void CSignalListWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  if (const int row = LinkRowAt(point); row >= 0) {
    const std::vector<CSignalRecordPtr> rows = GetRows();
    const CString code = rows[static_cast<size_t>(m_nTop + row)]->symbol;
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent()); pane != nullptr && !code.IsEmpty())
      pane->SyncSymbolToPage(&code, FALSE, TRUE, CString(), -1);
  }
  CGridWnd::OnLButtonDown(nFlags, point);
}

void CSignalListWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (const int row = LinkRowAt(point); row >= 0) {
    const std::vector<CSignalRecordPtr> rows = GetRows();
    const CString code = rows[static_cast<size_t>(m_nTop + row)]->symbol;
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    if (CPageViewWnd* view = pane != nullptr ? pane->GetPageViewWnd() : nullptr; view != nullptr && !code.IsEmpty())
      view->PostLinkCommand(51, code);
  }
  CGridWnd::OnLButtonDblClk(nFlags, point);
}

void CSignalListWnd::OnContextMenu(CWnd*, CPoint point) {
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  if (pane == nullptr) return;
  CPoint client = point;
  ScreenToClient(&client);
  if (const int row = LinkRowAt(client); row >= 0) {
    const std::vector<CSignalRecordPtr> rows = GetRows();
    int r = -1, c = -1;
    RECT cell;
    HitTestCell(client.x, client.y, &r, &c, &cell);
    CPoint at(cell.left, cell.bottom);
    ClientToScreen(&at);
    pane->ShowSymbolMenu(this, at.x, at.y, rows[static_cast<size_t>(m_nTop + row)]->symbol);
    return;
  }
  pane->ShowMarqueeMenu(this, point.x, point.y);
}

void CSignalListWnd::OnKeyDown(UINT key, UINT, UINT) {
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  if (NeedsVScroll()) {
    switch (key) {
      case VK_PRIOR: ScrollRows(kPageUpKey); break;
      case VK_NEXT: ScrollRows(kPageDownKey); break;
      case VK_END: ScrollRows(kEnd); break;
      case VK_HOME: ScrollRows(kHome); break;
      case VK_UP: ScrollRows(kLineUp); break;
      case VK_DOWN: ScrollRows(kLineDown); break;
      default: break;
    }
  }
  if (key == VK_BACK && pane != nullptr) pane->StepTab(-1);
  if (key == VK_SPACE && pane != nullptr) pane->StepTab(1);
}

void CSignalListWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  switch (code) {
    case SB_LINEUP: ScrollRows(kBarLineUp); break;
    case SB_LINEDOWN: ScrollRows(kBarLineDown); break;
    case SB_PAGEUP: ScrollRows(kPageUp); break;
    case SB_PAGEDOWN: ScrollRows(kPageDown); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollRows(kThumb, static_cast<int>(pos)); break;
    case SB_TOP: ScrollRows(kHome); break;
    case SB_BOTTOM: ScrollRows(kEnd); break;
    default: break;
  }
}

BOOL CSignalListWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // A notch scrolls a page, through the pane so that its scroll bar follows.
  if (delta == 0 || !NeedsVScroll()) return TRUE;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0), 0);
  return TRUE;
}

void CSignalListWnd::OnSize(UINT nType, int cx, int cy) {
  CGridWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  // The view stays full: a last row that would leave a gap pulls the first row back.
  const int count = GetRowCount(), visible = GetVisibleRowCount();
  if (m_nTop + visible > count) m_nTop = std::max(0, count - visible);
  Invalidate(FALSE);
}

// ---- Tips ------------------------------------------------------------------------------------

CString CSignalListWnd::TipText(int row) {
  const std::vector<CSignalRecordPtr> rows = GetRows();
  if (row < 0 || m_nTop + row >= static_cast<int>(rows.size())) return CString();
  const CSignalRecordPtr r = rows[static_cast<size_t>(m_nTop + row)];
  if (r->name.IsEmpty() && !r->symbol.IsEmpty()) r->name = GetSymbolTitleText(r->symbol, CString(), FALSE, FALSE);
  CString tip;
  for (int kind : m_order) {
    if (!IsKindShown(kind)) continue;
    CString caption = KindTitle(kind), text = CellText(*r, kind), line;
    if (kind == kName && text.Find('(') >= 0) text = text.Left(text.Find('('));
    if (kind == kChangeRatio) {
      caption.Remove('%');
      line.Format("%s :  %s%%\r", static_cast<LPCSTR>(caption), static_cast<LPCSTR>(text));
    } else {
      line.Format("%s :  %s\r", static_cast<LPCSTR>(caption), static_cast<LPCSTR>(text));
    }
    tip += line;
  }
  return tip;
}

INT_PTR CSignalListWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  auto* self = const_cast<CSignalListWnd*>(this);
  int row = -1, col = -1;
  RECT cell;
  if (!self->HitTestCell(point.x, point.y, &row, &col, &cell) || m_nTop + row >= self->GetRowCount()) return -1;
  const INT_PTR id = static_cast<INT_PTR>(row) * 1000 + col;
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(id);
    pTI->rect = cell;
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return id;
}

BOOL CSignalListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm == nullptr || (nm->code != TTN_NEEDTEXTA && nm->code != TTN_NEEDTEXTW)) return CGridWnd::OnNotify(wParam, lParam, pResult);
  // Tips run over several lines: the tip may be as wide as they need.
  if (CToolTipCtrl* thread = AfxGetThreadToolTip(); thread != nullptr && thread->GetSafeHwnd()) thread->SetMaxTipWidth(500);
  ::SendMessage(nm->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
  const CString text = TipText(static_cast<int>(nm->idFrom / 1000));
  m_tipA.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
  if (nm->code == TTN_NEEDTEXTA) {
    reinterpret_cast<NMTTDISPINFOA*>(nm)->lpszText = m_tipA.data();
  } else {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    std::vector<WCHAR> units(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units.data(), n);
    m_tipW.assign(units.begin(), units.begin() + std::max(n, 0));
    reinterpret_cast<NMTTDISPINFOW*>(nm)->lpszText = m_tipW.data();
  }
  if (pResult != nullptr) *pResult = 0;
  return TRUE;
}
