#include "miratholm/tick/child/CTickTSBaseModuleWnd.h"

#include <algorithm>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/tick/child/CTickTSModuleWnd.h"
#include "platform/mfc/CDC.h"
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
  // The list starts from the page's filter.
  if (CTickTSModuleWnd* list = GetList()) list->ApplyFilterText(m_page.GetFilterText());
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

CString CTickTSBaseModuleWnd::GetViewState() {
  CTickTSModuleWnd* list = GetList();
  return list ? list->GetFilterQuery() : CString();
}

int CTickTSBaseModuleWnd::GetPageHeight() { return FilterPageHeight(8); }

void CTickTSBaseModuleWnd::RecalcLayout() { PlacePageAbovePane(m_page, GetPageHeight()); }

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
