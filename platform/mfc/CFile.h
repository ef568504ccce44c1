// CFile: unbuffered binary files over the kernel's file handles, with the framework's open
// flags, and errors thrown as CFileException* (Open reports them instead).
//
// Paths are Windows paths in the active code page ("USER\UID\a.uid"); the kernel layer maps
// them to the file system. GetFilePath gives the full Windows path the file was opened by.
#pragma once
#include "platform/mfc/CFileException.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"

#define _MAX_PATH 260

struct CFileStatus {
  CTime m_ctime;       // creation
  CTime m_mtime;       // last write
  CTime m_atime;       // last access
  ULONGLONG m_size;    // bytes
  BYTE m_attribute;    // CFile::Attribute bits
  BYTE m_padding;
  char m_szFullName[_MAX_PATH];
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,    // CStdioFile only
    typeBinary = 0x8000,  // CStdioFile only
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);                // attaches; the handle is not closed on destruction
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);  // throws CFileException* when it cannot open
  // Closes the file (errors are ignored here: a destructor must not throw).
  ~CFile() override;

  HANDLE m_hFile;
  operator HANDLE() const { return m_hFile; }

  // FALSE when the file cannot be opened; pError (optional) then holds the cause, the Win32
  // error and the file name. Nothing is thrown.
  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);

  // Reads up to nCount bytes; 0 at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all nCount bytes or throws (diskFull when fewer were written).
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual void Flush();
  virtual void Close();  // throws when the close fails
  virtual void Abort();  // closes without throwing

  virtual BOOL GetStatus(CFileStatus& rStatus) const;
  static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
  static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);  // throws on failure
  static void PASCAL Remove(LPCTSTR lpszFileName);                      // throws on failure

  virtual CString GetFileName() const;   // "b.txt"
  virtual CString GetFileTitle() const;  // "b"
  virtual CString GetFilePath() const;   // "C:\a\b.txt"
  virtual void SetFilePath(LPCTSTR lpszNewName);

 protected:
  BOOL m_bCloseOnDelete;
  CString m_strFileName;

  [[noreturn]] void ThrowLastError() const;
};

// The full Windows path of a name (relative names against the current folder); the name as
// given when it cannot be made full.
CString AfxFullPath(LPCTSTR lpszFileIn);
