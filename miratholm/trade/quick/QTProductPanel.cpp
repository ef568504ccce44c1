#include "miratholm/trade/quick/QTProductPanel.h"

#include <algorithm>

#include "miratholm/trade/grid/TradeColors.h"

namespace {
constexpr UINT kGridId = 1202, kRefreshId = 1109, kIdsRefresh = 59672;
constexpr int kButtonHeight = 20;
constexpr UINT kMsgFocusLadder = 100;
constexpr int kCodePress = 0, kCodeRelease = 2, kCodeFont = 4;
}  // namespace

BOOL AddRecentQuickProduct(std::vector<QuickProduct>* products, const CString& id, int kind, size_t max) {
  if (id.IsEmpty() || max == 0) return FALSE;
  for (const QuickProduct& p : *products)
    if (p.id == id) return FALSE;
  products->insert(products->begin(), QuickProduct{id, kind});
  if (products->size() > max) products->resize(max);
  return TRUE;
}

std::vector<CString> SplitQuickProductList(const CString& text) {
  std::vector<CString> out;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    CString id = text.Mid(start, comma - start);
    id.Trim();
    if (!id.IsEmpty() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    start = comma + 1;
  }
  return out;
}

IMPLEMENT_DYNAMIC(CGridButtonCtrlQT, CGridButtonCtrl)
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
  wp.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

void CGridButtonCtrlQT::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS == nullptr || m_fHeiRatio == 0) return;
  CClientDC dc(this);
  TEXTMETRICA tm = {};
  dc.GetTextMetrics(&tm);
  int h = tm.tmHeight;
  // A larger font chosen for the buttons raises the rows with it.
  if (m_minRowHeight > 0 && h < m_minRowHeight) h = m_minRowHeight;
  lpMIS->itemHeight = static_cast<UINT>((h + tm.tmExternalLeading) * m_fHeiRatio + 1);
}

LRESULT CGridButtonCtrlQT::OnSetFont(WPARAM wParam, LPARAM lParam) {
  if (HFONT font = reinterpret_cast<HFONT>(wParam)) {
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, font);
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    m_minRowHeight = tm.tmHeight;
    ::SelectObject(dc.m_hDC, old);
  }
  const LRESULT result = Default();
  Remeasure();
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_GRIDBUTTON_NOTIFY, kCodeFont, 0);
  (void)lParam;
  return result;
}

void CGridButtonCtrlQT::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (::GetFocus() != m_hWnd) SetFocus();
  CGridButtonCtrl::OnVScroll(code, pos, bar);
}

BEGIN_MESSAGE_MAP(CQTProductPanel, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_GRIDBUTTON_NOTIFY, OnGridNotify)
  ON_BN_CLICKED(kRefreshId, OnRefresh)
END_MESSAGE_MAP()

BOOL CQTProductPanel::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id);
}

int CQTProductPanel::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The list measures its rows when it is made: the height ratio is set first.
  m_grid.Configure();
  if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_SHOWSELALWAYS, CRect(0, 0, 160, 100), this, kGridId))
    return -1;
  CString caption;
  caption.LoadString(kIdsRefresh);
  if (!m_refresh.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 77, kButtonHeight), this, kRefreshId))
    return -1;
  m_refresh.SetFont(GetParent() ? GetParent()->GetFont() : nullptr);
  RefreshGrid();
  return 0;
}

void CQTProductPanel::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx <= 0 || cy <= 0 || !m_grid.GetSafeHwnd()) return;
  const int before = m_grid.GetColumnWidth(0);
  m_grid.MoveWindow(3, 3, std::max(cx - 6, 1), std::max(cy - 9 - kButtonHeight, 1));
  m_refresh.MoveWindow(3, cy - 3 - kButtonHeight, std::max(cx - 6, 1), kButtonHeight);
  // One column as wide as the grid's inside (no horizontal scrolling).
  CRect inside;
  m_grid.GetClientRect(&inside);
  if (inside.Width() > 0 && inside.Width() != before) RefreshGrid();
}

void CQTProductPanel::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetColor(4));
}

void CQTProductPanel::RefreshGrid() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect inside;
  m_grid.GetClientRect(&inside);
  m_grid.Term();
  m_grid.Init(1, inside.Width() > 0 ? inside.Width() : (m_stock ? 100 : 180));
  for (size_t i = 0; i < m_products.size(); ++i) m_grid.SetGridInfo(static_cast<int>(i), m_products[i].id, nullptr, 0);
  m_grid.Invalidate(FALSE);
}

void CQTProductPanel::SaveProducts() {
  if (!m_host) return;
  CString list;
  for (const QuickProduct& p : m_products) list += (list.IsEmpty() ? "" : ",") + p.id;
  m_host->SetProductList(m_stock, list);
}

void CQTProductPanel::Reload() {
  if (!m_host) return;
  m_products.clear();
  for (const CString& id : SplitQuickProductList(m_host->GetProductList(m_stock)))
    m_products.push_back(QuickProduct{id, m_stock ? 0 : (id.Left(3) == "TXO" ? 2 : 1)});
  const size_t max = m_stock ? 100 : 6;
  if (m_products.size() > max) m_products.resize(max);
  m_notLoaded = FALSE;
  RefreshGrid();
}

BOOL CQTProductPanel::SetSymbol(const CString& symbol, int kind) {
  if (symbol == m_symbol) return FALSE;
  m_symbol = symbol;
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
  m_host->FocusLadder();
}

LRESULT CQTProductPanel::OnGridNotify(WPARAM wParam, LPARAM) {
  const int code = LOWORD(wParam), index = HIWORD(wParam);
  if (code == kCodeFont && !m_stock) {
    RefreshGrid();
  } else if (code == kCodePress || code == kCodeRelease) {
    if (index < static_cast<int>(m_products.size()) && !m_grid.GetCellText(index).IsEmpty() && m_host) {
      const QuickProduct p = m_products[index];
      m_host->SetSymbol(p.id, p.kind);
    }
    if (m_host) m_host->FocusLadder();
  }
  (void)kMsgFocusLadder;
  return 1;
}
