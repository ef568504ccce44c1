// A window's pool of stock keys, one per symbol, with reference counts: a symbol added twice
// and deleted once stays pooled. A pooled key's symbol is subscribed at the quote library for
// as long as it is pooled, so the key reads live values. Quote lists (AddQuoteListWithData)
// pool every symbol of a comma-separated text under one handle; updating a list replaces its
// symbols. UI thread only.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"

class CStockkeyPoolMgr {
 public:
  explicit CStockkeyPoolMgr(int nFlag = 0);
  ~CStockkeyPoolMgr();
  CStockkeyPoolMgr(const CStockkeyPoolMgr&) = delete;
  CStockkeyPoolMgr& operator=(const CStockkeyPoolMgr&) = delete;

  BOOL Init(LPCSTR szPoolName);
  // Pools the symbol (or counts one more holder) and answers its key; NULL for a symbol the
  // quote library does not know.
  CStockKey* AddPoolStockKey(LPCSTR szSymbol, BOOL bFlag1 = FALSE, BOOL bFlag2 = TRUE, BOOL bFlag3 = TRUE,
                             BOOL bFlag4 = FALSE);
  CStockKey* GetPoolStockKey(LPCSTR szSymbol) const;
  // One holder less; the key goes when none is left. FALSE when the symbol is not pooled.
  BOOL DelPoolStockKey(LPCSTR szSymbol);
  // Every key and every quote list goes.
  void ClearPoolStockKey();
  int GetPoolCount() const { return static_cast<int>(m_keys.size()); }

  // A list of comma-separated symbols, each pooled while the list holds it. Returns the
  // list's handle (> 0).
  int AddQuoteListWithData(LPCSTR szSymbols, int nMode = 1, int nFlag = 0, int nWithData = 1);
  // The list holds the new text's symbols instead (an empty text empties it).
  BOOL UpdateQuoteListWithData(int hList, LPCSTR szSymbols, int nMode = 1, int nFlag = 0);
  BOOL RemoveQuoteListWithData(int hList);

  // Lets every pooled key digest a data notification; non-zero when one of them took it.
  int DoHalpSDataNotify(WPARAM wKind, LPARAM lData);
  // Brings the keys of the listed symbols up to date.
  BOOL UpdateStocksData(int nMask, LPCSTR szSymbols);

 private:
  struct Entry {
    CStockKey* key = nullptr;
    int refs = 0;
    std::string id;  // as the library spells it
  };
  static std::string KeyOf(LPCSTR s);
  // KeyOf into buf without allocating; an empty view (data() NULL) when it does not fit.
  static std::string_view KeyOf(LPCSTR s, char (&buf)[32]);
  // The upper-case id the pool keeps a symbol under, whatever spelling names it.
  std::string Canonical(LPCSTR szSymbol) const;
  std::vector<std::string> Split(LPCSTR csv) const;
  // Ordered by id, found by any string-like id (a look-up builds no string).
  using KeyMap = std::map<std::string, Entry, std::less<>>;
  void Drop(KeyMap::iterator it);

  CString m_name;
  KeyMap m_keys;  // by upper-case id
  // The same entries hashed by their ids (views of m_keys' own keys, which stay put while
  // pooled), for the look-up of every data notification.
  std::unordered_map<std::string_view, Entry*> m_index;
  // The last symbol found, as it was spelled, and its key: a data notification and the window
  // that takes it ask for the same symbol one after the other. Cleared whenever a key comes or
  // goes.
  mutable char m_lastAsked[32] = {};
  mutable CStockKey* m_lastKey = nullptr;
  std::map<int, std::vector<std::string>> m_lists;
  int m_nextList = 1;
};
