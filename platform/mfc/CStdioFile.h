// CStdioFile: a buffered CFile with the text mode of the C run-time library.
//
// Text mode (the default, or typeText): a "\r\n" pair reads as "\n", a Ctrl-Z (0x1A) byte ends
// the input, and "\n" is written as "\r\n". typeBinary passes every byte through. ReadString
// into a CString drops the line's "\n" (in binary mode a '\r' before it stays, as in the
// framework); ReadString into a buffer keeps it. Positions and lengths are byte offsets of the
// file itself.
#pragma once
#include "platform/mfc/CFile.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);  // throws CFileException* when it cannot open
  ~CStdioFile() override;

  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  virtual void WriteString(LPCTSTR lpsz);
  // Up to nMax - 1 bytes of the next line, the "\n" included; NULL at the end of the file.
  virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  // The next line without its "\n"; FALSE at the end of the file (nothing left to read).
  virtual BOOL ReadString(CString& rString);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

 private:
  static constexpr UINT kBufferSize = 4096;

  // Bytes read ahead of the caller (m_nReadPos..m_nReadLen) or written but not yet passed on
  // (0..m_nWriteLen); never both at once.
  BYTE* m_pBuffer;
  UINT m_nReadPos;
  UINT m_nReadLen;
  UINT m_nWriteLen;
  BOOL m_bText;
  BOOL m_bEof;  // a Ctrl-Z was met in text mode

  void EnsureBuffer();
  void FlushWrite();
  void DropReadAhead();
  // The next raw byte, -1 at the end of the file.
  int NextByte();
  int PeekByte();
  // The next byte as the caller sees it (text translation applied), -1 at the end.
  int NextChar();
  void ResetBuffer();
};
