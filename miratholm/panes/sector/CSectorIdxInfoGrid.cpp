#include "miratholm/panes/sector/CSectorIdxInfoGrid.h"

#include <algorithm>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/CSectorIdxInfoWnd.h"
#include "miratholm/panes/sector/SectorCells.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColHeader = 50, kColHeaderLight = 52, kColHeaderDark = 53;
constexpr int kColHeaderText = 56, kColMarker = 57, kColRowEven = 58, kColRowOdd = 59, kColMarkFill = 35;
constexpr int kColMarkFrame = 60;
constexpr COLORREF kGridLine = RGB(119, 120, 123);

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

BEGIN_MESSAGE_MAP(CSectorIdxInfoGrid, CGridWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CSectorIdxInfoGrid::Create(CSectorIdxInfoWnd* owner) {
  m_owner = owner;
  if (!CGridWnd::Create(owner, CRect(0, 0, 0, 0), kId)) return FALSE;
  EnableColumnResize(FALSE);
  return TRUE;
}

void CSectorIdxInfoGrid::SetColumnsWithTitles(const std::vector<int>& widths, const std::vector<CString>& titles) {
  if (widths.size() != titles.size()) return;
  DeleteAllColumns();
  for (size_t c = 0; c < widths.size(); ++c) AddColumn(titles[c], widths[c], widths[c] > 0 ? TRUE : FALSE);
  const int n = static_cast<int>(widths.size());
  SetFixedColumns(n);
  ScrollToColumn(n + 1);
}

BOOL CSectorIdxInfoGrid::HitTestLink(CPoint point, const RECT& cell, int symbol) {
  CSectorModeData* md = m_owner ? m_owner->Settings() : nullptr;
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  if (!font || !font->GetFont() || !m_hWnd || symbol < 0 || symbol >= static_cast<int>(m_owner->Symbols().size()))
    return FALSE;
  CClientDC dc(this);
  CFontSelector fs(&dc, font->GetFont());
  CString marker;
  GetMoreMarkText(&marker, this);
  int color = 0;
  const CString name = m_owner->ShownText(symbol, SF_NAME, &color);
  const int left = cell.left + (marker.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(marker).cx));
  const int right = std::min(left + static_cast<int>(dc.GetTextExtent(name).cx), static_cast<int>(cell.right));
  return point.x >= left && point.x < right && point.y >= cell.top && point.y < cell.bottom;
}

int CSectorIdxInfoGrid::GetFontHeight() {
  CSectorModeData* md = m_owner ? m_owner->Settings() : nullptr;
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  return font ? font->GetHeight() : 0;
}

void CSectorIdxInfoGrid::OnPaint() {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (host && host->IsDraggingSplitter()) {
    CPaintDC dc(this);
    return;
  }
  CGridWnd::OnPaint();
}

void CSectorIdxInfoGrid::DrawBackground(CDC* dc, const RECT* area) {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  dc->FillSolidRect(area, host ? host->SectorColor(kColBack) : RGB(255, 255, 255));
}

void CSectorIdxInfoGrid::DrawHeader(const RECT*, CDC* dc, RECT) {
  for (int i = 0; i < GetColumnCount(); ++i)
    if (m_columns[i].shown) DrawHeaderCell(i, &m_columns[i].rect, dc);
}

void CSectorIdxInfoGrid::DrawHeaderCell(int col, const RECT* cellRect, CDC* dc) {
  CSectorModeData* md = m_owner ? m_owner->Settings() : nullptr;
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (md == nullptr || host == nullptr || cellRect == nullptr) return;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CRect cell(*cellRect);
  dc->FillSolidRect(cell.left + 1, cell.top + 1, cell.Width() - 2, cell.Height() - 2, host->SectorColor(kColHeader));
  // Raised, or sunken while the mouse holds it down.
  const bool pressed = col == m_owner->PressedHeader();
  dc->Draw3dRect(&cell, host->SectorColor(pressed ? kColHeaderDark : kColHeaderLight),
                 host->SectorColor(pressed ? kColHeaderLight : kColHeaderDark));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(host->SectorColor(kColHeaderText));
  const std::vector<int> fields = m_owner->ColumnFields();
  const int field = col < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(col)] : 0;
  RECT tr = {cell.left + 3, cell.top, cell.right - 3, cell.bottom};
  if (field == m_owner->SortField() && m_owner->SortState()) {
    // The sort arrow at the right edge; the title keeps the rest.
    const int h = cell.Height(), aw = std::max(h / 2, 4);
    const int ax = std::max<int>(tr.left, tr.right - aw);
    DrawSortArrow(dc, m_owner->SortState() - 1, ax, cell.top + h / 4, tr.right, cell.bottom - h / 4);
    tr.right = ax - 1;
  }
  CString title = m_columns[col].title;
  if (dc->GetTextExtent(Acp("國...")).cx > tr.right - tr.left) title = "...";
  dc->DrawText(title, &tr, (IsSpecialFieldId(field) ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                               DT_END_ELLIPSIS);
  dc->SetTextColor(host->SectorColor(kColBack));
}

void CSectorIdxInfoGrid::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (host == nullptr || row < 0 || m_owner->TopRow() + row >= static_cast<int>(m_owner->Order().size())) return;
  CRect r(*rowRect);
  dc->FillSolidRect(&r, host->SectorColor(row % 2 ? kColRowOdd : kColRowEven));
  if (GetSysParam().GetGridLineType() == 1) {
    if (row == 0) dc->FillSolidRect(r.left, r.top, r.Width(), 1, kGridLine);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, kGridLine);
  }
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CSectorIdxInfoGrid::DrawCell(int row, int col, const RECT* cellRect, CDC* dc) {
  CSectorModeData* md = m_owner ? m_owner->Settings() : nullptr;
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (md == nullptr || host == nullptr || cellRect == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (cellRect->right > client.right) return;
  const int r = m_owner->TopRow() + row;
  const std::vector<int>& order = m_owner->Order();
  const std::vector<int> fields = m_owner->ColumnFields();
  if (r < 0 || r >= static_cast<int>(order.size()) || col >= static_cast<int>(fields.size())) return;
  const int s = order[static_cast<size_t>(r)], field = fields[static_cast<size_t>(col)];
  const int lines = GetSysParam().GetGridLineType();
  CRect cell(*cellRect);
  if (lines == 1 || lines == 2) {
    dc->FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), kGridLine);
    if (col == 0) dc->FillSolidRect(cell.left, cell.top, 1, cell.Height(), kGridLine);
  }
  CFontRef* text = md->GetFont(0);
  CFontRef* digits = md->GetFont(1) ? md->GetFont(1) : text;
  const bool named = field == SF_SYMBOL || field == SF_NAME;
  CFontSelector fs(dc, named ? (text ? text->GetFont() : nullptr) : (digits ? digits->GetFont() : nullptr));
  dc->SetBkMode(TRANSPARENT);
  int color = kColText;
  const CString value = m_owner->ShownText(s, field, &color);
  RECT area = {cell.left + 2, cell.top, cell.right - 3, cell.bottom};
  if (field == SF_NAME) {
    // The selection marker before the name.
    CString marker;
    GetMoreMarkText(&marker, this);
    const int mw = marker.IsEmpty() ? 0 : dc->GetTextExtent(marker).cx;
    if (r == m_owner->SelectedRow() && !marker.IsEmpty() && !IsFrameInFullScreenMode2(this)) {
      dc->SetTextColor(host->SectorColor(kColMarker));
      dc->DrawText(marker, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    area.left += mw;
    // The name, and its underline while hovered, in the symbol's own colour.
    CColorScheme* scheme = host->SectorScheme();
    const COLORREF nameColor = scheme && s >= 0 && s < static_cast<int>(m_owner->Symbols().size())
                                   ? GetSymbolColor(CString(m_owner->Symbols()[static_cast<size_t>(s)].c_str()), scheme)
                                   : host->SectorColor(kColText);
    dc->SetTextColor(nameColor);
    dc->DrawText(value, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (r == m_owner->HoverRow()) sector::UnderlineCellText(dc, area, cell.top, cell.Height(), value, nameColor);
    return;
  }
  if (m_owner->NoteCell(s, field, value))
    sector::DrawChangeMark(dc, {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1},
                           host->SectorColor(kColMarkFill), host->SectorColor(kColMarkFrame));
  const bool computed = field == 159 || field == -1034;
  CColorScheme* scheme = host->SectorScheme();
  if (!computed && scheme && digits) {
    // Every quote field paints as the lists' common cells do: their colours, limit-price
    // backgrounds, status marks and the change's up or down triangle while the settings show it.
    QuoteCellRequest q;
    q.window = this;
    q.dc = dc;
    q.scheme = scheme;
    q.fieldId = field;
    q.listIndex = s;
    q.key = m_owner->SymbolKey(s);
    q.textRect = area;
    q.font = digits;
    q.cellRect = cell;
    q.showUpDownSymbol = md->GetShowUpDownSymbol() ? TRUE : FALSE;
    q.noUpdateBackground = GetSysParam().GetShowDataUpdateBkClr() ? FALSE : TRUE;
    PaintListQuoteCell(q);
    return;
  }
  dc->SetTextColor(host->SectorColor(color));
  // The computed ratios show "..." only in a cell narrower than "8...".
  const bool fits = dc->GetTextExtent(computed ? CString("8...") : value).cx <= area.right - area.left;
  dc->DrawText(fits ? value : CString("..."), &area, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- Mouse: the window's, at the same coordinates ----------------------------------------------

void CSectorIdxInfoGrid::Forward(UINT message, UINT flags, CPoint point) {
  if (m_owner && m_owner->GetSafeHwnd())
    m_owner->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

void CSectorIdxInfoGrid::OnMouseMove(UINT flags, CPoint point) {
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  Forward(WM_MOUSEMOVE, flags, point);
}

void CSectorIdxInfoGrid::OnMouseLeave() {
  m_tracking = false;
  if (m_owner && m_owner->GetSafeHwnd()) m_owner->SendMessage(WM_MOUSELEAVE, 0, 0);
}

void CSectorIdxInfoGrid::OnLButtonDown(UINT flags, CPoint point) { Forward(WM_LBUTTONDOWN, flags, point); }
void CSectorIdxInfoGrid::OnLButtonUp(UINT flags, CPoint point) { Forward(WM_LBUTTONUP, flags, point); }
void CSectorIdxInfoGrid::OnLButtonDblClk(UINT flags, CPoint point) { Forward(WM_LBUTTONDBLCLK, flags, point); }

void CSectorIdxInfoGrid::OnContextMenu(CWnd*, CPoint point) {
  if (m_owner && m_owner->GetSafeHwnd())
    m_owner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

BOOL CSectorIdxInfoGrid::OnMouseWheel(UINT, short delta, CPoint) {
  // A notch pages the list.
  if (m_owner && m_owner->GetSafeHwnd() && delta != 0) m_owner->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  return TRUE;
}
