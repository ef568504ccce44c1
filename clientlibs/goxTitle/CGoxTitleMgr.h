// The column-title sets of the quote grids: the product's system sets and the user's own
// (kept in the user folder), and the display names of the quote fields. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxTitle/CGoxTitle.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

class CGoxTitleMgr {
 public:
  CGoxTitleMgr();
  ~CGoxTitleMgr();

  // The user's sets come from "TitleList.dat" in the folder, after the system sets.
  BOOL Init(LPCSTR szUserFolder);
  BOOL InitVersion(int nVersion);
  // Reads the user's sets again (another part of the program changed them).
  BOOL Update();

  int GetCount() const { return static_cast<int>(m_titles.size()); }
  int GetDefaultIndex() const { return m_titles.empty() ? -1 : 0; }
  // A copy of a set, owned by the caller (delete); FALSE (and NULL) when there is none.
  BOOL GetTitle(int nIndex, CGoxTitle** ppOut) const;
  BOOL GetTitle(LPCSTR szID, CGoxTitle** ppOut) const;
  BOOL GetDefault(CGoxTitle** ppOut) const;
  // A new user set, or new contents for the set of that id; saved at once.
  BOOL AddNewTitle(LPCSTR szID, LPCSTR szName, int nCycleTime, LPCSTR szFieldList);
  // Stores the contents of a changed set (system or user) and saves the user's sets.
  BOOL SaveSysTitleList(const CGoxTitle* pTitle);

  // ---- The title editor, modal over the active window; it works on copies ----
  // Opens on the set of that id (the default set when there is none): the user changes the
  // sets' names, cycle times and columns. Non-zero when changed sets were saved.
  int DoTitleEditUI(CString szID);
  // The editor on a new user set, starting with the default set's columns; non-zero when the
  // user saved it (it is then the last set).
  int DoTitleNewUI();

  // Field names: ids 1 .. GetFieldCount(); FALSE (and an empty text) for an id without a name.
  // A name is at most 32 bytes. GetFieldName(id, char*) writes into a buffer of at least
  // kFieldNameBuffer (260) bytes; FieldName writes at most cbBuf bytes with the terminating zero,
  // cut at a character boundary, and is FALSE for a zero-length buffer.
  static constexpr size_t kFieldNameBuffer = 260;
  int GetFieldCount() const;
  BOOL GetFieldName(int nField, char* szBuf) const { return FieldName(nField, szBuf, kFieldNameBuffer); }
  BOOL GetFieldName(int nField, CString& name) const;
  static BOOL FieldName(int nField, char* szBuf, size_t cbBuf);
  // Field groups of the title editor: their names, and the ids of one.
  BOOL GetFieldGroupNames(CStringArray* pNames) const;
  BOOL GetFieldGroupContent(int nGroup, CUIntArray* pFields) const;

 private:
  int RunEditor(int nIndex, CGoxTitle* pNew);
  bool LoadUser();
  bool SaveUser() const;
  void Reset();

  std::string m_file;
  std::vector<CGoxTitle> m_titles;
  size_t m_systemCount = 0;
};
