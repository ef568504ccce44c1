/*
 * Adds buffering and text translation to CFile. One buffer serves both directions, as read-ahead
 * or as pending writes, but never both at once: refilling it flushes the writes first, and Write
 * first gives back unread bytes. In text mode CR LF reads as a single newline, a newline is
 * written as CR LF, and byte 0x1A ends the input. Position and length calls allow for what is
 * still in the buffer, so callers see the file as if unbuffered.
 */
#include "platform/mfc/CStdioFile.h"

#include <cstdlib>
#include <cstring>

#include "platform/win32/files.h"
#include "platform/win32/lasterror.h"

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile()
    : m_pBuffer(nullptr), m_nReadPos(0), m_nReadLen(0), m_nWriteLen(0), m_bText(TRUE), m_bEof(FALSE) {}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CStdioFile() {
  // The delegated constructor has finished by now, so a throw from here still runs the destructor.
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) {
    try {
      // Pending bytes must go out here, as the base destructor cannot see this buffer.
      FlushWrite();
    } catch (CException* e) {
      e->Delete();  // a destructor cannot report it
    }
  }
  std::free(m_pBuffer);
  m_pBuffer = nullptr;
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != hFileNull) Abort();
  ResetBuffer();
  m_bText = (nOpenFlags & typeBinary) == 0;
  // The mode bits are handled in this class alone and removed before the base opens the file. Text
  // is the mode unless typeBinary is given.
  return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

void CStdioFile::ResetBuffer() {
  m_nReadPos = m_nReadLen = m_nWriteLen = 0;
  m_bEof = FALSE;
}

void CStdioFile::EnsureBuffer() {
  if (m_pBuffer != nullptr) return;
  m_pBuffer = static_cast<BYTE*>(std::malloc(kBufferSize));
  if (m_pBuffer == nullptr) AfxThrowMemoryException();
}

void CStdioFile::FlushWrite() {
  if (m_nWriteLen == 0) return;
  UINT n = m_nWriteLen;
  // Cleared before the write, so if that throws, a later flush does not send the same bytes again.
  m_nWriteLen = 0;
  CFile::Write(m_pBuffer, n);
}

void CStdioFile::DropReadAhead() {
  if (m_nReadPos < m_nReadLen) {
    // Give the unread bytes back so the file position is the caller's position.
    CFile::Seek(-(LONGLONG)(m_nReadLen - m_nReadPos), current);
  }
  m_nReadPos = m_nReadLen = 0;
}

// Answers the next raw byte without consuming it, or -1 when a refill reads nothing.
int CStdioFile::PeekByte() {
  if (m_nReadPos == m_nReadLen) {
    FlushWrite();
    EnsureBuffer();
    m_nReadPos = 0;
    m_nReadLen = CFile::Read(m_pBuffer, kBufferSize);
    if (m_nReadLen == 0) return -1;
  }
  return m_pBuffer[m_nReadPos];
}

int CStdioFile::NextByte() {
  int c = PeekByte();
  if (c >= 0) ++m_nReadPos;
  return c;
}

int CStdioFile::NextChar() {
  if (!m_bText) return NextByte();
  if (m_bEof) return -1;
  int c = PeekByte();
  if (c == 0x1A) {
    // The 0x1A stays unread, and the flag keeps text reads at the end until Seek or a buffer reset
    // clears it.
    m_bEof = TRUE;
    return -1;
  }
  if (c < 0) return -1;
  ++m_nReadPos;
  // This peek may refill the buffer, which is why the first byte is already held in c. A CR
  // without LF after it is returned unchanged.
  if (c == '\r' && PeekByte() == '\n') {
    ++m_nReadPos;
    return '\n';
  }
  return c;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT n = 0;
  if (!m_bText) {
    // Binary: serve the read-ahead, then read the rest straight through.
    while (n < nCount && m_nReadPos < m_nReadLen) out[n++] = m_pBuffer[m_nReadPos++];
    if (n < nCount) {
      // The read-ahead is used up; pending writes must reach the file before it is read directly.
      FlushWrite();
      n += CFile::Read(out + n, nCount - n);
    }
    return n;
  }
  while (n < nCount) {
    int c = NextChar();
    if (c < 0) break;
    out[n++] = (BYTE)c;
  }
  return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  DropReadAhead();
  EnsureBuffer();
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  for (UINT i = 0; i < nCount; ++i) {
    // Leaves room for two bytes, as a newline may become CR LF and the pair is stored without
    // another check.
    if (m_nWriteLen + 2 > kBufferSize) FlushWrite();
    if (m_bText && in[i] == '\n') m_pBuffer[m_nWriteLen++] = '\r';
    m_pBuffer[m_nWriteLen++] = in[i];
  }
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  Write(lpsz, (UINT)std::strlen(lpsz));
}

// Keeps the newline, unlike the CString form. With nMax 3, the line "ab" comes back as "ab" and
// the next call gives just the newline. Null means the input ended before any character; nMax 1
// always gives an empty string.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
  UINT n = 0;
  while (n + 1 < nMax) {
    int c = NextChar();
    if (c < 0) break;
    lpsz[n++] = (char)c;
    if (c == '\n') break;
  }
  lpsz[n] = '\0';
  return n == 0 && nMax > 1 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
  rString.Empty();
  char chunk[256];
  int n = 0;
  // Tells an empty line, which returns TRUE with an empty string, from the end of the input.
  bool any = false;
  for (;;) {
    int c = NextChar();
    if (c < 0) break;
    any = true;
    if (c == '\n') break;
    chunk[n++] = (char)c;
    if (n == (int)sizeof(chunk)) {
      rString.Append(chunk, n);
      n = 0;
    }
  }
  if (n > 0) rString.Append(chunk, n);
  return any ? TRUE : FALSE;
}

ULONGLONG CStdioFile::GetPosition() const {
  ULONGLONG pos = CFile::GetPosition();
  // The base position is past the read-ahead and short of the pending writes. At 100 with 100
  // bytes buffered and 30 consumed, the caller is at 100 - 70 = 30.
  return pos - (m_nReadLen - m_nReadPos) + m_nWriteLen;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  FlushWrite();
  // A relative move counts from the caller's position, so the unread bytes are taken off the
  // offset.
  if (nFrom == current) lOff -= (LONGLONG)(m_nReadLen - m_nReadPos);
  m_nReadPos = m_nReadLen = 0;
  m_bEof = FALSE;
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetLength() const {
  ULONGLONG len = CFile::GetLength();
  // Bytes still in the write buffer extend the file where they will land.
  ULONGLONG end = GetPosition();
  return end > len ? end : len;
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  FlushWrite();
  DropReadAhead();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
  FlushWrite();
  CFile::Flush();
}

void CStdioFile::Close() {
  try {
    FlushWrite();
  } catch (CException*) {
    // After a failed flush the file is still closed, by Abort, and the exception goes on to the
    // caller.
    CFile::Abort();
    ResetBuffer();
    throw;
  }
  ResetBuffer();
  CFile::Close();
}

void CStdioFile::Abort() {
  ResetBuffer();
  CFile::Abort();
}
