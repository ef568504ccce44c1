#include "miratholm/panes/modes/CQuickReportPaneWnd.h"

#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21;
constexpr UINT kStrPrinted = 59499, kStrSyncTradeBar = 62985;

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

void RegisterQuickReportPaneMode() {
  SetPaneWndClass(CQuickReportPaneWnd::kMode, RUNTIME_CLASS(CQuickReportPaneWnd));
  SetModeDataClass(CQuickReportPaneWnd::kMode, RUNTIME_CLASS(CQuickReportModeData));
}

IMPLEMENT_DYNCREATE(CQuickReportPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CQuickReportPaneWnd, CModePaneBase)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(kCmdSyncTradeBar, OnSyncTradeBar)
  ON_MESSAGE(kMsgLinkedSymbol, OnLinkedSymbol)
  ON_MESSAGE(kMsgDealType, OnDealType)
END_MESSAGE_MAP()

CQuickReportPaneWnd::CQuickReportPaneWnd() : CModePaneBase(kMode) {}

CQuickReportPaneWnd::~CQuickReportPaneWnd() = default;

CQuickReportModeData* CQuickReportPaneWnd::GetQuickSettings() {
  return dynamic_cast<CQuickReportModeData*>(GetPaneSettings());
}

UINT CQuickReportPaneWnd::ReportNameId(int layout) {
  switch (layout) {
    case 1: case 7: case 10: case 12: case 16: case 17: case 18: return 51056;
    case 3: case 5: case 13: return 51069;
    case 4: return 51059;
    case 8: return 51062;
    case 19: return 51070;
    case 0: case 2: case 6: case 9: case 11: case 14: case 15: return 51055;
    default: return 0;
  }
}

CString CQuickReportPaneWnd::GetTitle(BOOL activeTab) {
  const CString mode = CModePaneBase::GetTitle(activeTab);
  CQuickReportModeData* md = GetQuickSettings();
  CString name;
  if (md && ReportNameId(md->GetLayout())) name.LoadString(ReportNameId(md->GetLayout()));
  // The report's name alone where it has one.
  return name.IsEmpty() ? mode : name;
}

void CQuickReportPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, Color(kColBack));
  // The pane's name in the middle of the place its report would take.
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(Color(kColText));
  dc->DrawText(GetTitle(TRUE), &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CQuickReportPaneWnd::Paint(CDC* dc, int) {
  if (dc == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, Color(kColBack));
  CString text;
  text.LoadString(kStrPrinted);
  dc->SetBkColor(Color(kColBack));
  dc->SetTextColor(Color(kColText));
  dc->DrawText(text, &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

BOOL CQuickReportPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CQuickReportModeData*>(settings);
  if (md == nullptr) return FALSE;
  CQuickReportModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(md);
  if (RunSheet(&sheet) != IDOK) return FALSE;
  // Only the report type and the trade-bar link are taken.
  const BOOL changed = sheet.m_data.GetLayout() != md->GetLayout();
  md->SetLayout(sheet.m_data.GetLayout());
  md->m_nSyncTradeBar = sheet.m_data.m_nSyncTradeBar;
  if (changed)
    if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  return TRUE;
}

void CQuickReportPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CQuickReportModeData* md = GetQuickSettings();
  if (md == nullptr) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  if (md->GetLayout() == 8) {
    CString text;
    text.LoadString(kStrSyncTradeBar);
    menu.AppendMenu(MF_STRING | (md->m_nSyncTradeBar ? MF_CHECKED : 0), kCmdSyncTradeBar, text);
  }
  menu.AppendMenu(MF_STRING, kCmdPaneSettings, Acp("設定..."));
  TrackPaneMenu(&menu, point);
}

void CQuickReportPaneWnd::OnSyncTradeBar() {
  // The link is a switch of the moment: the page is not marked modified.
  if (CQuickReportModeData* md = GetQuickSettings()) md->m_nSyncTradeBar = md->m_nSyncTradeBar ? 0 : 1;
}

LRESULT CQuickReportPaneWnd::OnLinkedSymbol(WPARAM, LPARAM) {
  CQuickReportModeData* md = GetQuickSettings();
  if (md == nullptr) return 0;
  if (md->m_nSyncTradeBar) ++m_nLinked;
  return 1;
}

LRESULT CQuickReportPaneWnd::OnDealType(WPARAM wParam, LPARAM) {
  if (CQuickReportModeData* md = GetQuickSettings()) md->m_nMiniTradeDealType = static_cast<int>(wParam);
  return 1;
}
