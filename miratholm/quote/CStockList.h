// Stock lists: the in-memory copy of one symbol list of the symbol-list manager (a user's list,
// a symbol group, all symbols, a list given by base attributes, an account-holdings list). Each
// row holds the list manager's symbol record and, once quotes are wanted, a stock key with the
// symbol's live quote. A list subscribes its rows' quotes at the quote library, tells whether a
// data notification concerns it, edits the underlying user list through the list manager, and
// keeps a symbol index (CStockTable) for fast look-ups.
//
// Lists are made only by the stock manager and are reference counted: the creator holds the
// first reference, every further holder takes one with AddRef, and each gives its own back with
// Release; the last Release deletes the list (and drops its quote subscription). Nobody deletes
// a list directly. The count is a plain integer: AddRef and Release belong to the thread that
// owns the list (the UI thread). The symbol set alone is guarded by the list's reader/writer
// lock, so another thread may ask ContainsSymbol while the owner edits the list.
//
// Symbols are compared as whole ids everywhere: "2330.TW" is not a member of a list that holds
// "12330.TW" or "2330.TWO".
#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/quotelist/CReadWriteLock.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CSyncObject.h"
#include "platform/windows.h"

class CStockKey;
class CStockMgr;

// A row selection: row indices in the order the caller wants them (NULL: every row).
using CRowSelection = std::vector<int>;

// Two symbol records are the same when the exchange ids, the three texts and the code agree.
BOOL SymbolInfoDiffers(const SymbolInfo& a, const SymbolInfo& b);

// One row of a list.
class CStockRow {
 public:
  CStockRow() { std::memset(&m_info, 0, sizeof(m_info)); }
  explicit CStockRow(const SymbolInfo& info) : m_info(info) {}
  virtual ~CStockRow();
  CStockRow(const CStockRow&) = delete;
  CStockRow& operator=(const CStockRow&) = delete;

  SymbolInfo m_info;
  int32_t m_tag = 0;            // benchmark rows carry the record's tag
  CStockKey* m_pKey = nullptr;  // owned; NULL until the row's key is set up
};

// Symbol text -> row index. A symbol that stands at several rows keeps its further rows in a
// chained table, so that LookupAll finds every one of them.
class CStockTable {
 public:
  CStockTable() = default;
  CStockTable(const CStockTable&) = delete;
  CStockTable& operator=(const CStockTable&) = delete;

  // FALSE for an empty text. A text already present with the same index changes nothing; with
  // another index it goes to the chained table.
  BOOL Add(LPCSTR szText, int nIndex);
  // This table only: the first row of the text.
  BOOL Lookup(LPCSTR szText, int* pIndex) const;
  // Every row of the text, this table's first, appended to *pOut; FALSE at once for a NULL out.
  BOOL LookupAll(LPCSTR szText, std::vector<int>* pOut) const;
  // Lookup and LookupAll in one: FALSE when this table lacks the text; else its first row into
  // *pFirst and, when pOut is given, every row appended to *pOut.
  BOOL LookupRows(std::string_view text, int* pFirst, std::vector<int>* pOut) const;
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_map.size()); }

 private:
  // Found by any string-like text: a look-up by a C string builds no std::string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> m_map;
  std::unique_ptr<CStockTable> m_next;
};

class CStockList {
 public:
  CStockList();
  CStockList(const CStockList&) = delete;
  CStockList& operator=(const CStockList&) = delete;

  // ---- Life ----
  void AddRef() { ++m_nRef; }
  // Gives one reference back; the last one deletes the list. Returns the references left.
  int Release();
  int GetRefCount() const { return m_nRef; }

  // ---- Virtual operations ----
  // Whether a data notification (message 0x464: kind, data) concerns the list; the row indices
  // concerned are appended to pIndices (when given). pTable NULL: the list's own symbol table.
  // Kinds 3 to 6 answer 1 + (first row << 16).
  virtual int OnDataNotify(int nKind, const void* pData, std::vector<int>* pIndices, const CStockTable* pTable);
  // Loads the list for an id. *pReplaced is set to 1 when the id could not be loaded and was
  // re-pointed to the first symbol group that has symbols (the caller then builds the list for
  // the new id). nFlag 0 lets a missing account list load empty.
  virtual BOOL Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag);
  // TRUE while the list still equals its source.
  virtual BOOL IsUpToDate();
  // Reads the list again, in place, from the symbol-list manager (the user's lists, the default
  // list, the whole table and the symbol groups); non-zero when the list brought itself up to
  // date that way, 0 when the holder has to create it anew (another kind of list, or its id is
  // gone: the list is then empty).
  BOOL Reload();
  virtual void Activate(BOOL bActive);
  virtual void GetName(CString& out) const;
  virtual void Clear();

  // ---- Identity ----
  // The id the caller gave to the last successful load, and the id of what was loaded.
  void GetListID(CListID& out) const { out = m_requestedID; }
  const CListID& GetRequestedID() const { return m_requestedID; }
  const CListID& GetLoadedID() const { return m_loadedID; }
  const GoxSymbolListInfo& GetListInfo() const { return m_listInfo; }

  // ---- Rows (a bad index gives 0, NULL or an empty text) ----
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  const SymbolInfo* GetRowInfo(int nIndex) const;
  // The symbol id (trailing blanks removed) and its length; with bStrip the part from the last
  // "." on is left off. out must hold 20 bytes.
  int GetSymbolIDAt(int nIndex, char* out, BOOL bStrip) const;
  int GetSymbolID(int nIndex, CString& out, BOOL bStrip) const;
  int GetRowName(int nIndex, char out[20]) const;
  int GetRowLongName(int nIndex, char* out) const;
  CStockKey* GetStockKey(int nIndex) const;
  int GetRowTag(int nIndex) const;
  void SetRowTag(int nIndex, int nValue);
  BOOL GetRelationID(CString& out, int nIndex) const;
  BOOL GetSpotID(CString& out, int nIndex) const;
  // Whether the row's key has new deals of its default series and the tick-id set asks for
  // them (holds the entry 1).
  BOOL HasDefaultTickUpdate(int nIndex, const std::vector<uint16_t>& tickIDs) const;
  // The first row whose whole symbol id equals the text; -1 when none.
  void FindSymbolRow(const CString& symbol, int* pOut) const;
  // Symbol-table look-up (the first row of the symbol); FALSE when the table does not hold it.
  BOOL LookupRow(const CString& symbol, int* pOut) const;
  // Under the read lock: whether a row holds exactly this symbol id. Any thread.
  BOOL ContainsSymbol(const CString& symbol) const;
  // The entry texts of the source list (types 0, 1 and 6), joined by ",".
  BOOL GetListIDs(CString& out) const;
  // The sections: header entries of the source list (position among all entries, title).
  const std::vector<std::pair<int, CString>>& GetSections() const { return m_sections; }

  // ---- Symbol tables ----
  void BuildSymbolTable();
  void BuildNameTable();
  const CStockTable& GetSymbolTable() const { return m_table; }

  // ---- Quotes ----
  // The rows' symbols joined by ","; NULL when a selected row is missing or nothing is selected.
  // The caller frees the text with delete[].
  char* BuildSymbolText(const CRowSelection* pSelection) const;
  // A non-empty text subscribes (or re-subscribes) it under the list's one handle; an empty text
  // drops the subscription. FALSE when the quote library refuses an update.
  BOOL SetQuoteSubscription(LPCSTR szText, int nMode);
  BOOL SubscribeRows(const CRowSelection* pSelection, int nMode);
  int GetQuoteHandle() const { return m_hQuote; }
  // Sets up the keys of selected rows that have none, then fetches a snapshot for the selected
  // rows whose quote is not valid (every keyed row with bAll).
  BOOL RefreshQuotes(const CRowSelection* pSelection, BOOL bAll);
  // New base attributes and keys for the rows of a symbol-change notice.
  void RefreshBaseAttrs(const CString& symbols, const std::vector<int>& rows);
  // The quote library reads the rows' buffered values again: every row's series emptied and
  // refilled, or the selection's quotes and new deals.
  BOOL ClearQuoteBuffer(int nMode);
  BOOL UpdateQuoteData(int nMode, const CRowSelection* pSelection);
  // One extended attribute of the first N rows (N the selection's size; its entries are not
  // read), a value per answered record ("--" for none). nKind is the quote column: 152-154, 159,
  // 160 and 162 have their fields and versions, the others field -1, "V1".
  BOOL GetExtendAttrs(int nKind, CStringArray& out, const CRowSelection* pSelection) const;
  // Every row whose key has a valid quote digests a notification meant for other keys.
  void ForwardOtherKeyNotify(WPARAM wParam, LPARAM lParam);

  // ---- Editing user lists: the list manager first; the rows change only when it agrees ----
  BOOL InsertSymbol(LPCSTR szListKey, int nPos, int nRow, LPCSTR szSymbol, BOOL bBefore);
  BOOL DeleteSymbol(LPCSTR szListKey, int nPos, int nRow);
  BOOL ReplaceSymbol(LPCSTR szListKey, int nPos, int nRow, LPCSTR szSymbol);
  BOOL SwapSymbols(LPCSTR szListKey, int nPosA, int nPosB, int nRowA, int nRowB);
  BOOL SaveSymbolList();

  // ---- Filling from records (the stock manager's benchmark and related lists) ----
  // 100-byte records: the symbol record, then at byte 96 a 32-bit tag.
  BOOL FillFromBenchmarkRecords(const BYTE* pRecords, int nCount);
  BOOL FillFromSymbolRecords(const SymbolInfo* pRecords, int nCount);

 protected:
  virtual ~CStockList();
  friend class CSyncStockList;

  BOOL LoadFromListMgr(int nIndex, int nType);
  BOOL LoadAllSymbols();
  BOOL LoadFromBaseAttrs(const CString& symbols);
  BOOL LoadEntries(LPCSTR szID, int nType);
  BOOL CompareWithListMgr(int nIndex, int nType);
  BOOL CompareEntries(LPCSTR szID, int nType);
  BOOL CompareAllSymbols();
  BOOL CompareBaseAttrs(const CString& symbols);
  void RebuildSections();
  void AddRow(const SymbolInfo& info, int32_t tag = 0);
  void AddToSet(const char* symbol);
  void RemoveFromSet(const char* symbol);
  BOOL NotifiedRows(const char* symbol, std::vector<int>* pIndices, const CStockTable* pTable, int* pFirst) const;
  int FindListIndex(LPCSTR szID, int nType) const;

  GoxSymbolListInfo m_listInfo;
  std::vector<CStockRow*> m_rows;
  CStockMgr* m_pOwner = nullptr;
  CGoxSymbolListMgr* m_pListMgr = nullptr;
  int m_hQuote = 0;
  CStockTable m_table;
  CListID m_requestedID;
  CListID m_loadedID;
  int m_nRef = 1;
  std::vector<std::pair<int, CString>> m_sections;
  mutable CReadWriteLock m_lock;
  std::multiset<std::string> m_symbols;  // guarded by m_lock
};

// The list of a symbol group (id type 2: "group,sub-group").
class CGroupList : public CStockList {
 public:
  CGroupList() = default;
  BOOL Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag) override;
  BOOL IsUpToDate() override;
  void GetName(CString& out) const override;

 protected:
  ~CGroupList() override = default;
  virtual int GroupType() const { return LISTID_GROUP; }
  CString m_groupName;
};

// The list of a special list (id type 3): a group of one basket symbol whose members arrive as
// the basket's data series 10 (field 105, the member's id), so the rows follow the basket's
// current membership. The basket's key is the list's own; it lives while the list is active.
class CSpecialList : public CGroupList {
 public:
  CSpecialList() = default;
  // An id of type 3 naming a group of exactly one symbol loads that symbol as the basket (a
  // group the manager does not know, or one of other size, loads empty under the id); other
  // ids load as the stock manager's other lists do.
  BOOL Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag) override;
  // Quote notices (kinds 3 and 6) of the basket refresh its series and, when the members
  // changed, the rows; the list is emptied when they cannot be rebuilt.
  int OnDataNotify(int nKind, const void* pData, std::vector<int>* pIndices, const CStockTable* pTable) override;
  // Inactive lists keep no basket key; activating one (re)creates it and refreshes the rows.
  void Activate(BOOL bActive) override;
  void Clear() override;
  BOOL IsActive() const { return m_bActive; }
  const CString& GetBasketSymbol() const { return m_basketSymbol; }
  // The basket's name from its quote; empty without a key.
  CString GetBasketName() const;
  CStockKey* GetBasketKey() const { return m_pBasketKey; }

 protected:
  ~CSpecialList() override;
  int GroupType() const override { return LISTID_SPECIAL; }
  // The basket's current members in series order, empty ids as they come.
  virtual std::vector<std::string> ReadBasketMembers() const;
  BOOL CreateBasketKey();
  void DeleteBasketKey();
  BOOL RowsMatch(const std::vector<std::string>& members) const;
  BOOL RebuildRows(const std::vector<std::string>& members);
  BOOL LoadRowAttrs();
  // Rows that do not match the members are rebuilt with their attributes; FALSE when that fails.
  BOOL FollowMembers();

  BOOL m_bActive = FALSE;
  CString m_basketSymbol;
  CStockKey* m_pBasketKey = nullptr;
};

// One list behind a critical section, for code that reaches it from more than one place. Owns
// its list: the destructor gives the list's reference back.
class CSyncStockList : public CCriticalSection {
 public:
  explicit CSyncStockList(CStockList* pList) : m_pList(pList) {}
  ~CSyncStockList() override;
  CSyncStockList(const CSyncStockList&) = delete;
  CSyncStockList& operator=(const CSyncStockList&) = delete;

  int OnDataNotify(int nKind, const void* pData, std::vector<int>* pIndices, const CStockTable* pTable);
  BOOL Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag);
  BOOL IsUpToDate();
  BOOL GetListIDs(CString& out);
  int GetSymbolIDAt(int nIndex, char* out, BOOL bStrip);
  int GetSymbolID(int nIndex, CString& out, BOOL bStrip);
  int GetCount();
  void BuildSymbolTable();
  void BuildNameTable();
  CListID GetListID();
  BOOL LookupRow(const CString& symbol, int* pOut);
  // The symbols of all rows in order, each also appended to pArray, joined by ",".
  void JoinSymbols(CString& out, CStringArray* pArray);

 private:
  CStockList* m_pList;
};
