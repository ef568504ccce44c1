// The explorer's two symbol-list pages. CSymbolExplorerPage (key 0) browses the user's lists,
// the account lists and the kind-1 groups down to their symbols and announces a chosen symbol
// (0x601 to the explorer's owner); its right click opens the main frame's symbol menu through
// the owner's symbol-menu host. CListExplorerPage (key 1) browses lists and the groups of kinds
// 1 and 3 and announces a chosen list or group as a CListID (0x602), or a list member (0x601).
// Both follow the stock manager's notices: 0x464 (groups reloaded or one changed) and 0x46E
// (lists changed, account lists, a full reload).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "miratholm/layout/CSymbolListTree.h"
#include "miratholm/layout/ExplorerPage.h"

// What the symbol page's right click asks of the main frame.
class IExplorerSymbolMenuHost {
 public:
  virtual ~IExplorerSymbolMenuHost() = default;
  // The link text ("%s|%d,%s": symbol, list type, list id) the menu's commands act on, then
  // the menu at the cursor; FALSE when no menu could be shown.
  virtual BOOL ShowSymbolMenu(CWnd* owner, const CString& link, const CString& symbol) = 0;
};
void SetExplorerSymbolMenuHost(IExplorerSymbolMenuHost* host);

class CSymbolPageBase : public CExplorerPage, public CSymbolListTree {
 public:
  BOOL InsertTab(CTabCtrl* tabs, int index) override;
  BOOL AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) override;
  void RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) override;
  BOOL Fill(CTreeCtrl* tree) override;
  BOOL OnItemExpanding(ExplorerEvent* event) override;
  BOOL OnDataNotify(ExplorerEvent* event, WPARAM wParam, LPARAM lParam) override;
  BOOL OnListNotify(ExplorerEvent* event, WPARAM wParam, LPARAM lParam) override;
  BOOL InsertAccountListsRoot(CTreeCtrl* tree, HTREEITEM parent, HTREEITEM insertAfter) override;
  UINT GetTitleId() const { return m_nTitle; }

 protected:
  CSymbolPageBase(UINT title, int tabImage, int open, int closed, int leaf, BOOL kind3);
  void AddGroupRoots(CTreeCtrl* tree, int kind);
  static void Announce(ExplorerEvent* event, UINT message, WPARAM wParam);
  // What both pages do with a selection change: nothing for a top item; inside the user's or the
  // account's lists, a member's symbol announced, and a list's id when withLists. Returns the
  // item left to the page, or NULL when that is all (*result: what the handler returns).
  HTREEITEM SelectInLists(ExplorerEvent* event, BOOL withLists, BOOL* result);

  UINT m_nTitle;
  int m_nTabImage;
  BOOL m_bKind3;
};

class CSymbolExplorerPage : public CSymbolPageBase {
 public:
  CSymbolExplorerPage();
  BOOL FillChildren(CTreeCtrl* tree, HTREEITEM item) override;
  BOOL OnSelChanged(ExplorerEvent* event) override;
  BOOL OnRClick(ExplorerEvent* event) override;
  // The link text the right click sets for the selected item; empty when it opens no menu.
  CString LinkForItem(CTreeCtrl* tree, HTREEITEM item, CString* symbol);
};

class CListExplorerPage : public CSymbolPageBase {
 public:
  CListExplorerPage();
  BOOL FillChildren(CTreeCtrl* tree, HTREEITEM item) override;
  BOOL OnSelChanged(ExplorerEvent* event) override;
};

// The service-message record of notice 0x46E wParam 3 as the stock manager relays it from the
// login library: a 32-bit kind at byte 72 and a zero-terminated text from byte 76.
struct SymbolListNotice {
  char head[72] = {};
  int32_t kind = 0;
  char text[256] = {};
  SymbolListNotice() = default;
  SymbolListNotice(int nKind, const char* pszText) : kind(nKind) {
    if (pszText != nullptr) std::strncpy(text, pszText, sizeof text - 1);
  }
};
static_assert(offsetof(SymbolListNotice, kind) == 72 && offsetof(SymbolListNotice, text) == 76);
