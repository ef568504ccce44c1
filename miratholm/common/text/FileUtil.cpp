#include "miratholm/common/text/FileUtil.h"

#include <climits>
#include <cstring>

#include "platform/win32/kernel.h"

BOOL IsValidBaseFileName(const char* name) {
  if (!name) return FALSE;
  const size_t len = strlen(name);
  if (len < 1 || len > 259) return FALSE;
  const bool* lead = AcpLeadBytes();
  for (size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (lead[c] && i + 1 < len) {
      ++i;
      continue;
    }
    if (strchr("/\\<>:\"|.", c)) return FALSE;
  }
  return TRUE;
}

BOOL FileExists(const char* path) {
  if (!path) return FALSE;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(path, &data);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(h);
  return TRUE;
}

BOOL ReadFileText(CFile* file, CString& text) {
  text.Empty();
  if (!file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ULONGLONG length = 0;
  try {
    length = file->GetLength();
  } catch (CException* e) {
    LONG err = e->IsKindOf(RUNTIME_CLASS(CFileException)) ? static_cast<CFileException*>(e)->m_lOsError
                                                          : ERROR_GEN_FAILURE;
    e->Delete();
    SetLastError(err > 0 ? static_cast<DWORD>(err) : ERROR_GEN_FAILURE);
    return FALSE;
  }
  if (length >= static_cast<ULONGLONG>(INT_MAX)) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return FALSE;
  }
  const UINT want = static_cast<UINT>(length);
  char* buf = text.GetBuffer(static_cast<int>(want));
  UINT got = 0;
  BOOL ok = TRUE;
  DWORD err = 0;
  try {
    while (got < want) {
      UINT n = file->Read(buf + got, want - got);
      if (n == 0) break;  // the file ended early (it shrank, or the position was not at 0)
      got += n;
    }
  } catch (CException* e) {
    LONG os = e->IsKindOf(RUNTIME_CLASS(CFileException)) ? static_cast<CFileException*>(e)->m_lOsError
                                                         : ERROR_GEN_FAILURE;
    e->Delete();
    ok = FALSE;
    err = os > 0 ? static_cast<DWORD>(os) : ERROR_GEN_FAILURE;
  }
  buf[got] = '\0';
  text.ReleaseBuffer(static_cast<int>(strnlen(buf, got)));
  if (!ok) SetLastError(err);
  return ok;
}

namespace {

// A folder copied into a place inside itself would fill the disk with copies of copies.
bool IsInside(const CString& inner, const CString& outer) {
  CString a = inner, b = outer;
  a.Replace('/', '\\');
  b.Replace('/', '\\');
  a.TrimRight('\\');
  b.TrimRight('\\');
  if (b.IsEmpty() || a.GetLength() < b.GetLength()) return false;
  if (a.Left(b.GetLength()).CompareNoCase(b) != 0) return false;
  return a.GetLength() == b.GetLength() || a[b.GetLength()] == '\\';
}

// The one path followed by the second zero that the shell's list form asks for.
CString DoubleZero(const CString& path) {
  CString s = path;
  s += '\0';
  return s;
}

}  // namespace

int ShellFileOperation(CString& from, CString& to, UINT operation) {
  if (from.IsEmpty() || to.IsEmpty()) return 0;
  DWORD a = GetFileAttributesA(from);
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && IsInside(to, from))
    return ERROR_INVALID_PARAMETER;
  const CString fromList = DoubleZero(from), toList = DoubleZero(to);
  SHFILEOPSTRUCTA op;
  memset(&op, 0, sizeof(op));
  op.wFunc = operation;
  op.pFrom = fromList;
  op.pTo = toList;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
  return SHFileOperationA(&op);
}
