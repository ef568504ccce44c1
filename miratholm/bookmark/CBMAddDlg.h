// CBMAddDlg: keeps the document shown in the active child frame as a link of a category. The
// user confirms the caption (made unique in the category at opening: "title(1)", "title(2)"
// ...) and picks the category itself or one of its folders. OK appends the link to the pick
// and saves the file; a full pick (30 entries) or a caption already used anywhere in the
// category is refused with a message and nothing is added.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/bookmark/BookmarkFile.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CTreeCtrl.h"

constexpr UINT kBookmarkAddDialog = 25359;

// A category or folder as the add-bookmark tree shows it.
struct CBMFolderRef {
  CString m_strName;
  MSXML2::IXMLDOMNode m_node;
  std::vector<std::unique_ptr<CBMFolderRef>> m_children;
};

// Opens the file into the document; the category at nIndex becomes the root record and its
// FOLDER children, recursively, its child records (folders without a name are left out with
// everything in them). FALSE when the file or the category is missing.
BOOL LoadCategoryFolderTree(MSXML2::IXMLDOMDocument& doc, CBMFolderRef& root, int nIndex);

class CBMAddDlg : public CDialog {
 public:
  enum { kCaption = 1121, kTree = 1281 };

  CBMAddDlg(int nCategory, LPCSTR szCaption, LPCSTR szUrl, CWnd* pParent);
  const CString& GetCaption() const { return m_strCaption; }
  // Whether OK appended the link.
  BOOL IsAdded() const { return m_bAdded; }
  CTreeCtrl& GetTree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  void FillTree(const CBMFolderRef& ref, HTREEITEM hParent);
  // The caption check of OK: trimmed, not empty, a valid name, under 62 bytes.
  BOOL CheckCaption();

  CEdit m_edit;
  CTreeCtrl m_tree;
  CString m_strCaption, m_strUrl;
  int m_nCategory;
  CBMFolderRef m_root;
  MSXML2::IXMLDOMNode m_target;
  MSXML2::IXMLDOMDocument m_doc;
  CImageList m_images;
  BOOL m_bPassed = FALSE;
  BOOL m_bAdded = FALSE;
  BOOL m_bLoaded = FALSE;
};
