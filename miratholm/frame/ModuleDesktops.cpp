// The special desktops 4, 5 and 6: each a desktop of its own (made with the frame, its first
// document the empty module page) whose tab, captioned 47601-47603, the frame may show after the
// other tabs, and whose page is the one the user configuration gives it. The user cannot switch
// to them (IsDesktopAvailable refuses them); the frame's bars take the web layout of their kind
// while one is shown.
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/MainFrame.h"

namespace {

constexpr int kFirstSpecialDesktop = 4;
constexpr int kLastSpecialDesktop = 6;
constexpr UINT kIdsFirstSpecialDesktop = 47601;  // 47601-47603: desktops 4-6

bool IsSpecialDesktop(int id) { return id >= kFirstSpecialDesktop && id <= kLastSpecialDesktop; }

}  // namespace

BOOL CMainStatusBar::AddSpecialDesktop(int id) {
  if (!IsSpecialDesktop(id) || m_wndDesktopTabs.FindDesktopKind(id) == id) return FALSE;
  m_wndDesktopTabs.RemoveDesktopTab(id);
  CString caption;
  caption.LoadString(kIdsFirstSpecialDesktop + static_cast<UINT>(id - kFirstSpecialDesktop));
  m_wndDesktopTabs.InsertDesktopTab(m_wndDesktopTabs.GetItemCount(), caption, id, id);
  FinishDesktopTabChange();
  return TRUE;
}

BOOL CMainStatusBar::RemoveSpecialDesktop(int id) {
  if (!m_wndDesktopTabs.RemoveDesktopTab(id)) return FALSE;
  FinishDesktopTabChange();
  return TRUE;
}

BOOL CMainFrame::OpenModuleDesktopPage(int id) {
  if (!IsSpecialDesktop(id)) return FALSE;
  CString url;
  if (!GetUserMenuConfig().GetModuleDesktopUrl(id - kFirstSpecialDesktop, url)) return FALSE;
  url = GetCommonHost()->ExpandMacros(url, nullptr);
  if (!url.IsEmpty() && OpenUrlInDocument(url, 2) != nullptr) return TRUE;
  return OpenUrlInDocument(BuildBlankPageUrl(), 0) != nullptr;
}
