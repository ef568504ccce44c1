// CMemFile: a file in memory that grows in steps of nGrowBytes.
//
// Attach hands the file a caller's buffer: with nGrowBytes 0 the buffer is the whole file (its
// length is nBufferSize) and can be read and overwritten but not grown (growing throws
// CMemoryException*, as in the framework); with nGrowBytes > 0 the file starts empty and grows
// by realloc, so the buffer must come from malloc. An attached buffer is never freed by the
// file. Detach gives the buffer to the caller (free it with free()) and empties the file.
#pragma once
#include "platform/mfc/CFile.h"

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  BYTE* Detach();

  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;  // throws badSeek before the start
  ULONGLONG GetLength() const override { return m_nFileSize; }
  void SetLength(ULONGLONG dwNewLen) override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  BOOL GetStatus(CFileStatus& rStatus) const override;
  using CFile::GetStatus;

 protected:
  virtual BYTE* Alloc(SIZE_T nBytes);
  virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
  virtual void Free(BYTE* lpMem);
  virtual void GrowFile(SIZE_T dwNewLen);

  UINT m_nGrowBytes;
  SIZE_T m_nPosition;
  SIZE_T m_nBufferSize;
  SIZE_T m_nFileSize;
  BYTE* m_lpBuffer;
  BOOL m_bAutoDelete;  // the buffer is ours to free
};
