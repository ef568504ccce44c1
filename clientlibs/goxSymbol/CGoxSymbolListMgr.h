// The symbol lists and groups of the user: the user's own lists (kept in the user data folder),
// the symbol groups of the market (industries, themes, option chains, index members: read from
// the quote library), all symbols, and account lists. A list is a sequence of entries; an
// entry whose text contains ":" is a section header, every other entry a symbol. Owns the
// symbol-table manager. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "platform/mfc/CStringArray.h"

#pragma pack(push, 1)
// The information record of one list: id text at 0, name at 37.
struct GoxSymbolListInfo {
  char szID[37];
  char szName[65];
};
#pragma pack(pop)
static_assert(sizeof(GoxSymbolListInfo) == 102);

class CGoxSymbolListMgr {
 public:
  CGoxSymbolListMgr();
  ~CGoxSymbolListMgr();

  // The symbol table comes first, as the stock manager reaches it through the manager.
  CSymbolTableMgr m_symbolTable;

  // Reads the user's lists from the folder ("SymbolList.dat"); without that file the user
  // starts with one list of a few well-known symbols. The other arguments tell the edition.
  BOOL Init(LPCSTR szUserFolder, int nFlag1 = 0, int nFlag2 = 1, int nEdition = 0, CStringArray* pStrings = nullptr,
            int nFlag3 = 0, int nEdition2 = 0);
  CSymbolTableMgr* GetSymbolTableMgr() { return &m_symbolTable; }

  // ---- Lists (types 1 user, 6 account) ----
  int GetGoxSymbolListCount(int nType) const;
  BOOL GetGoxSymbolListInfo(int nIndex, GoxSymbolListInfo* pInfo, int nType) const;
  BOOL GetGoxSymbolListName(LPCSTR szID, CString& name, int nType) const;
  // The index of the default user list; -1 when there is none.
  int GetDefaultListIdx() const;
  BOOL CheckValidSymbolList(LPCSTR szID, int nType) const;
  BOOL CheckSymbolListExist(LPCSTR szID, int nType) const;

  // ---- Entries of a list of any type (type 2: "group,sub-group"; type 4: all symbols) ----
  int GetGoxSymbolCount(LPCSTR szID, int nType) const;
  BOOL GetGoxSymbolInfo(LPCSTR szID, int nPos, SymbolInfo* pInfo, int nType) const;
  // The entry texts joined by "," into *pText and appended to *pArray (either may be NULL).
  BOOL GetSymbolListIDs(int nType, LPCSTR szID, CString* pText, CStringArray* pArray) const;
  BOOL GetSymoblIDList(LPCSTR szID, CString& out, int nType) const;
  // Every symbol record of the table (nExch / nType -1: all); the caller frees the array with
  // delete[]. FALSE when the table is empty.
  BOOL GetSymbolInfos(int nExch, int nType, SymbolInfo** ppInfos, int* pCount) const;
  // The record of one symbol (nExch -1: any exchange).
  BOOL GetSymbolInfo(LPCSTR szSymbol, SymbolInfo* pInfo, int nExch = -1) const;
  BOOL IsDefaultExchange(int nExchID) const;

  // ---- Search dialogs over the quote library's information tables ----
  // Each runs modally over the owner, starting at the current key, and gives the chosen entry's
  // label and key (both empty when the user cancels); IDOK or IDCANCEL, -1 when the table is
  // not loaded. Financial indicators (table 8; the label with its group before it):
  int DoSearchFinIndi(HWND hOwner, LPCSTR szCurrent, CString& label, CString& key);
  // Data items of table nInfoType (10, 24), the dialog titled szTitle1 with szTitle2 above the list.
  int DoSearchCommIndi(HWND hOwner, LPCSTR szCurrent, CString& name, CString& key, LPCSTR szTitle1,
                       LPCSTR szTitle2, int nInfoType);
  // Option indicators (table 11); number is the entry's number as decimal text ("0" without one).
  int DoSearchOptionIndi(HWND hOwner, LPCSTR szCurrent, CString& name, CString& key, CString& number);

  // ---- Editing user lists; non-zero on success ----
  // Inserts before (bBefore) or after position nPos.
  int InsertSymbolList(LPCSTR szID, int nPos, LPCSTR szSymbol, BOOL bBefore);
  int DeleteSymbolList(LPCSTR szID, int nPos);
  int ReplaceSymbolList(LPCSTR szID, int nPos, LPCSTR szSymbol);
  int SwapSymbolList(LPCSTR szID, int nPosA, int nPosB);
  // Creates the list, or replaces the name and entries of an existing one (nType 1). An empty
  // id makes a new "ID_<n>".
  int AddSymbolList(LPCSTR szID, int nType, LPCSTR szName, LPCSTR szSymbols, BOOL bSave);
  // Writes the user's lists (atomically: a temporary file renamed over the old one).
  int SaveSymbolList();

  // ---- Groups: handle 0 the root of a kind; its children the groups, theirs the sub-groups ----
  // The handle of "group" or "group,sub-group"; FALSE when unknown.
  BOOL GetGroupHandle(int nKind, LPCSTR szID, int* pHandle, int nFlag) const;
  int GetGroupCount(int nKind, int hGroup) const;
  BOOL GetGroupInfo(int nKind, int hGroup, int nIndex, HalpGroupInfo* pInfo) const;
  int GetGroupSymbolCount(int hGroup) const;
  BOOL GetGroupSymbolInfo(int hGroup, int nIndex, SymbolInfo* pInfo) const;
  BOOL GetGroupName(int hGroup, CString& name) const;
  BOOL GetGroupName(int nKind, LPCSTR szID, CString& name, int nFlag) const;

  // ---- Notices of the stock manager ----
  BOOL UpdateExchSymbolChange(int nCount, const char* szSymbols, int nExch, int nType);
  BOOL UpdateGroupType(int nType);
  BOOL UpdateGroup(int nType, LPCSTR szName);
  BOOL UpdateGoxSymbolList();
  BOOL UpdateTSLogin(LPCSTR szText);
  // Account holdings need the trade library's account data, which this library does not read:
  // FALSE.
  BOOL UpDataTSAccHodling(LPCSTR szAccount, LPCSTR szText, int nType);
  BOOL ReLoadDefaultExch(int nFlag);

 private:
  struct List {
    std::string id;
    std::string name;
    std::vector<std::string> entries;
  };
  struct Group {
    std::string id;
    std::string name;
    std::vector<int> subs;  // indices into m_subs
  };
  struct SubGroup {
    std::string id;
    std::string name;
    std::vector<int> members;  // symbol indices
  };
  const List* FindList(LPCSTR szID, int nType) const;
  List* FindList(LPCSTR szID, int nType);
  void LoadGroups();
  bool Load();
  void EntryRecord(const std::string& entry, SymbolInfo* pInfo) const;
  bool Entries(LPCSTR szID, int nType, std::vector<std::string>& out) const;
  bool Split(int handle, int& group, int& sub) const;

  std::string m_file;  // the user lists' file (Windows path)
  std::vector<List> m_lists;
  std::vector<List> m_accounts;
  std::vector<Group> m_groups;
  std::vector<SubGroup> m_subs;
  int m_nextID = 1;
};
