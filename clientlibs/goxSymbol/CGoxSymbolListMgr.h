// The symbol lists and groups of the user: the user's own lists (kept in the user data folder),
// the symbol groups of the market (industries, themes, option chains, index members: read from
// the quote library), all symbols, and account lists. A list is a sequence of entries; an
// entry whose text contains ":" is a section header, every other entry a symbol. Owns the
// symbol-table manager. UI thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

#pragma pack(push, 1)
// The information record of one list: id text at 0, name at 37.
struct GoxSymbolListInfo {
  char szID[37];
  char szName[65];
};
#pragma pack(pop)
static_assert(sizeof(GoxSymbolListInfo) == 102);

class CWnd;

// One list of the manager as its dialogs are handed it: a kind and an id. The manager owns it;
// it stays valid while the manager lives, whatever happens to the list itself.
class CSymbolList {
 public:
  int GetType() const { return m_type; }
  const CString& GetID() const { return m_id; }

 private:
  friend class CGoxSymbolListMgr;
  int m_type = 0;
  CString m_id;
};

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
  // A list the edition delivers rather than one the user made: a user list (type 1) whose id
  // starts with "SYS_".
  static BOOL IsSystemList(const GoxSymbolListInfo* pInfo, int nType);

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
  // The default exchanges are those whose symbols show without their exchange suffix: the
  // market's own, or, once the user's choice is in use (SetUseUserDefExch), the exchanges of that
  // choice (UpdateDefaultExch; an empty choice names none).
  BOOL IsDefaultExchange(int nExchID) const;
  void SetUseUserDefExch(BOOL bUse) { m_bUseUserDefExch = bUse; }
  BOOL GetUseUserDefExch() const { return m_bUseUserDefExch; }
  void UpdateDefaultExch(const CUIntArray& exchanges);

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

  // ---- The user's lists as a whole (the list editor works on a copy) ----
  struct ListData {
    std::string id;  // empty: a list still to be made (it gets a new "ID_<n>")
    std::string name;
    std::vector<std::string> entries;
    bool operator==(const ListData&) const = default;
  };
  std::vector<ListData> GetUserLists() const { return m_lists; }
  // The user's lists become these, in this order, and are saved; non-zero when written.
  int SetUserLists(const std::vector<ListData>& lists);
  // The handle of a list of type 1 or 6; FALSE (and NULL) when the manager has no such list.
  BOOL GetSymbolList(LPCSTR szID, CSymbolList** ppList, int nType);

  // ---- The library's dialogs, each modal over its owner ----
  // Adds a symbol to one of the user's lists: the symbol (it may be typed or changed in the
  // dialog) and the list to receive it (szList: a list id, or a list id text "1,<id>"; the
  // default list otherwise). Non-zero when the symbol was added and the lists saved.
  static int DoSymbolAddUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, HWND hOwner, LPCSTR szSymbol,
                           LPCSTR szList);
  // The editor of the user's lists (nType 1), opened on pList: lists made, renamed, removed;
  // symbols added, removed and moved. TRUE when the user confirmed changes, which are saved.
  static BOOL DoGroupListUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, CSymbolList* pList, int nFlag,
                            CWnd* pOwner, int nType);
  // The list picker: the user's lists (type 1), the market's groups (type 2, "group,sub-group";
  // a basket of group type 5 as its special list, type 3 "5,basket"), all symbols (type 4) and
  // the account lists (type 6), opened on *pType and id. Non-zero when
  // the user chose a list, which *pType and id then name. The flags are the callers' and change
  // nothing here.
  static int DoSelectUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, HWND hOwner, int* pType, CString& id,
                        int nFlag, BOOL bFlag);
  // The exchanges the search dialog lists, in the user's order (exchange ids); empty: every
  // exchange, the default one's first.
  void LoadDefExchOrder(const CUIntArray& order);
  void GetDefExchOrder(CUIntArray& out) const;
  // The symbol search: the symbols whose id, code or name holds the text (letters without
  // regard to case), in the manager's exchange order (GetDefExchOrder), the list narrowing as the
  // user types. Non-zero with the chosen symbol's record in *pAnswer. The last two arguments are
  // the callers' and change nothing here.
  static int DoSearchUI(CGoxSymbolListMgr* pMgr, CSymbolTableMgr* pTable, HWND hOwner, LPCSTR szText,
                        SymbolInfo* pAnswer, int nFlag, void* pList);
  // The ids DoSearchUI offers for a text; at most max of them. With an exchange order only those
  // exchanges' symbols, exchange by exchange in that order (each in table order); without one
  // every exchange's, the default exchange's first.
  static std::vector<std::string> SearchSymbols(CSymbolTableMgr* pTable, LPCSTR szText, size_t max,
                                                const std::vector<int>& order = {});
  // The symbol id of a typed text: an id (any case), a code of the default market, a name or
  // a code; text after a blank ("2330 name") is ignored. FALSE when nothing matches.
  static BOOL ResolveTypedSymbol(CSymbolTableMgr* pTable, LPCSTR szText, CString& id);

  // ---- Groups: handle 0 the root of a kind; its children the groups, theirs the sub-groups ----
  // Kind 1 holds the quote service's groups of symbols (industries, concepts, option chains,
  // index members); kind 3 its baskets (group "5", one basket symbol a sub-group), opened as
  // special lists. Each kind sees only its own groups: a handle of one kind is unknown to the
  // other. Any other kind sees every group of the service, as the service names no others.
  // The handle of "group" or "group,sub-group"; FALSE when unknown.
  BOOL GetGroupHandle(int nKind, LPCSTR szID, int* pHandle, int nFlag) const;
  int GetGroupCount(int nKind, int hGroup) const;
  BOOL GetGroupInfo(int nKind, int hGroup, int nIndex, HalpGroupInfo* pInfo) const;
  int GetGroupSymbolCount(int hGroup) const;
  BOOL GetGroupSymbolInfo(int hGroup, int nIndex, SymbolInfo* pInfo) const;
  // The list-id text of a sub-group: the ids of the symbols it lists, in its order, joined by
  // ','. FALSE (and out empty) for a group, an unknown handle or a sub-group listing nothing.
  BOOL GetGroupListIDs(int hGroup, CString& out) const;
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

  // ---- The trade services' account lists (type 6): what each account holds ----
  // The list of one account of a trade service (account type 1 stock, 2 futures and options, 3
  // foreign) becomes these symbols (comma separated; blanks around them, empty ones and repeats
  // dropped): an account list with the id "<type><account>", named by the account. An empty
  // text leaves the list empty. FALSE, nothing changed, without a service or an account, for
  // another account type, or for an id too long for a list record.
  BOOL SetTSAccountList(LPCSTR szTSID, int nType, LPCSTR szAccount, LPCSTR szSymbols);
  // The symbols of the service's account lists of one account type, comma separated, each once:
  // one account's (szAccount) or, with NULL or an empty one, every account's of that type in the
  // order their lists came. FALSE (and out empty) when the service has no such list.
  BOOL GetTSSymbolLists(LPCSTR szTSID, int nType, LPCSTR szAccount, CString& out) const;
  // Forgets the service's account lists (its logout).
  void ClearTSAccountLists(LPCSTR szTSID);
  BOOL ReLoadDefaultExch(int nFlag);

 private:
  using List = ListData;
  struct Group {
    int kind = 1;  // 1, 3 for the baskets, 4 for the markets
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
  bool Split(int nKind, int handle, int& group, int& sub) const;
  // Kinds 1, 3 and 4 take their own groups only (kind 4: the markets, one symbol each); the
  // other kinds see every group.
  static bool InKind(int nKind, const Group& g) {
    return (nKind != 1 && nKind != 3 && nKind != 4) || g.kind == nKind;
  }
  int TopGroup(int nKind, int nIndex) const;  // index into m_groups of a kind's nIndex-th group

  std::string m_file;  // the user lists' file (Windows path)
  std::vector<List> m_lists;
  std::vector<List> m_accounts;
  // Beside each account list: its trade service, account type and account.
  struct AccountOwner {
    std::string tsid;
    int type = 0;
    std::string account;
  };
  std::vector<AccountOwner> m_accountOwners;
  std::vector<Group> m_groups;
  std::vector<SubGroup> m_subs;
  std::string NewID();
  void NoteID(const std::string& id);

  int m_nextID = 1;
  std::vector<int> m_exchOrder;
  BOOL m_bUseUserDefExch = FALSE;
  std::vector<int> m_userDefExch;
  std::map<std::pair<int, std::string>, std::unique_ptr<CSymbolList>> m_handles;
};
