/*
 * Wraps a Win32 file handle and turns failed calls into CFileException objects. Open translates
 * its flag word into CreateFile arguments and reports failure by return value and pError, whereas
 * reading, writing, seeking and closing throw. m_bCloseOnDelete records whether the destructor
 * closes m_hFile: yes for a handle from Open, no for one given to the constructor. The stored full
 * path serves error reports, the attribute lookup in GetStatus and the name functions.
 */
#include "platform/mfc/CFile.h"

#include <cstring>

#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/handles.h"
#include "platform/win32/lasterror.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CString AfxFullPath(LPCTSTR lpszFileIn) {
  char buf[MAX_PATH * 2];
  LPSTR filePart = nullptr;
  DWORD n = GetFullPathNameA(lpszFileIn, sizeof(buf), buf, &filePart);
  // Zero means failure, and a value of at least the buffer size means the path did not fit; the
  // name is then returned as given.
  if (n == 0 || n >= sizeof(buf)) return CString(lpszFileIn);
  return CString(buf, (int)n);
}

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// The destructor leaves such a handle open, but Close and Abort do close it. It has no file name.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
  // A constructor cannot return FALSE, so the details Open leaves in this local are thrown in a
  // new exception.
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  // A failure to close goes unreported here; call Close first to learn of it.
  if (m_hFile != hFileNull && m_bCloseOnDelete) CloseHandle(m_hFile);
  m_hFile = hFileNull;
}

// Reads the thread's last error, so it must run before another API call can overwrite it.
void CFile::ThrowLastError() const { CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // Reopening drops the current file through Abort, which does not throw, even if the handle was
  // attached by the caller.
  if (m_hFile != hFileNull) Abort();
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
  if (lpszFileName == nullptr || *lpszFileName == '\0') {
    if (pError != nullptr) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = ERROR_PATH_NOT_FOUND;
      pError->m_strFileName = lpszFileName != nullptr ? lpszFileName : "";
    }
    // Set after pError is filled, for callers who passed none and ask GetLastError.
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // The text and binary flags have no effect: bytes pass through untranslated.
  nOpenFlags &= ~(UINT)typeBinary;
  nOpenFlags &= ~(UINT)typeText;

  DWORD access;
  // The low two bits hold one choice, not two flags; a value matching none of the three modes is
  // refused.
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
      if (pError != nullptr) {
        pError->m_cause = CFileException::genericException;
        pError->m_lOsError = ERROR_INVALID_PARAMETER;
        pError->m_strFileName = lpszFileName;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  DWORD share;
  // The share modes name what others are denied, the Win32 flags what they are allowed, so denying
  // write grants read.
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // shareCompat, shareExclusive
  }
  DWORD creation;
  if (nOpenFlags & modeCreate)
    creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  else
    creation = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;

  // The last field makes the handle inheritable by child processes unless modeNoInherit is given.
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) == 0};
  HANDLE h = CreateFileA(lpszFileName, access, share, &sa, creation, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (pError != nullptr) {
      pError->m_lOsError = (LONG)GetLastError();
      pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  // Stored as a full path so that a later change of the current directory does not mislead the
  // lookup by name in GetStatus.
  m_strFileName = AfxFullPath(lpszFileName);
  return TRUE;
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero, pos;
  zero.QuadPart = 0;
  // Moving by zero from the current position changes nothing and reports where the pointer is.
  if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT)) ThrowLastError();
  return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = lOff;
  DWORD method = nFrom == begin ? FILE_BEGIN : (nFrom == current ? FILE_CURRENT : FILE_END);
  // An unknown origin was mapped to FILE_END above, so it has to be refused before the pointer
  // moves. A valid Seek(-10, end) in a 100-byte file gives 90.
  if (nFrom > end) {
    SetLastError(ERROR_INVALID_PARAMETER);
    ThrowLastError();
  }
  if (!SetFilePointerEx(m_hFile, dist, &pos, method)) ThrowLastError();
  return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  // The file is cut or extended at the pointer, which stays at the new end afterwards.
  Seek((LONGLONG)dwNewLen, begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  DWORD nRead = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr)) ThrowLastError();
  // Fewer bytes than asked, or 0, means the end of the file and is not an error.
  return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  DWORD nWritten = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr)) ThrowLastError();
  // A write that succeeds but falls short is thrown as diskFull, so callers need not compare
  // counts.
  if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
  // Flushing a closed file is a quiet no-op.
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  BOOL bError = FALSE;
  DWORD err = 0;
  if (m_hFile != hFileNull) {
    bError = !CloseHandle(m_hFile);
    if (bError) err = GetLastError();
  }
  // The members are reset before any throw, so a failed close still leaves the object closed and
  // the destructor does not try again. The error code and the name are saved first for the
  // exception.
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (bError) CFileException::ThrowOsError((LONG)err, name);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

namespace {

CTime TimeOf(const FILETIME& ft) {
  // A zero FILETIME means the time is not recorded; the by-name GetStatus looks for the resulting
  // zero time and replaces it.
  if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return CTime();
  return CTime(ft);
}

// The cast keeps the low eight bits: 0x2021 becomes 0x21, and FILE_ATTRIBUTE_NORMAL alone becomes
// 0.
BYTE AttributeBits(DWORD attributes) { return (BYTE)(attributes & ~FILE_ATTRIBUTE_NORMAL); }

}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus();
  size_t n = (size_t)m_strFileName.GetLength();
  if (n >= sizeof(rStatus.m_szFullName)) n = sizeof(rStatus.m_szFullName) - 1;
  std::memcpy(rStatus.m_szFullName, (LPCTSTR)m_strFileName, n);
  if (m_hFile == hFileNull) return FALSE;
  FILETIME created, accessed, written;
  if (!GetFileTime(m_hFile, &created, &accessed, &written)) return FALSE;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) return FALSE;
  rStatus.m_size = (ULONGLONG)size.QuadPart;
  // Size and times come from the handle but attributes only from the path, so an attached handle
  // without a name reports 0, as does a failed lookup.
  if (m_strFileName.IsEmpty()) {
    rStatus.m_attribute = 0;
  } else {
    DWORD attributes = GetFileAttributesA(m_strFileName);
    rStatus.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : AttributeBits(attributes);
  }
  rStatus.m_ctime = TimeOf(created);
  rStatus.m_atime = TimeOf(accessed);
  rStatus.m_mtime = TimeOf(written);
  return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus();
  if (lpszFileName == nullptr) return FALSE;
  LPSTR filePart = nullptr;
  DWORD n = GetFullPathNameA(lpszFileName, sizeof(rStatus.m_szFullName), rStatus.m_szFullName, &filePart);
  if (n == 0 || n >= sizeof(rStatus.m_szFullName)) {
    rStatus.m_szFullName[0] = '\0';
    return FALSE;
  }
  WIN32_FIND_DATAA found;
  // Reads the directory entry without opening the file, so it also works while another process
  // holds the file exclusively.
  HANDLE h = FindFirstFileA(lpszFileName, &found);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(h);
  rStatus.m_attribute = AttributeBits(found.dwFileAttributes);
  // The halves join into 64 bits: high 1 and low 5 make 4294967301.
  rStatus.m_size = ((ULONGLONG)found.nFileSizeHigh << 32) | found.nFileSizeLow;
  rStatus.m_ctime = TimeOf(found.ftCreationTime);
  rStatus.m_atime = TimeOf(found.ftLastAccessTime);
  rStatus.m_mtime = TimeOf(found.ftLastWriteTime);
  // Missing creation or access times fall back to the last write time.
  if (rStatus.m_ctime.GetTime() == 0) rStatus.m_ctime = rStatus.m_mtime;
  if (rStatus.m_atime.GetTime() == 0) rStatus.m_atime = rStatus.m_mtime;
  return TRUE;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (!MoveFileA(lpszOldName, lpszNewName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
  if (!DeleteFileA(lpszFileName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}

namespace {
// Index just past the last '\' or '/' of a path, double-byte characters skipped whole.
int NameStart(const CString& path) {
  int start = 0;
  LPCTSTR p = path;
  for (int i = 0; p[i] != '\0';) {
    // A colon also ends a prefix, so "C:a.txt" gives 2; for "C:\docs\a.txt" start moves through 2
    // and 3 to 8.
    if (p[i] == '\\' || p[i] == '/' || p[i] == ':') start = i + 1;
    // The second byte of a double-byte character can equal '\', and stepping over it keeps it from
    // being taken for a separator.
    i += (IsDBCSLeadByte((BYTE)p[i]) && p[i + 1] != '\0') ? 2 : 1;
  }
  return start;
}
}  // namespace

CString CFile::GetFileName() const { return m_strFileName.Mid(NameStart(m_strFileName)); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // A dot in first place is part of the name: ".profile" stays whole, while "a.tar.gz" gives
  // "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the recorded name; the open handle and the file on disk are untouched.
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName != nullptr ? lpszNewName : ""; }
