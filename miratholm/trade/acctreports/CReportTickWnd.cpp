#include "miratholm/trade/acctreports/CReportTickWnd.h"

#include "miratholm/layout/settings/tick/CTickModeData.h"

IMPLEMENT_DYNCREATE(CReportTickWnd, CTickPaneWnd)

BEGIN_MESSAGE_MAP(CReportTickWnd, CTickPaneWnd)
ON_WM_CREATE()
ON_WM_CONTEXTMENU()
ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
END_MESSAGE_MAP()

CReportTickWnd::CReportTickWnd() { m_set.SetMode(kTickPaneMode); }

CRuntimeClass* CReportTickWnd::GetChildWndClass(int kind) {
  // The intraday chart and the quote table only.
  return kind == 1 || kind == 2 ? CTickPaneWnd::GetChildWndClass(kind) : nullptr;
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
