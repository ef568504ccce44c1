#include "platform/xtp/CXTPCommandBars.h"

#include <algorithm>

#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPaintManager.h"

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars() : m_pImageManager(new CXTPImageManager) {}

CXTPCommandBars::~CXTPCommandBars() {
  RemoveAll();
  m_pImageManager->InternalRelease();
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const { return CXTPPaintManager::XTPPaintManager(); }

CXTPToolBar* CXTPCommandBars::Add(LPCTSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass) {
  CRuntimeClass* cls = pToolbarClass ? pToolbarClass : RUNTIME_CLASS(CXTPToolBar);
  if (!cls->IsDerivedFrom(RUNTIME_CLASS(CXTPToolBar))) return nullptr;
  auto* bar = static_cast<CXTPToolBar*>(cls->CreateObject());
  if (!bar) return nullptr;
  bar->m_pCommandBars = this;
  bar->m_strTitle = lpszName ? lpszName : "";
  bar->m_barPosition = barPosition == xtpBarPopup || barPosition == xtpBarNone ? xtpBarTop : barPosition;
  m_bars.push_back(bar);
  bar->CreateBarWindow();
  RecalcFrameLayout();
  return bar;
}

CXTPMenuBar* CXTPCommandBars::SetMenu(LPCTSTR lpszName, UINT nID) {
  if (!m_pMenuBar) {
    m_pMenuBar = new CXTPMenuBar;
    m_pMenuBar->m_pCommandBars = this;
    m_pMenuBar->m_strTitle = lpszName ? lpszName : "";
    m_bars.insert(m_bars.begin(), m_pMenuBar);
    // The bar takes the place of the frame's own menu.
    if (m_pSite && m_pSite->GetSafeHwnd()) ::SetMenu(m_pSite->GetSafeHwnd(), nullptr);
    m_pMenuBar->CreateBarWindow();
  }
  if (nID) m_pMenuBar->LoadMenuBar(nID);
  RecalcFrameLayout();
  return m_pMenuBar;
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_bars[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nID) const {
  for (CXTPToolBar* b : m_bars)
    if (b->GetBarID() == nID) return b;
  return nullptr;
}

void CXTPCommandBars::Remove(CXTPToolBar* pToolBar) {
  auto it = std::find(m_bars.begin(), m_bars.end(), pToolBar);
  if (it == m_bars.end()) return;
  m_bars.erase(it);
  if (pToolBar == m_pMenuBar) m_pMenuBar = nullptr;
  delete pToolBar;
  RecalcFrameLayout();
}

void CXTPCommandBars::RemoveAll() {
  std::vector<CXTPToolBar*> old;
  old.swap(m_bars);
  m_pMenuBar = nullptr;
  for (CXTPToolBar* b : old) delete b;
}

void CXTPCommandBars::ShowToolBar(UINT nID, BOOL bShow) {
  if (CXTPToolBar* b = GetToolBar(nID)) b->SetVisible(bShow);
}

void CXTPCommandBars::RecalcFrameLayout(BOOL bDelay) {
  auto* frame = dynamic_cast<CFrameWnd*>(m_pSite);
  if (!frame || !frame->GetSafeHwnd()) return;
  if (bDelay) frame->DelayRecalcLayout();
  else frame->RecalcLayout();
}

void CXTPCommandBars::UpdateCommandBars() {
  for (CXTPToolBar* b : m_bars)
    if (b->IsVisible()) b->OnUpdateCmdUI();
}

void CXTPCommandBars::ContextMenu(CXTPToolBar*, CPoint point) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  HMENU menu = ::CreatePopupMenu();
  std::vector<CXTPToolBar*> listed;
  for (CXTPToolBar* b : m_bars) {
    if (b == m_pMenuBar) continue;
    listed.push_back(b);
    ::AppendMenuA(menu, MF_STRING | (b->IsVisible() ? MF_CHECKED : 0), listed.size(), b->GetTitle());
  }
  UINT cmd = listed.empty() ? 0
                            : static_cast<UINT>(::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                                   point.x, point.y, m_pSite->GetSafeHwnd(), nullptr));
  ::DestroyMenu(menu);
  if (cmd >= 1 && cmd <= listed.size()) listed[cmd - 1]->SetVisible(!listed[cmd - 1]->IsVisible());
}

// ---- State ---------------------------------------------------------------------------------------------

void CXTPCommandBars::SaveBarState(LPCTSTR lpszProfileName, BOOL) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  app->WriteProfileInt(summary, "Bars", GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    CXTPToolBar* b = GetAt(i);
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    if (b->GetPosition() == xtpBarFloating && b->GetSafeHwnd()) {
      CRect rc;
      b->GetWindowRect(&rc);
      b->m_ptFloat = rc.TopLeft();
    }
    app->WriteProfileInt(section, "BarID", static_cast<int>(b->GetBarID()));
    app->WriteProfileString(section, "Title", b->GetTitle());
    app->WriteProfileInt(section, "Visible", b->IsVisible());
    app->WriteProfileInt(section, "Position", b->GetPosition());
    app->WriteProfileInt(section, "FloatX", b->m_ptFloat.x);
    app->WriteProfileInt(section, "FloatY", b->m_ptFloat.y);
  }
}

void CXTPCommandBars::LoadBarState(LPCTSTR lpszProfileName, BOOL) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  int count = static_cast<int>(app->GetProfileInt(summary, "Bars", -1));
  if (count <= 0) return;
  std::vector<CXTPToolBar*> order;
  for (int i = 0; i < count; ++i) {
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    UINT id = app->GetProfileInt(section, "BarID", 0);
    CString title = app->GetProfileString(section, "Title", "");
    // A bar is found by its id, or by its title when it has none; bars saved but gone are skipped.
    CXTPToolBar* bar = nullptr;
    for (CXTPToolBar* b : m_bars)
      if (std::find(order.begin(), order.end(), b) == order.end() &&
          (id ? b->GetBarID() == id : (b->GetBarID() == 0 && b->GetTitle() == title)))
        bar = b;
    if (!bar) continue;
    int position = static_cast<int>(app->GetProfileInt(section, "Position", bar->GetPosition()));
    bar->m_ptFloat = CPoint(static_cast<int>(app->GetProfileInt(section, "FloatX", bar->m_ptFloat.x)),
                            static_cast<int>(app->GetProfileInt(section, "FloatY", bar->m_ptFloat.y)));
    if (position >= xtpBarTop && position <= xtpBarFloating) bar->SetPosition(static_cast<XTPBarPosition>(position));
    if (bar->GetPosition() == xtpBarFloating && bar->GetSafeHwnd())
      bar->SetWindowPos(nullptr, bar->m_ptFloat.x, bar->m_ptFloat.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->SetVisible(app->GetProfileInt(section, "Visible", TRUE) != 0);
    order.push_back(bar);
  }
  // The saved order first, the bars the state did not know after them; docked bars are laid out
  // in this order, so their windows follow it.
  for (CXTPToolBar* b : m_bars)
    if (std::find(order.begin(), order.end(), b) == order.end()) order.push_back(b);
  m_bars = order;
  for (CXTPToolBar* b : m_bars)
    if (b->GetSafeHwnd() && b->GetPosition() != xtpBarFloating)
      b->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RecalcFrameLayout();
}

// ---- Pop-up menus -------------------------------------------------------------------------------------

UINT CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT, CWnd* pWndOwner,
                                     CXTPCommandBars*) {
  CWnd* owner = pWndOwner ? pWndOwner : pWnd;
  if (!pMenu || !pMenu->GetSafeHmenu() || !owner || !owner->GetSafeHwnd()) return 0;
  HWND hOwner = owner->GetSafeHwnd();
  UINT cmd = static_cast<UINT>(::TrackPopupMenuEx(pMenu->GetSafeHmenu(), nFlags | TPM_RETURNCMD, x, y, hOwner, nullptr));
  if (nFlags & TPM_RETURNCMD) return cmd;
  if (cmd && ::IsWindow(hOwner)) ::SendMessage(hOwner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
  return cmd != 0;
}

UINT CXTPCommandBars::TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT, CWnd* pWndOwner) {
  if (!pPopup) return 0;
  UINT cmd = pPopup->Popup(x, y, nFlags, pWndOwner ? pWndOwner : pWnd);
  return (nFlags & TPM_RETURNCMD) ? cmd : cmd != 0;
}
