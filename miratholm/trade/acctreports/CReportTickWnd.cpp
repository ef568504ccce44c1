#include "miratholm/trade/acctreports/CReportTickWnd.h"

#include "miratholm/layout/settings/tick/CTickModeData.h"

IMPLEMENT_DYNCREATE(CReportTickWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CReportTickChartWnd, CTickChartWnd)
IMPLEMENT_DYNCREATE(CReportTickQuoteWnd, CTickQuoteWnd)

BEGIN_MESSAGE_MAP(CReportTickWnd, CTickPaneWnd)
ON_WM_CREATE()
ON_WM_CONTEXTMENU()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
END_MESSAGE_MAP()

namespace {

BOOL ArrowCursor() {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// The mouse message as the pane's own (no position: only that it happened).
void ToOwnerPane(CTickChildWnd& child, UINT message) {
  if (CWnd* pane = child.GetOwnerPane(); pane != nullptr && pane->GetSafeHwnd() != nullptr) pane->SendMessage(message, 0, 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportTickChartWnd, CTickChartWnd)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CReportTickChartWnd::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }
void CReportTickChartWnd::OnMouseMove(UINT, CPoint) { ToOwnerPane(*this, WM_MOUSEMOVE); }
void CReportTickChartWnd::OnLButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDOWN); }
void CReportTickChartWnd::OnLButtonDblClk(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDBLCLK); }
void CReportTickChartWnd::OnRButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_RBUTTONDOWN); }

BEGIN_MESSAGE_MAP(CReportTickQuoteWnd, CTickQuoteWnd)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CReportTickQuoteWnd::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }
void CReportTickQuoteWnd::OnMouseMove(UINT, CPoint) { ToOwnerPane(*this, WM_MOUSEMOVE); }
void CReportTickQuoteWnd::OnLButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDOWN); }
void CReportTickQuoteWnd::OnLButtonDblClk(UINT, CPoint) { ToOwnerPane(*this, WM_LBUTTONDBLCLK); }
void CReportTickQuoteWnd::OnRButtonDown(UINT, CPoint) { ToOwnerPane(*this, WM_RBUTTONDOWN); }

BOOL CReportTickWnd::OnSetCursor(CWnd*, UINT, UINT) { return ArrowCursor(); }

void CReportTickWnd::TellClick() {
  if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr)
    parent->SendMessage(kMsgReportTickClick, static_cast<WPARAM>(m_nSide), kMsgReportTickClick);
}

CReportTickWnd::CReportTickWnd() { m_set.SetMode(kTickPaneMode); }

CRuntimeClass* CReportTickWnd::GetChildWndClass(int kind) {
  // The intraday chart and the quote table only.
  if (kind == kTickKindChart) return RUNTIME_CLASS(CReportTickChartWnd);
  if (kind == kTickKindQuote) return RUNTIME_CLASS(CReportTickQuoteWnd);
  return nullptr;
}

int CReportTickWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // The pane's own tick settings, whatever the program registered for the mode.
  if (m_set.GetModeData(kTickPaneMode) == nullptr) m_set.AddModeData(new CTickModeData, kTickPaneMode);
  if (auto* md = dynamic_cast<CTickModeData*>(m_set.GetModeData(kTickPaneMode))) {
    md->SetSymbolID(m_strDefault, TRUE, FALSE);
    md->SetLayout(3);
    md->SetSubchart(2);
    md->SetShowTab(FALSE);
    md->SetFontSize(12);
    // No indicator under the small chart.
    md->SetInd(0);
    md->SetShowInd(FALSE);
    md->SetShowBenchmark(FALSE);
    md->SetInitialized(1);
  }
  return CTickPaneWnd::OnCreate(lpcs);
}
