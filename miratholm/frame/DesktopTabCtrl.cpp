/*
 * Keeps the strip of desktop tabs in step with a parallel list of (desktop id, kind) pairs, and
 * titles the tabs of desktops 0 and 1. Position i in m_entries describes tab item i, so insertion
 * and removal change both together, and lookups by id read the list alone. A click is checked
 * against that list before the base class handles it. The main frame's half finds a tab by desktop
 * id and sets its caption through the status bar, from the page shown or the configured home page.
 */
#include "miratholm/frame/DesktopTabCtrl.h"

#include <algorithm>

#include "clientlibs/goxUtil/CStrUtil.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "platform/win32/codepage.h"

namespace {
constexpr int kCaptionLimit = 16;  // bytes: eight double-byte characters
}

CDesktopTabCtrl::CDesktopTabCtrl() {
  if (CXTPTabPaintManager* pm = GetPaintManager()) {
    pm->SetAppearance(3);
    pm->m_rcHeaderMargin = CRect(0, 1, 0, 0);
    pm->SetLayout(0);
    pm->SetColor(32);
    pm->m_clrButtonNormal = CLombButtonTheme::clrBack2;
    pm->m_clrButtonPressed = CLombButtonTheme::clrBackPushed2;
    pm->m_clrButtonHighlighted = CLombButtonTheme::clrBackHilite2;
    pm->m_clrButtonSelected = CLombButtonTheme::clrChecked2;
    pm->ShowScrollButtons(FALSE);
  }
  SetPosition(xtpTabPositionBottom);
}

CDesktopTabCtrl::~CDesktopTabCtrl() = default;

void CDesktopTabCtrl::InsertDesktopTab(int nIndex, LPCSTR szCaption, int nId, int nKind, CWnd* pWnd) {
  // The clamp keeps begin() + nIndex valid below: with two tabs, 9 becomes 2 (append) and -1
  // becomes 0.
  nIndex = std::max(0, std::min(nIndex, (int)m_entries.size()));
  InsertItem(nIndex, szCaption, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, -1);
  m_entries.insert(m_entries.begin() + nIndex, std::make_pair(nId, nKind));
}

BOOL CDesktopTabCtrl::RemoveDesktopTab(int nId) {
  BOOL result = FALSE;
  // Going from the back, an erase shifts only entries already visited. With several matches the
  // result is that of the lowest-index deletion.
  for (int i = (int)m_entries.size() - 1; i >= 0; --i) {
    if (m_entries[(size_t)i].first != nId) continue;
    result = DeleteItem(i);
    m_entries.erase(m_entries.begin() + i);
  }
  return result;
}

int CDesktopTabCtrl::GetTabDesktopId(int nIndex) const {
  if (nIndex == -1) nIndex = GetCurSel();
  return nIndex >= 0 && nIndex < (int)m_entries.size() ? m_entries[(size_t)nIndex].first : -1;
}

int CDesktopTabCtrl::FindDesktopKind(int nId) const {
  for (const auto& e : m_entries)
    if (e.first == nId) return e.second;
  // A tab of kind 0 gives the same answer, so 0 does not prove the id absent.
  return 0;
}

int CDesktopTabCtrl::FindDesktopTab(int nId) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].first == nId) return static_cast<int>(i);
  return -1;
}

int CDesktopTabCtrl::FindTradeDesktopId() const {
  for (const auto& e : m_entries)
    if (e.second == 3) return e.first;
  return -1;
}

int CDesktopTabCtrl::CalcWidth() const {
  int n = GetItemCount();
  if (n == 0) return 3;
  // Three tabs spanning 2 to 182 give 180 + 9 = 189; a single tab 60 wide gives 60 + 3 + 7 = 70.
  int width = GetItem(n - 1)->GetRect().right - GetItem(0)->GetRect().left + 3 * n;
  return n == 1 ? width + 7 : width;
}

BOOL CDesktopTabCtrl::SetTabCaption(int nIndex, LPCSTR szText) {
  CXTPTabManagerItem* pItem = GetItem(nIndex);
  if (pItem == nullptr) return FALSE;
  pItem->SetCaption(CStrUtil::GetShortText(szText != nullptr ? szText : "", kCaptionLimit));
  Reposition();
  return TRUE;
}

void CDesktopTabCtrl::OnItemClick(CXTPTabManagerItem* pItem) {
  if (pItem == nullptr) return;
  int index = pItem->GetIndex();
  // An index with no entry is treated like kind 0.
  if (index < 0 || index >= (int)m_entries.size() || m_entries[(size_t)index].second == 0) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxText(this, ACP("本系統暫不提供此功能"), 0);
    return;
  }
  CXTPTabControl::OnItemClick(pItem);
}

// ---- The main frame's side ---------------------------------------------------------------------

// A desktop that still shows its first document says which page it opens when first shown; one
// showing a page is titled by that page (the child frame mirrors its document's title).
void CMainFrame::UpdateDesktopTabTitles() {
  if (m_wndStatusBar.GetSafeHwnd() == nullptr) return;
  for (int id : {0, 1}) {
    // A page opened before the configuration named it takes its title now.
    if (CChildFrame* pShown = FindDesktopFrame(id); pShown != nullptr) {
      CgoxDoc* pPage = pShown->GetGoxDoc();
      if (pPage != nullptr && pPage->TakeConfiguredTitle()) {
        pShown->OnUpdateFrameTitle(TRUE);
        const int tab = m_wndStatusBar.GetDesktopTabs().FindDesktopTab(id);
        if (tab >= 0) m_wndStatusBar.SetDesktopTabCaption(tab, pPage->GetTitle());
        // Skips the home-page title below, which could otherwise replace the page's own.
        continue;
      }
    }
    CString title;
    const CString url = GetDesktopHomePage(id, title);
    if (url.IsEmpty() || title.IsEmpty()) continue;
    CChildFrame* pFrame = FindDesktopFrame(id);
    CgoxDoc* pDoc = pFrame != nullptr ? pFrame->GetGoxDoc() : nullptr;
    // A desktop that has moved on from its module-zero document keeps its caption, as does one
    // without a frame or document.
    if (pDoc == nullptr || !pDoc->IsModuleZero()) continue;
    const int tab = m_wndStatusBar.GetDesktopTabs().FindDesktopTab(id);
    if (tab >= 0) m_wndStatusBar.SetDesktopTabCaption(tab, title);
  }
}
