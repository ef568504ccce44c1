// CBMOrganizeDlg: edits the bookmarks of one category. The left tree is the function catalogue
// (the user's page files, or one of the top menus the user's menu authorisation grants, chosen
// in the combo box); the right tree is the category's folders and links. Entries are copied in
// from the catalogue, folders made, entries renamed in place, deleted and moved up and down.
// OK writes the whole bookmark file; Cancel drops every change. Nothing is written before OK.
//
// New entries go after the selected bookmark entry: into its parent right after an item, to the
// end of a selected folder, to the end of the category when nothing is selected (a click on
// empty space clears the selection and the tree does not pick one of its own accord).
//
// UI thread only.
#pragma once
#include <memory>

#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/bookmark/CFuncCatalog.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CTreeCtrl.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"

constexpr UINT kBookmarkOrganizeDialog = 25345;

class CBMOrganizeDlg : public CDialog {
 public:
  enum {
    kUp = 1102,
    kDown = 1103,
    kAdd = 1104,
    kRename = 1105,
    kDelete = 1106,
    kNewFolder = 1107,
    kSource = 1242,
    kCatalog = 1281,
    kBookmarks = 1282,
  };
  enum { kImageItem = 2, kImageFolder = 3, kImageOpenFolder = 4 };

  CBMOrganizeDlg(CWnd* pParent, int nCategory, LPCSTR szName);
  ~CBMOrganizeDlg() override;

  // ---- What the buttons do (public for the program's tests) ----
  // Copies the selected catalogue leaf in; FALSE when nothing was added.
  BOOL AddSelectedCatalogItem();
  // Makes a folder of that name (what the name dialog answered); FALSE when refused.
  BOOL CreateFolder(const CString& strName);
  // The end of label editing with the typed text: TRUE when the entry took it.
  BOOL ApplyLabel(HTREEITEM hItem, const CString& strText);
  void DeleteSelected();
  void MoveSelectedUp();
  void MoveSelectedDown();
  // A click in the bookmark tree at a client point: selects the entry hit, or nothing.
  void ClickBookmarks(CPoint pt);
  // The catalogue from source entry nIndex of the combo box.
  void SelectSource(int nIndex);

  CTreeCtrl& GetCatalogTree() { return m_catalog; }
  CTreeCtrl& GetBookmarkTree() { return m_bookmarks; }
  CComboBox& GetSourceCombo() { return m_source; }
  CBMCategoryArray& GetModel() { return m_categories; }
  // The node a tree item stands for.
  static CBMNode* NodeOf(const CTreeCtrl& tree, HTREEITEM hItem);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnDestroy();
  afx_msg LRESULT OnReopenEditor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Target {
    CBMContainer* container = nullptr;
    HTREEITEM hParent = nullptr;  // TVI_ROOT for the category
    HTREEITEM hAfter = nullptr;
    int index = 0;
  };
  CBMCategory* Category();
  // The container an entry lives in (its folder, or the category at the top level).
  CBMContainer* ContainerOf(HTREEITEM hItem);
  BOOL FindInsertTarget(Target& t);
  HTREEITEM Insert(const Target& t, std::unique_ptr<CBMNode> node, const CString& label, int image, int selImage);
  void FillBookmarkTree();
  void FillBookmarkChildren(const CBMChildren& children, HTREEITEM hParent);
  void FillCatalog();
  void FillCatalogChildren(const CBMChildren& children, HTREEITEM hParent);
  HTREEITEM CopyTreeItem(HTREEITEM hFrom, HTREEITEM hParent, HTREEITEM hAfter);
  void SelectQuietly(HTREEITEM hItem);
  void UpdateButtons();

  int m_nCategory;
  CString m_strName;
  CBMCategoryArray m_categories;
  CFuncCatalogNode m_catalogRoot;
  CComboBox m_source;
  CButton m_add;
  CGoxIconButton m_up, m_down, m_rename, m_delete, m_newFolder;
  CTreeCtrl m_catalog, m_bookmarks;
  CGoxToolTip m_tips;
  CImageList m_images;
  HTREEITEM m_hLastClicked;
};
