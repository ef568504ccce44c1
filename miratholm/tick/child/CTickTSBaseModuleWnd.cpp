#include "miratholm/tick/child/CTickTSBaseModuleWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/docview/CNavHistory.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CTickTSModuleWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxmsg.h"

void RegisterTickTSModuleView() {
  SetModuleViewClass(CTickTSBaseModuleWnd::kModule, RUNTIME_CLASS(CTickTSBaseModuleWnd));
}

IMPLEMENT_DYNCREATE(CTickTSBaseModuleWnd, CTickChartBaseModuleWnd)

BEGIN_MESSAGE_MAP(CTickTSBaseModuleWnd, CTickChartBaseModuleWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_MESSAGE(kTickColorSetMsg, OnColorSet)
END_MESSAGE_MAP()

CTickTSBaseModuleWnd::CTickTSBaseModuleWnd() { m_nModuleKind = 4; }

int CTickTSBaseModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChartBaseModuleWnd::OnCreate(cs) == -1) return -1;
  if (!m_page.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPageId)) return -1;
  SetTimer(kTimerId, 3000, nullptr);
  return 0;
}

void CTickTSBaseModuleWnd::OnDestroy() {
  KillTimer(kTimerId);
  if (m_page.m_hWnd) m_page.DestroyWindow();
  CTickChartBaseModuleWnd::OnDestroy();
}

CTickTSModuleWnd* CTickTSBaseModuleWnd::GetList() {
  auto* list = dynamic_cast<CTickTSModuleWnd*>(GetPane().GetChild(1));
  return list && list->m_hWnd ? list : nullptr;
}

void CTickTSBaseModuleWnd::OnInitialUpdate() {
  CTickChartBaseModuleWnd::OnInitialUpdate();
  if (CTickTSModuleWnd* list = GetList()) m_page.SetFilterTarget(list->m_hWnd);
  if (m_page.m_hWnd) m_page.OnInitialUpdate();
  // The list starts from the page's filter, or from what the history kept of it when the view
  // is shown again by going back or forward.
  if (CTickTSModuleWnd* list = GetList()) list->ApplyFilterText(m_page.GetFilterText());
  if (CgoxDoc* doc = GetDocument()) {
    // Only a record of this very address: the history's current record may still be another's.
    CNavRecord* record = doc->GetNavHistory().GetPendingRecord();
    if (record && record->GetUrlInfo().GetUrl().CompareNoCase(doc->GetUrlInfo().GetUrl()) == 0)
      RestoreViewState(record->GetUrlInfo().GetTag());
  }
  RecalcLayout();
  FireTradeDate();
}

CString CTickTSBaseModuleWnd::GetTradeDate() {
  CStockKey* key = GetPane().GetStockKey();
  const long d = key ? key->GetField(SF_DATE) : 0;
  if (d <= 0 || static_cast<int>(d) == static_cast<int>(0x80000000u)) return "--/--/--";
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%04ld/%02ld/%02ld", d / 10000 % 10000, d / 100 % 100, d % 100);
  return buf;
}

void CTickTSBaseModuleWnd::FireTradeDate() {
  if (m_page.m_hWnd) m_page.SetTradeDate(GetTradeDate());
}

CString CTickTSBaseModuleWnd::PrintTimeText(const CTime& t) { return ::PrintTimeText(t); }

void CTickTSBaseModuleWnd::OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) {
  if (!dc) return;
  const int maxPage = info ? static_cast<int>(info->GetMaxPage()) : 0;
  if (maxPage != 0) {
    CString title;
    if (CWnd* top = GetTopLevelParent()) top->GetWindowText(title);
    DrawPrintHeaderFooter(this, dc, title, static_cast<int>(info->m_nCurPage), maxPage, PrintTimeText(CTime::GetCurrentTime()));
  }
  CTickChartBaseModuleWnd::OnPrint(dc, kind, param, info);
}

BOOL CTickTSBaseModuleWnd::RestoreViewState(const CString& state) {
  CTickTSModuleWnd* list = GetList();
  const int amp = state.Find('&');
  if (!list || amp < 0) return FALSE;
  list->SetCategoryBits(std::atoi(state.Left(amp)));
  list->SetKindFilter(std::atoi(state.Mid(amp + 1)));
  list->Invalidate();
  return TRUE;
}

CString CTickTSBaseModuleWnd::GetViewState() {
  CTickTSModuleWnd* list = GetList();
  return list ? list->GetFilterQuery() : CString();
}

int CTickTSBaseModuleWnd::GetPageHeight() { return FilterPageHeight(8); }

void CTickTSBaseModuleWnd::RecalcLayout() { PlacePageAbovePane(m_page, GetPageHeight()); }

void CTickTSBaseModuleWnd::OnFontChanged(UINT id) {
  if (m_page.m_hWnd) m_page.SendMessage(WM_COMMAND, id, 0);
  RecalcLayout();
}

void CTickTSBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
  CTickChartBaseModuleWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

void CTickTSBaseModuleWnd::OnTimer(UINT_PTR) { FireTradeDate(); }

void CTickTSBaseModuleWnd::OnPaint() {
  CPaintDC dc(this);
  FireTradeDate();
}

LRESULT CTickTSBaseModuleWnd::OnColorSet(WPARAM w, LPARAM l) {
  if (m_page.m_hWnd) m_page.SendMessage(kTickColorSetMsg, w, l);
  if (GetPane().m_hWnd) GetPane().SendMessage(kTickColorSetMsg, 0, 0);
  return 1;
}
