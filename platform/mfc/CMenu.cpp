#include "platform/mfc/CMenu.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// Objects that own their menu, shared by all threads. Never destroyed: objects with static
// storage may still detach at exit.
std::mutex& OwnersLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<HMENU, CMenu*>& Owners() {
  static auto* m = new std::unordered_map<HMENU, CMenu*>;
  return *m;
}

// The calling thread's temporaries: never own their handle.
struct Temps {
  std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
  ~Temps() {
    for (auto& [h, p] : map) p->m_hMenu = nullptr;
  }
};
thread_local Temps t_temps;

void Own(CMenu* p) {
  std::lock_guard<std::mutex> lk(OwnersLock());
  Owners()[p->m_hMenu] = p;
}
void Disown(CMenu* p) {
  std::lock_guard<std::mutex> lk(OwnersLock());
  auto it = Owners().find(p->m_hMenu);
  if (it != Owners().end() && it->second == p) Owners().erase(it);
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> lk(OwnersLock());
    auto it = Owners().find(hMenu);
    if (it != Owners().end()) return it->second;
  }
  auto& map = t_temps.map;
  auto it = map.find(hMenu);
  if (it != map.end()) return it->second.get();
  // Menus come and go (one per context menu): drop the temporaries of destroyed ones now and
  // then, so the map stays as small as the menus alive.
  if (map.size() >= 64) {
    for (auto i = map.begin(); i != map.end();) {
      if (!::IsMenu(i->first)) {
        i->second->m_hMenu = nullptr;
        i = map.erase(i);
      } else {
        ++i;
      }
    }
  }
  auto p = std::make_unique<CMenu>();
  p->m_hMenu = hMenu;
  CMenu* raw = p.get();
  map.emplace(hMenu, std::move(p));
  return raw;
}

void PASCAL CMenu::DeleteTempMap() {
  auto temps = std::move(t_temps.map);
  t_temps.map.clear();
  for (auto& [h, p] : temps) p->m_hMenu = nullptr;
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == nullptr || m_hMenu != nullptr) return FALSE;
  m_hMenu = hMenu;
  Own(this);
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h != nullptr) Disown(this);
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
  if (m_hMenu != nullptr) return FALSE;
  HMENU h = ::LoadMenuA(nullptr, lpszResourceName);
  return h != nullptr && Attach(h);
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Only the owner destroys; a temporary (whose handle someone else owns) just lets go.
  bool owner;
  {
    std::lock_guard<std::mutex> lk(OwnersLock());
    auto it = Owners().find(m_hMenu);
    owner = it != Owners().end() && it->second == this;
  }
  HMENU h = Detach();
  return owner ? ::DestroyMenu(h) : FALSE;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (n <= 0) {
    rString.Empty();
    return 0;
  }
  n = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(n), n + 1, nFlags);
  rString.ReleaseBuffer(n);
  return n;
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
