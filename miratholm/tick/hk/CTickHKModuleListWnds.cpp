/*
 * Adapts two list windows for use as modules. Mouse moves and the other mouse messages bypass the
 * lists' own handlers, and a left click reaches the list only once the host chart's tool is
 * released. The comparison list also sorts notices: ActionFor picks an action, and
 * OnHalpDataNotify then rebuilds, hands the notice to the base, or finds the symbol with
 * FindListed and updates its key before repainting.
 */
#include "miratholm/tick/hk/CTickHKModuleListWnds.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/CPaneWnd.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickHKModuleDerivedWnd, CTickDerivedWnd)
IMPLEMENT_DYNCREATE(CTickHKModuleCompareWnd, CTickCompareWnd)

BEGIN_MESSAGE_MAP(CTickHKModuleDerivedWnd, CTickDerivedWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(0x607, OnToolBroadcast)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickHKModuleCompareWnd, CTickCompareWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(0x607, OnToolBroadcast)
END_MESSAGE_MAP()

CWnd* FindModuleOwnerPane(CWnd* wnd) {
  for (; wnd; wnd = wnd->GetParent())
    if (dynamic_cast<CPaneWnd*>(wnd)) return wnd;
  return nullptr;
}

CWnd* CTickHKModuleDerivedWnd::GetOwnerWnd() { return FindModuleOwnerPane(GetOwnerPane()); }
CWnd* CTickHKModuleCompareWnd::GetOwnerWnd() { return FindModuleOwnerPane(GetOwnerPane()); }

void CTickHKModuleDerivedWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
void CTickHKModuleCompareWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTickHKModuleDerivedWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CTickDerivedWnd::OnLButtonDown(flags, pt);
}

void CTickHKModuleCompareWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (CTickNoToolChildWnd::ReleaseHostChartTool(this)) CTickCompareWnd::OnLButtonDown(flags, pt);
}

// The mine flag matters only to the first group: kind 8 gives kRebuild when it is TRUE and kNone
// when it is FALSE, while kind 3 gives kRow either way.
CTickHKModuleCompareWnd::NotifyAction CTickHKModuleCompareWnd::ActionFor(WPARAM kind, BOOL mine) {
  switch (kind) {
    case 1: case 2: case 8: case 13: case 14: return mine ? kRebuild : kNone;
    case 3: case 4: case 5: case 6: return kRow;
    // The header sort fills the rows' quotes in bulk and sorts when the fill ends; without it the
    // sorted list would wait for ever.
    case 26: return kBulkFill;
    default: return kNone;
  }
}

int CTickHKModuleCompareWnd::FindListed(const std::vector<std::string>& symbols, const char* text) {
  if (!text) return -1;
  // At most 20 bytes are read, so the text needs no terminator within them; a 25-character text is
  // compared by its first 20.
  const CString sym(text, static_cast<int>(strnlen(text, 20)));
  for (size_t i = 0; i < symbols.size(); ++i)
    if (sym.CompareNoCase(symbols[i].c_str()) == 0) return static_cast<int>(i);
  return -1;
}

void CTickHKModuleCompareWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  const NotifyAction action = ActionFor(kind, mine);
  const bool shown = m_hWnd && IsWindowVisible();
  switch (action) {
    case kNone: return;
    case kBulkFill: CTickCompareWnd::OnHalpDataNotify(kind, data, mine); return;
    case kRebuild:
      // A hidden list is built afresh when it shows.
      if (!shown) return;
      Build();
      InvalidateList();
      return;
    case kRow: break;
  }
  if (!data) return;
  // Runs before the lookup, so a kind 3 notice reaches the pane's own key even when its symbol is
  // not listed.
  if (kind == 3)
    if (CStockKey* own = GetStockKey()) own->UpdateDBData(35, "");
  const int i = FindListed(m_symbols, reinterpret_cast<const char*>(data));
  if (i < 0) return;
  CStockKey* key = Key(m_symbols[static_cast<size_t>(i)]);
  if (!key) return;
  key->UpdateQuote();
  key->OnHalpSDataNotify(kind, data);
  if (!m_hWnd) return;
  // The key is already up to date here, hidden list or not; during a splitter drag the refresh
  // flag replaces both the repaint and NoteChanges.
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  InvalidateList();
  NoteChanges();
}
