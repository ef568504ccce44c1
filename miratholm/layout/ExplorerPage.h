// The interface of one page of the explorer window: the page fills the explorer's tree its own
// way and answers the tree's notifications and the stock manager's data (0x464) and symbol-list
// (0x46E) notices while it is the current page.
#pragma once
#include "platform/controls/commctrl.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTreeCtrl.h"

class CTabCtrl;
class CToolTipCtrl;
class CWnd;

constexpr UINT kMsgShowSymbol = 0x601;
constexpr UINT kMsgShowList = 0x602;
constexpr UINT kMsgStockData = 0x464;
constexpr UINT kMsgSymbolListNotice = 0x46E;

// What the explorer hands a page with a notification: its tree, its owner (the main frame, to
// which the pages announce symbols and lists), the tree's notification (NULL for 0x464/0x46E)
// and the result the explorer answers.
struct ExplorerEvent {
  CTreeCtrl* tree = nullptr;
  CWnd* owner = nullptr;
  NMHDR* header = nullptr;
  LRESULT* result = nullptr;
};

class CExplorerPage {
 public:
  virtual ~CExplorerPage() = default;
  virtual void AttachTree(CTreeCtrl*) {}
  virtual BOOL InsertTab(CTabCtrl*, int) { return TRUE; }
  virtual BOOL AddTabTip(CWnd*, CToolTipCtrl*, int) { return TRUE; }
  virtual BOOL Fill(CTreeCtrl* tree) = 0;
  virtual BOOL OnSelChanged(ExplorerEvent*) { return TRUE; }
  virtual BOOL OnSelChanging(ExplorerEvent*) { return TRUE; }
  virtual BOOL OnItemExpanding(ExplorerEvent*) { return TRUE; }
  virtual BOOL OnItemExpanded(ExplorerEvent*) { return TRUE; }
  virtual BOOL OnClick(ExplorerEvent*) { return TRUE; }
  virtual BOOL OnRClick(ExplorerEvent*) { return TRUE; }
  virtual BOOL OnDataNotify(ExplorerEvent*, WPARAM, LPARAM) { return TRUE; }
  virtual BOOL OnListNotify(ExplorerEvent*, WPARAM, LPARAM) { return TRUE; }
  virtual BOOL Command(int, CString*) { return TRUE; }
  virtual void RemoveTabTip(CWnd*, CToolTipCtrl*) {}
  virtual void Reset() {}
};
