/*
 * Searches a folder while staying one entry ahead, which is how a caller learns that the current
 * entry is the last. FindFile puts the first match in m_next; each successful step of FindNextFile
 * moves it to m_found and fetches the one after. The accessors read m_found and check m_bHaveFound
 * first, and GetFilePath joins the name to the root that FindFile worked out. Close resets the
 * handle, both flags and the root.
 */
#include "platform/mfc/CFileFind.h"

#include <cstring>

#include "platform/mfc/CFile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hContext(nullptr), m_bHaveFound(FALSE), m_bHaveNext(FALSE) {
  std::memset(&m_found, 0, sizeof(m_found));
  std::memset(&m_next, 0, sizeof(m_next));
}

CFileFind::~CFileFind() { Close(); }

// May be called repeatedly, since the handle is nulled once it is closed. The two entry buffers
// keep their old bytes; it is the cleared flags that put them out of use.
void CFileFind::Close() {
  if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE) FindClose(m_hContext);
  m_hContext = nullptr;
  m_bHaveFound = m_bHaveNext = FALSE;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD dwUnused) {
  (void)dwUnused;
  // Ends any earlier search, so one object can run several in turn without leaking a handle.
  Close();
  if (pstrName == nullptr) pstrName = "*.*";
  HANDLE h = FindFirstFileA(pstrName, &m_next);
  if (h == INVALID_HANDLE_VALUE) {
    // Kept across Close so that the caller sees the error of FindFirstFileA.
    DWORD err = GetLastError();
    Close();
    SetLastError(err);
    return FALSE;
  }
  m_hContext = h;
  m_bHaveNext = TRUE;
  // The root is the full path of the pattern up to its last separator.
  CString full = AfxFullPath(pstrName);
  int cut = -1;
  LPCTSTR p = full;
  // Steps over double-byte characters whole, since a trail byte can equal '\\'. The test for the
  // terminator keeps a lone lead byte at the end from carrying the loop past it. For
  // "C:\User\LOG\*.log" cut ends at 11 and the root is "C:\User\LOG".
  for (int i = 0; p[i] != '\0';) {
    if (p[i] == '\\' || p[i] == '/') cut = i;
    i += (IsDBCSLeadByte((BYTE)p[i]) && p[i + 1] != '\0') ? 2 : 1;
  }
  m_strRoot = cut >= 0 ? full.Left(cut) : full;
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  // Once the last entry has been reached, another call returns FALSE and leaves that entry
  // current.
  if (m_hContext == nullptr || !m_bHaveNext) return FALSE;
  m_found = m_next;
  m_bHaveFound = TRUE;
  m_bHaveNext = FindNextFileA(m_hContext, &m_next);
  return m_bHaveNext;
}

ULONGLONG CFileFind::GetLength() const {
  if (!m_bHaveFound) return 0;
  // Widened before the shift, because shifting a 32-bit value by 32 is undefined. High 1 and low 5
  // give 4294967301.
  return ((ULONGLONG)m_found.nFileSizeHigh << 32) | m_found.nFileSizeLow;
}

CString CFileFind::GetFileName() const { return m_bHaveFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!m_bHaveFound) return CString();
  CString path = m_strRoot;
  int n = path.GetLength();
  if (n == 0 || (path[n - 1] != '\\' && path[n - 1] != '/')) path += '\\';
  path += m_found.cFileName;
  return path;
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // The last dot counts, so "a.tar.gz" gives "a.tar"; a leading dot does not, so ".profile" stays
  // whole.
  return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetRoot() const { return m_strRoot; }

namespace {
// On FALSE the caller's variable is left untouched, here and in the CTime overload.
BOOL TakeTime(BOOL have, const FILETIME& ft, FILETIME* out) {
  if (!have || out == nullptr) return FALSE;
  *out = ft;
  return TRUE;
}
BOOL TakeTime(BOOL have, const FILETIME& ft, CTime& out) {
  if (!have) return FALSE;
  out = CTime(ft);
  return TRUE;
}
}  // namespace

BOOL CFileFind::GetLastWriteTime(FILETIME* p) const { return TakeTime(m_bHaveFound, m_found.ftLastWriteTime, p); }
BOOL CFileFind::GetLastAccessTime(FILETIME* p) const { return TakeTime(m_bHaveFound, m_found.ftLastAccessTime, p); }
BOOL CFileFind::GetCreationTime(FILETIME* p) const { return TakeTime(m_bHaveFound, m_found.ftCreationTime, p); }
BOOL CFileFind::GetLastWriteTime(CTime& t) const { return TakeTime(m_bHaveFound, m_found.ftLastWriteTime, t); }
BOOL CFileFind::GetLastAccessTime(CTime& t) const { return TakeTime(m_bHaveFound, m_found.ftLastAccessTime, t); }
BOOL CFileFind::GetCreationTime(CTime& t) const { return TakeTime(m_bHaveFound, m_found.ftCreationTime, t); }

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  // One shared bit is enough: a mask of several attributes matches an entry that has just one of
  // them.
  return m_bHaveFound && (m_found.dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const {
  if (!m_bHaveFound || !IsDirectory()) return FALSE;
  const char* n = m_found.cFileName;
  return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}
