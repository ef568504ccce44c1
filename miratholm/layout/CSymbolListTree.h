// CSymbolListTree: the symbol-list manager's content in the explorer's tree: the section of the
// user's symbol lists (string 46001), the section of the lists made from trade-account holdings
// (string 46004), the market's symbol groups (kinds 1 and 3) with their sub-groups, and the
// symbols of lists and groups. Children are loaded when an item is expanded (an item that may
// have children carries one empty placeholder child until then); tree items are resolved back
// to the records they show; parts of the tree are rebuilt on the stock manager's notices while
// the last expanded path stays open.
//
// Item data: a list member its row; a top-level group its index in the group cache (bits 0-30)
// and its kind's slot (bit 31: 0 kind 1, 1 kind 3); a sub-group its index among its parent's
// sub-groups; a group symbol its index among the group's symbols; everything else 0.
//
// The caches are working copies reloaded level by level: a record pointer stays valid only until
// the next load of the same slot. UI thread only.
#pragma once
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "platform/mfc/CTreeCtrl.h"

typedef HalpGroupInfo GroupInfo;

class CSymbolListTree {
 public:
  static constexpr UINT kListsTitle = 46001;
  static constexpr UINT kAccountListsTitle = 46004;

  CSymbolListTree(int openImage, int closedImage, int leafImage);
  virtual ~CSymbolListTree();

  // The page inserts the children of an item being expanded, and the account-lists root.
  virtual BOOL FillChildren(CTreeCtrl* tree, HTREEITEM item) = 0;
  virtual BOOL InsertAccountListsRoot(CTreeCtrl* tree, HTREEITEM parent, HTREEITEM insertAfter) = 0;

  // The lists come from the stock manager's list manager unless one is given here.
  void SetListMgr(CGoxSymbolListMgr* lists) { m_pLists = lists; }
  CGoxSymbolListMgr* GetListMgr() const;

  static int Slot(int typeOrKind) { return typeOrKind == 1 ? 0 : 1; }

  BOOL LoadLists(int type);
  BOOL LoadGroups(int kind);
  BOOL LoadSubgroups(int kind, LPCSTR groupId);
  BOOL LoadGroupSymbols(int kind, LPCSTR groupId);
  BOOL UpdateGroupRecord(int kind, LPCSTR groupId);
  BOOL ListsChanged(int type) const;

  BOOL IsListsRoot(CTreeCtrl* tree, HTREEITEM item) const;
  BOOL IsInListsSection(CTreeCtrl* tree, HTREEITEM item) const;
  BOOL IsAccountListsRoot(CTreeCtrl* tree, HTREEITEM item) const;
  BOOL IsInAccountListsSection(CTreeCtrl* tree, HTREEITEM item) const;
  BOOL IsListMember(CTreeCtrl* tree, HTREEITEM item, int type) const;

  HTREEITEM GetTopAncestor(CTreeCtrl* tree, HTREEITEM item) const;
  GroupInfo* GetTopGroupRecord(CTreeCtrl* tree, HTREEITEM item);
  GroupInfo* FindGroupRecord(CTreeCtrl* tree, HTREEITEM item);
  SymbolInfo* FindSymbolRecord(CTreeCtrl* tree, HTREEITEM item);
  std::pair<std::optional<GroupInfo>, std::optional<GroupInfo>> GetGroupContext(CTreeCtrl* tree, HTREEITEM item);
  CString GetListMemberSymbol(CTreeCtrl* tree, HTREEITEM item, int type);
  static DWORD EncodeGroupItemData(int index, const GroupInfo& record);

  CListID MakeListID(int type, LPCSTR listName) const;
  static CListID MakeGroupListID(const std::optional<GroupInfo>& group, const std::optional<GroupInfo>& subgroup);

  BOOL InsertListSymbols(CTreeCtrl* tree, HTREEITEM item, int type);
  BOOL ListHasSymbols(int type, int listIndex) const;
  void CollapseSiblings(CTreeCtrl* tree, HTREEITEM item);
  void RememberExpandedPath(CTreeCtrl* tree, HTREEITEM item);
  HTREEITEM FindItemOnPath(CTreeCtrl* tree, HTREEITEM start, LPCSTR text) const;
  void RefreshLists(CTreeCtrl* tree, int image, int selectedImage);
  void RefreshAccountLists(CTreeCtrl* tree);
  void RefreshGroupRoots(CTreeCtrl* tree, int kind);
  void UpdateGroupItem(CTreeCtrl* tree, int kind, LPCSTR groupId);

  const std::vector<GoxSymbolListInfo>& GetLists(int type) const { return m_lists[Slot(type)]; }
  const std::vector<GroupInfo>& GetGroups(int kind) const { return m_groups[Slot(kind)]; }
  const std::deque<CString>& GetExpandedPath() const { return m_expandedPath; }

 protected:
  // Appends an item; a placeholder child too when expandable.
  HTREEITEM AddItem(CTreeCtrl* tree, HTREEITEM parent, const CString& text, int image, DWORD_PTR data, BOOL expandable,
                    HTREEITEM after = TVI_LAST);
  static void AddPlaceholder(CTreeCtrl* tree, HTREEITEM item);
  static CString Title(UINT id);
  void ReexpandPath(CTreeCtrl* tree, HTREEITEM root);
  CString SymbolName(const CString& symbol) const;

  std::vector<GoxSymbolListInfo> m_lists[2];
  std::vector<GroupInfo> m_groups[2];
  std::vector<GroupInfo> m_subgroups[2];
  std::vector<SymbolInfo> m_groupSymbols[2];
  std::deque<CString> m_expandedPath;
  int m_openImage, m_closedImage, m_leafImage;
  CGoxSymbolListMgr* m_pLists = nullptr;
};
