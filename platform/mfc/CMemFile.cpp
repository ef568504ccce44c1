/*
 * Keeps a file's contents in one memory block and tracks position, length and capacity separately.
 * Writes and length changes that need more room go through GrowFile, which may move the block,
 * while reads stop at the length. Bytes between length and capacity are not file content, so code
 * that raises the length must fill them.
 */
#include "platform/mfc/CMemFile.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(0) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = lpBuffer;
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = lpBuffer != nullptr ? nBufferSize : 0;
  // With step 0 the whole buffer is content: 100 bytes give length 100, while step 16 gives length
  // 0 and 100 bytes of capacity.
  m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* lpBuffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = 0;
  m_nBufferSize = 0;
  m_nPosition = 0;
  // The next buffer will come from Alloc, so the file owns it.
  m_bAutoDelete = TRUE;
  return lpBuffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes)); }
void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  SIZE_T dwNewBufferSize = m_nBufferSize;
  // Whole steps of m_nGrowBytes, as the framework grows; a step count too big to represent is
  // an allocation that cannot succeed.
  SIZE_T steps = (dwNewLen - dwNewBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
  if (steps > (SIZE_MAX - dwNewBufferSize) / m_nGrowBytes) AfxThrowMemoryException();
  // From capacity 1024 with step 1024, a need of 1500 takes (476 + 1023) / 1024 = 1 step, giving
  // 2048 bytes.
  dwNewBufferSize += steps * m_nGrowBytes;
  BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(dwNewBufferSize) : Realloc(m_lpBuffer, dwNewBufferSize);
  if (lpNew == nullptr) AfxThrowMemoryException();
  // Stored only after the null check, because a failed realloc leaves the old block valid and the
  // file keeps its contents.
  m_lpBuffer = lpNew;
  m_nBufferSize = dwNewBufferSize;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == begin ? 0 : (nFrom == current ? (LONGLONG)m_nPosition : (LONGLONG)m_nFileSize);
  if (nFrom > end) AfxThrowInvalidArgException();
  LONGLONG lNewPos = base + lOff;
  if (lNewPos < 0) AfxThrowFileException(CFileException::badSeek);
  // The position may lie past the end; Read then returns 0 and Write fills the gap.
  m_nPosition = (SIZE_T)lNewPos;
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > m_nBufferSize) GrowFile((SIZE_T)dwNewLen);
  if (dwNewLen < m_nPosition) m_nPosition = (SIZE_T)dwNewLen;
  // Needed even without growth, since a shortened file still has its old bytes behind the length.
  if (dwNewLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, (SIZE_T)dwNewLen - m_nFileSize);
  m_nFileSize = (SIZE_T)dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // Testing the position first keeps the unsigned subtraction below from wrapping after a seek
  // past the end.
  if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
  SIZE_T nRead = m_nFileSize - m_nPosition;
  if (nRead > nCount) nRead = nCount;
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
  m_nPosition += nRead;
  return (UINT)nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (m_nPosition > SIZE_MAX - nCount) AfxThrowMemoryException();
  SIZE_T newEnd = m_nPosition + nCount;
  if (newEnd > m_nBufferSize) GrowFile(newEnd);
  // A write after a seek past the end leaves zeros in the gap, as a disk file does.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition = newEnd;
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

void CMemFile::Close() {
  // With step 0 and no capacity, a later non-empty write throws until Attach supplies a buffer.
  m_nGrowBytes = 0;
  m_nPosition = 0;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

BOOL CMemFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus();
  rStatus.m_size = m_nFileSize;
  return TRUE;
}
