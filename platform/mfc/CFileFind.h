// CFileFind: a search over the entries of a folder matching a wildcard pattern.
//
//   CFileFind finder;
//   BOOL more = finder.FindFile("LOG\\*.log");
//   while (more) { more = finder.FindNextFile(); /* finder.GetFilePath() ... */ }
//
// FindFile starts the search; each FindNextFile makes the next entry the current one and
// returns whether another follows (FALSE for the last entry, which is still current). The
// accessors describe the current entry; before the first FindNextFile there is none and they
// give empty names, 0 and FALSE.
#pragma once
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
#include "platform/win32/files.h"

class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)
 public:
  CFileFind();
  ~CFileFind() override;

  // NULL searches "*.*" of the current folder. FALSE (and GetLastError) when nothing matches.
  virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
  virtual BOOL FindNextFile();
  void Close();

  ULONGLONG GetLength() const;
  virtual CString GetFileName() const;   // "a.log"
  virtual CString GetFilePath() const;   // the root, '\' and the name
  virtual CString GetFileTitle() const;  // "a"
  virtual CString GetRoot() const;       // the full path of the searched folder, no trailing '\'

  virtual BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetCreationTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetLastWriteTime(CTime& refTime) const;
  virtual BOOL GetLastAccessTime(CTime& refTime) const;
  virtual BOOL GetCreationTime(CTime& refTime) const;

  virtual BOOL MatchesMask(DWORD dwMask) const;
  virtual BOOL IsDots() const;  // "." or ".."
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

 protected:
  HANDLE m_hContext;
  BOOL m_bHaveFound;  // m_found holds the current entry
  BOOL m_bHaveNext;   // m_next holds the entry after it
  WIN32_FIND_DATAA m_found;
  WIN32_FIND_DATAA m_next;
  CString m_strRoot;
};
