// The recently entered symbols of the symbol box, kept in the application profile (section
// "MiratSymbolEntry", entries "MiratSymbol #1" ... "#50"), and the height of the symbol box's
// drop-down list.
#pragma once

#include "platform/mfc/afx.h"

// The recent-symbol list: 50 slots, most recent first, compared without regard to case. It
// keeps the recent-file list's shape (slots, count, the profile section and entry names) so the
// symbol box reads its entries directly.
class CSymbolMRUList {
 public:
  static constexpr int kMaxSize = 50;
  static constexpr int kMaxLength = 259;  // longer texts are cut: symbol ids are far shorter

  CSymbolMRUList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);
  CSymbolMRUList(const CSymbolMRUList&) = delete;
  CSymbolMRUList& operator=(const CSymbolMRUList&) = delete;

  int GetSize() const { return m_nSize; }
  const CString& operator[](int nIndex) const { return m_arrNames[nIndex]; }

  // To the front: an id already among the first size - 1 slots moves there, any other pushes
  // the last one out.
  void Add(LPCTSTR lpszSymbol);
  // Removes slot nIndex; the later ones close up.
  void Remove(int nIndex);
  // Reads the stored entries: an entry is kept only when it has a "." after at least one
  // character and, while the stock manager exists, the stock manager knows the symbol; kept
  // entries fill the slots from the first, in the stored order.
  void ReadList();
  // Clears the section, then writes the non-empty slots in order under "MiratSymbol #1", "#2" ...
  void WriteList();

  CString* m_arrNames;
  int m_nSize;
  UINT m_nStart;
  int m_nMaxDisplayLength;
  CString m_strSectionName;
  CString m_strEntryFormat;

  ~CSymbolMRUList();
};

// The process-wide owner of the recent-symbol list (the list is made on first use).
class CRecentSymbols {
 public:
  CRecentSymbols() = default;
  CRecentSymbols(const CRecentSymbols&) = delete;
  CRecentSymbols& operator=(const CRecentSymbols&) = delete;
  // Saves and deletes the list when there is one.
  ~CRecentSymbols();

  // FALSE for NULL; else adds the id (making the list when needed) and TRUE.
  BOOL Add(const char* symbolId);
  // Recreates the list and reads the stored entries; TRUE.
  BOOL Load();
  // FALSE when there is no list; else recreates it and writes it; TRUE.
  BOOL Save();
  // Removes every entry, from the last to the first; nothing when there is no list.
  void Clear();
  // The list for the symbol box (count and names); NULL before the first use.
  CSymbolMRUList* GetList() const { return m_pList; }

 private:
  // A new list with the current entries in the same order; the pointer is cleared when memory
  // runs out.
  void Recreate();

  CSymbolMRUList* m_pList = nullptr;
};

// The symbol box's drop-down height in the application profile (the application's own key,
// entry "SymbolWindowHeight"): the framework's result of the write, 0 without an application
// object; the stored height, -1 when absent or without an application object.
BOOL SaveSymbolWindowHeight(int height);
int LoadSymbolWindowHeight();
