// The function catalogue of the bookmark organiser: everything the user may bookmark, either
// the user's own page files (folders and pages of the user page folder) or the functions of one
// top menu the user's menu authorisation grants. Folders are CFuncCatalogNode objects, leaves
// are CBMItem objects (caption and link).
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/bookmark/BookmarkFile.h"

class CMenuItemRecord;

class CFuncCatalogNode : public CBMNode {
 public:
  enum { kPageFolder = 1, kMenuFolder = 2, kNewsFolder = 3 };
  explicit CFuncCatalogNode(int nKind = kMenuFolder, const CString& strName = CString())
      : CBMNode(nKind), m_strName(strName) {}
  std::unique_ptr<CBMNode> Clone() const override;

  CString m_strName;
  CString m_strPath;                               // a page folder's path
  const CMenuItemRecord* m_pSource = nullptr;      // the menu item of a menu or news folder
  CBMChildren m_children;
};

// The page files under the folder with the extension (no dot), to any depth: a sub-folder
// becomes a page folder node named by its title, a page or link file a leaf (its title, the
// URL the file stands for with the application macros put back). Sub-folders first, then
// files, each by name.
void FillCatalogFromPageFolder(CFuncCatalogNode& parent, const CString& strFolder, const CString& strExt);
// The functions of a menu item: a child without children is listed when it has a Desc and a
// Url (caption Desc, else Text); a child with children is a sub-menu folder. A Url or sub-menu
// Text carrying ";FUNC:<code>" is listed, without the mark, only when the code is one of the
// features (exact match). ExtType 1 lists the entries of the symbol group ExtParam.
void FillCatalogFromMenu(CFuncCatalogNode& parent, const CMenuItemRecord& menu, const std::vector<CString>& features);
// The user's feature codes (login value "Features", split at ';').
std::vector<CString> GetUserFeatures();
// The URL stored in a page or link file; FALSE when the file cannot be read or holds none.
BOOL GetDocUrlFromFile(const CString& strPath, CString& strUrl);
