// Three pages of the explorer window: the indicator help catalogue (key 2: the five indicator
// families, an indicator's help command sent to the main frame), the favourites (key 3: folders
// and files of the user's Favorite folder, a file opened as a page through message 0x5F4) and
// the help menu of the current web document (key 4: topics read from the menu's XML, a topic
// shown in the document's HTML view; the view can select a topic by its code).
//
// Tree images: 0 open folder, 1 closed folder, 2 leaf.
//
// UI thread only.
#pragma once
#include <map>

#include "miratholm/layout/ExplorerPage.h"
#include "platform/xml/msxml.h"

constexpr UINT kMsgOpenPageUrl = 0x5F4;  // to the main frame: WPARAM a CString* path

// What these pages ask of the program: the indicator catalogue, the region's XML declaration
// (the help menu's text follows it), and the HTML view of the main frame's active document.
class IExplorerHelpHost {
 public:
  virtual ~IExplorerHelpHost() = default;
  // The number of indicators and the name of a family (0 and "" for an unknown one).
  virtual int GetIndicatorFamily(int family, CString& name) { return 0; }
  // The name and help command of the index-th indicator of a family; FALSE outside.
  virtual BOOL GetIndicatorItem(int family, int index, CString& name, UINT& helpCommand) { return FALSE; }
  virtual CString GetRegionTitle() { return CString(); }
  // Mode 1 shows the address in the HTML view of the frame's active document.
  virtual BOOL ShowUrlInHtmlView(CWnd* pFrame, int mode, const CString& url) { return FALSE; }
};
IExplorerHelpHost* GetExplorerHelpHost();
void SetExplorerHelpHost(IExplorerHelpHost* pHost);

class CIndicatorHelpPage : public CExplorerPage {
 public:
  static constexpr int kFamilies[5] = {1000, 2000, 0, 100, 200};
  BOOL InsertTab(CTabCtrl* tabs, int index) override;
  BOOL AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) override;
  void RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) override;
  BOOL Fill(CTreeCtrl* tree) override;
  BOOL OnItemExpanding(ExplorerEvent* event) override;
  BOOL OnSelChanged(ExplorerEvent* event) override;

 private:
  HTREEITEM m_lastExpanded = nullptr;
};

class CFavoritePage : public CExplorerPage {
 public:
  BOOL InsertTab(CTabCtrl* tabs, int index) override;
  BOOL AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) override;
  void RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) override;
  BOOL Fill(CTreeCtrl* tree) override;
  BOOL OnItemExpanding(ExplorerEvent* event) override;
  BOOL OnSelChanged(ExplorerEvent* event) override;
  // The file path of an item (its ancestors' texts, the Favorite folder first).
  CString GetItemPath(HTREEITEM item) const;

 private:
  void AddFolders(const CString& folder, HTREEITEM parent);
  void AddFiles(const CString& folder, HTREEITEM parent);
  CTreeCtrl* m_pTree = nullptr;
};

class CHelpMenuPage : public CExplorerPage {
 public:
  void AttachTree(CTreeCtrl* tree) override { m_pTree = tree; }
  BOOL InsertTab(CTabCtrl* tabs, int index) override;
  BOOL AddTabTip(CWnd* tabs, CToolTipCtrl* tips, int index) override;
  void RemoveTabTip(CWnd* tabs, CToolTipCtrl* tips) override;
  BOOL Fill(CTreeCtrl* tree) override;
  BOOL OnItemExpanding(ExplorerEvent* event) override;
  BOOL OnSelChanged(ExplorerEvent* event) override;
  // Type 0: the help menu the document names (its XML text); type 1: the topic code to select.
  BOOL Command(int type, CString* text) override;
  void Reset() override;

  const CString& GetCurrentUrl() const { return m_strUrl; }
  const CString& GetCurrentCode() const { return m_strCode; }
  const CString& GetMenuFile() const { return m_strMenuFile; }

 private:
  BOOL LoadMenu();
  BOOL AddMenuNodes(const MSXML2::IXMLDOMNode& node, HTREEITEM parent, int depth);
  BOOL IsMenuMissing(const CString& file) const;
  BOOL SelectCode();
  void ClearTree();

  CString m_strUrl, m_strCode, m_strMenuFile;
  std::map<int, CString> m_urlByCode;
  std::map<CString, HTREEITEM> m_itemByCode;
  CTreeCtrl* m_pTree = nullptr;
  BOOL m_bSelecting = FALSE;
};
